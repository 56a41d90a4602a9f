// Chained hash maps. A walk goes bucket by bucket, and saved texts show that order, so the hash and the growth rule
// must not change. A map has no lock.
#pragma once

#include <cstdint>
#include <new>
#include <type_traits>

#include "core/containers/KvMapBase.h"

/// The value of a map that is a set.
struct KvNoValue {};

/// ARG_KEY and ARG_VALUE are the types by which keys and values are passed in.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class KvMap : public KvMapBase {
public:
    struct Node : Link {
        explicit Node(ARG_KEY newKey) : key(newKey) {}

        KEY key;
        [[no_unique_address]] VALUE value{};
    };

    struct Iterator {
        const Node& operator*() const { return *static_cast<const Node*>(node); }
        bool operator==(const Iterator& other) const { return node == other.node; }
        void operator++() { node = node->next ? node->next : map->FirstNodeFrom(map->GetBucketIndex(node) + 1); }

        const KvMap* map;
        const Link* node;
    };

    ~KvMap() override { RemoveAll(); }

    Iterator begin() const { return {this, FirstNodeFrom(0)}; }
    Iterator end() const { return {this, nullptr}; }

    /// The link that points at the key's node. For an absent key: the end of its chain when asked, else null.
    Link** FindSlot(ARG_KEY key, bool endIfMissing) {
        if (buckets_.empty())
            return nullptr;
        Link** slot = &buckets_[HashKey(key) % buckets_.size()];
        while (*slot && !CompareKeys(key, static_cast<Node*>(*slot)->key))
            slot = &(*slot)->next;
        return *slot || endIfMissing ? slot : nullptr;
    }

    /// The key's value, or null.
    const VALUE* Find(ARG_KEY key) const {
        Link** slot = const_cast<KvMap*>(this)->FindSlot(key, false);
        return slot ? &static_cast<Node*>(*slot)->value : nullptr;
    }

    bool Lookup(ARG_KEY key, VALUE& out) const {
        const VALUE* value = Find(key);
        if (value)
            out = *value;
        return value != nullptr;
    }

    Node* FindOrAdd(ARG_KEY key, bool* isNew) {
        Link** slot = FindSlot(key, true);
        *isNew = !slot || !*slot;
        if (*isNew) {
            if (!slot || IsCrowded()) {
                InitHashTable(count_ + 1, false);
                slot = FindSlot(key, true);
            }
            *slot = NewNode(key);
            ++count_;
        }
        return static_cast<Node*>(*slot);
    }

    bool SetAt(ARG_KEY key, ARG_VALUE value) {
        bool isNew = false;
        Node* node = FindOrAdd(key, &isNew);
        if (!isNew)
            FreeNode(node, false);
        node->value = value;
        return true;
    }

    bool RemoveKey(ARG_KEY key) {
        Link** slot = FindSlot(key, false);
        if (!slot)
            return false;
        DestroyNode(std::exchange(*slot, (*slot)->next));
        --count_;
        return true;
    }

protected:
    void DestroyNode(Link* node) override { FreeNode(static_cast<Node*>(node), true); }

    int GetBucketIndex(const Link* node) const override {
        return static_cast<int>(HashKey(static_cast<const Node*>(node)->key) % buckets_.size());
    }

    int GetNodeSize() const override { return sizeof(Node); }

    /// A key that is a number is its own hash; keys of any other kind share one bucket unless this is overridden.
    virtual uint32_t HashKey([[maybe_unused]] ARG_KEY key) const {
        if constexpr (std::is_integral_v<KEY>)
            return static_cast<uint32_t>(key);
        else
            return 0;
    }

    virtual bool CompareKeys(ARG_KEY key, ARG_KEY nodeKey) const { return key == nodeKey; }

    /// Without `free` the node stays, and only its value is about to be replaced.
    virtual void FreeNode(Node* node, bool free) {
        if (free && !pool_)
            delete node;
    }

    virtual Node* NewNode(ARG_KEY key) { return pool_ ? new (pool_->Allocate(sizeof(Node))) Node(key) : new Node(key); }
};

/// A map that deletes its values as they leave it, for as long as it is owning.
template <class KEY, class ARG_KEY, class VALUE>
class KvOwnedPtrMap : public KvMap<KEY, ARG_KEY, VALUE*, VALUE*> {
    using Base = KvMap<KEY, ARG_KEY, VALUE*, VALUE*>;

public:
    ~KvOwnedPtrMap() override { this->RemoveAll(); }

    void SetOwning(bool owning) { owning_ = owning; }

    /// Always deletes the value, and leaves the map owning.
    bool RemoveKey(ARG_KEY key) {
        owning_ = true;
        return Base::RemoveKey(key);
    }

protected:
    void FreeNode(typename Base::Node* node, bool free) override {
        if (owning_)
            delete std::exchange(node->value, nullptr);
        Base::FreeNode(node, free);
    }

private:
    bool owning_ = true;
};
