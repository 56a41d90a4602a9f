/*
 * Exercises the growable arrays, the array that owns pointers and the single owning pointer.
 * Counted keeps a static tally of live objects, so a leak or a double delete shows as a wrong
 * number. The tests share that tally, so each must bring it back to zero.
 */
#include "core/containers/KvArray.h"

#include "core/containers/KvOwnedPtr.h"
#include "tests/support/Testing.h"

namespace {

struct Counted {
    Counted() { ++alive; }
    ~Counted() { --alive; }

    static inline int alive = 0;
};

template <class Array>
std::vector<int> Values(const Array& array) {
    return {array.begin(), array.end()};
}

}  // namespace

TEST(Array, GrowsInTiersOrByItsStep) {
    KvNumberArray<int> array;
    std::vector<int> capacities;
    for (int i = 0; i < 70'000; ++i) {
        ASSERT_EQ(array.Add(i), i);
        if (capacities.empty() || capacities.back() != array.GetCapacity())
            capacities.push_back(array.GetCapacity());
    }
    EXPECT_EQ(capacities, (std::vector{4, 64, 256, 1024, 4096, 16384, 65536, 131073}));
    EXPECT_EQ(array[65536], 65536);

    KvNumberArray<int> stepped(10);
    stepped.Reserve(10);
    EXPECT_EQ(stepped.GetCapacity(), 20);
}

TEST(Array, ASizeBeyond32BitsIsOutOfMemory) {
    KvNumberArray<int64_t> array{1};
    // With 8-byte elements, 2^28 need 2^31 bytes, and 2^29 + 1 need 2^32 + 8, which 32-bit
    // arithmetic would wrap to 8.
    for (const int count : {1 << 28, (1 << 29) + 1, INT_MAX})
        EXPECT_THROW(array.SetSize(count), std::bad_alloc) << count;
    EXPECT_THROW(array.Reserve(INT_MAX), std::bad_alloc);
    EXPECT_EQ(array.GetCount(), 1);
}

TEST(Array, RemovalIsLimitedToTheArrayAndZeroesWhatItFrees) {
    KvNumberArray<int> array{1, 2, 3, 4, 5};
    // The first three calls remove nothing. RemoveAt(1) then leaves 1, 3, 4, 5, and the count of
    // 100 is cut to the two elements from index 2 on.
    array.RemoveAt(-1);
    array.RemoveAt(5);
    array.RemoveAt(0, 0);
    array.RemoveAt(1);
    array.RemoveAt(2, 100);
    EXPECT_EQ(Values(array), (std::vector{1, 3}));
    EXPECT_EQ(*array.end(), 0);

    array.InsertAt(1, 2);
    array.SetSize(4);
    array.Append(array);
    EXPECT_EQ(Values(array), (std::vector{1, 2, 3, 0, 1, 2, 3, 0}));
}

TEST(Array, MayAddOneOfItsOwnElementsWhileItGrows) {
    KvArray<KvString> array{L"a", L"b", L"c", L"d"};
    // The argument refers into the array's own storage, so it must be copied before growth
    // releases that storage.
    array.Add(array[0]);
    EXPECT_EQ(array[4], L"a");
}

TEST(Array, OwnedPointersGoWithTheirSlotsUnlessItIsNotOwning) {
    Counted kept;
    {
        KvOwnedPtrArray<Counted> array;
        for (int i = 0; i < 4; ++i)
            array.Add(new Counted);
        // Five objects live here, counting kept. RemoveAt and SetAt delete one each and index 99
        // deletes nothing, which leaves three.
        array.RemoveAt(0);
        array.SetAt(0, nullptr, true);
        array.DestroyElement(99);
        EXPECT_EQ(Counted::alive, 3);

        KvOwnedPtrArray<Counted> borrowed;
        borrowed.SetOwning(false);
        borrowed.Add(&kept);
    }
    EXPECT_EQ(Counted::alive, 1);
}

TEST(OwnedPtr, DeletesOnlyWhatItOwnsAndInTheRightWay) {
    Counted kept;
    KvOwnedPtr<Counted> holder(new Counted[3], KvOwnership::kOwned | KvOwnership::kArray);
    // Deletes the three array objects first, so kept and the new one remain.
    holder.AssignOwned(new Counted);
    EXPECT_EQ(Counted::alive, 2);
    holder = KvOwnedPtr<Counted>(&kept, KvOwnership::kBorrowed);
    holder.Reset();
    EXPECT_EQ(Counted::alive, 1);

    struct FromThePlayer {
        void Destroy(unsigned flags) { seen = flags; }
        unsigned seen = 0;
    } foreign;
    KvOwnedPtr<FromThePlayer>(&foreign).Reset();
    EXPECT_EQ(foreign.seen, 1u);
}
