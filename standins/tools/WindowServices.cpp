// The window map, the window procedure and the message pump.
#include "standins/tools/WindowServices.h"

#include <utility>

#include "standins/tools/Services.h"
#include "wnd/base/KvWnd.h"

namespace tools {
namespace {

LRESULT CALLBACK ToolkitWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    // A handle that is not in the map, because it is not added yet or already removed, gets the
    // default handling. Find() gives up its lock before the message is handled, so a handler may
    // run for long without blocking the map.
    KvWnd* window = Windows().Find(handle, false);
    return window ? window->HandleMessage(message, wParam, lParam) : DefWindowProcW(handle, message, wParam, lParam);
}

class Pump final : public IKvWindowProcService {
public:
    bool PumpMessage(MSG* message) override {
        // GetMessageW returns 0 for WM_QUIT and -1 for an error, and either one ends the caller's
        // loop.
        if (GetMessageW(message, nullptr, 0, 0) <= 0)
            return false;
        ProcessMessage(message);
        return true;
    }

    /// Offers the message to its target and then to each window around it, but not to a popup's owner.
    bool OfferMessage(MSG* message, int, bool) override {
        // GA_PARENT follows parents and ignores owners. A thread message has no window, so the
        // loop is skipped and the message counts as not taken.
        for (HWND handle = message->hwnd; handle; handle = GetAncestor(handle, GA_PARENT)) {
            if (KvWnd* window = Windows().Find(handle, false); window && window->PreTranslateMessage(*message))
                return true;
        }
        return false;
    }

    void ProcessMessage(MSG* message) override {
        // A message that a window has taken must not be dispatched as well, or it would be handled
        // twice.
        if (OfferMessage(message, 0, true))
            return;
        TranslateMessage(message);
        DispatchMessageW(message);
    }

    WNDPROC GetWindowProc() override { return ToolkitWindowProc; }

    void RestoreWindowProc(HWND window, WNDPROC* saved) override {
        // Puts the saved procedure back and leaves DefWindowProcW in its place, so a second call
        // would install the default one.
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(std::exchange(*saved, DefWindowProcW)));
    }
};

class Services final : public IKvWindowServices {
public:
    IKvWindowProcService* GetWindowProcService(bool) override { return &pump_; }
    IKvFocusService* GetFocusService(bool) override { return &FocusService(); }
    IKvWindowMap* GetWindowMap(bool) override { return &Windows(); }
    void Reserved() override {}
    IKvDpiScaler* GetDpiScaler(bool) override { return &DpiScaler(); }

private:
    Pump pump_;
};

}  // namespace

void WindowRegistry::Add(HWND handle, KvWnd* window) {
    const KvCriticalSectionLock lock(lock_);
    // The scale factor is read anew when the first window arrives, and not while others are
    // registered, so windows that exist together are not given a new scale by this call.
    if (entries_.empty())
        RefreshScaleFactor();
    // Adding a handle again replaces its entry and forgets the focused control.
    entries_[handle] = {window, {}};
}

void WindowRegistry::Remove(HWND handle) {
    const KvCriticalSectionLock lock(lock_);
    // Also releases the entry's hold on its focused control; an unknown handle is ignored.
    entries_.erase(handle);
}

KvWnd* WindowRegistry::Find(HWND handle, bool) {
    const KvCriticalSectionLock lock(lock_);
    const auto entry = entries_.find(handle);
    return entry == entries_.end() ? nullptr : entry->second.window;
}

KvWndPtr WindowRegistry::GetFocusedControl(HWND handle) {
    const KvCriticalSectionLock lock(lock_);
    const auto entry = entries_.find(handle);
    // An empty pointer means either an unknown handle or a window without a focused control.
    return entry == entries_.end() ? KvWndPtr() : entry->second.focusedControl;
}

void WindowRegistry::SetFocusedControl(HWND handle, const KvWndPtr& control) {
    const KvCriticalSectionLock lock(lock_);
    // Looks up instead of using the index operator, which would insert an entry with a null window
    // for an unknown handle, and ForgetClient() calls into the window of each entry.
    if (const auto entry = entries_.find(handle); entry != entries_.end())
        entry->second.focusedControl = control;
}

bool WindowRegistry::IsEmpty() {
    const KvCriticalSectionLock lock(lock_);
    return entries_.empty();
}

void WindowRegistry::ForgetClient(HINSTANCE client) {
    const KvCriticalSectionLock lock(lock_);
    // Calls a method of each registered window, so all of them must still be alive at this point.
    std::erase_if(entries_, [client](const auto& entry) { return entry.second.window->GetOwnerModule() == client; });
}

WindowRegistry& Windows() {
    static WindowRegistry registry;
    return registry;
}

IKvWindowServices& WindowServices() {
    static Services services;
    return services;
}

}  // namespace tools
