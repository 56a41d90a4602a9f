#include "core/system/KvLoadLibrary.h"

#include <cerrno>
#include <utility>

#include "core/system/KvLog.h"
#include "core/system/KvProcesses.h"
#include "core/text/KvTextConversion.h"

bool KvLoadLibrary::Load(const wchar_t* fileName, int /*ignored*/, uint32_t flags) {
    Free();
    if (KvStringLength(fileName) == 0)
        return false;
    module_ = LoadLibraryExW(fileName, nullptr, flags & ~kLogFailure);
    if (module_)
        return true;

    if (flags & kLogFailure)
        KvLog(L"KvLoadLibrary", L"Loading %s failed, error: %d", fileName, GetLastError());
    KvPrintConsole("\n\nERROR in KvLoadLibrary: errno=%d, file=%s\n\n", errno, KvWideToUtf8(fileName).get());
    return false;
}

void KvLoadLibrary::Free() {
    if (module_)
        FreeLibrary(std::exchange(module_, nullptr));
}

void* KvLoadLibrary::GetProcAddress(const wchar_t* name) const {
    const auto ansiName = KvWideToAnsi(name);
    return module_ && ansiName ? reinterpret_cast<void*>(::GetProcAddress(module_, ansiName.get())) : nullptr;
}
