// Replacing a file without ever being left with neither version.
//
// The new file is first brought into the original's folder under a name of its own. That is the only step which may
// copy, so the only one that can fail halfway, and the original has not been touched by then. The rest are renames,
// none of which overwrites anything.
#include "core/platform/Win32.h"

#include <objbase.h>

#include <algorithm>

#include "core/files/KvFile.h"
#include "core/files/KvFileIdentity.h"
#include "core/files/KvFileSystem.h"
#include "core/system/KvLog.h"

namespace {

constexpr wchar_t kLogSource[] = L"KvFileSystem::SafeReplaceFile";

bool IsExistingFile(const KvString& path) {
    return KvFilename::Verbatim(path).FileExists(true);
}

bool IsSameName(const KvString& a, const KvString& b) {
    return CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL;
}

KvString MakeUniqueText() {
    GUID id{};
    CoCreateGuid(&id);
    wchar_t text[sizeof "{01234567-0123-0123-0123-0123456789AB}"] = {};
    StringFromGUID2(id, text, std::size(text));
    return text;
}

/// For the full path of "song.flac", "song {...}.flac" in its folder: a name that nobody else has or will think of.
KvString MakeNameBeside(const KvString& path) {
    // The original may use all the room that a name has, which can be as little as 255 bytes of UTF-8.
    constexpr int kMaxStemLength = 50;
    constexpr int kMaxExtensionLength = 16;

    const int nameStart = path.ReverseFind(L'\\') + 1;
    const int dot = path.ReverseFind(L'.');
    const int stemEnd = dot >= nameStart && path.GetLength() - dot <= kMaxExtensionLength ? dot : path.GetLength();
    int keptEnd = std::min(stemEnd, nameStart + kMaxStemLength);
    if (IS_LOW_SURROGATE(path[keptEnd]))
        --keptEnd;
    return path.Left(keptEnd) + L" " + MakeUniqueText() + path.Mid(stemEnd);
}

bool Rename(const KvString& from, const KvString& to) {
    return MoveFileExW(KvGetWin32Path(from), KvGetWin32Path(to), 0);
}

bool MoveToAnyDrive(const KvString& from, const KvString& to) {
    return MoveFileExW(KvGetWin32Path(from), KvGetWin32Path(to), MOVEFILE_COPY_ALLOWED);
}

/// A virus scanner or an indexer looks at every new file, but not for long.
bool OpenPatiently(KvFile& file) {
    constexpr DWORD kPatienceMs = 2000;
    constexpr DWORD kPauseMs = 50;
    for (DWORD waitedMs = 0; !file.Open(); waitedMs += kPauseMs) {
        if (GetLastError() != ERROR_SHARING_VIOLATION || waitedMs >= kPatienceMs)
            return false;
        Sleep(kPauseMs);
    }
    return true;
}

/// Renames can reach the disk before the data does, and a power cut in between would leave neither version. This is
/// also where a network or USB drive reports a write that it had accepted and then lost.
bool FlushToDisk(const KvString& path) {
    KvFile file(KvFilename::Verbatim(path), {KvFileAccess::kWrite, KvFileShare::kAll});
    if (!OpenPatiently(file))
        return false;
    return file.Flush() || GetLastError() == ERROR_INVALID_FUNCTION || GetLastError() == ERROR_NOT_SUPPORTED;
}

/// Flushing takes the right to write.
bool FlushEvenIfReadOnly(const KvString& path) {
    const KvString name = KvGetWin32Path(path);
    const DWORD attributes = GetFileAttributesW(name);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY))
        return FlushToDisk(path);
    return SetFileAttributesW(name, FILE_ATTRIBUTE_NORMAL) && FlushToDisk(path) && SetFileAttributesW(name, attributes);
}

void LogFailureToPlaceNewFile() {
    KvLog(kLogSource, L"Error moving new file into place of original name");
}

bool SwapIn(const KvString& original, const KvString& staged, bool copyCreationTime) {
    if (!KvFileSystem::FileExistsLocal(original))
        return Rename(staged, original);
    if (copyCreationTime)
        KvFileSystem::CopyCreationTime(original, staged);

    const KvString backup = MakeNameBeside(original);
    if (!Rename(original, backup)) {
        KvLog(kLogSource, L"Error renaming original file");
        return false;
    }
    if (!Rename(staged, original)) {
        const bool restored = Rename(backup, original);
        LogFailureToPlaceNewFile();
        if (!restored)
            KvLog(kLogSource, L"Error restoring original file %s, it is now %s", original, backup);
        return false;
    }
    KvFileSystem::DeleteFile(backup);
    return true;
}

}  // namespace

bool KvFileSystem::SafeReplaceFile(const wchar_t* original, const wchar_t* newFile, uint32_t minimumSize,
                                   bool copyCreationTime, const std::function<bool()>& lastCheck) {
    const KvString target = KvFileIdentity(original).GetFinalPath();
    if (!IsExistingFile(newFile) || IsSameName(target, KvFileIdentity(newFile).GetFinalPath()))
        return false;
    if (target.IsEmpty() || KvFilename::Verbatim(newFile).GetFileSize(true) < int64_t{minimumSize}) {
        DeleteFile(newFile);
        return false;
    }

    const KvString staged = MakeNameBeside(target) + L".tmp";
    if (!MoveToAnyDrive(newFile, staged)) {
        LogFailureToPlaceNewFile();
        DeleteFile(newFile);
    } else if (!FlushEvenIfReadOnly(staged)) {
        KvLog(kLogSource, L"Error flushing new file");
    } else if ((!lastCheck || lastCheck()) && SwapIn(target, staged, copyCreationTime)) {
        return true;
    }
    DeleteFile(staged);
    return false;
}
