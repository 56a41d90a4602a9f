// The popup's window, its modal run and its keys.
#include "wnd/windows/KvPopupWnd.h"

#include <utility>

#include "core/module/KvSharedTools.h"
#include "wnd/base/KvWndServices.h"
#include "wnd/windows/KvEnumWindows.h"
#include "wnd/windows/KvMessageLoops.h"
#include "wnd/windows/KvWndRelations.h"

namespace {

constexpr wchar_t kPopupWindowClass[] = L"Kavrel Popup Class";

/// The window that the user is working with: the focused one, the active one, or any visible one of this thread.
KvWndPtr GuessParent() {
    if (const KvWndPtr focused = KvWndPtr::FromFocusWindow(false); focused.IsWindow()) {
        if (KvWndPtr topLevel = focused->GetTopLevelWnd())
            return topLevel;
    }
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    if (GetGUIThreadInfo(GetCurrentThreadId(), &thread)) {
        if (KvWndPtr active = KvWndPtr::FromHandle(thread.hwndActive); active && active->IsCurrentThread())
            return active;
    }
    using namespace KvEnumWindowFlag;
    KvEnumWindowCriteria criteria = {.flags = kThisProcess | kVisible | kThisThread};
    EnumWindows(KvMatchEnumWindow, reinterpret_cast<LPARAM>(&criteria));
    return KvWndPtr::FromHandle(criteria.found);
}

bool FocusWantsKey(uint32_t key) {
    const KvWndPtr focused = KvWndPtr::FromFocusWindow(true);
    return focused.IsWindow() && focused->WantsKey(key);
}

/// Keeps the frame from promising a direction in which the window cannot be resized.
uint32_t GetFrameCursor(KvSizingMode mode, int hitTest) {
    const bool onCorner =
        hitTest == HTTOPLEFT || hitTest == HTTOPRIGHT || hitTest == HTBOTTOMLEFT || hitTest == HTBOTTOMRIGHT;
    if (mode == KvSizingMode::HeightOnly && (onCorner || hitTest == HTLEFT || hitTest == HTRIGHT))
        return onCorner ? KvCursorId::kSizeNorthSouth : KvCursorId::kArrow;
    if (mode == KvSizingMode::WidthOnly && (onCorner || hitTest == HTTOP || hitTest == HTBOTTOM))
        return onCorner ? KvCursorId::kSizeWestEast : KvCursorId::kArrow;
    return KvCursorId::kNone;
}

}  // namespace

KvPopupWnd::~KvPopupWnd() {
    if (ownerDisabled_)
        EndModal();
}

bool KvPopupWnd::Create(const KvWndPtr& parent, SIZE size, bool topLevel, bool placeNow) {
    const KvWndDeleteProbe probe(this);
    creating_ = true;
    previousFocus_ = KvWndPtr::FromFocusWindow(true);
    const bool isNew = KvSystemWnd::Create(0, kPopupWindowClass, GetTitle(), GetCreationStyle(topLevel),
                                           KvToDevice(KvMakeRect(size), KvRectSpace::Window),
                                           topLevel ? KvWndPtr() : FindOwner(parent));
    if (placeNow && probe.HasSurvived())
        PlaceAndShow(size);
    if (!probe.IsDeleted())
        creating_ = false;
    if (!probe.HasSurvived())
        return false;
    if (IKvTools* tools = KvGetToolsInterface(true); tools && isNew)
        tools->AddPopupWindow(GetHWND());
    return true;
}

uint32_t KvPopupWnd::GetCreationStyle(bool topLevel) {
    uint32_t style = WS_CAPTION | WS_CLIPCHILDREN | (topLevel ? WS_MINIMIZEBOX : WS_POPUP);
    if (HasSystemMenu())
        style |= WS_SYSMENU;
    if (GetSizingMode() != KvSizingMode::Fixed)
        return style | WS_THICKFRAME | WS_MAXIMIZEBOX;
    return style | (HasThinBorder() ? WS_BORDER : WS_DLGFRAME);
}

KvWndPtr KvPopupWnd::FindOwner(KvWndPtr parent) {
    if (!parent)
        parent = GuessParent();
    if (parent && !parent->IsCurrentThread())
        parent.Release();
    while (parent && (parent->GetStyle() & WS_CHILD))
        parent = parent->GetParent();
    if (!parent)
        return KvWndPtr::FromDesktopWindow();
    const KvWndPtr popup = parent->GetActivePopup();
    return popup && !popup->IsKindOfOrParent(kKvMenuKindName, false) ? popup : parent;
}

void KvPopupWnd::OnInitWnd() {
    KvControlsWnd::OnInitWnd();
    SetApplicationIcon();
    if (IKvTextRenderer* renderer = KvGetTextRenderer())
        SetFont(renderer->GetDefaultFont(), false);
    if (GetSizingMode() == KvSizingMode::Fixed)
        ModifyStyle(WS_THICKFRAME, WS_BORDER, 0);
    else if (GetSizingMode() == KvSizingMode::Frameless)
        ModifyStyle(WS_THICKFRAME | WS_BORDER, 0, 0);
    const KvWndDeleteProbe probe(this);
    const SIZE size = CalcIdealSize({}, true, false);
    if (!probe.IsDeleted())
        SetLayoutSize(size);
}

int KvPopupWnd::DoModal(const KvWndPtr& parent, SIZE size) {
    if (!IsWindow() && !Create(parent, size, false, true))
        return KvPopupResult::kNone;
    const KvWndDeleteProbe probe(this);
    const int result = RunModal();
    // The window is still there when the thread was told to quit.
    if (probe.HasSurvived())
        DestroyWnd();
    return result;
}

int KvPopupWnd::RunModal() {
    if (!IsWindow())
        return KvPopupResult::kNone;
    const KvWndPtr self = this;
    const KvWndDeleteProbe probe(this);
    const KvScopedFlagRestore modal(this, runningModally_);
    result_ = KvPopupResult::kNone;
    if (const KvWndPtr owner = GetParent();
        owner && owner.GetHandle() != GetDesktopWindow() && owner->IsEnabled(false)) {
        ownerDisabled_ = true;
        owner->EnableWnd(false);
    }
    if (probe.HasSurvived())
        KvRunModalLoop(probe.GetDeletedFlag(), self);
    if (probe.IsDeleted())
        return KvPopupResult::kNone;
    const int result = result_;
    EndModal();
    return result;
}

void KvPopupWnd::EndModal() {
    const KvWndPtr previousFocus = std::exchange(previousFocus_, {});
    if (const KvWndPtr owner = GetParent(); std::exchange(ownerDisabled_, false) && owner)
        owner->EnableWnd(true);
    if (previousFocus.IsWindow())
        previousFocus->SetFocus();
}

void KvPopupWnd::EndPopup(int result) {
    const KvWndDeleteProbe probe(this);
    result_ = result;
    // The owner must be enabled before the window goes, or Windows activates some other program.
    EndModal();
    if (probe.IsDeleted())
        return;
    SavePlacement();
    DestroyWnd();
}

void KvPopupWnd::OnClose() {
    EndPopup(runningModally_ ? KvPopupResult::kNone : result_);
}

LRESULT KvPopupWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == KVWM_ENDPOPUP) {
        EndPopup(static_cast<int>(wParam));
        return 1;
    }
    // A message from another thread is handled while the modal loop waits, and only a posted one ends that wait.
    if (message == WM_NCDESTROY && runningModally_)
        PostMessageW(nullptr, WM_NULL, 0, 0);
    return KvControlsWnd::WindowProc(message, wParam, lParam);
}

bool KvPopupWnd::PreTranslateMessage(MSG& message) {
    return message.message == WM_KEYDOWN && WantsDialogKeys(message) && HandleDialogKey(message);
}

bool KvPopupWnd::HandleDialogKey(const MSG& message) {
    const auto key = static_cast<uint32_t>(message.wParam);
    if ((key != VK_RETURN && key != VK_ESCAPE) || !IsEnabled(false) || KvIsMenuOpen())
        return false;
    const KvWndDeleteProbe probe(this);
    const bool isTaken = FocusWantsKey(key) ||
                         (key == VK_RETURN && (SendMessageW(message.hwnd, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS));
    if (isTaken || !probe.HasSurvived())
        return false;
    if (key == VK_RETURN)
        OnOK();
    else
        OnCancel();
    return true;
}

void KvPopupWnd::OnTimer(uint32_t id) {
    if (id == KvTimerPopupActivate) {
        KillTimer(id);
        BringToFront(false);
    } else {
        KvControlsWnd::OnTimer(id);
    }
}

bool KvPopupWnd::OnDraw(CGDIBuffer& buffer, const RECT& client, POINT cursor) {
    DrawBackground(buffer, client, cursor);
    PaintControls(buffer, client, cursor);
    return true;
}

bool KvPopupWnd::SetWndPosCore(const KvWndPtr& insertAfter, int x, int y, int width, int height, uint32_t flags) {
    const KvScopedFlagRestore ownMove(this, inOwnMove_);
    return KvControlsWnd::SetWndPosCore(insertAfter, x, y, width, height, flags);
}

void KvPopupWnd::OnGetMinMaxInfo(MINMAXINFO* info) {
    // While the popup is being created or moves itself, its present size says nothing about the one it is to have.
    if (!inOwnMove_ && !creating_) {
        const RECT rect = KvToDevice(GetWindowRect(), KvRectSpace::Window);
        if (GetSizingMode() == KvSizingMode::HeightOnly)
            info->ptMinTrackSize.x = info->ptMaxTrackSize.x = KvWidth(rect);
        else if (GetSizingMode() == KvSizingMode::WidthOnly)
            info->ptMinTrackSize.y = info->ptMaxTrackSize.y = KvHeight(rect);
    }
    Default();
}

bool KvPopupWnd::OnSetCursor(const KvWndPtr& window, int hitTest, UINT mouseMessage) {
    return ShowStockCursor(GetFrameCursor(GetSizingMode(), hitTest)) ||
           KvControlsWnd::OnSetCursor(window, hitTest, mouseMessage);
}
