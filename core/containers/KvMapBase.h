// The part of a chained hash table that does not depend on its key and value types.
#pragma once

#include <memory>
#include <vector>

#include "core/containers/CBlockDataContainer.h"

class KvMapBase {
public:
    struct Link {
        Link* next = nullptr;
    };

    KvMapBase() = default;
    KvMapBase(const KvMapBase&) = delete;
    KvMapBase& operator=(const KvMapBase&) = delete;
    virtual ~KvMapBase() = default;

    int GetCount() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }
    int GetBucketCount() const { return static_cast<int>(buckets_.size()); }

    /// Rebuilds the table with enough buckets for `size` entries, or for a fifth more.
    void InitHashTable(int size, bool applyLoadFactor);
    /// Keeps the buckets and the pool's blocks.
    void RemoveAll();
    /// Empties the map and takes its nodes from a pool from now on. Only for keys and values without a destructor.
    void CreateNodePool();

protected:
    virtual void DestroyNode(Link* node) = 0;
    virtual int GetBucketIndex(const Link* node) const = 0;
    virtual int GetNodeSize() const = 0;

    /// Whether the table should be rebuilt before it takes another entry.
    bool IsCrowded() const;
    /// The head of the first chain from the given bucket on, or null.
    Link* FirstNodeFrom(int bucket) const;

    int count_ = 0;
    std::unique_ptr<CBlockDataContainer> pool_;
    std::vector<Link*> buckets_;
};
