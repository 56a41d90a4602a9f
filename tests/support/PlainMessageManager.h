// A main-thread message manager that does no more than its interface says: it sends and posts to a window. While it
// lives it takes the place of the stand-in's, which also wakes a sender when that is unregistered.
#pragma once

#include <atomic>
#include <set>

#include "core/module/KvSharedTools.h"
#include "tests/support/ForwardingTools.h"
#include "tests/support/Testing.h"

class PlainMessageManager final : public ForwardingTools, IKvMainThreadMessageManager {
public:
    PlainMessageManager() : ForwardingTools(KvGetToolsInterface(false)) {
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc));
    }
    ~PlainMessageManager() { DestroyWindow(window_); }

    /// The posts that are in the queue or have been, and the sends that have begun.
    std::atomic<int> deliveries = 0;

private:
    using Receiver = IMainThreadMessageManagerCallback;

    /// The code is added to the number of the message.
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM thread, LPARAM value) {
        if (message < WM_APP)
            return DefWindowProcW(window, message, thread, value);
        auto* receiver = reinterpret_cast<Receiver*>(thread);
        return registered_.contains(receiver) &&
               receiver->OnMainThreadMessage(static_cast<int>(message - WM_APP), value);
    }

    IKvMainThreadMessageManager* GetMainThreadMessageManager(bool) override { return this; }
    bool RegisterThread(Receiver* thread) override { return registered_.insert(thread).second; }
    void UnregisterThread(Receiver* thread) override { registered_.erase(thread); }
    bool SendToMainThread(Receiver* thread, int code, int64_t value) override {
        ++deliveries;
        return SendMessageW(window_, WM_APP + code, reinterpret_cast<WPARAM>(thread), value);
    }
    bool PostToMainThread(Receiver* thread) override {
        const bool posted = PostMessageW(window_, WM_APP, reinterpret_cast<WPARAM>(thread), 0);
        deliveries += posted;
        return posted;
    }

    static inline std::set<Receiver*> registered_;
    HWND window_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ToolsOverride override_{this};
};
