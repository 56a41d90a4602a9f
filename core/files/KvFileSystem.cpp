#include "core/files/KvFileSystem.h"

#include <cmath>
#include <cwctype>

#include "core/files/KvFile.h"
#include "core/files/KvFolders.h"
#include "core/system/KvLog.h"
#include "core/text/KvStringArray.h"

namespace {

/// The folder, which ends in a backslash, and those of its parents that do not exist; the outermost comes first.
KvStringArray ListMissingFolders(KvString folder, IKvFileSystemService& service) {
    const int rootLength = KvFilename::Verbatim(folder).GetRoot().GetLength();
    KvStringArray missing;
    do {
        missing.InsertAt(0, folder);
        folder.CropEnds(0, 1);
        folder = folder.Left(folder.ReverseFind(L'\\') + 1);
    } while (folder.GetLength() > rootLength + 1 && !service.FolderExists(folder));
    return missing;
}

bool CreateFolders(const KvString& folder, IKvFileSystemService& service) {
    // A failure ends nothing: somebody else may have made the folder meanwhile.
    for (const KvString& missing : ListMissingFolders(folder, service)) {
        if (CreateDirectoryW(KvGetWin32Path(missing), nullptr) && !service.FolderExists(missing))
            break;
    }
    return service.FolderExists(folder);
}

}  // namespace

IKvFileSystemService* KvGetFileSystemService() {
    return KvGetService(&IKvTools::GetFileSystemService, true);
}

bool KvFileSystem::MakeDirectoryTree(KvString folder) {
    IKvFileSystemService* service = KvGetFileSystemService();
    if (folder.IsEmpty() || !service)
        return false;
    if (!KvIsDefiniteFolder(folder))
        return true;
    // As Windows will see it, so that a folder written with slashes or the install drive's placeholder is made too.
    folder = KvGetSystemFilename(folder);
    KvEnsureTrailingBackslash(folder);
    if (service->FolderExists(folder))
        return true;
    if (service->IsPathReachable(folder) && CreateFolders(folder, *service))
        return true;
    KvLog(L"KvFileSystem::MakeDirectoryTree", L"Failed! Path=%s", folder);
    return false;
}

bool KvIsDefiniteFolder(const KvString& folder) {
    // Asked before the long-path prefix, which would make a long relative folder one below the current folder.
    KvString name = KvResolveFilename(folder);
    KvEnsureTrailingBackslash(name);
    return KvFileSystem::IsFullyQualifiedPath(name);
}

bool KvFileSystem::IsFullyQualifiedPath(const wchar_t* path) {
    KvString text = path;
    if (text.StartsWithNoCase(kKvLongNetworkPathPrefix))
        return true;
    if (text.StartsWithNoCase(kKvLongPathPrefix))
        text.CropEnds(KvStringLength(kKvLongPathPrefix), 0);
    const std::wstring_view view = text.View();
    if (view.size() < 3)
        return false;
    return view.starts_with(L"\\\\") ? iswalnum(view[2]) : iswalpha(view[0]) && view.substr(1).starts_with(L":\\");
}

bool KvFileSystem::FolderExists(KvString folder) {
    KvEnsureTrailingBackslash(folder);
    IKvFileSystemService* service = KvGetFileSystemService();
    return service && service->FolderExists(folder);
}

void KvFileSystem::NormalizeFolder(KvString& folder) {
    if (const KvString longName = KvGetLongPathName(folder); !longName.IsEmpty())
        folder = longName;
    KvEnsureTrailingBackslash(folder);
}

bool KvFileSystem::FileExists(const wchar_t* text, bool allowService) {
    return KvFilename(text).FileExists(allowService);
}

int64_t KvFileSystem::GetFileSize(const wchar_t* text) {
    return KvFilename(text).GetFileSize(true);
}

bool KvFileSystem::FileExistsLocal(const wchar_t* path) {
    const DWORD attributes = GetFileAttributesW(KvGetWin32Path(path));
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void KvFileSystem::GetUniqueFilename(KvString& path) {
    while (FileExists(path))
        KvIncrementFilenameNumber(path);
}

KvString KvFileSystem::GetTempFilename(const KvString& prefix, const KvString& extension, KvString folder) {
    if (folder.IsEmpty())
        folder = KvGetTempFolder();
    KvEnsureTrailingBackslash(folder);
    KvString path = folder + prefix + KvFormat(L" - %d", GetCurrentThreadId());
    if (!extension.IsEmpty())
        path += KvString(L".") + extension;
    GetUniqueFilename(path);
    return path;
}

bool KvFileSystem::DeleteFile(const KvString& path) {
    if (path.IsEmpty())
        return false;
    const KvString name = KvGetWin32Path(path);
    SetFileAttributesW(name, FILE_ATTRIBUTE_NORMAL);
    if (DeleteFileW(name))
        return true;
    const DWORD error = GetLastError();
    if (KvFilename::Verbatim(path).FileExists(true))
        KvLog(L"KvFileSystem::DeleteFile", L"Error %d deleting existing file: %s", error, path);
    return false;
}

bool KvFileSystem::CopyCreationTime(const wchar_t* source, const wchar_t* destination) {
    KvFile to(KvFilename::Verbatim(destination), {.access = KvFileAccess::kWrite});
    KvFile from(KvFilename::Verbatim(source), {.access = KvFileAccess::kRead});
    if (!to.Open() || !from.Open())
        return false;
    FILETIME created{};
    if (GetFileTime(from.GetHandle(), &created, nullptr, nullptr))
        SetFileTime(to.GetHandle(), &created, nullptr, nullptr);
    return true;
}

KvString KvFormatByteSize(int64_t bytes) {
    constexpr const wchar_t* kUnits[] = {L"KB", L"MB", L"GB", L"TB", L"PB"};
    constexpr int kStep = 1024;
    if (bytes > -kStep && bytes < kStep)
        return KvFormat(L"%d bytes", bytes);

    double value = std::fabs(static_cast<double>(bytes)) / kStep;
    size_t unit = 0;
    for (; value >= kStep && unit + 1 < std::size(kUnits); ++unit)
        value /= kStep;
    return KvString(bytes < 0 ? L"-" : L"") + KvFormatByteSizeUnit(value, kUnits[unit]);
}

KvString KvFormatByteSizeUnit(double value, const wchar_t* unit) {
    return KvString(value, value >= 100 ? 0 : 1, false, 0) + L" " + unit;
}
