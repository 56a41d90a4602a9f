/*
 * Hands out memory by cutting it from large blocks, front to back. Allocate searches the list of
 * blocks with room and moves those not worth another look to the list of full ones. Reset joins
 * the lists again and marks all space as free, so items handed out earlier must no longer be used.
 */
#include "core/containers/CBlockDataContainer.h"

#include <new>

namespace {

// Keeps the search for room short.
constexpr int kMaxPartlyFilledBlocks = 8;

void* Carve(CBlockDataContainerItem* block, int64_t size) {
    // The items start right after the header. With a size of 100 and 60 free, the next one begins
    // at offset 40.
    std::byte* item = reinterpret_cast<std::byte*>(block + 1) + (block->size - block->free);
    block->free -= size;
    return item;
}

}  // namespace

CBlockDataContainer::~CBlockDataContainer() {
    for (const auto* blocks : {&blocksWithRoom_, &fullBlocks_}) {
        for (CBlockDataContainerItem* block : *blocks)
            ::operator delete(block);
    }
}

void* CBlockDataContainer::Allocate(int64_t size) {
    for (int i = 0; i < blocksWithRoom_.GetCount();) {
        CBlockDataContainerItem* block = blocksWithRoom_[i];
        if (size <= block->free)
            return Carve(block, size);
        // A block that is too full for this request stays listed if it is among the first eight
        // and can still take an item of the usual size. Otherwise it is retired, and the index
        // stays because the next block moves into its place.
        if (i < kMaxPartlyFilledBlocks && block->free >= itemSize_) {
            ++i;
        } else {
            fullBlocks_.Add(block);
            blocksWithRoom_.RemoveAt(i);
        }
    }

    blocksWithRoom_.Reserve(blocksWithRoom_.GetCount() + 1);  // So that the new block cannot be lost.
    // A request above the usual block size gets a block of exactly its own size.
    const int64_t space = std::max(size, blockSize_);
    void* memory = ::operator new(sizeof(CBlockDataContainerItem) + static_cast<size_t>(space));
    auto* block = new (memory) CBlockDataContainerItem{space, space};
    blocksWithRoom_.Add(block);
    return Carve(block, size);
}

void CBlockDataContainer::Reset() {
    blocksWithRoom_.Append(fullBlocks_);
    fullBlocks_.RemoveAll();
    for (CBlockDataContainerItem* block : blocksWithRoom_)
        block->free = block->size;
}
