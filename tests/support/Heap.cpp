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

}  // namespace

bool HeapsAreSound() {
    const ProcessHeaps heaps;
    return std::ranges::all_of(heaps.All(), [](HANDLE heap) { return HeapValidate(heap, 0, nullptr); });
}

int CountHeapBlocks() {
    const ProcessHeaps heaps;
    int blocks = 0;
    for (HANDLE heap : heaps.All()) {
        HeapLock(heap);
        for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heap, &entry);)
            blocks += (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0;
        HeapUnlock(heap);
    }
    return blocks;
}
