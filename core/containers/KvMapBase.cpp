#include "core/containers/KvMapBase.h"

#include <climits>
#include <new>

namespace {

constexpr int64_t kSmallestTable = 8;
constexpr int64_t kLoadFactorPercent = 120;
constexpr int64_t kPoolBlockSize = 0x10000;

}  // namespace

void KvMapBase::InitHashTable(int size, bool applyLoadFactor) {
    const int64_t target = applyLoadFactor ? size * kLoadFactorPercent / 100 : size;
    int64_t power = kSmallestTable;
    while (power <= target)
        power *= 2;
    if (power > int64_t{INT_MAX / sizeof(void*)})
        throw std::bad_alloc();

    const std::vector<Link*> old = std::exchange(buckets_, std::vector<Link*>(static_cast<size_t>(power - 1)));
    for (Link* chain : old) {
        while (chain) {
            Link* node = std::exchange(chain, chain->next);
            node->next = std::exchange(buckets_[GetBucketIndex(node)], node);
        }
    }
}

void KvMapBase::RemoveAll() {
    if (count_ < 1)
        return;
    for (Link*& chain : buckets_) {
        while (chain)
            DestroyNode(std::exchange(chain, chain->next));
    }
    count_ = 0;
    if (pool_)
        pool_->Reset();
}

void KvMapBase::CreateNodePool() {
    RemoveAll();
    if (!pool_)
        pool_ = std::make_unique<CBlockDataContainer>(kPoolBlockSize, GetNodeSize());
}

bool KvMapBase::IsCrowded() const {
    return buckets_.empty() || count_ >= 2 * (GetBucketCount() + 1);
}

KvMapBase::Link* KvMapBase::FirstNodeFrom(int bucket) const {
    const auto found = std::find_if(buckets_.begin() + bucket, buckets_.end(), [](Link* chain) { return chain; });
    return found == buckets_.end() ? nullptr : *found;
}
