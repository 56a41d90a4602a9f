/*
 * Converts in two steps, measuring and then writing. KvGetEncodedUtf8Size and KvEncodeUtf8 share
 * EncodedSize, and KvGetUtf8Length and KvDecodeUtf8 share ForEachDecodedUnit with different sinks,
 * so for the same text and a length of 0 or more the room measured is the room used, apart from
 * the terminator. DecodeOne chooses the form of each sequence and Combine joins its bits. The ANSI
 * direction leaves both steps to Windows.
 */
#include "core/text/KvTextConversion.h"

#include <climits>

#include "core/platform/Win32.h"

namespace {

constexpr char32_t kFirstTwoByte = 0x80;
constexpr char32_t kFirstThreeByte = 0x800;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kLastCodePoint = 0x10FFFF;

constexpr uint8_t kContinuationMark = 0x80;
constexpr uint8_t kTwoByteLead = 0xC0;
constexpr uint8_t kThreeByteLead = 0xE0;
constexpr uint8_t kFourByteLead = 0xF0;
constexpr int kBitsPerContinuation = 6;
constexpr uint8_t kContinuationBits = (1 << kBitsPerContinuation) - 1;
constexpr int kBitsPerSurrogate = 10;

struct Sequence {
    char32_t codePoint;
    int size;
};

std::wstring_view UnitsOf(const wchar_t* text, int length) {
    return {text, static_cast<size_t>(length < 0 ? KvStringLength(text) : length)};
}

// Never 4, as the halves of a surrogate pair are sized one by one.
int EncodedSize(wchar_t unit) {
    return unit < kFirstTwoByte ? 1 : unit < kFirstThreeByte ? 2 : 3;
}

/// How many continuation bytes follow the lead byte, up to three. Never reads past a terminator.
int CountContinuations(const uint8_t* lead) {
    int count = 0;
    while (count < 3 && (lead[count + 1] & ~kContinuationBits) == kContinuationMark)
        ++count;
    return count;
}

// The bytes E2 82 AC give 2, then 0x82, then 0x20AC.
Sequence Combine(const uint8_t* bytes, uint8_t leadMark, int size) {
    char32_t codePoint = bytes[0] & ~leadMark;
    for (int i = 1; i < size; ++i)
        codePoint = codePoint << kBitsPerContinuation | (bytes[i] & kContinuationBits);
    return {codePoint, size};
}

Sequence DecodeOne(const uint8_t* bytes) {
    const uint8_t lead = bytes[0];
    const int continuations = lead >= kTwoByteLead ? CountContinuations(bytes) : 0;
    if (lead >= kFourByteLead && continuations == 3) {
        const Sequence sequence = Combine(bytes, kFourByteLead, 4);
        // Overlong forms and values past the last code point fall through to the three-byte
        // reading.
        if (sequence.codePoint >= kFirstSupplementary && sequence.codePoint <= kLastCodePoint)
            return sequence;
    }
    // Masking with the four-byte mark keeps an ill-formed longer sequence within 16 bits.
    if (lead >= kThreeByteLead && continuations >= 2)
        return Combine(bytes, kFourByteLead, 3);
    // C3 A9 gives 0xE9; a lead of E0 or more with a single continuation stands for itself.
    if (lead < kThreeByteLead && continuations >= 1)
        return Combine(bytes, kTwoByteLead, 2);
    return {lead, 1};
}

template <class Sink>
void ForEachDecodedUnit(const char* text, int length, Sink sink) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    // A 64-bit index cannot overflow when the length is INT_MAX.
    for (int64_t i = 0; bytes && i < length && bytes[i] != 0;) {
        const Sequence sequence = DecodeOne(bytes + i);
        if (sequence.codePoint < kFirstSupplementary) {
            sink(sequence.codePoint);
        } else {
            // U+1F600 has offset 0xF600, whose upper bits 0x3D and lower bits 0x200 make D83D and
            // DE00.
            const char32_t offset = sequence.codePoint - kFirstSupplementary;
            sink(HIGH_SURROGATE_START + (offset >> kBitsPerSurrogate));
            sink(LOW_SURROGATE_START + offset % (1 << kBitsPerSurrogate));
        }
        i += sequence.size;
    }
}

}  // namespace

std::unique_ptr<char[]> KvWideToAnsi(const wchar_t* text) {
    // The -1 makes Windows count the terminator, so an empty text has size 1 and a size of 0 from
    // the call means failure.
    const int size = text ? WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr) : 0;
    if (size < 1)
        return nullptr;
    auto bytes = std::make_unique<char[]>(static_cast<size_t>(size) + 1);
    if (WideCharToMultiByte(CP_ACP, 0, text, -1, bytes.get(), size, nullptr, nullptr) == 0)
        return nullptr;
    return bytes;
}

std::unique_ptr<char[]> KvWideToUtf8(const wchar_t* text, int length) {
    if (!text)
        return nullptr;
    auto bytes = std::make_unique<char[]>(KvGetEncodedUtf8Size(text, length) + 1);
    KvEncodeUtf8(text, bytes.get(), length);
    return bytes;
}

size_t KvGetEncodedUtf8Size(const wchar_t* text, int length) {
    size_t size = 0;
    for (const wchar_t unit : UnitsOf(text, length))
        size += EncodedSize(unit);
    return size;
}

void KvEncodeUtf8(const wchar_t* text, char* out, int length) {
    constexpr uint8_t kLeadMarks[] = {0, kTwoByteLead, kThreeByteLead};
    for (const wchar_t unit : UnitsOf(text, length)) {
        // Highest bits first: 0x20AC has two continuations, so shifts of 12, 6 and 0 write E2, 82
        // and AC.
        int continuations = EncodedSize(unit) - 1;
        *out++ = static_cast<char>(kLeadMarks[continuations] | unit >> (kBitsPerContinuation * continuations));
        while (continuations-- > 0) {
            const int bits = unit >> (kBitsPerContinuation * continuations) & kContinuationBits;
            *out++ = static_cast<char>(kContinuationMark | bits);
        }
    }
    *out = '\0';
}

int KvGetUtf8Length(const char* bytes, int length) {
    int units = 0;
    ForEachDecodedUnit(bytes, length == -1 ? INT_MAX : length, [&](char32_t) { ++units; });
    return units;
}

// The length must be real here: -1 would decode nothing. The output needs room for the units that
// KvGetUtf8Length counts and a terminator.
void KvDecodeUtf8(const char* bytes, int length, wchar_t* out) {
    ForEachDecodedUnit(bytes, length, [&](char32_t unit) { *out++ = static_cast<wchar_t>(unit); });
    *out = L'\0';
}
