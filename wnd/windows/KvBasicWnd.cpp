#include "wnd/windows/KvBasicWnd.h"

#include <utility>

#include "core/module/KvSharedTools.h"
#include "wnd/base/KvWndServices.h"
#include "wnd/controls/KvControlWnd.h"
#include "wnd/windows/KvWndRelations.h"

namespace {

constexpr UINT kKeepRect = SWP_NOSIZE | SWP_NOMOVE;

/// Joins the calling thread's input to another thread's for the length of a scope.
class SharedInput {
public:
    explicit SharedInput(DWORD threadId)
        : threadId_(threadId), attached_(threadId && AttachThreadInput(GetCurrentThreadId(), threadId, TRUE)) {}
    SharedInput(const SharedInput&) = delete;
    SharedInput& operator=(const SharedInput&) = delete;

    ~SharedInput() {
        if (attached_)
            AttachThreadInput(GetCurrentThreadId(), threadId_, FALSE);
    }

private:
    DWORD threadId_;
    bool attached_;
};

/// Windows gives the foreground to a thread that shares its input with the one that has it. Should it refuse even so,
/// passing through the topmost band at least puts the window in view.
void SeizeForeground(HWND window) {
    {
        const SharedInput input(GetWindowThreadProcessId(GetForegroundWindow(), nullptr));
        SetForegroundWindow(window);
    }
    const bool wasTopmost = GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST;
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, kKeepRect);
    SetForegroundWindow(window);
    if (!wasTopmost)
        SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, kKeepRect);
    LockSetForegroundWindow(LSFW_LOCK);
}

std::optional<HWND> GetZOrderTarget(uint32_t flags) {
    if (flags & KvZOrder::kBottom)
        return HWND_BOTTOM;
    if (flags & KvZOrder::kNotTopmost)
        return HWND_NOTOPMOST;
    if (flags & KvZOrder::kTopmost)
        return HWND_TOPMOST;
    if (flags & KvZOrder::kTop)
        return HWND_TOP;
    return std::nullopt;
}

}  // namespace

KvBasicWnd::KvBasicWnd(HWND handle) {
    if (!handle)
        return;
    KvBasicWnd::Attach(handle);
    SetWndState(KvWndStateAdapter);
}

bool KvBasicWnd::Attach(HWND handle) {
    handle_ = handle;
    region_.reset();
    lastSize_ = {};
    const bool isWindow = ::IsWindow(handle);
    TakeFlagsFromStyle(isWindow ? GetWindowLongW(handle, GWL_STYLE) : 0);
    return isWindow;
}

void KvBasicWnd::TakeFlagsFromStyle(uint32_t style) {
    SetVisibleFlag(style & WS_VISIBLE);
    isChild_ = style & WS_CHILD;
}

void KvBasicWnd::OnSize(uint32_t type, int width, int height) {
    const SIZE size = {width, height};
    if (size == lastSize_ && type == SIZE_RESTORED)
        return;
    const KvWndDeleteProbe probe(this);
    lastSize_ = size;
    OnSizeChanged(type, width, height);
    if (probe.HasSurvived())
        Relayout();
}

LRESULT KvBasicWnd::SendWndMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (FilterMessage(message, wParam, lParam, result))
        return result;
    return message == KVWM_PRIVATE ? OnPrivateMessage(wParam, lParam) : 0;
}

bool KvBasicWnd::IsKindOf(const char* name) {
    return IsSameName(name, "KvBasicWnd") || KvCallbackWnd::IsKindOf(name);
}

DWORD KvBasicWnd::GetWindowProcessId() {
    DWORD processId = 0;
    GetWindowThreadProcessId(handle_, &processId);
    return processId;
}

bool KvBasicWnd::Close() {
    return IsWindow() && PostMsg(WM_CLOSE, 0, 0);
}

KvString KvBasicWnd::GetSystemClassName() {
    return KvGetWndClassName(handle_);
}

KvString KvBasicWnd::GetText() {
    return KvGetWndText(handle_);
}

bool KvBasicWnd::IsEnabled(bool checkParents) {
    return IsWindowEnabled(handle_) && (!checkParents || AreAncestorsEnabled());
}

bool KvBasicWnd::ShowWnd(int showCommand) {
    const bool show = showCommand != SW_HIDE && !IsInsideHiddenControl();
    const KvWndDeleteProbe probe(this);
    SetVisibleFlag(show);
    const bool wasVisible = ShowWindow(handle_, show ? showCommand : SW_HIDE);
    if (show && probe.HasSurvived() && !std::exchange(firstShowDone_, true))
        OnFirstShow();
    return wasVisible;
}

bool KvBasicWnd::IsInsideHiddenControl() {
    for (KvWndPtr ancestor = GetParent(); KvAsControlWnd(ancestor); ancestor = ancestor->GetParent()) {
        if (!ancestor->IsVisible(false, false))
            return true;
    }
    return false;
}

bool KvBasicWnd::SetWndPos(const RECT& rect, uint32_t flags, const KvWndPtr& insertAfter) {
    KvWndPtr predecessor = insertAfter;
    if (const std::optional<HWND> target = GetZOrderTarget(flags)) {
        KvWndPtr::AssignHwnd(predecessor, *target);
        flags &= ~(KvZOrder::kTop | KvZOrder::kTopmost | KvZOrder::kNotTopmost | KvZOrder::kBottom | SWP_NOZORDER);
    } else if (!predecessor) {
        flags |= SWP_NOZORDER;
    }
    return SetWndPosCore(predecessor, rect.left, rect.top, KvWidth(rect), KvHeight(rect), flags);
}

bool KvBasicWnd::SetWndPosCore(const KvWndPtr& insertAfter, int x, int y, int width, int height, uint32_t flags) {
    const KvWndDeleteProbe probe(this);
    const RECT rect = KvMakeRect({x, y}, {width, height}) + GetOffsetInHost();
    CountMove();
    // Showing and hiding go through ShowWnd, which keeps the visible flag.
    if (flags & SWP_HIDEWINDOW)
        Hide();
    if (!probe.HasSurvived())
        return false;

    const RECT device = KvToDevice(rect, KvRectSpace::Window);
    const bool moved = SetWindowPos(handle_, insertAfter.GetHandle(), device.left, device.top, KvWidth(device),
                                    KvHeight(device), flags & ~(SWP_SHOWWINDOW | SWP_HIDEWINDOW));
    if (probe.HasSurvived())
        ClipToAncestors(rect);
    if (probe.HasSurvived() && (flags & SWP_SHOWWINDOW))
        ShowWnd((flags & SWP_NOACTIVATE) ? SW_SHOWNOACTIVATE : SW_SHOW);
    return moved;
}

void KvBasicWnd::ClipToAncestors(const RECT& rectInHost) {
    const KvWndPtr host = GetHostWnd(false);
    if (!host.IsWindow())
        return;
    RECT onScreen = rectInHost;
    host->ClientToScreenRect(onScreen);
    const RECT visible = GetVisibleRectInAncestors();
    if (KvIsEmpty(onScreen) || KvContains(visible, onScreen)) {
        SetRegion(std::nullopt);
        return;
    }
    // A region counts from the corner of the window, not from that of its client area.
    SetRegion(KvIntersect(onScreen, visible) - KvTopLeft(GetWindowRect()));
}

void KvBasicWnd::SetRegion(const std::optional<RECT>& region) {
    if (std::exchange(region_, region) == region)
        return;
    const RECT device = KvToDevice(region.value_or(RECT{}), KvRectSpace::Client);
    const HRGN shape = region ? CreateRectRgnIndirect(&device) : nullptr;
    // Windows takes the region over, unless it fails.
    if (!SetWindowRgn(handle_, shape, TRUE) && shape)
        DeleteObject(shape);
}

RECT KvBasicWnd::GetVisibleRectInAncestors() {
    if (!IsWindow())
        return {};
    RECT visible = GetWindowRect();
    for (KvWndPtr ancestor = GetParent(); ancestor.IsWindow() && !ancestor->HasOwnHWND();
         ancestor = ancestor->GetParent())
        visible = KvIntersect(visible, ancestor->GetWindowRect());
    return visible;
}

bool KvBasicWnd::ModifyStyle(uint32_t remove, uint32_t add, uint32_t swpFlags) {
    return ModifyWindowLong(GWL_STYLE, remove, add, swpFlags);
}

bool KvBasicWnd::ModifyStyleEx(uint32_t remove, uint32_t add, uint32_t swpFlags) {
    return ModifyWindowLong(GWL_EXSTYLE, remove, add, swpFlags);
}

bool KvBasicWnd::ModifyWindowLong(int index, uint32_t remove, uint32_t add, uint32_t swpFlags) {
    const HWND handle = handle_;  // Both calls below send messages, whose handlers may delete this object.
    const uint32_t oldBits = GetWindowLongW(handle, index);
    const uint32_t newBits = (oldBits & ~remove) | add;
    if (newBits == oldBits)
        return false;
    if (index == GWL_STYLE)
        TakeFlagsFromStyle(newBits);
    SetWindowLongW(handle, index, static_cast<LONG>(newBits));
    if (swpFlags)
        SetWindowPos(handle, nullptr, 0, 0, 0, 0, swpFlags | kKeepRect | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

LRESULT KvBasicWnd::SendMsg(UINT message, WPARAM wParam, LPARAM lParam, int /*reserved*/) {
    return SendMessageW(handle_, message, wParam, lParam);
}

bool KvBasicWnd::PostMsg(UINT message, WPARAM wParam, LPARAM lParam) {
    // A null handle would post to the thread.
    return handle_ && PostMessageW(handle_, message, wParam, lParam);
}

RECT KvBasicWnd::GetWindowRect() {
    RECT rect{};
    ::GetWindowRect(handle_, &rect);
    return KvToLogical(rect, KvRectSpace::Window);
}

RECT KvBasicWnd::GetClientRect() {
    RECT rect{};
    ::GetClientRect(handle_, &rect);
    return KvToLogical(rect, KvRectSpace::Client);
}

RECT KvBasicWnd::GetRectInParent() {
    RECT rect = GetWindowRect();
    if (const KvWndPtr parent = GetParent())
        parent->ScreenToClientRect(rect);
    return rect;
}

POINT KvBasicWnd::GetScreenOrigin() {
    POINT origin{};
    ClientToScreen(handle_, &origin);
    return KvTopLeft(KvToLogical(KvMakeRect(origin, {}), KvRectSpace::Window));
}

RECT KvBasicWnd::GetNonClientMargins() {
    constexpr RECT kSample = {0, 0, 640, 480};
    const HWND handle = handle_;
    RECT client = kSample;
    if (SendMsg(KVWM_GETFRAMEMARGINS, 0, reinterpret_cast<LPARAM>(&client)) != KVWM_FRAMEMARGINS_ACK) {
        client = kSample;
        SendMessageW(handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    }
    return {client.left, client.top, kSample.right - client.right, kSample.bottom - client.bottom};
}

bool KvBasicWnd::Invalidate(bool updateNow, const RECT* rect, bool allChildren) {
    if (!IsWindow())
        return false;
    const UINT flags = RDW_INVALIDATE | RDW_ERASE | (updateNow ? RDW_UPDATENOW : 0);
    if (allChildren)
        return RedrawWindow(handle_, nullptr, nullptr, flags | RDW_ALLCHILDREN);
    const RECT client = GetClientRect();
    const bool isPart = rect && !KvIsEmpty(*rect) && !KvContains(*rect, client);
    const RECT device = KvToDevice(isPart ? *rect : client, KvRectSpace::Client);
    return updateNow ? RedrawWindow(handle_, &device, nullptr, flags) : InvalidateRect(handle_, &device, TRUE);
}

KvWndPtr KvBasicWnd::GetParent() {
    if (!KvCallbackWnd::GetParent())
        KvCallbackWnd::SetParent(KvWndPtr::FromHandle(::GetParent(handle_)));
    return KvCallbackWnd::GetParent();
}

void KvBasicWnd::SetParent(const KvWndPtr& parent) {
    if (parent == GetParent()) {
        // What we have stored may be out of date, so Windows has the last word.
        KvCallbackWnd::SetParent({});
        if (parent == GetParent())
            return;
    }
    KvCallbackWnd::SetParent(parent);
    isChild_ = static_cast<bool>(parent);
    ::SetParent(handle_, KvWndPtr::GetHostAncestor(parent).GetHandle());
}

bool KvBasicWnd::IsAncestorOf(const KvWndPtr& window) {
    return window.IsWindow() ? KvIsDescendantWnd(window, this, false) : KvCallbackWnd::IsAncestorOf(window);
}

void KvBasicWnd::BringToFront(bool force) {
    if (!IsVisible(false, false))
        return;
    const KvWndDeleteProbe probe(this);
    LockSetForegroundWindow(LSFW_UNLOCK);
    if (force)
        SeizeForeground(handle_);
    else if (const KvWndPtr topLevel = GetTopLevelWnd())
        SetForegroundWindow(topLevel.GetHandle());
    if (probe.HasSurvived() && !HasFocus(true, false))
        SetFocus();
}

void KvBasicWnd::SetTimer(uint32_t id, uint32_t milliseconds) {
    // A null handle would start a thread timer that nobody can stop.
    if (handle_)
        ::SetTimer(handle_, id, milliseconds, nullptr);
}

bool KvBasicWnd::WantsKey(uint32_t key) {
    const LRESULT code = SendMsg(WM_GETDLGCODE, 0, 0);
    if (key == VK_TAB)
        return code & DLGC_WANTTAB;
    return key >= VK_LEFT && key <= VK_DOWN && (code & DLGC_WANTARROWS);
}

bool KvBasicWnd::IsTabStop() {
    return IsWindow() && IsEnabled(false) && IsVisible(false, false) && (GetStyle() & WS_TABSTOP) &&
           !KvIsEmpty(GetWindowRect());
}

KvFontRef KvBasicWnd::GetFont() {
    const auto handle = reinterpret_cast<HFONT>(SendMsg(WM_GETFONT, 0, 0));
    IKvTextRenderer* renderer = KvGetTextRenderer();
    return {renderer ? renderer->FontFromHandle(handle) : nullptr, true};
}

void KvBasicWnd::SetFont(IKvFont* font, bool redraw) {
    SendMsg(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->GetHandle() : nullptr), redraw);
}
