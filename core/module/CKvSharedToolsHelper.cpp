/*
 * Keeps a slot for each kind of sibling module, with its library and, where it has one, its
 * interface; that of the tools module lives apart in tools_, so that it can also be lent without a
 * library. LoadModule finds and loads the file, and Start calls the factory and then Initialize.
 * If that fails the library is freed at once, so a loaded slot is a started one. Unload goes the
 * other way, and after Abandon both LoadModule and UnloadAll return at once.
 */
#include "core/module/CKvSharedToolsHelper.h"

#include <utility>

#include "core/files/KvFileSystem.h"
#include "core/files/KvPaths.h"
#include "core/module/KvApp.h"
#include "core/module/KvInitOrder.h"
#include "core/module/KvProcessInfo.h"
#include "core/platform/IKvImage.h"
#include "core/platform/IKvTools.h"
#include "core/text/KvStringArray.h"

namespace {

// Every initialise and uninitialise call takes this flag; it is never set for a plug-in.
constexpr bool kStartFlag = false;

// Built before the process info at place 1004 and so destroyed after it: the unloading in the
// destructor must not ask KvProcessInfo for anything.
CKvSharedToolsHelper loader KV_INIT_ORDER(kSiblingLoader);

// "C:\x" has the searched text at index 1. "C:x" and "\x" depend on the current folder or drive,
// and count as having no root.
bool HasRoot(const KvString& fileName) {
    return fileName.Find(L":\\") == 1 || fileName.View().starts_with(L"\\\\");
}

/// The folders that Windows searches last: its own, and those of PATH.
KvStringArray GetFallbackFolders() {
    constexpr DWORD kLongestVariable = 32'767;
    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    KvString path;
    // The count is 0 when there is no PATH, which leaves the Windows folder alone on the list.
    path.ReleaseBuffer(
        static_cast<int>(GetEnvironmentVariableW(L"PATH", path.GetBuffer(kLongestVariable), kLongestVariable)));
    KvStringArray folders;
    KvStringSplitter(KvString(windows) + L";" + path, L";", true).Split(&folders);
    return folders;
}

/// In Windows' own order, less the current folder: that may be a downloaded album, with anything in it.
bool SearchAndLoad(KvLoadLibrary& library, const KvString& fileName) {
    if (library.Load(fileName, 0, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS))
        return true;
    for (KvString folder : GetFallbackFolders()) {
        folder.Remove(L'"');
        folder.Replace(L'/', L'\\');
        KvEnsureTrailingBackslash(folder);
        // A relative entry, such as ".", would lead back to the current folder. The first folder
        // that has the file settles the search, even if the load then fails.
        if (HasRoot(folder) && KvFileSystem::FileExistsLocal(folder + fileName))
            return library.Load(folder + fileName, 0, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
    return false;
}

bool FindAndLoad(KvLoadLibrary& library, const KvString& fileName) {
    const auto loadFrom = [&](const KvString& folder) {
        // The flag makes Windows look for the module's own dependencies beside it rather than
        // beside the host, and it calls for a full path.
        return library.Load(folder + fileName, 0, LOAD_WITH_ALTERED_SEARCH_PATH);
    };
    if (HasRoot(fileName))
        return loadFrom({});
    const KvString modules = KvProcessInfo::Get()->GetModulesPath();
    if (modules.IsEmpty())
        return SearchAndLoad(library, fileName);
    return loadFrom(modules) || loadFrom(modules + L"x64\\");
}

template <class Factory, class... Args>
auto CallFactory(const KvLoadLibrary& library, const wchar_t* name, Args... args) {
    Factory* factory = library.Get<Factory>(name);
    return factory ? factory(args...) : nullptr;
}

void CallIfExported(const KvLoadLibrary& library, const wchar_t* name) {
    if (auto* function = library.Get<void(bool)>(name))
        function(kStartFlag);
}

}  // namespace

CKvSharedToolsHelper& CKvSharedToolsHelper::Get() {
    return loader;
}

const wchar_t* CKvSharedToolsHelper::GetSiblingFileName(Sibling sibling) {
    // In the order of Sibling, which is not that of Slot.
    constexpr const wchar_t* kFileNames[] = {L"KvTools.dll", L"KvImage.dll", L"KvReader.dll"};
    return kFileNames[static_cast<size_t>(sibling)];
}

IKvImageApp* CKvSharedToolsHelper::GetImageApp() const {
    return static_cast<IKvImageApp*>(At(Slot::Image).app);
}

bool CKvSharedToolsHelper::LoadSibling(KvString folder, Sibling sibling, Slot slot) {
    // An empty folder stays empty, so the bare file name reaches FindAndLoad, which then searches
    // for it.
    KvEnsureTrailingBackslash(folder);
    return LoadModule(folder + GetSiblingFileName(sibling), slot);
}

bool CKvSharedToolsHelper::LoadModule(const KvString& fileName, Slot slot, bool* started) {
    // Tested before the lock is taken, as a killed thread may hold that for good once Abandon has
    // run.
    if (abandoned_)
        return false;
    const KvCriticalSectionLock lock(lock_);
    KvLoadLibrary& library = At(slot).library;
    // A slot that is loaded keeps its module, whatever file name is asked for.
    if (!library.IsLoaded() && FindAndLoad(library, fileName) && !Start(slot))
        library.Free();
    // Set for a module that was started earlier too, but never set to false: the caller has to do
    // that beforehand.
    if (started && library.IsLoaded())
        *started = true;
    return library.IsLoaded();
}

bool CKvSharedToolsHelper::Start(Slot slot) {
    auto& [library, app] = At(slot);
    switch (slot) {
    case Slot::Tools:
        tools_ = CallFactory<decltype(GetKvToolsDLL)>(library, L"GetKvToolsDLL", kKvToolsInterfaceVersion);
        if (tools_)
            GetTools()->Initialize(kStartFlag, KvGetAppInstance());
        return tools_ != nullptr;
    case Slot::Image:
        app = CallFactory<decltype(GetKvImageAppDLL)>(library, L"GetKvImageAppDLL");
        break;
    case Slot::Player:
        app = CallFactory<decltype(GetKvPlayerDLL)>(library, L"GetKvPlayerDLL");
        break;
    case Slot::Television:
        app = CallFactory<decltype(GetKvTelevisionDLL)>(library, L"GetKvTelevisionDLL");
        break;
    default:
        // These slots have no interface. Either export may be missing, and the module counts as
        // started all the same.
        CallIfExported(library, L"KvReaderInitialize");
        CallIfExported(library, L"KvDiscInitialize");
        return true;
    }
    if (app)
        app->Initialize(kStartFlag);
    return app != nullptr;
}

void CKvSharedToolsHelper::Unload(Slot slot) {
    const KvCriticalSectionLock lock(lock_);
    auto& [library, app] = At(slot);
    // This also leaves a lent tools interface alone, as it comes without a library.
    if (!library.IsLoaded())
        return;

    if (app) {
        // Cleared before the call, so that GetImageApp answers null while the image module shuts
        // down. tools_ is cleared only after its call, which goes through GetTools.
        std::exchange(app, nullptr)->Uninitialize(kStartFlag);
    } else if (slot == Slot::Tools && tools_) {
        GetTools()->Uninitialize(kStartFlag, KvGetAppInstance());
        tools_ = nullptr;
    } else if (slot == Slot::Reader) {
        CallIfExported(library, L"KvReaderUninitialize");
    } else if (slot == Slot::Disc) {
        CallIfExported(library, L"KvDiscUninitialize");
    }
    library.Free();
}

void CKvSharedToolsHelper::UnloadAll(bool notifyTools) {
    if (abandoned_)
        return;
    if (notifyTools && tools_)
        GetTools()->OnModuleUnloading(KvGetAppInstance());
    using enum Slot;
    // Names each slot once, so a new slot has to be added here as well.
    for (const Slot slot : {Disc, Player, Television, Spare, Image, Reader, Tools})
        Unload(slot);
}

void CKvSharedToolsHelper::Abandon() {
    abandoned_ = true;
    tools_ = nullptr;
    for (auto& [library, app] : modules_) {
        library.Detach();
        app = nullptr;
    }
}
