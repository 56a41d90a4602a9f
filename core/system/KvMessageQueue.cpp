#include "core/system/KvMessageQueue.h"

#include <atomic>

namespace {

/// Says that a WM_NULL is one of our marks.
constexpr WPARAM kMarkSignature = 0x4B764D6B;

/// Windows keeps no more posted messages than this in a queue, unless told otherwise. So when no mark can be posted,
/// what was queued has gone once this many messages have been taken.
constexpr int kPostedMessageLimit = 10'000;

/// A message posted behind what is queued. Posted messages come out in the order in which they were posted, and before
/// input, paint and timer messages, so the mark comes out once what was posted before it has. WM_NULL passes every
/// filter, and does nothing should somebody else dispatch it.
///
/// A loop inside a handler may take the mark, as a plain WM_NULL. So for all of the thread's windows the mark goes to a
/// message-only window of its own, which notes when anybody dispatches it. For one window it must go to that window,
/// as nothing else comes out of its filter.
class QueueMark {
public:
    explicit QueueMark(HWND filter) : target_(filter) {
        if (!filter)
            target_ = ownWindow_ = MakeOwnWindow();
    }
    QueueMark(const QueueMark&) = delete;
    QueueMark& operator=(const QueueMark&) = delete;
    ~QueueMark() {
        // Also takes the mark from the queue, should it still be there.
        if (ownWindow_)
            DestroyWindow(ownWindow_);
    }

    /// False while the queue is full.
    bool Post() {
        static std::atomic<LPARAM> lastId = 0;
        id_ = ++lastId;
        isPosted_ = PostMessageW(target_, WM_NULL, kMarkSignature, id_);
        return isPosted_;
    }
    bool IsPosted() const { return isPosted_; }

    bool Is(const MSG& message) const {
        return message.message == WM_NULL && message.hwnd == target_ && message.wParam == kMarkSignature &&
               message.lParam == id_;
    }
    /// By a loop inside one of the handlers.
    bool IsTaken() const { return isTaken_; }

private:
    HWND MakeOwnWindow() {
        const HWND window =
            CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        if (!window)
            return nullptr;  // The mark then goes to the thread itself, where nobody can see who takes it.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        original_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NoteWhenTaken)));
        return window;
    }

    static LRESULT CALLBACK NoteWhenTaken(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto& self = *reinterpret_cast<QueueMark*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_NULL && wParam == kMarkSignature && lParam == self.id_)
            self.isTaken_ = true;
        return CallWindowProcW(self.original_, window, message, wParam, lParam);
    }

    HWND target_;
    HWND ownWindow_ = nullptr;
    WNDPROC original_ = nullptr;
    LPARAM id_ = 0;
    bool isPosted_ = false;
    bool isTaken_ = false;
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
    // A quit that was asked for before is no news. It comes out after the posted messages, and so after the mark.
    const bool wasQuitQueued = IsQuitQueued();
    QueueMark end(filter);
    end.Post();
    int unmarkedLeft = kPostedMessageLimit;
    for (MSG message; !end.IsTaken() && PeekMessageW(&message, filter, 0, lastMessage, PM_REMOVE);) {
        if (end.Is(message))
            return;
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        service.ProcessMessage(&message);
        // Only handlers set the flag or tell this thread to quit.
        if ((stop && *stop) || (!wasQuitQueued && IsQuitQueued()))
            return;
        if (!end.IsPosted() && !end.Post() && --unmarkedLeft == 0)
            return;
    }
}
