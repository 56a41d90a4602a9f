// Growable arrays. Elements are moved as raw bytes, so an element type must not point into itself or register its
// address anywhere. Another thread may read the count; everything else is for the owner to guard.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <utility>

/// The part of an array that does not depend on its element type.
class KvArrayBase {
public:
    static constexpr uint32_t kTieredGrowth = 0xFFFFFFFF;

    int GetCount() const { return count_.load(std::memory_order_relaxed); }
    int GetCapacity() const { return capacity_; }
    bool IsEmpty() const { return GetCount() == 0; }
    bool IsValidIndex(int index) const { return index >= 0 && index < GetCount(); }

protected:
    explicit KvArrayBase(uint32_t growthStep) : growthStep_(growthStep) {}
    ~KvArrayBase() = default;

    /// Grows the storage to hold `newCount` elements; it never shrinks. Throws std::bad_alloc from 2 GiB on.
    void Reserve(void*& storage, uint32_t elementSize, int64_t newCount, bool exact, bool zeroNew, bool keepOld);

    std::atomic<int> count_ = 0;
    int capacity_ = 0;
    uint32_t growthStep_;
};

/// ARG is the type by which elements are passed in. A plain array does nothing per element when it drops them.
template <class T, class ARG, bool plain>
class KvCoreArray : public KvArrayBase {
public:
    explicit KvCoreArray(uint32_t growthStep = kTieredGrowth) : KvArrayBase(growthStep) {}
    KvCoreArray(std::initializer_list<T> values) : KvCoreArray() {
        for (const T& value : values)
            Add(value);
    }
    KvCoreArray(const KvCoreArray& other) : KvCoreArray(other.growthStep_) { Append(other); }
    KvCoreArray(KvCoreArray&& other) noexcept : KvCoreArray(other.growthStep_) { Swap(other); }
    virtual ~KvCoreArray() { RemoveAll(); }

    KvCoreArray& operator=(KvCoreArray other) noexcept {
        Swap(other);
        return *this;
    }

    virtual void SetAt(int index, ARG value, bool destroyOld) {
        if (destroyOld)
            DestroyElement(index);
        (*this)[index] = value;
    }

    /// Called for every element that leaves an array which is not plain.
    virtual void DestroyElement(int /*index*/) {}

    T* begin() { return static_cast<T*>(storage_); }
    T* end() { return begin() + GetCount(); }
    const T* begin() const { return static_cast<const T*>(storage_); }
    const T* end() const { return begin() + GetCount(); }
    T& operator[](int index) { return begin()[index]; }
    const T& operator[](int index) const { return begin()[index]; }
    T GetAt(int index) const { return (*this)[index]; }
    const T& GetLast() const { return end()[-1]; }

    /// The index of the first element equal to the value, or -1.
    template <class U>
    int IndexOf(const U& value) const {
        const T* found = std::find(begin(), end(), value);
        return found == end() ? -1 : static_cast<int>(found - begin());
    }

    void Reserve(int64_t count, bool exact = false, bool zeroNew = false) {
        KvArrayBase::Reserve(storage_, kElementSize, count, exact, zeroNew, true);
    }

    /// The index of the new element.
    int Add(ARG value) { return InsertAt(GetCount(), value); }

    int InsertAt(int index, ARG value) {
        T element(value);  // The value may be one of our own elements, which are about to move.
        Reserve(int64_t{GetCount()} + 1);
        MoveElements(index + 1, index, GetCount() - index);
        std::construct_at(begin() + index, std::move(element));
        ++count_;
        return index;
    }

    void Append(const KvCoreArray& other) {
        const int added = other.GetCount();
        Reserve(int64_t{GetCount()} + added);
        std::uninitialized_copy_n(other.begin(), added, end());
        count_ += added;
    }

    void Copy(const KvCoreArray& other) {
        if (&other == this)
            return;
        RemoveAll();
        Append(other);
    }

    /// Ignores an index outside the array, and stops at its end.
    void RemoveAt(int index, int count = 1) {
        if (!IsValidIndex(index) || count < 1)
            return;
        count = std::min(count, GetCount() - index);
        DestroyRange(index, count);
        MoveElements(index, index + count, GetCount() - index - count);
        count_ -= count;
        std::memset(static_cast<void*>(end()), 0, kElementSize * static_cast<size_t>(capacity_ - GetCount()));
    }

    /// Frees the storage too.
    void RemoveAll() {
        DestroyRange(0, GetCount());
        ::operator delete(std::exchange(storage_, nullptr));
        capacity_ = 0;
        count_ = 0;
    }

    void SetSize(int newCount, bool exact = true, bool zeroNew = true) {
        if (newCount <= GetCount()) {
            RemoveAt(newCount, GetCount() - std::max(newCount, 0));
            return;
        }
        Reserve(newCount, exact, zeroNew);
        std::uninitialized_value_construct(end(), begin() + newCount);
        count_ = newCount;
    }

private:
    static constexpr uint32_t kElementSize = sizeof(T);  // NOLINT(bugprone-sizeof-expression): T may be a pointer

    void MoveElements(int to, int from, int count) {
        std::memmove(static_cast<void*>(begin() + to), begin() + from, kElementSize * static_cast<size_t>(count));
    }

    void DestroyRange(int first, int count) {
        if constexpr (!plain) {
            for (int i = first; i < first + count; ++i) {
                DestroyElement(i);
                std::destroy_at(begin() + i);
            }
        }
    }

    void Swap(KvCoreArray& other) noexcept {
        std::swap(storage_, other.storage_);
        std::swap(capacity_, other.capacity_);
        count_ = other.count_.exchange(GetCount());
    }

    void* storage_ = nullptr;
};

template <class T, class ARG = const T&, bool plain = false>
class KvArray : public KvCoreArray<T, ARG, plain> {
public:
    using KvCoreArray<T, ARG, plain>::KvCoreArray;
};

template <class T>
class KvNumberArray : public KvArray<T, T, true> {
public:
    using KvArray<T, T, true>::KvArray;
};

/// Pointers that the array does not own.
template <class T>
class KvPointerArray : public KvNumberArray<T*> {
public:
    using KvNumberArray<T*>::KvNumberArray;
};

/// Pointers whose objects are deleted as they leave the array, for as long as it is owning.
template <class T>
class KvOwnedPtrArray : public KvCoreArray<T*, T*, false> {
public:
    KvOwnedPtrArray() = default;
    KvOwnedPtrArray(const KvOwnedPtrArray&) = delete;
    KvOwnedPtrArray& operator=(const KvOwnedPtrArray&) = delete;
    ~KvOwnedPtrArray() override { this->RemoveAll(); }

    void SetOwning(bool owning) { owning_ = owning; }

    void DestroyElement(int index) override {
        if (owning_ && this->IsValidIndex(index))
            delete (*this)[index];
    }

private:
    bool owning_ = true;
};
