/*
 * Leads a module through its life: a library through DllMain, which counts its attaches, and an
 * executable through RunWinMain. Both start with InitInstance and end with ExitInstance, which
 * also follows a start-up that failed. The constructor stores the object where KvGetApp finds it,
 * but the instance handle stays null until one of the two entries has been called.
 */
#include "core/module/KvApp.h"

#include "core/module/CKvSharedToolsHelper.h"

namespace {

KvApp* application = nullptr;

}  // namespace

KvApp::KvApp() {
    application = this;
}

bool KvApp::DllMain(HINSTANCE instance, DWORD reason, void* reserved) {
    // On a detach, reserved is null when the library is being freed and set when the process ends.
    // Abandon then comes before ExitInstance, so that shut-down code finds no sibling module left
    // to call.
    const bool isProcessEnding = reason == DLL_PROCESS_DETACH && reserved;
    if (isProcessEnding)
        CKvSharedToolsHelper::Get().Abandon();

    if (reason == DLL_PROCESS_ATTACH && attachCount_++ == 0) {
        instance_ = instance;
        KvParseCommandLine(arguments_, GetCommandLineW());
        if (!InitInstance()) {
            // Windows answers the false with a detach, which takes the count from 1 to 0 and so
            // runs ExitInstance again.
            ExitInstance();
            return false;
        }
    } else if (reason == DLL_PROCESS_DETACH && --attachCount_ == 0) {
        ExitInstance();
    }
    return true;
}

int KvApp::RunWinMain(HINSTANCE instance, const wchar_t* /*commandLine*/, int showCommand) {
    instance_ = instance;
    showCommand_ = showCommand;
    if (InitInstance())
        Run();
    ExitInstance();
    return exitCode_;
}

int KvApp::RunMain() {
    return RunWinMain(GetModuleHandleW(nullptr), nullptr, 0);
}

bool KvApp::ExitInstance() {
    for (const auto& entry : registeredClasses_)
        UnregisterClassW(entry.key, instance_);
    return true;
}

bool KvApp::RegisterWndClass(const WNDCLASSW& windowClass) {
    WNDCLASSW existing;
    if (GetClassInfoW(instance_, windowClass.lpszClassName, &existing))
        return true;
    if (!RegisterClassW(&windowClass))
        return false;
    registeredClasses_.Add(windowClass.lpszClassName);
    return true;
}

KvApp* KvGetApp() {
    return application;
}

HINSTANCE KvGetAppInstance() {
    return application ? application->GetInstance() : nullptr;
}

KvString KvGetModuleFilename(HINSTANCE module) {
    wchar_t name[kKvPathBufferSize] = {};
    const DWORD length = GetModuleFileNameW(module, name, kKvPathBufferSize);
    // A name that does not fit gives the buffer size as its length. A failure gives 0 and leaves
    // the buffer empty.
    return length < kKvPathBufferSize ? name : L"";
}

void KvParseCommandLine(KvStringArray& out, const KvString& line) {
    KvStringArray arguments;
    KvString piece;
    const auto endArgument = [&](bool evenIfEmpty) {
        if (evenIfEmpty || !piece.IsEmpty())
            arguments.Add(piece);
        piece.Empty();
    };

    bool inQuotes = false;
    bool escaped = false;
    for (const wchar_t unit : line.View()) {
        if (unit == L'"' && !escaped) {
            // Only a closing quote ends an argument, so a"b c"d gives "ab c" and "d".
            if (inQuotes)
                endArgument(true);
            inQuotes = !inQuotes;
        } else if (unit == L' ' && !inQuotes) {
            endArgument(false);
        } else {
            piece += unit;
        }
        // Backslashes stay in the argument. The second of two finds escaped set and clears it, so
        // a quote after them counts again.
        escaped = unit == L'\\' && !escaped;
    }
    endArgument(false);
    out.Copy(arguments);
}
