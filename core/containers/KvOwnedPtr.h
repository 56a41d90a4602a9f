// A holder of one heap object that it may or may not own. Objects from the player are deleted through their
// Destroy slot, everything else with delete.
#pragma once

#include <cstdint>
#include <utility>

#include "core/platform/KvDestroyFlags.h"

namespace KvOwnership {
constexpr uint32_t kBorrowed = 0;
constexpr uint32_t kOwned = 1;
constexpr uint32_t kArray = 2;  ///< Allocated with new[].
}  // namespace KvOwnership

template <class T>
class KvOwnedPtr {
public:
    KvOwnedPtr() = default;
    explicit KvOwnedPtr(T* object, uint32_t ownership = KvOwnership::kOwned) : object_(object), ownership_(ownership) {}
    KvOwnedPtr(KvOwnedPtr&& other) noexcept : object_(other.Detach()), ownership_(other.ownership_) {}
    ~KvOwnedPtr() { Reset(); }

    KvOwnedPtr& operator=(KvOwnedPtr&& other) noexcept {
        KvOwnedPtr taken(std::move(other));
        std::swap(object_, taken.object_);
        std::swap(ownership_, taken.ownership_);
        return *this;
    }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool IsOwned() const { return (ownership_ & KvOwnership::kOwned) != 0; }

    void Assign(T* object, bool owned) {
        Reset();
        object_ = object;
        ownership_ = owned ? KvOwnership::kOwned : KvOwnership::kBorrowed;
    }

    void AssignOwned(T* object) { Assign(object, true); }

    /// Lets go of the object without deleting it.
    T* Detach() { return std::exchange(object_, nullptr); }

    /// The holder is already empty when the object's destructor runs.
    void Reset() {
        T* object = Detach();
        if (!object || !IsOwned())
            return;
        const bool isArray = (ownership_ & KvOwnership::kArray) != 0;
        if constexpr (requires { object->Destroy(kKvDestroyFree); })
            object->Destroy(isArray ? kKvDestroyFree | kKvDestroyArray : kKvDestroyFree);
        else if (isArray)
            delete[] object;
        else
            delete object;
    }

private:
    T* object_ = nullptr;
    uint32_t ownership_ = KvOwnership::kOwned;
};

/// The same for raw bytes that came from new[].
class KvOwnedBuffer : private KvOwnedPtr<uint8_t> {
public:
    KvOwnedBuffer() = default;
    explicit KvOwnedBuffer(uint8_t* bytes, bool owned = true)
        : KvOwnedPtr(bytes, owned ? KvOwnership::kOwned | KvOwnership::kArray : KvOwnership::kBorrowed) {}

    using KvOwnedPtr::Get;
    using KvOwnedPtr::Reset;
    using KvOwnedPtr::operator bool;
};
