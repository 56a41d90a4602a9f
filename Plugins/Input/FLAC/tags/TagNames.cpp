/*
 * Translates property names into comment keys, and sorts out which keys belong to single tracks
 * and which properties are lists, by searching small fixed tables from the top. MapTagName gives
 * the main key and FindFallbackKey a second one to look under; both start from the player's name,
 * not from a key already mapped.
 */
#include "Plugins/Input/FLAC/tags/TagNames.h"

#include <algorithm>
#include <span>

#include "core/text/KvFormat.h"

namespace {

struct TagAlias {
    const wchar_t* name;
    const wchar_t* key;
};

// Publisher is kept under ORGANIZATION, so a property that is itself called ORGANIZATION has to
// move to a key of its own, or the two would share one comment.
constexpr TagAlias kVorbisKeys[] = {
    {L"Name", L"TITLE"},
    {L"Track #", L"TRACKNUMBER"},
    {TagName::kReplayGain, L"replaygain_track_gain"},
    {TagName::kPeakLevel, L"replaygain_track_peak"},
    {TagName::kDiscNumber, L"DISCNUMBER"},
    {L"ORGANIZATION", L"KV_ORGANIZATION"},
    {L"Publisher", TagKey::kPublisher},
    {L"Embedded CUE", L"cuesheet"},
    {L"Initial Key", L"INITIALKEY"},
    {L"Original Release Year", L"ORIGINALYEAR"},
    {L"Release Medium", L"MEDIA"},
    {L"Album Sort", L"ALBUMSORT"},
    {L"Album Artist Sort", L"ALBUMARTISTSORT"},
    {L"Artist Sort", L"ARTISTSORT"},
    {L"Title Sort", L"TITLESORT"},
    {L"Composer Sort", L"COMPOSERSORT"},
};

// Looked up by the player's name: "Disc #" has DISCNUMBER as its main key and "DISC #" as its
// fallback.
constexpr TagAlias kFallbackKeys[] = {
    {TagName::kAlbumArtist, L"ALBUMARTIST"}, {TagName::kDiscNumber, L"DISC #"}, {TagName::kReplayGain, L"REPLAY GAIN"},
    {TagName::kPeakLevel, L"PEAK LEVEL"},    {L"Total Tracks", L"TRACKTOTAL"},  {L"Total Discs", L"DISCTOTAL"},
};

// Holds "Name" and "Track #" along with the keys they map to, so a suffix can be added before or
// after the mapping.
constexpr const wchar_t* kPerTrackKeys[] = {
    L"Name", L"Track #", L"Artist", L"Genre", L"Lyrics", L"TITLE", L"TRACKNUMBER",
};

constexpr const wchar_t* kListFields[] = {
    L"Artist",   L"Genre",        L"Keywords", L"People",   L"Places",    L"Events",
    L"Country",  L"Producer",     L"Language", L"Composer", L"Conductor", L"Soloists",
    L"Director", L"Screenwriter", L"Actors",   L"Studios",  L"Credits",   L"Cinematographer",
    L"Editor",   L"Distributor",  L"Prequel",  L"Sequel",   L"Music By",  L"Author",
};

const wchar_t* FindKey(std::span<const TagAlias> aliases, const wchar_t* name) {
    const auto found =
        std::ranges::find_if(aliases, [name](const TagAlias& alias) { return KvStringEqualNoCase(alias.name, name); });
    // The result points into the constant tables, so nobody has to free it.
    return found == aliases.end() ? nullptr : found->key;
}

bool Contains(std::span<const wchar_t* const> texts, const wchar_t* text) {
    return std::ranges::any_of(texts, [text](const wchar_t* other) { return KvStringEqualNoCase(other, text); });
}

}  // namespace

// Apply this once only. A second pass would turn "Publisher", by then ORGANIZATION, into
// KV_ORGANIZATION. A name that is not in the table comes back with its spelling unchanged.
KvString MapTagName(const KvString& name) {
    const wchar_t* key = FindKey(kVorbisKeys, name);
    return key ? KvString(key) : name;
}

const wchar_t* FindFallbackKey(const wchar_t* name) {
    return FindKey(kFallbackKeys, name);
}

bool AppendTrackSuffix(KvString& key, int track) {
    if (!Contains(kPerTrackKeys, key))
        return false;
    // Changes the caller's key in place; when the answer is false, the key is untouched.
    key += KvFormat(L"[%d]", track);
    return true;
}

bool IsListField(const wchar_t* name) {
    return Contains(kListFields, name);
}
