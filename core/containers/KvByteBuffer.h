// A growable block of bytes. It never throws: when memory runs out it stays as it was.
#pragma once

#include <cstdint>
#include <memory>

class KvByteBuffer {
public:
    KvByteBuffer() = default;
    KvByteBuffer(KvByteBuffer&& other) noexcept;
    KvByteBuffer& operator=(KvByteBuffer&& other) noexcept;

    uint8_t* GetData() { return data_.get(); }
    const uint8_t* GetData() const { return data_.get(); }
    int64_t GetSize() const { return size_; }
    int64_t GetCapacity() const { return capacity_; }

    void Free();

    /// Makes room for `count` more bytes and returns where they start, or null when memory runs out. The capacity
    /// grows by at least `growStep`; with `commit` the bytes count as used.
    uint8_t* Reserve(int64_t count, bool zeroFill, int64_t growStep, bool commit);

    /// Keeps the storage when it shrinks. Always true: a caller that must know checks the size afterwards.
    bool SetSize(int64_t size, bool zeroFill);

    /// The offset of the first occurrence, or -1.
    int Find(const uint8_t* pattern, int64_t patternLength) const;

private:
    std::unique_ptr<uint8_t[]> data_;
    int64_t size_ = 0;
    int64_t capacity_ = 0;
};
