// The player's names for properties, and the keys of the Vorbis comments that hold them. Both are compared ignoring
// case. People's files already hold these keys, so none may change.
#pragma once

#include "core/text/KvString.h"

/// The properties that more than one place must know by name.
namespace TagName {
constexpr wchar_t kAlbumArtist[] = L"Album Artist";
constexpr wchar_t kDate[] = L"Date";
constexpr wchar_t kDiscNumber[] = L"Disc #";
constexpr wchar_t kImageFile[] = L"Image File";
constexpr wchar_t kPeakLevel[] = L"Peak Level";
constexpr wchar_t kReplayGain[] = L"Replay Gain";
constexpr wchar_t kLogged[] = L"phc";  ///< The player's own; every access to it is logged.
}  // namespace TagName

namespace TagKey {
constexpr wchar_t kDate[] = L"DATE";
constexpr wchar_t kPreciseDate[] = L"KV_DATE";  ///< A date value as number text, for when the year is not all.
constexpr wchar_t kPublisher[] = L"ORGANIZATION";
}  // namespace TagKey

/// The key for a name; most names are their own key.
KvString MapTagName(const KvString& name);

/// Another key under which the property is found in files, or null.
const wchar_t* FindFallbackKey(const wchar_t* name);

/// Makes "TITLE" into "TITLE[3]". False for a key that all tracks of a file share.
bool AppendTrackSuffix(KvString& key, int track);

/// Whether the property holds several values: separated by ";" for the player, one comment each in the file.
bool IsListField(const wchar_t* name);
