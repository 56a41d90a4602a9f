// Brings about failures of Windows that nothing else can, such as a drive that loses a write.
#pragma once

#include "core/platform/Win32.h"

/// While it lives, a module's calls of a function that it imports go to a replacement. Throws without such an import.
class ImportHook {
public:
    template <class Function>
    ImportHook(const char* name, Function* replacement, HMODULE module = GetModuleHandleW(nullptr))
        : slot_(FindSlot(module, name)), original_(Exchange(reinterpret_cast<void*>(replacement))) {}
    ImportHook(const ImportHook&) = delete;
    ImportHook& operator=(const ImportHook&) = delete;
    ~ImportHook() { Exchange(original_); }

private:
    static void** FindSlot(HMODULE module, const char* name);
    void* Exchange(void* function);

    void** slot_;
    void* original_;
};
