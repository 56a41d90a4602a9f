// Between UTF-16 and the ANSI code page or UTF-8.
//
// The encoder writes every unit on its own, so a surrogate pair becomes two three-byte sequences; stored data relies
// on that. The decoder never fails: it reads that form and standard UTF-8, and a byte that fits neither stands for
// itself, so Latin-1 text survives. Its input must be terminated even when a length is given.
#pragma once

#include <memory>

#include "core/text/KvString.h"

/// Null for a null text or a failed conversion.
std::unique_ptr<char[]> KvWideToAnsi(const wchar_t* text);

/// A length of -1 means up to the terminator. Null for a null text.
std::unique_ptr<char[]> KvWideToUtf8(const wchar_t* text, int length = -1);

/// The number of bytes that KvEncodeUtf8 writes before its terminator.
size_t KvGetEncodedUtf8Size(const wchar_t* text, int length);
void KvEncodeUtf8(const wchar_t* text, char* out, int length);

/// The number of units that KvDecodeUtf8 writes before its terminator. A length of -1 means up to the terminator.
int KvGetUtf8Length(const char* bytes, int length);
/// Stops at a zero byte or after `length` bytes; a sequence that starts within them is read whole.
void KvDecodeUtf8(const char* bytes, int length, wchar_t* out);

/// A string in the ANSI code page, for the length of a call.
class KvAnsiText {
public:
    explicit KvAnsiText(const KvString& text) : bytes_(KvWideToAnsi(text)) {}

    /// Null when the conversion failed.
    const char* Get() const { return bytes_.get(); }

private:
    std::unique_ptr<char[]> bytes_;
};
