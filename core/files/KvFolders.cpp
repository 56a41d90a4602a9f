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

KvString MakeChosenTempFolder() {
    const KvSettingsPtr settings(L"Properties");
    const KvString location = KvGetTempLocationSetting(settings, L"", L"");
    // One that names no definite place is not used here. It is left in the store, which the player shares.
    if (!KvIsDefiniteFolder(location))
        return {};
    // Typed by hand, so it may have slashes or the install drive's placeholder, as any file name may.
    const KvString folder = Below(KvGetSystemFilename(location), kVendorFolder);
    if (KvFileSystem::MakeDirectoryTree(folder))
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
