// Operations on files and folders by name; all of them work with paths beyond MAX_PATH. Those that delete or move take
// their paths verbatim, so that a name which looks like "a.flac;3" never stands for another file.
#pragma once

#include <cstdint>
#include <functional>

#include "core/files/KvFilename.h"
#include "core/files/KvPaths.h"
#include "core/platform/IKvTools.h"
#include "core/text/KvString.h"

class KvFileSystem {
public:
    KvFileSystem() = delete;

    /// With the missing parents. Needs the tools module. The path is taken as Windows will see it, slashes and the
    /// install drive's placeholder resolved; one that names no definite place (KvIsDefiniteFolder) is taken on trust,
    /// and nothing is made.
    static bool MakeDirectoryTree(KvString folder);
    /// A path from the root of a drive, or a network path.
    static bool IsFullyQualifiedPath(const wchar_t* path);
    /// Needs the tools module.
    static bool FolderExists(KvString folder);
    /// Long names in place of 8.3 ones, and one trailing backslash.
    static void NormalizeFolder(KvString& folder);

    /// These two decode the text as a KvFilename. The size is -1 when it cannot be told.
    static bool FileExists(const wchar_t* text, bool allowService = true);
    static int64_t GetFileSize(const wchar_t* text);
    static bool FileExistsLocal(const wchar_t* path);

    /// Counts the copy number up until no file has the name.
    static void GetUniqueFilename(KvString& path);
    /// "prefix - <thread id>.extension", made unique, by default in the temp folder. The file is not created.
    static KvString GetTempFilename(const KvString& prefix, const KvString& extension, KvString folder = {});

    /// Read-only files too.
    static bool DeleteFile(const KvString& path);
    /// True when both files could be opened.
    static bool CopyCreationTime(const wchar_t* source, const wchar_t* destination);

    /// Puts the new file, which may be on another drive, in the place of the original, which need not exist. Of a
    /// symbolic link it is the target that is replaced. After a failure the original is as it was, at the very worst
    /// under a name like "song {...}.flac", which is logged. The new file is gone either way, unless it is the original
    /// itself or somebody holds it open.
    ///
    /// Bringing the new file over can take minutes. `lastCheck` is asked after that, and may still call it all off.
    static bool SafeReplaceFile(const wchar_t* original, const wchar_t* newFile, uint32_t minimumSize,
                                bool copyCreationTime, const std::function<bool()>& lastCheck = {});
};

/// Fully qualified once slashes, a file URL and the install drive's placeholder are resolved. Not "Scratch", "\Temp" or
/// "D:Temp", which stand for different places as the current folder or drive changes, however long they are.
bool KvIsDefiniteFolder(const KvString& folder);

/// The tools module's, which is not loaded for this; null without it.
IKvFileSystemService* KvGetFileSystemService();

/// "1023 bytes", "1.5 KB", "150 MB".
KvString KvFormatByteSize(int64_t bytes);
KvString KvFormatByteSizeUnit(double value, const wchar_t* unit);
