// Numbers as text, and counted tokens.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "core/text/KvNumbers.h"
#include "core/text/KvString.h"

namespace {

// A cap on the caller's wish too: FromDouble writes no more decimals than this.
constexpr uint32_t kMaxDecimals = 16;
constexpr int kMaxPaddedDigits = 255;

/// The magnitude of a finite number in decimal digits.
struct Decimal {
    std::string whole;
    std::string fraction;
};

/// The fewest digits that read back as the value, so that 7.03 is not taken for 7.0300000000000002.
Decimal ShortestDecimal(double magnitude) {
    char buffer[400];  // The longest, the smallest subnormal number, takes 326.
    const std::string_view text(buffer,
                                std::to_chars(buffer, std::end(buffer), magnitude, std::chars_format::fixed).ptr);
    const size_t point = std::min(text.find('.'), text.size());
    return {std::string(text.substr(0, point)), std::string(text.substr(std::min(point + 1, text.size())))};
}

/// Adds one to a run of digits; true when that carries out of it.
bool Increment(std::string& digits) {
    // Works from the last digit: 199 becomes 200 and stops there, while 99 becomes 00 and carries.
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        if (++*digit <= '9')
            return false;
        *digit = '0';
    }
    // An empty run carries as well, which takes the rounding to zero decimals straight to the
    // whole part.
    return true;
}

// Rounds the written digits, not the binary value: 1.005 to two decimals gives 1.01, though the
// double lies slightly below 1.005. When both parts carry, a 1 goes in front: 9.96 to one decimal
// turns 9 and 9 into 0 and 0, then into 10.0.
void RoundHalfUp(Decimal& number, size_t decimals) {
    const bool up = number.fraction.size() > decimals && number.fraction[decimals] >= '5';
    number.fraction.resize(decimals, '0');
    if (up && Increment(number.fraction) && Increment(number.whole))
        number.whole.insert(0, 1, '1');
}

}  // namespace

KvString::KvString(int value) : KvString(int64_t{value}) {}

KvString::KvString(int64_t value) : KvString() {
    FromInt64(value, 0, 10);
}

KvString::KvString(uint32_t value, int base) : KvString() {
    FromInt64(value, 0, base);
}

KvString::KvString(double value, int maxDecimals, bool fixedDecimals, int minIntDigits) : KvString() {
    FromDouble(value, static_cast<uint32_t>(maxDecimals), fixedDecimals, minIntDigits);
}

void KvString::FromInt64(int64_t value, int minDigits, int base) {
    wchar_t buffer[1 + 64 + 1];  // A sign, every binary digit, and the place of the overflow mark.
    uint32_t length = 0;
    KvFormatSigned(buffer, std::size(buffer), &length, value, std::max(minDigits, 0), base, 0);
    SetString(buffer, static_cast<int>(length));
}

void KvString::FromDouble(double value, uint32_t maxDecimals, bool fixedDecimals, int minIntDigits) {
    *this = value < 0 ? L"-" : L"";
    if (!std::isfinite(value)) {
        *this += std::isnan(value) ? L"nan" : L"inf";
        return;
    }

    Decimal number = ShortestDecimal(std::fabs(value));
    // Decided before RoundHalfUp fills the fraction with zeros: 5 with all decimals stays 5 even
    // when they are fixed.
    const bool padded = fixedDecimals && !(number.fraction.empty() && maxDecimals == kAllDecimals);
    RoundHalfUp(number, std::min(maxDecimals, kMaxDecimals));
    // Trailing zeros go: 500 leaves 5. For 000 nothing is found, and npos + 1 wraps to 0, so the
    // whole fraction is erased and no separator is written.
    if (!padded)
        number.fraction.erase(number.fraction.find_last_not_of('0') + 1);
    const auto minDigits = static_cast<size_t>(std::clamp(minIntDigits, 0, kMaxPaddedDigits));
    if (number.whole.size() < minDigits)
        number.whole.insert(0, minDigits - number.whole.size(), '0');

    *this += KvString(number.whole.c_str());
    if (!number.fraction.empty()) {
        *this += KvGetDecimalSeparator();
        *this += KvString(number.fraction.c_str());
    }
}

int KvString::ToInt() const {
    return KvStringToInt(text_);
}

int64_t KvString::ToInt64() const {
    return KvStringToInt64(text_);
}

// Units are counted, so the text may itself contain brackets and colons: a)b gives (3:a)b).
void KvString::AppendCountedItem(const wchar_t* text) {
    AppendPieces({L"(", KvString(KvStringLength(text)).View(), L":", text ? text : L"", L")"});
}

// On success the position ends up behind the closing bracket: in (3:abc)(1:x) it moves from 0 to
// 7. On failure the output is empty, and the position may have moved into the item.
bool KvString::ReadCountedItem(int* position, KvString* out) const {
    out->Empty();
    int& at = *position;
    if (out == this || at < 0 || at >= GetLength() || text_[at] != L'(')
        return false;

    const int firstDigit = ++at;
    int64_t count = 0;
    // The ceiling keeps a long run of digits from overflowing; a count that large fails the length
    // test below.
    for (; text_[at] >= L'0' && text_[at] <= L'9'; ++at)
        count = std::min<int64_t>(count * 10 + (text_[at] - L'0'), INT32_MAX);
    if (at == firstDigit || text_[at] != L':')
        return false;

    ++at;
    // At least one unit must remain after the text for the bracket; this is checked first, so the
    // index stays inside.
    if (count >= GetLength() - at || text_[at + count] != L')')
        return false;
    out->SetString(text_ + at, static_cast<int>(count));
    at += static_cast<int>(count) + 1;
    return true;
}

int KvString::ReadCountedInt(int* position, int defaultValue) const {
    KvString token;
    ReadCountedItem(position, &token);
    // Failure shows as an empty token, so (0:) gives the default too.
    return token.IsEmpty() ? defaultValue : token.ToInt();
}
