// The owner of one reference to a loaded module.
#pragma once

#include <cstdint>

#include "core/platform/Win32.h"

class KvLoadLibrary {
public:
    /// Added to the flags of LoadLibraryExW to have a failure logged.
    static constexpr uint32_t kLogFailure = 0x80000000;

    KvLoadLibrary() = default;
    explicit KvLoadLibrary(const wchar_t* fileName) { Load(fileName); }
    KvLoadLibrary(const KvLoadLibrary&) = delete;
    KvLoadLibrary& operator=(const KvLoadLibrary&) = delete;
    ~KvLoadLibrary() { Free(); }

    /// Frees the module held before. A failure is always reported on standard output.
    bool Load(const wchar_t* fileName, int ignored = 0, uint32_t flags = 0);
    void Free();
    /// Lets go of the module without freeing it.
    void Detach() { module_ = nullptr; }
    bool IsLoaded() const { return module_ != nullptr; }

    /// Null without a module or without such an export.
    void* GetProcAddress(const wchar_t* name) const;

    /// The same, typed: `Get<decltype(Sleep)>(L"Sleep")`.
    template <class Function>
    Function* Get(const wchar_t* name) const {
        return reinterpret_cast<Function*>(GetProcAddress(name));
    }

private:
    HMODULE module_ = nullptr;
};
