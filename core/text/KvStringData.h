// The heap block behind a KvString, and the manager that makes and frees such blocks. Strings pass between modules,
// so both are binary interface, and a block always goes back to the manager that made it.
#pragma once

#include <atomic>
#include <cstdint>

struct KvStringData;

/// A result that is a text points at the first unit of a block.
class IKvStringManager {
public:
    /// A block with one reference and room for `length` units and a terminator. The text is not initialised.
    virtual KvStringData* AllocateData(int length, bool useCache) = 0;
    virtual void FreeData(KvStringData* data) = 0;
    /// An empty text in a block of its own.
    virtual wchar_t* CreateEmptyBuffer() = 0;
    virtual wchar_t* CreateZeroed(int length) = 0;
    /// Widens each byte unchanged.
    virtual wchar_t* CreateFromAscii(const char* text) = 0;
    /// Copies `textLength` units (-1: all), but stops at a terminator unless `exactLength` is set, into a block with
    /// room for `allocLength` units (-1: just those).
    virtual wchar_t* CreateString(const wchar_t* text, int textLength, int allocLength, bool allocateIfEmpty,
                                  bool exactLength, bool useCache) = 0;
    virtual wchar_t* GetEmptyString() = 0;

protected:
    ~IKvStringManager() = default;
};

/// The header that stands directly in front of the text.
struct KvStringData {
    /// Somebody holds a writable pointer. A locked block is never shared.
    static constexpr int32_t kLocked = -1;
    /// The count of a manager's empty text: it never changes, and makes every writer take a copy.
    static constexpr int32_t kStaticEmpty = 0x7FFFFC17;
    /// Keeps the size of a block in bytes within 32 bits.
    static constexpr int kMaxLength = (1 << 30) - 32;

    /// The length as an int. Throws std::bad_alloc for one that no block can hold.
    static int CheckLength(int64_t length);

    static KvStringData* FromText(wchar_t* text) { return reinterpret_cast<KvStringData*>(text) - 1; }
    wchar_t* Text() { return reinterpret_cast<wchar_t*>(this + 1); }

    bool IsShared() const { return references > 1; }
    bool IsLocked() const { return references == kLocked; }

    /// Drops one reference and returns the number left.
    int Release();

    IKvStringManager* owner;
    int32_t length;
    int32_t capacity;  ///< In units, with the terminator.
    std::atomic<int32_t> references;
};
