// The keyboard focus. Windows knows which handle has it; the window registry adds which windowless control of that
// window is meant, and so remembers it while the window is inactive.
#include "standins/tools/WindowServices.h"
#include "wnd/windows/KvWndRelations.h"

namespace tools {
namespace {

/// The window that is meant when Windows gives the focus to this one.
KvWndPtr Resolve(const KvWndPtr& window) {
    const KvWndPtr control = Windows().GetFocusedControl(window.GetHandle());
    return control.IsWindow() && KvIsDescendantWnd(control, window, true) ? control : window;
}

KvWndPtr Focused() {
    return Resolve(KvWndPtr::FromHandle(GetFocus()));
}

class Focus final : public IKvFocusService {
public:
    void GetFocusWindow(KvWndPtr* out, bool) override { *out = Focused(); }

    bool HasFocus(KvWndPtr window, bool orInside, bool) override {
        return orInside ? KvIsDescendantWnd(Focused(), window, true) : window && window == Focused();
    }

    /// Only a windowless control needs to have its keys passed on.
    KvWnd* GetFocusedChild(KvWndPtr window) override {
        const KvWndPtr focused = Focused();
        const bool isChild = focused != window && KvIsDescendantWnd(focused, window, true);
        return isChild && !focused->HasOwnHWND() ? focused.Get() : nullptr;
    }

    void SetFocusTo(KvWndPtr window) override {
        const HWND host = KvWndPtr::GetHostAncestor(window).GetHandle();
        const KvWndPtr previous = Focused();
        if (!host || previous == window)
            return;
        const bool isWindowless = !window->HasOwnHWND();
        Windows().SetFocusedControl(host, isWindowless ? window : KvWndPtr());
        if (GetFocus() == host) {
            previous->OnKillFocus(window);
            if (window)
                window->OnSetFocus(previous);
        } else if (!isWindowless || IsWindowVisible(host)) {
            // A control of a hidden window waits for that window to be shown, rather than activating it.
            SetFocus(host);
        }
    }

    void OnFocusGained(KvWndPtr window, KvWndPtr other) override { Resolve(window)->OnSetFocus(Resolve(other)); }
    void OnFocusLost(KvWndPtr window, KvWndPtr other) override { Resolve(window)->OnKillFocus(Resolve(other)); }
};

}  // namespace

IKvFocusService& FocusService() {
    static Focus focus;
    return focus;
}

}  // namespace tools
