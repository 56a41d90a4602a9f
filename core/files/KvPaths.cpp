/*
 * Rewrites names as text in stages, each built on the one before: KvResolveFilename makes a path
 * of a file URL and fills in the install drive, KvGetSystemFilename adds the long-path prefix to
 * what is longer than MAX_PATH, and KvGetWin32Path adds it sooner, judging by the full path as
 * well. URLs that are left after the first stage pass through the others without a prefix. Nothing
 * is kept between calls.
 */
#include "core/files/KvPaths.h"

#include "core/files/KvFilename.h"
#include "core/files/KvFolders.h"
#include "core/platform/Win32.h"

namespace {

constexpr wchar_t kNetworkPrefix[] = L"\\\\";
constexpr wchar_t kDevicePrefix[] = L"\\\\.\\";

/// CreateDirectoryW has the lowest limit: it wants room left for an 8.3 name.
constexpr int kShortestRefusedLength = MAX_PATH - 12;

bool StripPrefix(KvString& text, const wchar_t* prefix) {
    if (!text.StartsWithNoCase(prefix))
        return false;
    text.CropEnds(KvStringLength(prefix), 0);
    return true;
}

/// The prefix turns off Windows' own handling of relative paths and "..", so it goes on the full path.
KvString AddLongPathPrefix(const KvString& path) {
    if (KvIsURL(path) || path.StartsWithNoCase(kKvLongPathPrefix))
        return path;
    KvString full = KvGetFullPathName(path);
    if (full.IsEmpty())
        return path;
    // The device test has to come first, because "\\.\" begins with "\\" too. "\\server\share"
    // becomes "\\?\UNC\server\share", "\\.\NUL" becomes "\\?\NUL", and "C:\Music" merely gains the
    // prefix.
    const bool isNetworkPath = !StripPrefix(full, kDevicePrefix) && StripPrefix(full, kNetworkPrefix);
    return KvString(isNetworkPath ? kKvLongNetworkPathPrefix : kKvLongPathPrefix) + full;
}

/// By itself UrlDecode would make "A" of "%2541", which is how a URL spells the name "%41".
KvString DecodeOnce(const KvString& text) {
    constexpr wchar_t kEscapedPercent[] = L"%25";
    KvString decoded;
    // Cuts the text at each "%25", decodes the pieces between and puts a plain percent sign at
    // each cut. For "%2541" the pieces are "" and "41", so the result is "%41".
    for (int start = 0;;) {
        const int end = text.Find(kEscapedPercent, start);
        KvString piece = end < 0 ? text.Mid(start) : text.Mid(start, end - start);
        piece.UrlDecode();
        decoded += piece;
        if (end < 0)
            return decoded;
        decoded += L'%';
        start = end + KvStringLength(kEscapedPercent);
    }
}

}  // namespace

bool KvIsURL(const KvString& text) {
    return text.Find(L"://") >= 0;
}

bool KvStripFileURLPrefix(KvString& text) {
    if (!StripPrefix(text, L"file://"))
        return false;
    if (text.StartsWithNoCase(L"localhost/"))
        StripPrefix(text, L"localhost");
    return true;
}

void KvFileURLToPath(KvString& text) {
    if (!KvStripFileURLPrefix(text))
        return;
    // A text of slashes alone gives npos, which is capped to its length, so that all of it goes.
    const size_t slashes = std::min(text.View().find_first_not_of(L'/'), text.View().size());
    text.CropEnds(static_cast<int>(slashes), 0);
    text.Replace(L'/', L'\\');
    text = DecodeOnce(text);
}

bool KvReplaceInstallDrive(KvString& path) {
    constexpr wchar_t kPlaceholder[] = L"(Install Drive):";
    if (!StripPrefix(path, kPlaceholder))
        return false;
    const KvString drive = KvGetFilenameRoot(KvGetInstallFolder());
    path.ReplaceAll(kPlaceholder, drive, false);
    path = drive + path;
    return true;
}

void KvEnsureTrailingBackslash(KvString& path) {
    if (path.IsEmpty() || path == kNetworkPrefix)
        return;
    // In "C:\Music\\" the last other unit is at index 7, so Left(8) keeps "C:\Music". With nothing
    // but backslashes, npos + 1 is 0 and a single one remains.
    path = path.Left(static_cast<int>(path.View().find_last_not_of(L'\\') + 1)) + L"\\";
}

KvString KvGetSubfolder(KvString folder, const KvString& name) {
    KvEnsureTrailingBackslash(folder);
    folder += name;
    KvEnsureTrailingBackslash(folder);
    return folder;
}

KvString KvResolveFilename(const KvString& path) {
    KvString name = path;
    KvFileURLToPath(name);
    if (!KvIsURL(name))
        name.Replace(L'/', L'\\');
    KvReplaceInstallDrive(name);
    return name;
}

KvString KvGetSystemFilename(const KvString& path) {
    const KvString name = KvResolveFilename(path);
    return name.GetLength() > MAX_PATH ? AddLongPathPrefix(name) : name;
}

KvString KvGetWin32Path(const KvString& path) {
    const KvString name = KvGetSystemFilename(path);
    // The full path of an empty name is the current folder, and a deep one would be returned in
    // its place.
    if (name.IsEmpty())
        return name;
    // A name of 20 units in a deep folder can have a full path of 261, well over the limit of 248.
    // Its own length counts too, as ".." can make a name longer than its full path.
    const int length = std::max(name.GetLength(), KvGetFullPathName(name).GetLength());
    return length >= kShortestRefusedLength ? AddLongPathPrefix(name) : name;
}

KvString KvGetLongPathName(const KvString& path) {
    wchar_t name[kKvPathBufferSize] = {};
    const DWORD length = GetLongPathNameW(path, name, kKvPathBufferSize);
    return length > 0 && length < kKvPathBufferSize ? name : L"";
}

KvString KvGetFullPathName(const KvString& path) {
    // Windows would make "R.E.M" of a folder "R.E.M.", which the prefix is there to prevent.
    if (path.StartsWithNoCase(kKvLongPathPrefix))
        return path;
    const wchar_t* name = path.IsEmpty() ? L"." : path.GetString();
    const DWORD room = GetFullPathNameW(name, 0, nullptr, nullptr);
    KvString full;
    const DWORD length = GetFullPathNameW(name, room, full.GetBuffer(static_cast<int>(room), true), nullptr);
    // The first call counts the terminator and the second does not, so a length that is not below
    // room means a failure, or a path that grew in between.
    full.ReleaseBuffer(length < room ? static_cast<int>(length) : 0);
    return full;
}
