#include "wnd/windows/KvMessageLoops.h"

#include "core/module/KvApp.h"
#include "wnd/base/KvWndServices.h"

namespace {

/// Waits for one message and dispatches it. False for WM_QUIT, which is left in the record.
bool PumpOne(MSG& message) {
    IKvWindowProcService& service = KvGetWindowProcService();
    if (KvGetApp())
        return service.PumpMessage(&message);
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        return WaitMessage();
    if (message.message == WM_QUIT)
        return false;
    service.ProcessMessage(&message);
    return true;
}

bool PumpUntilStopped(const bool* stop, const KvWndPtr& window) {
    while (!*stop) {
        if (MSG message{}; !PumpOne(message)) {
            if (message.message == WM_QUIT)
                PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        if (window && !window.IsWindow())
            return false;
    }
    return true;
}

}  // namespace

bool KvRunModalLoop(const bool* stop, const KvWndPtr& window) {
    const bool stopped = PumpUntilStopped(stop, window);
    KvDrainMessages(nullptr, kKvAllMessages, stop);
    return stopped;
}

void KvDrainMessages(HWND filter, UINT lastMessage, const bool* stop) {
    KvDispatchQueuedMessages(KvGetWindowProcService(), filter, lastMessage, stop);
}
