// Existence tests, answered straight from the file system.
#include "core/files/KvFileSystem.h"
#include "standins/tools/Services.h"

namespace tools {
namespace {

bool IsFolder(const KvString& path) {
    const DWORD attributes = GetFileAttributesW(KvGetWin32Path(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

class LocalFileSystem final : public IKvFileSystemService {
public:
    /// Some folder on the way exists, if only the root of the drive or the share.
    bool IsPathReachable(const wchar_t* path, int) override {
        const KvString full = KvGetFullPathName(KvGetSystemFilename(path));
        for (int end = full.Find(L"\\", 2); end >= 0; end = full.Find(L"\\", end + 1)) {
            if (IsFolder(full.Left(end + 1)))
                return true;
        }
        return false;
    }

    bool FolderExists(const wchar_t* path, int) override {
        const KvString name = KvGetSystemFilename(path);
        const KvString full = KvGetFullPathName(name);
        return !name.IsEmpty() && !KvIsURL(name) && IsFolder(full.Left(full.ReverseFind(L'\\') + 1));
    }

    bool FileExists(const wchar_t* path, int) override { return KvFileSystem::FileExistsLocal(path); }
};

}  // namespace

IKvFileSystemService& FileSystemService() {
    static LocalFileSystem service;
    return service;
}

}  // namespace tools
