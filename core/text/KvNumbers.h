// Numbers to text and back. The parsers are lenient, because their input comes from files: they skip leading white
// space, stop at the first unit they cannot use, saturate instead of overflowing, and give 0 for a null text.
#pragma once

#include <cstddef>
#include <cstdint>

namespace KvNumberFlag {
constexpr uint32_t kLowerCase = 1;
constexpr uint32_t kHexPrefix = 4;   ///< "0x" in base 16; unsigned only.
constexpr uint32_t kBlankFill = 32;  ///< Blanks in place of leading zeros.
}  // namespace KvNumberFlag

constexpr uint32_t kKvNumberBufferSize = 32;

/// Writes at buffer[*position] and advances the position; no terminator is written. Nothing is written with fewer
/// than 8 units left or a base outside 2 to 36, and a "?" marks where the room ran out.
void KvFormatSigned(wchar_t* buffer, uint32_t size, uint32_t* position, int64_t value, uint32_t minDigits, int base,
                    uint32_t flags);
/// The same, into a buffer of kKvNumberBufferSize units.
void KvFormatUnsigned(wchar_t* buffer, uint32_t* position, uint64_t value, uint32_t minDigits, int base,
                      uint32_t flags);

/// "." or ",", by the runtime's locale at the first call.
wchar_t KvGetDecimalSeparator();

/// The runtime's wide printf, always terminated; -1 when the output was cut.
int KvSPrintf(wchar_t* buffer, size_t count, const wchar_t* format, ...);

/// The value of a decimal digit of any common script, else -1.
int KvDigitValue(wchar_t unit);

int KvStringToInt(const wchar_t* text);
int64_t KvStringToInt64(const wchar_t* text);

/// No "0x" is understood; overflow sets every bit.
int KvHexToInt(const wchar_t* text);
int64_t KvHexToInt64(const wchar_t* text);

/// Takes "." or "," as the decimal point, whatever the locale.
double KvStringToDouble(const wchar_t* text, int* consumed = nullptr);
