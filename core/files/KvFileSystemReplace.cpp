// Replacing a file without ever being left with neither version.
//
// The new file is first brought into the original's folder under a name of its own. That is the only step which may
// copy, so the only one that can fail halfway, and the original has not been touched by then. The rest are renames,
// none of which overwrites anything.
#include "core/files/KvFile.h"
#include "core/files/KvFileSystem.h"
#include "core/system/KvLog.h"

namespace {

constexpr wchar_t kLogSource[] = L"KvFileSystem::SafeReplaceFile";

bool IsExistingFile(const KvString& path) {
    return KvFilename::Verbatim(path).FileExists(true);
}

/// One spelling for all the ways to name a file: relative, 8.3, through a link or a mapped drive.
KvString GetCanonicalName(const KvString& path) {
    KvFile file(KvFilename::Verbatim(path), {KvFileAccess::kReadAttributes, KvFileShare::kAll});
    const DWORD room = file.Open() ? GetFinalPathNameByHandleW(file.GetHandle(), nullptr, 0, 0) + 1 : 0;
    KvString name;
    const DWORD length = GetFinalPathNameByHandleW(file.GetHandle(), name.GetBuffer(static_cast<int>(room)), room, 0);
    name.ReleaseBuffer(length < room ? static_cast<int>(length) : 0);
    return name.IsEmpty() ? KvGetFullPathName(KvGetSystemFilename(path)) : name;
}

bool IsSameFile(const KvString& a, const KvString& b) {
    return CompareStringOrdinal(GetCanonicalName(a), -1, GetCanonicalName(b), -1, TRUE) == CSTR_EQUAL;
}

/// For "song.flac" the first of "song (1).flac", "song (2).flac" and so on, with the suffix after it, that no file
/// and no folder has.
KvString FindFreeNameBeside(const KvString& path, const wchar_t* suffix) {
    constexpr int kMaxKeptLength = 200;  // A name can have 255 units, and the original may use them all.

    const KvString full = KvGetFullPathName(KvGetWin32Path(path));
    const int nameStart = full.ReverseFind(L'\\') + 1;
    const KvString file = full.Mid(nameStart, kMaxKeptLength);
    const int dot = file.ReverseFind(L'.') > 0 ? file.ReverseFind(L'.') : file.GetLength();
    for (KvString name = file.Left(dot);;) {
        name.IncrementCopyNumber();
        const KvString candidate = full.Left(nameStart) + name + file.Mid(dot) + suffix;
        if (GetFileAttributesW(KvGetWin32Path(candidate)) == INVALID_FILE_ATTRIBUTES)
            return candidate;
    }
}

bool Rename(const KvString& from, const KvString& to) {
    return MoveFileExW(KvGetWin32Path(from), KvGetWin32Path(to), 0);
}

/// Leaves nothing of its own making under the new name when it fails.
bool MoveToAnyDrive(const KvString& from, const KvString& to) {
    const KvString source = KvGetWin32Path(from);
    const KvString destination = KvGetWin32Path(to);
    if (MoveFileExW(source, destination, MOVEFILE_COPY_ALLOWED))
        return true;
    if (const DWORD error = GetLastError(); error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS)
        KvFileSystem::DeleteFile(to);
    return false;
}

/// Renames can reach the disk before the data does, and a power cut in between would leave neither version.
void FlushToDisk(const KvString& path) {
    KvFile file(KvFilename::Verbatim(path), {KvFileAccess::kWrite, KvFileShare::kAll});
    if (file.Open())
        file.Flush();
}

void LogFailureToPlaceNewFile() {
    KvLog(kLogSource, L"Error moving new file into place of original name");
}

bool SwapIn(const KvString& original, const KvString& staged, bool copyCreationTime) {
    if (!IsExistingFile(original))
        return Rename(staged, original);
    if (copyCreationTime)
        KvFileSystem::CopyCreationTime(original, staged);
    FlushToDisk(staged);

    const KvString backup = FindFreeNameBeside(original, L"");
    if (!Rename(original, backup)) {
        KvLog(kLogSource, L"Error renaming original file");
        return false;
    }
    if (!Rename(staged, original)) {
        Rename(backup, original);
        LogFailureToPlaceNewFile();
        return false;
    }
    KvFileSystem::DeleteFile(backup);
    return true;
}

}  // namespace

bool KvFileSystem::SafeReplaceFile(const wchar_t* original, const wchar_t* newFile, uint32_t minimumSize,
                                   bool copyCreationTime) {
    if (!IsExistingFile(newFile) || IsSameFile(original, newFile))
        return false;
    if (KvStringLength(original) == 0 || KvFilename::Verbatim(newFile).GetFileSize(true) < int64_t{minimumSize}) {
        DeleteFile(newFile);
        return false;
    }

    const KvString staged = FindFreeNameBeside(original, L".tmp");
    if (!MoveToAnyDrive(newFile, staged)) {
        LogFailureToPlaceNewFile();
        DeleteFile(newFile);
        return false;
    }
    if (SwapIn(original, staged, copyCreationTime))
        return true;
    DeleteFile(staged);
    return false;
}
