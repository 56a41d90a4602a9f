#include "core/files/KvFolders.h"

#include "core/platform/Win32.h"

#include <shlobj.h>

#include <memory>

#include "core/containers/KvBstr.h"
#include "core/files/KvFileSystem.h"
#include "core/module/KvProcessInfo.h"
#include "core/module/KvSharedTools.h"

namespace {

constexpr wchar_t kVendorFolder[] = L"Kavrel";

KvString Normalized(KvString folder) {
    KvFileSystem::NormalizeFolder(folder);
    return folder;
}

/// An unknown folder has no known subfolder; a relative one would land wherever the current folder happens to be.
KvString Below(const KvString& folder, const wchar_t* name) {
    return folder.IsEmpty() ? folder : KvGetSubfolder(folder, name);
}

/// "Scratch" or "..\Temp"; not "\Temp" or "D:Temp", which stand for a place on some drive.
bool IsRelative(const KvString& path) {
    return !path.View().starts_with(L'\\') && KvFilename::Verbatim(path).GetRoot().IsEmpty();
}

/// Making a relative folder is left to whoever uses it; any other must be there.
bool MakeFolder(const KvString& folder) {
    return KvFileSystem::MakeDirectoryTree(folder) && (IsRelative(folder) || KvFileSystem::FolderExists(folder));
}

KvString MakeChosenTempFolder() {
    const KvSettingsPtr settings(L"Properties");
    // Typed by hand, so it may have slashes or the install drive's placeholder, as any file name may.
    const KvString location = KvGetSystemFilename(KvGetTempLocationSetting(settings, L"", L""));
    const KvString folder = Below(location, kVendorFolder);
    if (folder.IsEmpty() || MakeFolder(folder))
        return folder;
    settings->DeleteValue(kKvTempLocationSetting);
    return {};
}

}  // namespace

KvString KvGetInstallFolder() {
    return Normalized(KvProcessInfo::Get()->GetInstallPath());
}

KvString KvGetDataFolder() {
    const KvString program = KvProcessInfo::Get()->GetProgramPath();
    return Below(program.IsEmpty() ? KvGetInstallFolder() : program, L"Data");
}

KvString KvGetAppDataFolder() {
    return Normalized(KvProcessInfo::Get()->GetAppDataPath());
}

KvString KvGetWindowsAppDataFolder() {
    ITEMIDLIST* location = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &location)))
        return {};
    const std::unique_ptr<void, decltype(&CoTaskMemFree)> owner(location, CoTaskMemFree);
    wchar_t path[kKvPathBufferSize] = {};
    return SHGetPathFromIDListW(location, path) ? Normalized(path) : KvString();
}

KvString KvGetUserAppDataFolder() {
    return KvGetWindowsAppDataFolder();
}

KvString KvGetGenericDataFolder() {
    KvBstr answer;
    if (IKvProductInfo* product = KvGetService(&IKvTools::GetProductInfo, false))
        product->GetGenericDataFolder(answer.Receive());
    const KvString folder = answer.GetText();
    return Normalized(folder.IsEmpty() ? Below(Below(KvGetAppDataFolder(), kVendorFolder), L"Generic") : folder);
}

KvString KvGetTempFolder() {
    KvString folder = MakeChosenTempFolder();
    if (folder.IsEmpty()) {
        folder = Below(KvGetGenericDataFolder(), L"Temp");
        KvFileSystem::MakeDirectoryTree(folder);
    }
    return Normalized(folder);
}
