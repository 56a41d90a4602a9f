#include "core/system/KvMessageQueue.h"

#include <optional>

void KvDispatchQueuedMessages(IKvWindowProcService& service, HWND filter, UINT lastMessage, const bool* stop) {
    std::optional<int> exitCode;
    for (MSG message; !(stop && *stop) && PeekMessageW(&message, filter, 0, lastMessage, PM_REMOVE);) {
        if (message.message == WM_QUIT)
            exitCode = static_cast<int>(message.wParam);
        else
            service.ProcessMessage(&message);
    }
    if (exitCode)
        PostQuitMessage(*exitCode);
}
