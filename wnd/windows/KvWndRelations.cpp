#include "wnd/windows/KvWndRelations.h"

#include <algorithm>
#include <iterator>

#include "core/module/KvApp.h"
#include "wnd/base/KvWndServices.h"

namespace {

constexpr int kLongestClassName = 256;
/// Some windows have a text although they give its length as 0.
constexpr int kRoomForUnannouncedText = 256;

DWORD GetProcessOf(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return processId;
}

bool IsUncoveredAt(const KvWndPtr& window, POINT screenPoint) {
    const KvWndPtr under = KvWndPtr::FromPoint(screenPoint);
    if (!under)
        return KvContains(window->GetWindowRect(), screenPoint);
    return window->IsAncestorOf(under) || under->IsKindOfOrParent("KvTooltipWnd", false);
}

KvString GetSelectedItem(HWND listBox) {
    const LRESULT index = SendMessageW(listBox, LB_GETCURSEL, 0, 0);
    const LRESULT length = index == LB_ERR ? 0 : SendMessageW(listBox, LB_GETTEXTLEN, index, 0);
    KvString text;
    if (length > 0) {
        wchar_t* buffer = text.GetBuffer(static_cast<int>(length));
        const LRESULT copied = SendMessageW(listBox, LB_GETTEXT, index, reinterpret_cast<LPARAM>(buffer));
        text.ReleaseBuffer(static_cast<int>(std::clamp<LRESULT>(copied, 0, length)));
    }
    return text;
}

}  // namespace

bool KvIsDescendantWnd(KvWndPtr child, const KvWndPtr& ancestor, bool stopAtTopLevel) {
    for (; ancestor && child.IsWindow(); child = child->GetParent()) {
        if (child == ancestor)
            return true;
        if (stopAtTopLevel && child->IsTopLevel())
            break;
    }
    return false;
}

bool KvIsWndInForegroundProcess(const KvWndPtr& window) {
    const DWORD foreground = GetProcessOf(GetForegroundWindow());
    return window && foreground != 0 && foreground == GetProcessOf(window->GetHostWnd(true).GetHandle());
}

bool KvIsPointOverWnd(const KvWndPtr& window, POINT screenPoint) {
    if (!window.IsWindow() || !IsUncoveredAt(window, screenPoint == kKvNoPoint ? KvGetCursorPosLogical() : screenPoint))
        return false;
    const KvWndPtr focused = KvWndPtr::FromFocusWindow(false);
    const KvWndPtr focusedTopLevel = focused ? focused->GetTopLevelWnd() : KvWndPtr();
    if (!window || window->GetTopLevelWnd() != focusedTopLevel || !KvIsWndInForegroundProcess(window))
        return false;
    return !focused || KvIsDescendantWnd(focused, window, true) || !focused->IsKindOfOrParent(kKvMenuKindName, true);
}

POINT KvGetCursorPosLogical(const KvWndPtr& window) {
    POINT cursor{};
    GetCursorPos(&cursor);
    cursor = KvToLogical(cursor, KvPointSpace::Screen);
    if (window)
        window->ScreenToClientPoint(cursor);
    return cursor;
}

bool KvIsMenuOpen() {
    return FindWindowW(kKvMenuWindowClass, nullptr) != nullptr;
}

KvString KvRegisterToolkitWndClass(const KvString& className, WNDPROC windowProc) {
    // No CS_DBLCLKS: the toolkit counts clicks itself.
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProc ? windowProc : DefWindowProcW;
    windowClass.hInstance = KvGetAppInstance();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = className;
    KvApp* app = KvGetApp();
    return app && app->RegisterWndClass(windowClass) ? className : KvString(L"STATIC");
}

KvString KvGetWndClassName(HWND window) {
    wchar_t name[kLongestClassName + 1] = {};
    GetClassNameW(window, name, std::size(name));
    return name;
}

KvString KvGetWndText(HWND window) {
    const KvString className = KvGetWndClassName(window);
    if (className.IsEmpty())
        return {};
    if (className == L"ListBox")
        return GetSelectedItem(window);
    const int announced = GetWindowTextLengthW(window);
    const int room = announced > 0 ? announced + 1 : kRoomForUnannouncedText;
    KvString text;
    text.ReleaseBuffer(GetWindowTextW(window, text.GetBuffer(room), room));
    return text;
}
