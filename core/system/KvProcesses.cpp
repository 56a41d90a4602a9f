#include "core/system/KvProcesses.h"

#include <shellapi.h>
#include <tlhelp32.h>

#include <cstdarg>
#include <cstdio>

#include "core/system/KvFunctionTrace.h"
#include "core/system/KvHandle.h"

bool RunProgram(const KvString& file) {
    constexpr intptr_t kLastShellError = 32;

    const KvFunctionTrace trace(L"RunProgram");
    if (file.IsEmpty())
        return false;

    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof request;
    request.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_NOZONECHECKS;
    request.lpFile = file;
    request.lpParameters = L"";
    request.nShow = SW_SHOWNORMAL;
    trace.Trace("Filename: %s / Parameters: %s", request.lpFile, request.lpParameters);
    trace.Trace("Performing ShellExecute...");
    ShellExecuteExW(&request);

    const KvHandle process(request.hProcess);  // None when a running program took the document.
    const auto result = reinterpret_cast<intptr_t>(request.hInstApp);
    if (result <= kLastShellError) {
        trace.Trace("Failed to start (error %d)", result);
        return false;
    }
    if (process)
        trace.Trace("Running process...");
    return true;
}

KvString KvGetWindowProcessName(HWND window) {
    DWORD processId = 0;
    const KvHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot || !GetWindowThreadProcessId(window, &processId))
        return {};

    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
        if (entry.th32ProcessID == processId)
            return entry.szExeFile;
    }
    return {};
}

void KvPrintConsole(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}
