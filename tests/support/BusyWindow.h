// A window of the player's that keeps its thread's queue busy for ever, as a player's own windows may. Once the window
// that it watches is gone, it counts the messages that still reach it, and after a hundred of them it gives up, so that
// a loop which waits for an empty queue ends all the same.
#pragma once

#include <atomic>

#include "core/platform/Win32.h"
#include "tests/support/Waiting.h"

class BusyWindow {
public:
    enum class Way {
        Timer,     ///< A timer of 10 ms whose handler takes 12.
        Painting,  ///< It makes itself invalid again while it paints, as a visualisation does.
        /// Each message that it handles posts the next, from when it is told to start, or when it is enabled again,
        /// as when a dialog that it owns closes. Its window is visible, so that it can own one.
        Posting,
    };

    static constexpr int kExitCode = 7;

    /// With `quits`, the first message that comes late posts WM_QUIT with kExitCode.
    explicit BusyWindow(Way way, bool quits = false) : way_(way), quits_(quits) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc));
        if (way == Way::Timer)
            SetTimer(window_, kTimerId, kTimerPeriodMs, nullptr);
        else
            ShowWindow(window_, SW_SHOWNA);
    }
    ~BusyWindow() { DestroyWindow(window_); }

    /// Until the work is in the queue of the thread that made the window, and is due.
    [[nodiscard]] bool AwaitWork() const {
        const UINT kind = way_ == Way::Timer ? QS_TIMER : way_ == Way::Painting ? QS_PAINT : QS_POSTMESSAGE;
        return WaitUntil([kind] { return HIWORD(GetQueueStatus(kind)) & kind; });
    }

    void StartPosting() const {
        if (way_ == Way::Posting)
            PostMessageW(window_, WM_APP, 0, 0);
    }

    /// From when the window is gone on; null: from now. Any thread may call it.
    void CountAfter(HWND watched) {
        watched_ = watched;
        counting_ = true;
    }
    int LateMessages() const { return late_; }
    bool HasGivenUp() const { return late_ >= kPatience; }

private:
    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kTimerPeriodMs = 10;
    static constexpr DWORD kTimerWorkMs = 12;
    static constexpr int kPatience = 100;

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto& self = *reinterpret_cast<BusyWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        switch (message) {
        case WM_TIMER:
            if (self.KeepsBusy())
                Sleep(kTimerWorkMs);
            else
                KillTimer(window, kTimerId);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            if (self.KeepsBusy())
                InvalidateRect(window, nullptr, false);
            return 0;
        }
        case WM_ENABLE:
            if (wParam)
                self.StartPosting();
            return 0;
        case WM_APP:
            if (self.KeepsBusy())
                PostMessageW(window, WM_APP, 0, 0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
        }
    }

    bool KeepsBusy() {
        if (counting_ && !IsWindow(watched_) && late_++ == 0 && quits_)
            PostQuitMessage(kExitCode);
        return !HasGivenUp();
    }

    Way way_;
    bool quits_;
    std::atomic<HWND> watched_ = nullptr;
    std::atomic<bool> counting_ = false;
    std::atomic<int> late_ = 0;
    HWND window_ = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, L"STATIC", L"Busy", WS_POPUP, 600, 600, 100,
                                   100, nullptr, nullptr, nullptr, nullptr);
};
