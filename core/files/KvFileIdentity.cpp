#include "core/files/KvFileIdentity.h"

#include <optional>

namespace {

std::optional<BY_HANDLE_FILE_INFORMATION> Describe(const KvFile& file) {
    BY_HANDLE_FILE_INFORMATION info{};
    return file.IsOpen() && GetFileInformationByHandle(file.GetHandle(), &info) ? std::optional(info) : std::nullopt;
}

}  // namespace

KvFileIdentity::KvFileIdentity(const KvString& path) {
    const KvString name = KvGetWin32Path(path);
    if (name.IsEmpty() || KvIsURL(name))
        return;
    path_ = KvGetFullPathName(name);
    file_ = KvFile(KvFilename::Verbatim(path_), {KvFileAccess::kReadAttributes, KvFileShare::kAll});
    file_.Open();
}

KvString KvFileIdentity::GetFinalPath() const {
    const DWORD room = IsKnown() ? GetFinalPathNameByHandleW(file_.GetHandle(), nullptr, 0, 0) + 1 : 0;
    KvString name;
    const DWORD length = GetFinalPathNameByHandleW(file_.GetHandle(), name.GetBuffer(static_cast<int>(room)), room, 0);
    name.ReleaseBuffer(length < room ? static_cast<int>(length) : 0);
    // Not every drive answers, and Wine drops the dot at the end of a folder's name.
    return IsNamedBy(name) ? name : path_;
}

bool KvFileIdentity::IsNamedBy(const KvString& path) const {
    // Some file systems keep a file's number only while it is open, so both are asked now.
    const KvFileIdentity current(path);
    const auto ours = Describe(file_);
    const auto named = Describe(current.file_);
    return ours && named && ours->dwVolumeSerialNumber == named->dwVolumeSerialNumber &&
           ours->nFileIndexHigh == named->nFileIndexHigh && ours->nFileIndexLow == named->nFileIndexLow;
}

bool KvFileIdentity::IsReadOnly() const {
    const auto info = Describe(file_);
    return info && (info->dwFileAttributes & FILE_ATTRIBUTE_READONLY);
}
