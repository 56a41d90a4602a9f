/*
 * Shares one block of paths and settings among the modules of a process: each has its own
 * KvProcessInfo, but those with the same block version open the same memory, named after the
 * process id. Whichever first turns the initialized byte from 0 to 1 fills the block, and the
 * others attach to it. Paths are read through ReadPath and folders written through WriteFolder, so
 * without the memory the getters answer empty and the setters do nothing.
 */
#include "core/module/KvProcessInfo.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cwchar>
#include <memory>

#include "core/files/KvFileSystem.h"
#include "core/files/KvFolders.h"
#include "core/module/KvApp.h"
#include "core/module/KvInitOrder.h"
#include "core/module/KvInstallation.h"
#include "core/module/KvSharedTools.h"
#include "core/system/KvCriticalSection.h"
#include "core/text/KvFormat.h"

namespace {

// Part of the memory's name: modules with different versions never meet in one block, so a new
// layout needs a new number.
constexpr int kBlockVersion = 26;
constexpr LONG kFillComplete = 99;

struct ModuleState {
    KvCriticalSection lock;
    std::unique_ptr<KvProcessInfo> info;
};

ModuleState state KV_INIT_ORDER(kProcessInfo);

}  // namespace

struct KvProcessInfo::PathField {
    static constexpr size_t kMaxLength = MAX_PATH - 1;

    KvString Read() const { return KvString(std::wstring_view(text, wcsnlen(text, kMaxLength))); }
    // A path of 300 units is cut to 259. The fill leaves at least one terminator and clears what a
    // longer path left behind.
    void Write(const KvString& path) { std::fill(text + path.View().copy(text, kMaxLength), std::end(text), L'\0'); }

    wchar_t text[MAX_PATH];
    wchar_t reserved;
};

/// The layout is binary interface.
struct KvProcessInfo::Block {
    // A 1 says only that some module has begun to fill the block; fillState is set when it is
    // done.
    uint8_t initialized;
    PathField hostExe;
    PathField install;
    PathField program;
    PathField modules;
    PathField appData;
    uint32_t reserved1;
    uint32_t mainThreadId;
    HKEY userRegistryRoot;
    uint8_t portable;
    uint8_t reserved2[535];
    uint64_t spaceKeyValue;
    LONG fillState;
};

KvProcessInfo* KvProcessInfo::Get() {
    const KvCriticalSectionLock lock(state.lock);
    if (!state.info)
        state.info = std::make_unique<KvProcessInfo>();
    return state.info.get();
}

KvProcessInfo::KvProcessInfo() {
    static_assert(sizeof(Block) == KvSharedMemory::kSize);
    if (!memory_.Open(KvFormat(L"Kavrel Process v%d (%d)", kBlockVersion, GetCurrentProcessId())))
        return;
    // The modules share no lock, so the marker alone decides between two that start at once.
    uint8_t fresh = 0;
    isCreator_ = std::atomic_ref(GetBlock()->initialized).compare_exchange_strong(fresh, 1);
    if (isCreator_)
        Initialize(*GetBlock());
}

// Nothing on the way may call Get: the object that it would answer is still being made.
void KvProcessInfo::Initialize(Block& block) {
    // The order matters: FindInstallPath takes the host folder from hostExe, and DetectAppDataPath
    // reads the portable flag and the install folder, so each has to be written before it is used.
    block.hostExe.Write(KvGetModuleFilename(nullptr));
    DetectInstallPath();
    block.userRegistryRoot = HKEY_CURRENT_USER;
    block.mainThreadId = GetCurrentThreadId();
    DetectAppDataPath();
    block.spaceKeyValue = UINT64_MAX;
    // Comes last, as the full memory barrier of this call makes the fields above visible before
    // the marker.
    InterlockedExchange(&block.fillState, kFillComplete);
}

void KvProcessInfo::FindInstallPath(const KvString& installationName, bool alsoOtherPaths, bool onlyIfCreator) {
    const KvInstallation found =
        KvFindInstallation(GetHostFolder(), KvGetFilenamePath(KvGetModuleFilename()), installationName);
    // Written before SetInstallPath, which tells the tools module that the installation is known.
    if (Block* block = GetWritableBlock(onlyIfCreator))
        block->portable = found.portable;
    SetInstallPath(found.folder, alsoOtherPaths, onlyIfCreator);
}

void KvProcessInfo::DetectAppDataPath() {
    if (!GetBlock()->portable) {
        SetAppDataPath(KvGetUserAppDataFolder());
        return;
    }
    KvString installation = GetInstallPath();
    KvFileSystem::NormalizeFolder(installation);
    // A portable installation in "D:\Player\" gets "D:\Player\Application Data\", below its own
    // folder.
    SetAppDataPath(KvGetSubfolder(installation, L"Application Data"));
}

KvString KvProcessInfo::GetHostExePath() const {
    return ReadPath(&Block::hostExe);
}

KvString KvProcessInfo::GetHostFolder() const {
    return KvGetFilenamePath(GetHostExePath());
}

KvString KvProcessInfo::GetInstallPath() const {
    return ReadPath(&Block::install);
}

KvString KvProcessInfo::GetProgramPath() const {
    return ReadPath(&Block::program);
}

KvString KvProcessInfo::GetModulesPath() const {
    return ReadPath(&Block::modules);
}

KvString KvProcessInfo::GetAppDataPath() const {
    return ReadPath(&Block::appData);
}

uint64_t KvProcessInfo::GetSpaceKeyValue() const {
    // UINT64_MAX stands for no value; Initialize stores the same.
    return GetBlock() ? GetBlock()->spaceKeyValue : UINT64_MAX;
}

void KvProcessInfo::SetInstallPath(const KvString& path, bool alsoOtherPaths, bool onlyIfCreator) {
    if (!GetWritableBlock(onlyIfCreator))
        return;
    WriteFolder(&Block::install, path);
    if (alsoOtherPaths) {
        SetProgramPath(path);
        SetModulesPath(path);
    }
    // Told only after the folders are written, so that the tools module can read the new ones.
    if (IKvTools* tools = KvGetToolsInterface(false))
        tools->OnInstallPathKnown();
    // The path is read back from the block, so the log shows it as stored, with its trailing
    // backslash.
    OutputDebugStringW(KvFormat(L"Kavrel install path (process: %d): %s\r\n", GetCurrentProcessId(), GetInstallPath()));
}

void KvProcessInfo::SetProgramPath(const KvString& path) {
    WriteFolder(&Block::program, path);
}

void KvProcessInfo::SetModulesPath(const KvString& path) {
    WriteFolder(&Block::modules, path);
}

void KvProcessInfo::SetAppDataPath(const KvString& path) {
    WriteFolder(&Block::appData, path);
}

KvString KvProcessInfo::ReadPath(PathField Block::*field) const {
    return GetBlock() ? (GetBlock()->*field).Read() : KvString();
}

void KvProcessInfo::WriteFolder(PathField Block::*field, KvString folder) {
    // FindAndLoad joins the modules folder and a file name directly and relies on this backslash.
    // An empty folder stays empty, which readers take as unknown.
    KvEnsureTrailingBackslash(folder);
    if (Block* block = GetBlock())
        (block->*field).Write(folder);
}
