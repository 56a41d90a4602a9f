#include "tests/support/ImportHook.h"

#include <cstring>
#include <stdexcept>

namespace {

template <class T>
T* At(HMODULE module, ULONGLONG offset) {
    return reinterpret_cast<T*>(reinterpret_cast<char*>(module) + offset);
}

}  // namespace

void** ImportHook::FindSlot(HMODULE module, const char* name) {
    const auto* headers = At<IMAGE_NT_HEADERS>(module, At<IMAGE_DOS_HEADER>(module, 0)->e_lfanew);
    const DWORD imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (const auto* library = At<IMAGE_IMPORT_DESCRIPTOR>(module, imports); library->Name; ++library) {
        for (size_t offset = 0;; offset += sizeof(ULONGLONG)) {
            ULONGLONG entry = 0;  // The linker does not align these.
            std::memcpy(&entry, At<char>(module, library->OriginalFirstThunk + offset), sizeof entry);
            if (entry == 0)
                break;
            if (!IMAGE_SNAP_BY_ORDINAL(entry) && std::strcmp(At<char>(module, entry + sizeof(WORD)), name) == 0)
                return At<void*>(module, library->FirstThunk + offset);
        }
    }
    throw std::runtime_error("the module has no such import");
}

void* ImportHook::Exchange(void* function) {
    DWORD protection = 0;
    VirtualProtect(slot_, sizeof function, PAGE_READWRITE, &protection);
    void* previous = nullptr;
    std::memcpy(&previous, slot_, sizeof function);
    std::memcpy(slot_, &function, sizeof function);
    VirtualProtect(slot_, sizeof function, protection, &protection);
    return previous;
}
