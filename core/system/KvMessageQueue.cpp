#include "core/system/KvMessageQueue.h"

#include <atomic>
#include <optional>

namespace {

/// Says that a WM_NULL is one of our marks.
constexpr WPARAM kMarkSignature = 0x4B764D6B;

/// A message posted behind what is queued. Posted messages come out in the order in which they were posted, and before
/// input, paint and timer messages, so the mark comes out once what was posted before it has. WM_NULL passes every
/// filter, and does nothing should somebody else dispatch it.
class QueueMark {
public:
    /// Nothing when the queue is full.
    static std::optional<QueueMark> Post(HWND window) {
        static std::atomic<LPARAM> lastId = 0;
        const QueueMark mark(window, ++lastId);
        return PostMessageW(window, WM_NULL, kMarkSignature, mark.id_) ? std::optional(mark) : std::nullopt;
    }

    bool Is(const MSG& message) const {
        return message.message == WM_NULL && message.hwnd == window_ && message.wParam == kMarkSignature &&
               message.lParam == id_;
    }

private:
    QueueMark(HWND window, LPARAM id) : window_(window), id_(id) {}

    HWND window_;
    LPARAM id_;
};

bool IsQuitQueued() {
    MSG message;
    return PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE);
}

}  // namespace

void KvDispatchQueuedMessages(IKvWindowProcService& service, HWND filter, UINT lastMessage, const bool* stop) {
    // Of another thread's window nothing can be taken, and it must not be handed marks.
    const bool isOtherThreads = filter && GetWindowThreadProcessId(filter, nullptr) != GetCurrentThreadId();
    if ((stop && *stop) || isOtherThreads)
        return;
    // The thread's own loop may have been told to quit already; then what is queued still goes first.
    const bool wasQuitQueued = IsQuitQueued();
    const std::optional<QueueMark> end = QueueMark::Post(filter);
    if (!end)
        return;
    for (MSG message; PeekMessageW(&message, filter, 0, lastMessage, PM_REMOVE) && !end->Is(message);) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        service.ProcessMessage(&message);
        // Only handlers set the flag or tell this thread to quit.
        if ((stop && *stop) || (!wasQuitQueued && IsQuitQueued()))
            return;
    }
}
