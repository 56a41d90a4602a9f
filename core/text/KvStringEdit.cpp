// Case, trimming, extraction and escaping.
#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "core/text/KvFormat.h"
#include "core/text/KvNumbers.h"
#include "core/text/KvString.h"
#include "core/text/KvStringGlobals.h"

namespace {

constexpr int kMaxCopyNumberDigits = 4;
constexpr wchar_t kFirstNonAscii = 0x80;

/// What stands for the unit in XML; empty when it stands for itself.
KvString XmlEscapeOf(wchar_t unit, uint32_t flags) {
    constexpr struct {
        wchar_t unit;
        const wchar_t* entity;
        uint32_t neededFlags;
    } kEntities[] = {
        {L'&', L"&amp;", 0},
        {L'<', L"&lt;", 0},
        {L'>', L"&gt;", 0},
        {L'"', L"&quot;", KvXmlEscape::kQuote},
        {L'\'', L"&apos;", KvXmlEscape::kApostrophe},
    };
    for (const auto& entry : kEntities) {
        if (unit == entry.unit && (flags & entry.neededFlags) == entry.neededFlags)
            return entry.entity;
    }
    const bool isControl = unit < L' ' && unit != L'\t' && unit != L'\n' && unit != L'\r';
    if (!isControl || !(flags & KvXmlEscape::kControls))
        return {};
    return (flags & KvXmlEscape::kControlsAsQuestionMark) && unit != 1 ? L"?" : KvFormat(L"&#x%x;", unit);
}

bool IsHexDigit(wchar_t unit) {
    return unit < kFirstNonAscii && iswxdigit(unit);
}

/// One unit of a URL after its escapes have been replaced.
struct UrlUnit {
    wchar_t value;
    bool wasEscaped;
};

/// An escape that a replacement completes is replaced as well: "%2541" gives "A".
std::vector<UrlUnit> ReplacePercentEscapes(std::wstring_view text) {
    std::vector<UrlUnit> units;
    for (const wchar_t unit : text) {
        units.push_back({unit, false});
        const size_t size = units.size();
        if (size < 3 || units[size - 3].value != L'%' || !IsHexDigit(units[size - 2].value) || !IsHexDigit(unit))
            continue;
        const wchar_t digits[] = {units[size - 2].value, unit, L'\0'};
        units.resize(size - 2);
        units.back() = {static_cast<wchar_t>(KvHexToInt(digits)), true};
    }
    return units;
}

bool IsCopyNumber(std::wstring_view digits) {
    return !digits.empty() && digits.size() <= kMaxCopyNumberDigits && digits.front() != L'0' &&
           std::ranges::all_of(digits, KvStringGlobals::IsDigit);
}

}  // namespace

template <class Mapping>
int KvString::MapUnits(Mapping map) {
    const int length = GetLength();
    int changed = 0;
    for (int i = 0; i < length; ++i) {
        const wchar_t mapped = map(text_[i]);
        if (mapped == text_[i])
            continue;
        if (changed++ == 0)
            GetBuffer(-1);
        text_[i] = mapped;
    }
    if (changed > 0)
        ReleaseBuffer(length);
    return changed;
}

void KvString::MakeUpper() {
    MapUnits(towupper);
}

void KvString::MakeLower() {
    MapUnits(KvStringGlobals::Fold);
}

int KvString::Replace(wchar_t from, wchar_t to) {
    return MapUnits([=](wchar_t unit) { return unit == from ? to : unit; });
}

int KvString::Remove(wchar_t unit) {
    const int length = GetLength();
    wchar_t* units = GetBuffer(-1);
    ReleaseBuffer(static_cast<int>(std::remove(units, units + length, unit) - units));
    return length - GetLength();
}

void KvString::CropEnds(int left, int right) {
    left = std::max(left, 0);
    right = std::max(right, 0);
    if (left == 0 && right == 0)
        return;
    if (int64_t{left} + right >= GetLength()) {
        Empty();
        return;
    }
    const int kept = GetLength() - left - right;
    wchar_t* units = GetBuffer(-1);
    std::char_traits<wchar_t>::move(units, units + left, kept);
    ReleaseBuffer(kept);
}

template <class Predicate>
void KvString::TrimWhile(Predicate isTrimmed) {
    int end = GetLength();
    while (end > 0 && isTrimmed(text_[end - 1]))
        --end;
    int start = 0;
    while (start < end && isTrimmed(text_[start]))
        ++start;
    CropEnds(start, GetLength() - end);
}

void KvString::Trim() {
    TrimWhile(KvStringGlobals::IsSpace);
}

void KvString::Trim(const wchar_t* set) {
    const std::wstring_view units = set ? set : L"";
    TrimWhile([=](wchar_t unit) { return units.find(unit) != std::wstring_view::npos; });
}

KvString KvString::Mid(int start, int count) const {
    start = std::clamp(start, 0, GetLength());
    const std::wstring_view part = View().substr(start, std::max(count, 0));
    return KvString(part.substr(0, part.find(L'\0')));
}

KvString KvString::Mid(int start) const {
    return start <= 0 ? *this : Mid(start, GetLength());
}

KvString KvString::Left(int count) const {
    return count >= GetLength() ? *this : KvString(View().substr(0, std::max(count, 0)));
}

KvString KvString::Right(int count) const {
    return count >= GetLength() ? *this : KvString(View().substr(GetLength() - std::max(count, 0)));
}

void KvString::EscapeXml(uint32_t flags) {
    KvString escaped;
    int copied = 0;
    for (int i = 0; i < GetLength(); ++i) {
        const KvString escape = XmlEscapeOf(text_[i], flags);
        if (escape.IsEmpty())
            continue;
        if (copied == 0) {
            escaped.GetBuffer(GetLength() + GetLength() / 10, true);  // Typical text then needs no second block.
            escaped.ReleaseBuffer(0);
        }
        escaped.AppendPieces({View().substr(copied, i - copied), escape.View()});
        copied = i + 1;
    }
    if (copied > 0) {
        escaped.AppendPieces({View().substr(copied)});
        *this = escaped;
    }
}

void KvString::UrlDecode() {
    KvString decoded;
    std::string bytes;
    const auto flushBytes = [&] {
        KvString text;
        text.SetUtf8(bytes.c_str());
        decoded += text;
        bytes.clear();
    };
    // Only escaped units are bytes: a character that stood in the URL as it is stays that character.
    for (const UrlUnit& unit : ReplacePercentEscapes(View())) {
        if (unit.wasEscaped && unit.value >= kFirstNonAscii) {
            bytes += static_cast<char>(unit.value);
        } else {
            flushBytes();
            decoded += unit.value;
        }
    }
    flushBytes();
    *this = decoded;
}

void KvString::IncrementCopyNumber() {
    const int open = ReverseFind(L'(');
    const KvString number = open >= 0 && View().ends_with(L')') ? Mid(open + 1, GetLength() - open - 2) : KvString();
    if (IsCopyNumber(number.View()))
        *this = KvFormat(L"%s(%d)", Left(open), number.ToInt() + 1);
    else
        *this += L" (1)";
}
