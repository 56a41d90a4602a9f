#include "core/system/KvOleMessages.h"

#include "core/module/KvSharedTools.h"
#include "core/system/KvMessageQueue.h"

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
    if (IKvWindowProcService* dispatcher = services ? services->GetWindowProcService(true) : nullptr)
        KvDispatchQueuedMessages(*dispatcher, window, kKvAllMessages, nullptr);
}

}  // namespace

void KvPumpOleMainThreadMessages() {
    for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, kApartmentWindowClass, nullptr); window;
         window = GetWindow(window, GW_HWNDNEXT)) {
        if (IsOwnApartmentWindow(window))
            DispatchQueuedMessages(window);
    }
}
