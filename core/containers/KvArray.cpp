/*
 * Grows the raw storage behind the arrays: it chooses a capacity, allocates a new block, copies
 * the bytes in use and frees the old block.
 */
#include "core/containers/KvArray.h"

#include <climits>
#include <new>

namespace {

constexpr int kCapacityTiers[] = {4, 64, 256, 1024, 4096, 16384, 65536};
constexpr int kGrowthBeyondTiers = 65536;

int64_t GrownCapacity(int64_t count, uint32_t growthStep) {
    // Rounds up to a multiple of the step and always leaves a spare element: with a step of 10, a
    // count of 10 gives 20.
    if (growthStep != KvArrayBase::kTieredGrowth && growthStep != 0)
        return (count / growthStep + 1) * growthStep;
    // A count of 5 gives 64, and 65,537 gives 131,073.
    for (const int tier : kCapacityTiers) {
        if (count <= tier)
            return tier;
    }
    return count + kGrowthBeyondTiers;
}

}  // namespace

void KvArrayBase::Reserve(void*& storage, uint32_t elementSize, int64_t newCount, bool exact, bool zeroNew,
                          bool keepOld) {
    if (newCount <= capacity_)
        return;
    const int64_t capacity = exact ? newCount : GrownCapacity(newCount, growthStep_);
    // Dividing avoids an overflow in the multiplication and also keeps the capacity within an int.
    if (capacity > INT_MAX / elementSize)
        throw std::bad_alloc();

    const size_t size = static_cast<size_t>(capacity) * elementSize;
    const size_t used = static_cast<size_t>(GetCount()) * elementSize;
    // If this throws, the array still has its old storage and capacity.
    auto* grown = static_cast<std::byte*>(::operator new(size));
    if (keepOld && used > 0)
        std::memcpy(grown, storage, used);
    if (zeroNew)
        std::memset(grown + used, 0, size - used);
    ::operator delete(storage);
    storage = grown;
    capacity_ = static_cast<int>(capacity);
}
