/*
 * Applies attribute changes to the metadata in memory. SetAttribute sends the UITS payload and the
 * cover elsewhere; SetStoredAttribute picks the comment keys to write, and dates and levels are
 * checked and formatted on the way. Comment changes end in SetComments, which splits list values,
 * hands the whole set to ReplaceComments and marks the file as changed for Close. For several
 * attributes an alternative key is cleared or written along with the main one, so that an old
 * value cannot resurface.
 */
#include <cmath>
#include <optional>
#include <vector>

#include "Plugins/Input/FLAC/tags/CFileInfo.h"
#include "Plugins/Input/FLAC/tags/TagNames.h"
#include "Plugins/Input/FLAC/tags/VorbisComments.h"
#include "core/data/KvDate.h"
#include "core/system/KvFunctionTrace.h"
#include "core/text/KvNumbers.h"

namespace {

constexpr wchar_t kYearKey[] = L"YEAR";

struct LeadingNumber {
    double value = 0;
    KvString rest;
};

/// An empty text counts as 0. Nothing for another that does not start with a finite number.
std::optional<LeadingNumber> ParseNumber(const KvString& text) {
    int length = 0;
    const double value = KvStringToDouble(text, &length);
    // "-6.2 dB" gives a length of 4, the value -6.2 and the rest "dB". In "inf" the first
    // character past signs and separators is no digit, so it is refused.
    const std::wstring_view number = text.View().substr(0, length);
    const size_t firstDigit = number.find_first_not_of(L" +-.,");
    const bool hasDigits = firstDigit != number.npos && KvDigitValue(number[firstDigit]) >= 0;
    if (!(hasDigits || text.IsEmpty()) || !std::isfinite(value))
        return std::nullopt;
    KvString rest = text.Mid(length);
    rest.Trim();
    return LeadingNumber{value, rest};
}

/// With a decimal point, whatever the locale.
KvString FixedText(double number, int decimals) {
    KvString text(number, decimals, true, 0);
    text.Replace(L',', L'.');
    return text;
}

KvString GainText(double decibels) {
    constexpr int kDecimals = 2;
    return KvString(decibels >= 0 ? L"+" : L"") + FixedText(decibels, kDecimals) + L" dB";
}

KvString PeakText(double peak) {
    constexpr int kDecimals = 6;
    return FixedText(peak, kDecimals);
}

/// Whether a date says more than its year. A bare year arrives as its first midnight; 0.1 or 0.2 s later is not.
bool DateHasDayOrTime(double date) {
    constexpr double kSecond = 1.0 / 86'400;
    constexpr double kTolerance = kSecond / 100;
    // Other times up to a second are taken as midnight: 0.2 s after it counts as a time, 0.5 s
    // does not.
    constexpr double kMarkedTimes[] = {0.1 * kSecond, 0.2 * kSecond};

    const KvDateParts parts = KvSplitDate(date, false);
    if (parts.month != 1 || parts.day != 1)
        return true;
    const double time = date - std::floor(date);
    // Within 0.01 s of the next midnight the fraction is put down to rounding and treated as
    // midnight.
    if (time + kTolerance > 1)
        return false;
    return time > kSecond ||
           std::ranges::any_of(kMarkedTimes, [time](double mark) { return std::abs(time - mark) <= kTolerance; });
}

KvStringArray SplitValue(const wchar_t* name, const KvString& value) {
    KvStringArray values;
    // Outside a list field an empty value yields no entries, which removes the comment; "A;B"
    // stays whole there but becomes two comments in a list field.
    if (IsListField(name))
        KvStringSplitter(value, L";", true).Split(&values);
    else if (!value.IsEmpty())
        values.Add(value);
    return values;
}

}  // namespace

bool CFileInfo::SetAttribute(const wchar_t* name, const wchar_t* value) noexcept try {
    if (KvStringEqualNoCase(name, TagName::kLogged)) {
        const KvFunctionTrace trace(kKvLogLevelVerbose, L"pavdec::CFileInfo::SetAttribute", false);
        trace.Log(L"setting phc to %s in file %s", value, path_);
    }
    if (KvStringEqualNoCase(name, L"UITS Payload"))
        return SetUITSPayload(value);
    if (KvStringEqualNoCase(name, TagName::kImageFile))
        return ImportCoverArt(value);
    return SetStoredAttribute(name, value);
} catch (...) {
    return false;
}

bool CFileInfo::SetStoredAttribute(const KvString& name, const KvString& value) {
    const auto is = [&](const wchar_t* other) { return KvStringEqualNoCase(name, other); };
    const KvString key = GetKey(name);
    // YEAR cannot be set by itself; SetDate clears it when a date is written.
    if (is(kYearKey))
        return false;
    if (is(TagName::kAlbumArtist))
        return SetComments(name, {{FindFallbackKey(name), value}, {key, value}});
    if (is(TagName::kDate))
        return SetDate(value);
    if (is(TagName::kReplayGain))
        return SetLevel(name, value, GainText);
    if (is(TagName::kPeakLevel))
        return SetLevel(name, value, PeakText);
    // An old comment under the fallback key would otherwise still be found once the main one is
    // removed.
    if (is(TagName::kDiscNumber))
        return SetComments(name, {{FindFallbackKey(name), L""}, {key, value}});
    // This tests the mapped key, so it holds for each name that maps to it, but not once a track
    // suffix has been added.
    if (key == TagKey::kPublisher)
        return SetComments(name, {{L"PUBLISHER", L""}, {key, value}});
    return SetComment(name, key, value);
}

bool CFileInfo::SetDate(const KvString& value) {
    // "2009-05-15" starts with a number too, but that is a day in 1905.
    const std::optional<LeadingNumber> days = ParseNumber(value);
    if (!days || !days->rest.IsEmpty() || (days->value != 0 && !KvSplitDate(days->value, false).valid))
        return false;
    const double date = days->value;
    // 39814 is midnight on 1 January 2009, so only the year is kept and the precise date is
    // removed; 39948, 15 May 2009, is kept as given beside the year.
    return SetComments(TagName::kDate, {{kYearKey, L""},
                                        {TagKey::kDate, KvGetDateYearText(date)},
                                        {TagKey::kPreciseDate, DateHasDayOrTime(date) ? value : KvString()}});
}

bool CFileInfo::SetLevel(const KvString& name, const KvString& value, KvString (*format)(double)) {
    // An infinity would be stored as "+inf dB". A text that is no number counts as 0.
    const double level = KvStringToDouble(value);
    if (!std::isfinite(level))
        return false;
    // A level of 0 means "not measured": the old one goes, and the answer is that none was stored.
    const KvString text = level == 0 ? KvString() : format(level);
    return SetComments(name, {{FindFallbackKey(name), L""}, {GetKey(name), text}}) && level != 0;
}

bool CFileInfo::SetComment(const wchar_t* name, const KvString& key, const KvString& value) {
    return SetComments(name, {{key, value}});
}

bool CFileInfo::SetComments(const wchar_t* name, std::initializer_list<KeyAndValue> comments) {
    // Open adds a comment block to local files only, so a remote file may have none.
    if (!blocks_.comments)
        return false;
    std::vector<CommentChange> changes;
    for (const auto& [key, value] : comments)
        changes.push_back({key, SplitValue(name, value)});

    const CommentEdit edit = ReplaceComments(*blocks_.comments, changes);
    // Unchanged comments still count as success but do not by themselves ask Close for a write.
    changed_ |= edit == CommentEdit::Changed;
    return edit != CommentEdit::Refused;
}
