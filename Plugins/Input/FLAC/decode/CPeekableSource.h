// A reader as libFLAC needs to see it. Its first bytes can be looked at and are still delivered afterwards, even when
// it cannot be rewound, and it knows where it ends even when it has no length. Without a reader it is empty.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/platform/IKvReader.h"

class CPeekableSource {
public:
    CPeekableSource() = default;
    /// Reads the signature. The reader stays the caller's.
    explicit CPeekableSource(IKvReader& reader);

    /// The first four bytes, or as many as there are.
    std::string_view GetSignature() const { return {signature_.data(), signatureSize_}; }

    /// The bytes read; 0 at the end.
    size_t Read(uint8_t* buffer, size_t count);
    bool Seek(int64_t position);
    /// Only a seekable source tells these.
    std::optional<int64_t> GetPosition() const;
    std::optional<int64_t> GetLength();
    bool IsAtEnd();

private:
    bool IsSeekable() const { return reader_ && reader_->IsSeekable(); }
    int64_t GetNextPosition() const { return readerPosition_ - static_cast<int64_t>(undelivered_); }

    IKvReader* reader_ = nullptr;
    std::array<char, 4> signature_{};
    size_t signatureSize_ = 0;
    size_t undelivered_ = 0;  ///< Bytes at the end of the signature.
    bool exhausted_ = true;   ///< The last read delivered nothing.

    // libFLAC asks for these several times a frame, and for a file each answer is a system call.
    int64_t readerPosition_ = 0;
    int64_t lastLength_ = 0;
};
