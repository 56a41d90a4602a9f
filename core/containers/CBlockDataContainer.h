// A pool that carves small items from large blocks. Items are never given back one by one: Reset reclaims them all,
// and the blocks live as long as the pool.
#pragma once

#include <cstdint>

#include "core/containers/KvArray.h"

/// The header of a block; the item space follows it.
struct CBlockDataContainerItem {
    int64_t size;
    int64_t free;
};

class CBlockDataContainer {
public:
    CBlockDataContainer(int64_t blockSize, int64_t itemSize) : blockSize_(blockSize), itemSize_(itemSize) {}
    CBlockDataContainer(const CBlockDataContainer&) = delete;
    CBlockDataContainer& operator=(const CBlockDataContainer&) = delete;
    virtual ~CBlockDataContainer();

    void* Allocate(int64_t size);
    void Reset();

private:
    int64_t blockSize_;
    int64_t itemSize_;
    KvPointerArray<CBlockDataContainerItem> blocksWithRoom_;
    KvPointerArray<CBlockDataContainerItem> fullBlocks_;
};
