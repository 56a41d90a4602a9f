// A reader as libFLAC needs to see it. Its next bytes can be looked at and are still delivered afterwards, even when
// it cannot be rewound, and it knows where it ends even when it has no length. Without a reader it is empty.
//
// Positions count the bytes that are delivered, and so leave out the metadata of a radio stream: libFLAC works out
// where a frame lies from what it has buffered and from the seek table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/IKvReader.h"

class CIcyReader;

class CPeekableSource {
public:
    CPeekableSource() = default;
    /// The reader stays the caller's.
    explicit CPeekableSource(IKvReader& reader);
    explicit CPeekableSource(CIcyReader& stream);

    /// The next bytes: at least `count` of them, unless the source ends first.
    std::string_view Peek(size_t count);
    /// Passes over bytes that have been peeked at.
    void Skip(size_t count) { peeked_.erase(0, count); }

    /// The bytes read; 0 at the end.
    size_t Read(uint8_t* buffer, size_t count);
    bool Seek(int64_t position);
    /// Only a seekable source tells these.
    std::optional<int64_t> GetPosition() const;
    std::optional<int64_t> GetLength();
    bool IsAtEnd();

private:
    bool IsSeekable() const { return reader_ && reader_->IsSeekable(); }
    int64_t GetNextPosition() const { return readerPosition_ - std::ssize(peeked_); }
    size_t ReadFromReader(void* buffer, size_t count);

    IKvReader* reader_ = nullptr;
    CIcyReader* stream_ = nullptr;  ///< The same object, when it is a stream.
    std::string peeked_;
    bool exhausted_ = true;  ///< The last read delivered nothing.

    // libFLAC asks for these several times a frame, and for a file each answer is a system call.
    int64_t readerPosition_ = 0;
    int64_t lastLength_ = 0;
};
