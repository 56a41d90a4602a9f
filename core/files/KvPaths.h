// Paths and URLs as plain texts, and the forms in which Windows wants them. No extra items are looked for here; see
// KvFilename for those.
#pragma once

#include "core/text/KvString.h"

/// Any text that contains "://".
bool KvIsURL(const KvString& text);

/// Drops a leading "file://" and a "localhost" after it; false when this is no file URL.
bool KvStripFileURLPrefix(KvString& text);
/// Turns a file URL into a path, and leaves any other text alone.
void KvFileURLToPath(KvString& text);
/// In a path that starts with "(Install Drive):", puts the drive of the installation for it; false for other paths.
bool KvReplaceInstallDrive(KvString& path);

/// Exactly one, except that an empty path and a bare "\\" stay as they are.
void KvEnsureTrailingBackslash(KvString& path);
/// The folder of that name inside another, with one trailing backslash.
KvString KvGetSubfolder(KvString folder, const KvString& name);

/// A file URL and the install drive resolved, and backslashes for slashes. Other URLs stay as they are.
KvString KvResolveFilename(const KvString& path);
/// The name as other modules expect it: resolved as above, with the long-path prefix beyond MAX_PATH units.
KvString KvGetSystemFilename(const KvString& path);
/// The same for a Win32 call: it has the prefix whenever the full path could be too long for any of them.
KvString KvGetWin32Path(const KvString& path);

/// Without short 8.3 names; empty when the path does not exist.
KvString KvGetLongPathName(const KvString& path);
/// Empty on failure; the current folder for an empty path. A path with the long-path prefix stays as it is.
KvString KvGetFullPathName(const KvString& path);

constexpr wchar_t kKvLongPathPrefix[] = L"\\\\?\\";
constexpr wchar_t kKvLongNetworkPathPrefix[] = L"\\\\?\\UNC\\";
