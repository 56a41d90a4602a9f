#include "tests/support/Heap.h"

#include <algorithm>
#include <span>

#include "core/platform/Win32.h"

namespace {

class ProcessHeaps {
public:
    std::span<const HANDLE> All() const { return {heaps_, std::min(count_, kMaxHeaps)}; }

private:
    static constexpr DWORD kMaxHeaps = 64;

    HANDLE heaps_[kMaxHeaps] = {};
    DWORD count_ = GetProcessHeaps(kMaxHeaps, heaps_);
};

/// The guarded heap holds the blocks that were freed last in quarantine, where they still count as busy. Once that is
/// full, they add the same to every count.
void FillQuarantine(HANDLE heap) {
    constexpr int kQuarantineSize = 1024;
    for (int i = 0; i < kQuarantineSize; ++i)
        HeapFree(heap, 0, HeapAlloc(heap, 0, 1));
}

}  // namespace

bool HeapsAreSound() {
    const ProcessHeaps heaps;
    return std::ranges::all_of(heaps.All(), [](HANDLE heap) { return HeapValidate(heap, 0, nullptr); });
}

int CountHeapBlocks() {
    const ProcessHeaps heaps;
    int blocks = 0;
    for (HANDLE heap : heaps.All()) {
        FillQuarantine(heap);
        HeapLock(heap);
        for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heap, &entry);)
            blocks += (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0;
        HeapUnlock(heap);
    }
    return blocks;
}
