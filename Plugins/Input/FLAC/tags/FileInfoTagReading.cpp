/*
 * Answers attribute queries by name. GetAttribute exports the cover for the image name; otherwise
 * it tries the computed values and then the Vorbis comments, so a comment called Bitrate cannot
 * hide the real figure. Comment keys come from MapTagName, with a suffix when one track of the
 * file is open. Several comments under one key are joined into a single text. An optional without
 * a value means not found, while an empty text is a valid answer.
 */
#include "Plugins/Input/FLAC/tags/CFileInfo.h"
#include "Plugins/Input/FLAC/tags/TagNames.h"
#include "Plugins/Input/FLAC/tags/VorbisComments.h"
#include "core/data/KvDate.h"
#include "core/system/KvFunctionTrace.h"
#include "core/text/KvNumbers.h"

namespace {

constexpr wchar_t kLegacyKeyPrefix[] = L"OSTRAVEN:";
constexpr wchar_t kValueSeparator[] = L"; ";

KvString NumberText(double number) {
    constexpr int kMaxDecimals = 16;
    return {number, kMaxDecimals, false, 0};
}

int YearOf(double date) {
    constexpr int kYearOfNoDate = 1899;
    return date == 0 ? kYearOfNoDate : KvSplitDate(date, false).year;
}

void LogLookup(const KvString& path, const std::optional<KvString>& value) {
    const KvFunctionTrace trace(kKvLogLevelVerbose, L"pavdec::CFileInfo::GetAttribute", false);
    trace.Log(L"getting phc in file %s", path);
    if (value)
        trace.Log(L"    phc=%s", *value);
    else
        trace.Log(L"    phc not found");
}

}  // namespace

bool CFileInfo::GetAttribute(const wchar_t* name, IKvDllString* out) noexcept try {
    // A missing cover ends the query here, and the test protects ExportCoverArt, which
    // dereferences the pointer.
    if (KvStringEqualNoCase(name, TagName::kImageFile))
        return blocks_.frontCover && ExportCoverArt(out);

    std::optional<KvString> value = GetComputedAttribute(name);
    if (!value)
        value = GetStoredAttribute(name);
    if (value)
        out->SetText(*value, value->GetLength());
    return value.has_value();
} catch (...) {
    return false;
}

KvString CFileInfo::GetKey(const KvString& name) const {
    KvString key = MapTagName(name);
    if (track_)
        AppendTrackSuffix(key, *track_);
    return key;
}

std::optional<KvString> CFileInfo::GetComputedAttribute(const KvString& name) {
    const auto is = [&](const wchar_t* other) { return KvStringEqualNoCase(name, other); };
    if (is(L"Bitrate"))
        return KvString(facts_.bitrate);
    if (is(L"Duration"))
        return NumberText(GetSeconds());
    if (is(L"Channels"))
        return KvString(int64_t{facts_.stream.channels});
    if (is(L"Sample Rate"))
        return KvString(int64_t{facts_.stream.sample_rate});
    if (is(L"Bit Depth"))
        return KvString(int64_t{facts_.stream.bits_per_sample});
    // Answered even when no date is stored, so a date query does not get as far as
    // GetStoredAttribute.
    if (is(TagName::kDate))
        return KvGetDateNumberText(GetDate());
    if (is(L"Compression"))
        return L"FLAC";
    if (is(L"Support Tag Writing"))
        return L"1";

    // These two are known in this spelling only.
    if (name == L"UITS Media Hash Byte Range") {
        // Without a known range an answer is still given, from a default AudioByteRange.
        const AudioByteRange range = GetUITSMediaHashByteRange().value_or(AudioByteRange());
        return KvFormat(L"%d-%d", range.start, range.end);
    }
    if (name == L"UITS Application Block")
        return CanSeek() ? GetUITSBlock() : KvString();
    return std::nullopt;
}

std::optional<KvString> CFileInfo::GetStoredAttribute(const KvString& name) const {
    const KvString key = GetKey(name);
    std::optional<KvString> value = GetComment(name, key);
    if (KvStringEqualNoCase(name, TagName::kLogged))
        LogLookup(path_, value);
    // The prefixed key is tried second and the fallback key last. The fallback gets no track
    // suffix, so a track can pick up the value of the whole file.
    if (!value)
        value = GetComment(name, KvString(kLegacyKeyPrefix) + key);
    if (const wchar_t* fallback = FindFallbackKey(name); fallback && !value)
        value = GetComment(name, fallback);

    if (value && KvStringEqualNoCase(name, TagName::kReplayGain))
        return NumberText(KvStringToDouble(*value));  // Without the unit.
    return value;
}

std::optional<KvString> CFileInfo::GetComment(const wchar_t* name, const wchar_t* key) const {
    const KvStringArray values = blocks_.comments ? FindComments(*blocks_.comments, key) : KvStringArray();
    if (values.IsEmpty())
        return std::nullopt;

    KvString joined;
    // Values "A" and "B" become "A; B", which SplitValue can take apart again at the semicolon for
    // a list field.
    for (const KvString& value : values) {
        if (!joined.IsEmpty())
            joined += kValueSeparator;
        joined += value;
    }
    // Some taggers keep a list in one comment, a line for each value.
    if (values.GetCount() == 1 && IsListField(name))
        joined.ReplaceAll(L"\r", kValueSeparator, true);
    return joined;
}

double CFileInfo::GetDate() const {
    double date = 0;
    KvParseDate(date, GetComment(TagName::kDate, TagKey::kDate).value_or(KvString()));
    // With a plain date in 2009, a precise date of 39948 (15 May 2009) is used; if the plain date
    // has since been set to 2010, the years differ and the plain one is used.
    const double precise = KvStringToDouble(GetComment(TagName::kDate, TagKey::kPreciseDate).value_or(KvString()));
    // Other taggers change the year without knowing of the precise date, which is then out of date.
    return precise != 0 && YearOf(precise) == YearOf(date) ? precise : date;
}
