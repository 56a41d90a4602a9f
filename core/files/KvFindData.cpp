/*
 * Fills a KvFindData from the caller's record or a fresh search and keeps it with the path, so
 * that later questions need no disk access.
 */
#include "core/files/KvFindData.h"

#include <optional>

#include "core/files/KvFileSystem.h"

namespace {

std::optional<WIN32_FIND_DATAW> FindRecord(const KvString& path) {
    IKvFileSystemService* service = KvGetFileSystemService();
    if (service && !service->FolderExists(path))
        return {};
    WIN32_FIND_DATAW record{};
    const HANDLE search = FindFirstFileW(KvGetWin32Path(path), &record);
    if (search == INVALID_HANDLE_VALUE)
        return {};
    FindClose(search);
    return record;
}

}  // namespace

bool KvFindData::Load(const KvFilename& path, const WIN32_FIND_DATAW* known) {
    if (const auto record = known ? *known : FindRecord(path.GetText())) {
        exists_ = true;
        record_ = *record;
        path_ = path;
    } else {
        Clear();
    }
    if (IsFolder()) {
        KvString folder = path_.GetText();
        KvEnsureTrailingBackslash(folder);
        path_.SetText(folder);
    }
    // Comes last because both branches above replace the path object, and its lower-case setting
    // with it.
    path_.SetLowerCaseExtension(false);
    return exists_;
}
