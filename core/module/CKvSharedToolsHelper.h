// Finds, loads, starts, stops and frees the sibling modules, under one lock. Most code wants the accessors in
// KvSharedTools.h instead.
#pragma once

#include <array>
#include <atomic>

#include "core/platform/KvSiblingExports.h"
#include "core/system/KvCriticalSection.h"
#include "core/system/KvLoadLibrary.h"
#include "core/text/KvString.h"

class CKvSharedToolsHelper {
public:
    enum class Slot { Reader, Image, Tools, Player, Disc, Spare, Television, Count };
    enum class Sibling { Tools, Image, Reader };

    /// This module's loader.
    static CKvSharedToolsHelper& Get();

    ~CKvSharedToolsHelper() { UnloadAll(false); }

    static const wchar_t* GetSiblingFileName(Sibling sibling);

    /// True when the slot holds a started module afterwards. A name without a root is looked for in the installation
    /// folder and its x64 subfolder or, when that folder is unknown, wherever the system looks, but never in the
    /// current folder.
    bool LoadModule(const KvString& fileName, Slot slot, bool* started = nullptr);
    bool LoadToolsModule(const KvString& folder = {}) { return LoadSibling(folder, Sibling::Tools, Slot::Tools); }
    bool LoadImageModule(const KvString& folder = {}) { return LoadSibling(folder, Sibling::Image, Slot::Image); }
    bool LoadReaderModule(const KvString& folder = {}) { return LoadSibling(folder, Sibling::Reader, Slot::Reader); }

    /// Unloading an empty slot does nothing.
    void UnloadToolsModule() { Unload(Slot::Tools); }
    void UnloadImageModule() { Unload(Slot::Image); }
    void UnloadReaderModule() { Unload(Slot::Reader); }
    void UnloadPlayerModule() { Unload(Slot::Player); }
    void UnloadTelevisionModule() { Unload(Slot::Television); }
    void UnloadDiscModule() { Unload(Slot::Disc); }
    /// The tools module goes last, as the others use it.
    void UnloadAll(bool notifyTools);
    /// For the end of the process, when Windows may have shut the modules down already: forgets them without a call,
    /// and loads no more. Takes no lock, as a thread that Windows has killed may hold it.
    void Abandon();

    /// Null while the module is not loaded.
    IKvTools* GetTools() const { return tools_; }
    IKvImageApp* GetImageApp() const;
    const KvLoadLibrary& GetLibrary(Slot slot) const { return At(slot).library; }

    /// For a module that is handed the interface and need not load it, such as the tools module itself. It takes the
    /// interface back, with null, before it is unloaded.
    void LendTools(IKvTools* tools) { tools_ = tools; }

private:
    struct Module {
        KvLoadLibrary library;
        IKvModuleApp* app = nullptr;
    };

    Module& At(Slot slot) { return modules_[static_cast<size_t>(slot)]; }
    const Module& At(Slot slot) const { return modules_[static_cast<size_t>(slot)]; }

    bool LoadSibling(KvString folder, Sibling sibling, Slot slot);
    bool Start(Slot slot);
    void Unload(Slot slot);

    KvCriticalSection lock_;
    std::array<Module, static_cast<size_t>(Slot::Count)> modules_;
    std::atomic<IKvTools*> tools_ = nullptr;
    bool abandoned_ = false;
};
