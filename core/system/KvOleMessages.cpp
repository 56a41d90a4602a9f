#include "core/system/KvOleMessages.h"

#include <optional>

#include "core/module/KvSharedTools.h"
#include "core/platform/IKvWindowServices.h"

namespace {

constexpr wchar_t kApartmentWindowClass[] = L"OleMainThreadWndClass";

bool IsOwnApartmentWindow(HWND window) {
    wchar_t className[MAX_PATH] = {};
    GetClassNameW(window, className, MAX_PATH);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return KvStringEqualNoCase(className, kApartmentWindowClass) && processId == GetCurrentProcessId();
}

void DispatchQueuedMessages(HWND window) {
    IKvWindowServices* services = KvGetService(&IKvTools::GetWindowServices, true);
    IKvWindowProcService* dispatcher = services ? services->GetWindowProcService(true) : nullptr;
    // WM_QUIT passes every filter, and belongs to the thread's own loop.
    std::optional<int> exitCode;
    for (MSG message; dispatcher && PeekMessageW(&message, window, 0, 0, PM_REMOVE);) {
        if (message.message == WM_QUIT)
            exitCode = static_cast<int>(message.wParam);
        else
            dispatcher->ProcessMessage(&message);
    }
    if (exitCode)
        PostQuitMessage(*exitCode);
}

}  // namespace

void KvPumpOleMainThreadMessages() {
    for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, kApartmentWindowClass, nullptr); window;
         window = GetWindow(window, GW_HWNDNEXT)) {
        if (IsOwnApartmentWindow(window))
            DispatchQueuedMessages(window);
    }
}
