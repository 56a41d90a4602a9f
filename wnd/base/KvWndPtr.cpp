#include "wnd/base/KvWndPtr.h"

#include <utility>

#include "wnd/base/KvWndServices.h"
#include "wnd/windows/KvBasicWnd.h"

KvWndPtr KvWndPtr::FromHandle(HWND handle) {
    KvWndPtr window;
    AssignHwnd(window, handle);
    return window;
}

KvWndPtr KvWndPtr::FromDesktopWindow() {
    return FromHandle(GetDesktopWindow());
}

KvWndPtr KvWndPtr::FromCaptureWindow() {
    return FromHandle(GetCapture());
}

KvWndPtr KvWndPtr::FromFocusWindow(bool option) {
    KvWndPtr window;
    if (IKvFocusService* focus = KvGetFocusService())
        focus->GetFocusWindow(&window, option);
    return window;
}

KvWndPtr KvWndPtr::FromPoint(POINT screenPoint) {
    const RECT pixels = KvToDevice(KvMakeRect(screenPoint, {1, 1}), KvRectSpace::Screen);
    KvWndPtr window = FromHandle(WindowFromPoint(KvTopLeft(pixels)));
    if (KvCompositeWnd* composite = KvAsCompositeWnd(window)) {
        POINT point = screenPoint;
        composite->ScreenToClientPoint(point);
        if (KvWnd* control = composite->ControlFromPoint(point, KvInputKind::Hover, false, true))
            window.SetWnd(control);
    }
    return window;
}

KvWndPtr KvWndPtr::GetHostAncestor(KvWndPtr window) {
    while (window && !window->GetHWND())
        window = window->GetParent();
    return window;
}

void KvWndPtr::SetWnd(KvWnd* window) {
    if (mode_ == Mode::Weak && window_ == window)
        return;
    if (window && window->GetWndState() == KvWndStateAdapter) {
        // An adapter lasts only as long as the pointer that made it.
        MakeAdapter(window->GetHWND());
        return;
    }
    Release();
    if (window) {
        window_ = window;
        mode_ = Mode::Weak;
        window->AddDeleteProbe(this);
    }
}

void KvWndPtr::SetHandle(HWND handle, bool option) {
    if (!handle) {
        Release();
        return;
    }
    if (GetHandle() == handle)
        return;
    if (KvWnd* window = KvGetWindowMap().Find(handle, option))
        SetWnd(window);
    else
        MakeAdapter(handle);
}

void KvWndPtr::Assign(const KvWndPtr& other) {
    if (&other == this)
        return;
    Release();
    if (other.OwnsAdapter())
        AssignHwnd(*this, other.GetHandle());
    else
        SetWnd(other.window_);
}

void KvWndPtr::Release() {
    KvWnd* window = std::exchange(window_, nullptr);
    if (std::exchange(mode_, Mode::Empty) == Mode::Owning)
        delete window;
    else if (window)
        window->RemoveDeleteProbe(this);
}

HWND KvWndPtr::GetHandle() const {
    return window_ ? window_->GetHWND() : nullptr;
}

bool KvWndPtr::IsWindow() const {
    return window_ && window_->IsWindow();
}

bool KvWndPtr::operator==(const KvWndPtr& other) const {
    if (mode_ == Mode::Owning)
        return GetHandle() == other.GetHandle();
    return mode_ == Mode::Weak ? window_ == other.window_ : other.mode_ == Mode::Empty;
}

void KvWndPtr::MakeAdapter(HWND handle) {
    Release();
    window_ = new KvBasicWnd(handle);
    mode_ = Mode::Owning;
}
