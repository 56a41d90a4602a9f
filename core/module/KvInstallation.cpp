/*
 * Lists the registered installations once, as pairs of name and folder, and lets the rules choose
 * among them in turn; only a portable one is found without the registry. A missing key gives an
 * empty list rather than an error, and an empty folder is the answer when no rule fits.
 */
#include "core/module/KvInstallation.h"

#include <algorithm>
#include <vector>

#include "core/files/KvFileSystem.h"
#include "core/files/KvRegistryKey.h"

namespace {

struct Registered {
    KvString name;
    KvString folder;
};

/// The 64-bit modules in an x64 subfolder belong to a 32-bit installation, which registered itself in that view.
const wchar_t* GetInstallationsKey(const KvString& moduleFolder) {
    // Compares the last five units, so the folder has to come with its trailing backslash, as in
    // "C:\Player\x64\".
    constexpr wchar_t kSubfolder[] = L"\\x64\\";
    return KvStringEqualNoCase(moduleFolder.Right(KvStringLength(kSubfolder)), kSubfolder)
               ? L"Software\\WOW6432Node\\Kavrel\\Orvane\\Installations"
               : L"Software\\Kavrel\\Orvane\\Installations";
}

std::vector<Registered> ListInstallations(const KvRegistryKey& parent) {
    std::vector<Registered> installations;
    for (const KvString& name : parent.GetSubkeyNames()) {
        KvRegistryKey key;
        // If this fails, Path reads as empty and the entry is dropped below.
        key.Open(parent.Get(), name);
        KvString folder = key.QueryString(L"Path");
        KvEnsureTrailingBackslash(folder);  // Or "Player 2" would seem to hold "Player 25".
        if (!folder.IsEmpty())
            installations.push_back({name, folder});
    }
    return installations;
}

KvString FindByName(const std::vector<Registered>& installations, const KvString& name) {
    const auto found = std::ranges::find(installations, name, &Registered::name);
    return found == installations.end() ? KvString() : found->folder;
}

}  // namespace

KvInstallation KvFindInstallation(const KvString& hostFolder, const KvString& moduleFolder, const KvString& name,
                                  HKEY registryRoot) {
    // An empty host folder would leave the bare file name, which says nothing about the host.
    if (!hostFolder.IsEmpty() && KvFileSystem::FileExists(hostFolder + L"Portable.dat", false))
        return {hostFolder, true};

    KvRegistryKey key;
    key.Open(registryRoot, GetInstallationsKey(moduleFolder));
    const std::vector<Registered> installations = ListInstallations(key);
    // A name that is not registered gives an empty folder; the rules below are not tried for it.
    if (!name.IsEmpty())
        return {FindByName(installations, name)};

    for (const KvString& held : {hostFolder, moduleFolder}) {
        for (const Registered& installation : installations) {
            if (held.StartsWithNoCase(installation.folder))
                return {installation.folder};
        }
    }
    // The default value of the key holds the name of an installation, not its folder.
    return {FindByName(installations, key.QueryString(L""))};
}
