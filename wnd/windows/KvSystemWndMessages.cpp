// From Windows' messages to the toolkit's events.
#include <utility>

#include "core/system/KvOptionalFunctions.h"
#include "wnd/base/KvWndServices.h"
#include "wnd/windows/CTouchScroller.h"
#include "wnd/windows/KvSystemWnd.h"

namespace {

constexpr UINT kTabletFlickMessage = 0x02CB;
constexpr int kFlickDirectionShift = 5;
constexpr uint32_t kFlickDirectionMask = 7;

constexpr UINT kFlashCount = 3;
constexpr DWORD kFlashIntervalMs = 150;

POINT UnpackPoint(LPARAM lParam) {
    return {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
}

POINT UnpackLogicalPoint(LPARAM lParam) {
    return KvToLogical(UnpackPoint(lParam), KvPointSpace::Client);
}

KvWndPtr UnpackWindow(WPARAM handle) {
    return KvWndPtr::FromHandle(reinterpret_cast<HWND>(handle));
}

template <class T>
T* UnpackPointer(LPARAM lParam) {
    return reinterpret_cast<T*>(lParam);
}

bool IsClickOnDisabledWindow(int hitTest, UINT mouseMessage) {
    return hitTest == HTERROR &&
           (mouseMessage == WM_LBUTTONDOWN || mouseMessage == WM_RBUTTONDOWN || mouseMessage == WM_MBUTTONDOWN);
}

void DrawAttentionTo(const KvWndPtr& popup) {
    if (!popup || !popup->IsEnabled(false))
        return;
    if (!popup->HasFocus(true, true)) {
        popup->BringToFront(false);
        return;
    }
    MessageBeep(MB_ICONEXCLAMATION);
    FLASHWINFO flash = {sizeof flash, popup.GetHandle(), FLASHW_ALL, kFlashCount, kFlashIntervalMs};
    FlashWindowEx(&flash);
}

}  // namespace

LRESULT KvSystemWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const KvWndDeleteProbe probe(this);
    const Message outer = std::exchange(current_, {message, wParam, lParam});
    const LRESULT result = WindowProc(message, wParam, lParam);
    if (probe.IsDeleted())
        return result;
    current_ = outer;
    // Whoever destroyed the window, its handle may be another window's from here on.
    if (message == WM_NCDESTROY)
        Attach(nullptr);
    return result;
}

LRESULT KvSystemWnd::Default() {
    // What Windows gave us as a foreign window's procedure may be a handle, which only it can call.
    return GetHWND() ? CallWindowProcW(savedProc_, GetHWND(), current_.id, current_.wParam, current_.lParam) : 0;
}

LRESULT KvSystemWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (LRESULT result = 0; FilterMessage(message, wParam, lParam, result))
        return result;
    for (const auto dispatch :
         {&KvSystemWnd::DispatchLifeMessage, &KvSystemWnd::DispatchDisplayMessage, &KvSystemWnd::DispatchButtonMessage,
          &KvSystemWnd::DispatchPointerMessage, &KvSystemWnd::DispatchKeyboardMessage,
          &KvSystemWnd::DispatchCommandMessage, &KvSystemWnd::DispatchSystemMessage}) {
        if (const Answer answer = (this->*dispatch)(message, wParam, lParam))
            return *answer;
    }
    return Default();
}

KvSystemWnd::Answer KvSystemWnd::DispatchLifeMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case KVWM_QUERYWNDOBJECT:
        return reinterpret_cast<LRESULT>(GetWnd());
    case WM_CREATE:
        return HandleCreate(UnpackPointer<CREATESTRUCTW>(lParam));
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_NCDESTROY:
        OnNcDestroy();
        return 0;
    case WM_SHOWWINDOW:
        OnShowWindow(wParam != 0, static_cast<uint32_t>(lParam));
        return 0;
    case WM_ENABLE:
        OnEnable(wParam != 0);
        return 0;
    case WM_ACTIVATE:
        OnActivate(LOWORD(wParam), UnpackWindow(lParam), HIWORD(wParam) != 0);
        return 0;
    case WM_ACTIVATEAPP:
        OnActivateApp(wParam != 0, static_cast<uint32_t>(lParam));
        return 0;
    case WM_NCACTIVATE:
        return OnNcActivate(wParam != 0);
    default:
        return std::nullopt;
    }
}

KvSystemWnd::Answer KvSystemWnd::DispatchDisplayMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        HandlePaint();
        return 0;
    case WM_ERASEBKGND:
        return OnEraseBkgnd(reinterpret_cast<HDC>(wParam));
    case WM_GETFONT:
        return OnGetFont(wParam);
    case WM_SIZE:
        OnSize(static_cast<uint32_t>(wParam), UnpackPoint(lParam).x, UnpackPoint(lParam).y);
        return 0;
    case WM_SIZING:
        OnSizing(static_cast<uint32_t>(wParam), UnpackPointer<RECT>(lParam));
        return 0;
    case WM_MOVING:
        OnMoving(UnpackPointer<RECT>(lParam));
        return 0;
    case WM_GETMINMAXINFO:
        HandleMinMaxInfo(UnpackPointer<MINMAXINFO>(lParam));
        return 0;
    case WM_WINDOWPOSCHANGING:
        OnWindowPosChanging(UnpackPointer<WINDOWPOS>(lParam));
        return 0;
    case WM_WINDOWPOSCHANGED:
        OnWindowPosChanged(UnpackPointer<WINDOWPOS>(lParam));
        return 0;
    case WM_NCCALCSIZE:
        OnNcCalcSize(wParam != 0, lParam);
        return 0;
    default:
        return std::nullopt;
    }
}

KvSystemWnd::Answer KvSystemWnd::DispatchButtonMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
        OnLButtonDown(UnpackLogicalPoint(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(UnpackLogicalPoint(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(UnpackLogicalPoint(lParam));
        return 0;
    case WM_MBUTTONDOWN:
        OnMButtonDown(UnpackLogicalPoint(lParam));
        return 0;
    case WM_MBUTTONUP:
        OnMButtonUp(UnpackLogicalPoint(lParam));
        return 0;
    case WM_RBUTTONDOWN:
        OnRButtonDown(UnpackLogicalPoint(lParam));
        return 0;
    case WM_RBUTTONUP:
        OnRButtonUp(UnpackLogicalPoint(lParam));
        return 0;
    case WM_XBUTTONDOWN:
        OnXButtonDown(UnpackLogicalPoint(lParam), HIWORD(wParam));
        return 0;
    case WM_XBUTTONUP:
        OnXButtonUp(UnpackLogicalPoint(lParam), HIWORD(wParam));
        return 0;
    case WM_CONTEXTMENU:
        return HandleContextMenu(reinterpret_cast<HWND>(wParam), UnpackPoint(lParam));
    default:
        return std::nullopt;
    }
}

KvSystemWnd::Answer KvSystemWnd::DispatchPointerMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE:
        OnMouseMove(UnpackLogicalPoint(lParam));
        return 0;
    case WM_NCMOUSEMOVE:
        OnNcMouseMove(UnpackLogicalPoint(lParam));
        return 0;
    case WM_NCHITTEST:
        return OnNcHitTest(UnpackLogicalPoint(lParam));
    case WM_SETCURSOR:
        return HandleSetCursor(reinterpret_cast<HWND>(wParam), static_cast<int16_t>(LOWORD(lParam)), HIWORD(lParam));
    case WM_CAPTURECHANGED:
        OnCaptureChanged(UnpackWindow(lParam));
        return 0;
    case WM_MOUSEWHEEL:
        DispatchMouseWheel(HIWORD(wParam), GetWheelPoint(lParam), LOWORD(wParam));
        return 0;
    case WM_MOUSEHWHEEL:
        OnMouseHWheel(HIWORD(wParam), GetWheelPoint(lParam));
        return 0;
    case WM_TOUCH:
        CTouchScroller::HandleTouchMessage(wParam, lParam);
        return 0;
    case WM_GESTURE:
        return HandleGesture(reinterpret_cast<HGESTUREINFO>(lParam));
    case kTabletFlickMessage:
        OnFlick(UnpackPoint(lParam), (wParam >> kFlickDirectionShift) & kFlickDirectionMask);
        return 1;
    default:
        return std::nullopt;
    }
}

KvSystemWnd::Answer KvSystemWnd::DispatchKeyboardMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
        OnKeyDown(static_cast<uint32_t>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_KEYUP:
        OnKeyUp(static_cast<uint32_t>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_CHAR:
        OnChar(static_cast<uint32_t>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_HOTKEY:
        OnHotKey(wParam, lParam);
        return 0;
    case WM_GETDLGCODE:
        return OnGetDlgCode(wParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return HandleFocusChange(message == WM_SETFOCUS, reinterpret_cast<HWND>(wParam));
    default:
        return std::nullopt;
    }
}

KvSystemWnd::Answer KvSystemWnd::DispatchCommandMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        return HandleCommand(LOWORD(wParam), HIWORD(wParam));
    case WM_SYSCOMMAND:
        return OnSysCommand(wParam, lParam);
    case WM_APPCOMMAND:
        return OnAppCommand(wParam, lParam);
    case WM_NOTIFY:
        return HandleNotify(UnpackPointer<NMHDR>(lParam));
    case WM_HSCROLL:
        OnHScroll(LOWORD(wParam), HIWORD(wParam), UnpackWindow(lParam));
        return 0;
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam), HIWORD(wParam), UnpackWindow(lParam));
        return 0;
    case WM_TIMER:
        if (IsAlive(true))
            OnTimer(static_cast<uint32_t>(wParam));
        return 0;
    case KVWM_PRIVATE:
        return OnPrivateMessage(wParam, lParam);
    default:
        return std::nullopt;
    }
}

KvSystemWnd::Answer KvSystemWnd::DispatchSystemMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_QUERYENDSESSION:
        return OnQueryEndSession();
    case WM_ENDSESSION:
        OnEndSession(wParam != 0);
        return 0;
    case WM_POWERBROADCAST:
        return OnPowerBroadcast(wParam);
    case WM_DEVICECHANGE:
        return OnDeviceChange(static_cast<uint32_t>(wParam), lParam);
    case WM_DISPLAYCHANGE:
        OnDisplayChange(static_cast<uint32_t>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_SYSCOLORCHANGE:
        OnSysColorChange();
        return 0;
    case WM_DRAWCLIPBOARD:
        OnDrawClipboard();
        return 0;
    case WM_CHANGECBCHAIN:
        OnChangeCbChain(UnpackWindow(wParam), UnpackWindow(lParam));
        return 0;
    default:
        return std::nullopt;
    }
}

LRESULT KvSystemWnd::HandleCreate(CREATESTRUCTW* parameters) {
    constexpr LRESULT kRefuse = -1;
    const KvWndDeleteProbe probe(this);
    if (!OnCreate(parameters) || !probe.HasSurvived())
        return kRefuse;
    const LRESULT result = Default();
    if (probe.HasSurvived() && WantsTouch()) {
        if (const KvUser32Functions user32; user32.RegisterTouchWindow)
            user32.RegisterTouchWindow(GetHWND(), 0);
    }
    return result;
}

void KvSystemWnd::HandlePaint() {
    const KvWndDeleteProbe probe(this);
    const HWND handle = GetHWND();
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(handle, &paint);
    if (!dc)
        return;
    if (probe.HasSurvived() && !painting_ && !paintingSuppressed_) {
        const KvScopedFlagRestore painting(this, painting_);
        OnPaint(dc, paint.rcPaint);
    }
    EndPaint(handle, &paint);
}

void KvSystemWnd::HandleMinMaxInfo(MINMAXINFO* info) {
    const SIZE minimum = GetMinTrackSize();
    const SIZE pixels = KvSizeOf(KvToDevice(KvMakeRect(minimum), KvRectSpace::Window));
    if (minimum.cx != kKvAnyLength)
        info->ptMinTrackSize.x = pixels.cx;
    if (minimum.cy != kKvAnyLength)
        info->ptMinTrackSize.y = pixels.cy;
    OnGetMinMaxInfo(info);
}

LRESULT KvSystemWnd::HandleSetCursor(HWND window, int hitTest, UINT mouseMessage) {
    if (IsClickOnDisabledWindow(hitTest, mouseMessage)) {
        DrawAttentionTo(GetActivePopup());
        return 0;
    }
    const KvWndDeleteProbe probe(this);
    return OnSetCursor(KvWndPtr::FromHandle(window), hitTest, mouseMessage) ? TRUE : DefaultIfSurvived(this, probe);
}

LRESULT KvSystemWnd::HandleContextMenu(HWND window, POINT screenPoint) {
    const KvWndDeleteProbe probe(this);
    return OnContextMenu(KvWndPtr::FromHandle(window), screenPoint) ? 0 : DefaultIfSurvived(this, probe);
}

LRESULT KvSystemWnd::HandleGesture(HGESTUREINFO gesture) {
    const KvWndDeleteProbe probe(this);
    GESTUREINFO info{};
    info.cbSize = sizeof info;
    if (const KvUser32Functions user32; user32.GetGestureInfo && user32.GetGestureInfo(gesture, &info))
        OnGesture(info);
    return DefaultIfSurvived(this, probe);
}

LRESULT KvSystemWnd::HandleFocusChange(bool gained, HWND other) {
    const KvWndDeleteProbe probe(this);
    if (IKvFocusService* focus = KvGetFocusService()) {
        if (gained)
            focus->OnFocusGained(this, KvWndPtr::FromHandle(other));
        else
            focus->OnFocusLost(this, KvWndPtr::FromHandle(other));
    }
    return DefaultIfSurvived(this, probe);
}

LRESULT KvSystemWnd::HandleCommand(uint32_t id, uint32_t code) {
    if (IsForeignWnd())
        return Default();
    if (!IsAlive(true))
        return 0;
    if (code == kKvToolkitCommandCode)
        OnToolkitCommand(id);
    else
        OnCommand(id, code);
    return 0;
}

LRESULT KvSystemWnd::HandleNotify(NMHDR* header) {
    LRESULT result = 0;
    if (header)
        OnNotify(static_cast<uint32_t>(header->idFrom), header->code, header, result);
    return result;
}

POINT KvSystemWnd::GetWheelPoint(LPARAM lParam) {
    POINT point = UnpackLogicalPoint(lParam);
    ScreenToClientPoint(point);
    return point;
}
