#include "core/text/KvNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cwchar>
#include <iterator>
#include <string>

#include "core/text/KvStringGlobals.h"

namespace {

constexpr int kMinBase = 2;
constexpr int kMaxBase = 36;
constexpr uint32_t kMinRoom = 8;

// An exponent is a number too, and may have an exponent of its own; a crafted text must not nest them for ever.
constexpr int kMaxExponentNesting = 8;
constexpr double kMaxExponent = 1e9;

constexpr wchar_t kDigitZeros[] = {
    0x0030,  // ASCII
    0x0660,  // Arabic-Indic
    0x06F0,  // Extended Arabic-Indic
    0x0966,  // Devanagari
    0x09E6,  // Bengali
    0x0A66,  // Gurmukhi
    0x0AE6,  // Gujarati
    0x0B66,  // Oriya
    0x0C66,  // Telugu
    0x0CE6,  // Kannada
    0x0D66,  // Malayalam
    0x0E50,  // Thai
    0x0ED0,  // Lao
    0x0F20,  // Tibetan
    0x1040,  // Myanmar
    0x17E0,  // Khmer
    0x1810,  // Mongolian
    0xFF10,  // Fullwidth
};

void WriteNumber(wchar_t* buffer, uint32_t size, uint32_t& position, std::string_view prefix, uint64_t magnitude,
                 uint32_t minDigits, int base, uint32_t flags) {
    if (!buffer || position > size || size - position < kMinRoom || base < kMinBase || base > kMaxBase)
        return;

    const auto put = [&](char unit) {
        if (position < size) {
            buffer[position] = position == size - 1 ? L'?' : static_cast<wchar_t>(unit);
            ++position;
        }
    };
    char digitBuffer[64];
    const std::string_view digits(digitBuffer, std::to_chars(digitBuffer, std::end(digitBuffer), magnitude, base).ptr);

    std::ranges::for_each(prefix, put);
    for (size_t place = digits.size(); place < minDigits && position < size; ++place)
        put(flags & KvNumberFlag::kBlankFill ? ' ' : '0');
    for (const char digit : digits)
        put(digit < 'a' || (flags & KvNumberFlag::kLowerCase) ? digit : static_cast<char>(digit - 'a' + 'A'));
}

int AlphanumericValue(wchar_t unit) {
    if (unit >= L'a' && unit <= L'z')
        return unit - L'a' + 10;
    if (unit >= L'A' && unit <= L'Z')
        return unit - L'A' + 10;
    return KvDigitValue(unit);
}

/// The number in two's complement; a magnitude above `limit` counts as `limit`.
uint64_t ParseInteger(const wchar_t* text, int base, uint64_t limit) {
    if (!text)
        return 0;
    while (KvStringGlobals::IsSpace(*text))
        ++text;
    const bool negative = *text == L'-';
    if (negative || *text == L'+')
        ++text;

    uint64_t magnitude = 0;
    for (int digit = 0; (digit = AlphanumericValue(*text)) >= 0 && digit < base; ++text)
        magnitude = magnitude > (limit - digit) / base ? limit : magnitude * base + digit;
    return negative ? 0 - magnitude : magnitude;
}

/// Advances the cursor over the digits and returns them in ASCII.
std::string TakeDigits(const wchar_t*& cursor) {
    std::string digits;
    for (int digit = 0; (digit = KvDigitValue(*cursor)) >= 0; ++cursor)
        digits += static_cast<char>('0' + digit);
    return digits;
}

/// The double nearest to digits x 10^exponent.
double Compose(std::string digits, int64_t exponent) {
    digits.erase(0, digits.find_first_not_of('0'));
    const std::string text = "0" + digits + "e" + std::to_string(exponent);
    double value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range)
        return std::ssize(digits) + exponent > 0 ? HUGE_VAL : 0;
    return value;
}

double TakeDouble(const wchar_t*& cursor, int nesting) {
    while (*cursor == L' ' || *cursor == L'+')
        ++cursor;
    const bool negative = *cursor == L'-';
    if (negative)
        ++cursor;

    const std::string whole = TakeDigits(cursor);
    const std::string fraction = *cursor == L'.' || *cursor == L',' ? TakeDigits(++cursor) : "";
    double exponent = 0;
    if ((*cursor == L'e' || *cursor == L'E') && nesting < kMaxExponentNesting)
        exponent = std::clamp(TakeDouble(++cursor, nesting + 1), -kMaxExponent, kMaxExponent);

    const double magnitude = Compose(whole + fraction, static_cast<int64_t>(exponent) - std::ssize(fraction));
    return negative ? -magnitude : magnitude;
}

}  // namespace

void KvFormatSigned(wchar_t* buffer, uint32_t size, uint32_t* position, int64_t value, uint32_t minDigits, int base,
                    uint32_t flags) {
    const auto bits = static_cast<uint64_t>(value);
    WriteNumber(buffer, size, *position, value < 0 ? "-" : "", value < 0 ? 0 - bits : bits, minDigits, base, flags);
}

void KvFormatUnsigned(wchar_t* buffer, uint32_t* position, uint64_t value, uint32_t minDigits, int base,
                      uint32_t flags) {
    const bool prefixed = base == 16 && (flags & KvNumberFlag::kHexPrefix);
    WriteNumber(buffer, kKvNumberBufferSize, *position, prefixed ? "0x" : "", value, minDigits, base, flags);
}

wchar_t KvGetDecimalSeparator() {
    static const wchar_t separator = [] {
        wchar_t text[15] = {};
        KvSPrintf(text, std::size(text), L"%.1f", 1.1);
        return text[1] == L',' ? L',' : L'.';
    }();
    return separator;
}

int KvSPrintf(wchar_t* buffer, size_t count, const wchar_t* format, ...) {
    if (!buffer || count == 0)
        return -1;
    va_list args;
    va_start(args, format);
    const int written = _vsnwprintf(buffer, count, format, args);
    va_end(args);
    buffer[count - 1] = L'\0';
    return written >= 0 && static_cast<size_t>(written) < count ? written : -1;
}

int KvDigitValue(wchar_t unit) {
    for (const wchar_t zero : kDigitZeros) {
        if (unit >= zero && unit <= zero + 9)
            return unit - zero;
    }
    return -1;
}

int KvStringToInt(const wchar_t* text) {
    return static_cast<int>(ParseInteger(text, 10, INT32_MAX));
}

int64_t KvStringToInt64(const wchar_t* text) {
    return static_cast<int64_t>(ParseInteger(text, 10, INT64_MAX));
}

int KvHexToInt(const wchar_t* text) {
    return static_cast<int>(ParseInteger(text, 16, UINT32_MAX));
}

int64_t KvHexToInt64(const wchar_t* text) {
    return static_cast<int64_t>(ParseInteger(text, 16, UINT64_MAX));
}

double KvStringToDouble(const wchar_t* text, int* consumed) {
    const wchar_t* cursor = text;
    const double value = text ? TakeDouble(cursor, 0) : 0;
    if (consumed)
        *consumed = static_cast<int>(cursor - text);
    return value;
}
