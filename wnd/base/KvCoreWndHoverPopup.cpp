// Popups that open when the cursor rests on an item. A popup runs a message loop of its own inside ShowHoverPopup, and
// the timers that watch it fire from within that loop.
#include "wnd/base/KvCoreWnd.h"
#include "wnd/windows/KvWndRelations.h"

namespace {

constexpr uint32_t kRestDelayMs = 200;
constexpr uint32_t kAtOnceMs = 1;
constexpr uint32_t kWatchIntervalMs = 100;
constexpr DWORD kLongestAbsenceMs = 750;

}  // namespace

void KvCoreWnd::HoverOverItem(POINT point) {
    const KvHoverItem item = GetHoverItemAt(point);
    ClientToScreenPoint(point);
    if (item != kKvNoHoverItem && point != GetToolkitState().GetLastPopupPoint())
        ScheduleHoverPopup(item, kRestDelayMs);
}

void KvCoreWnd::PressOnHoverItem(POINT point) {
    const KvHoverItem item = GetHoverItemAt(point);
    if (item != kKvNoHoverItem && shownHoverItem_ == kKvNoHoverItem) {
        ScheduleHoverPopup(item, kAtOnceMs);
        return;
    }
    CheckHoverPopup(false);
    GetToolkitState().SetLastPopupPoint(KvGetCursorPosLogical());
}

bool KvCoreWnd::ScheduleHoverPopup(KvHoverItem item, uint32_t delayMs) {
    if (CheckHoverPopup(false) && item != kKvNoHoverItem && item != shownHoverItem_) {
        pendingHoverItem_ = item;
        SetTimer(KvTimerHoverPopupShow, shownHoverItem_ == kKvNoHoverItem ? delayMs : kAtOnceMs);
    }
    return true;
}

bool KvCoreWnd::OnHoverPopupTimer() {
    KillTimer(KvTimerHoverPopupShow);
    if (shownHoverItem_ != kKvNoHoverItem) {
        // The next popup can only open once the loop of this one has returned.
        if (CheckHoverPopup(true))
            SetTimer(KvTimerHoverPopupShow, kAtOnceMs);
        return false;
    }
    if (pendingHoverItem_ == kKvNoHoverItem || GetHoverItemAt(KvGetCursorPosLogical(this)) != pendingHoverItem_ ||
        !KvIsPointOverWnd(this, KvGetCursorPosLogical()))
        return false;

    const KvWndDeleteProbe probe(this);
    shownHoverItem_ = pendingHoverItem_;
    hoverTick_ = GetTickCount();
    SetTimer(KvTimerHoverPopupWatch, kWatchIntervalMs);
    ShowHoverPopup(shownHoverItem_);
    GetToolkitState().SetLastPopupPoint(KvGetCursorPosLogical());
    if (!probe.IsDeleted()) {
        shownHoverItem_ = kKvNoHoverItem;
        hoverTick_ = 0;
        KillTimer(KvTimerHoverPopupWatch);
    }
    return true;
}

bool KvCoreWnd::CheckHoverPopup(bool force) {
    if (!force && shownHoverItem_ == kKvNoHoverItem)
        return true;
    if (KvIsMenuOpen()) {
        if (!force && IsCursorOnHoverPopup())
            hoverTick_ = GetTickCount();
        if (!force && GetTickCount() - hoverTick_ <= kLongestAbsenceMs)
            return true;
        // A menu closes when it loses the focus.
        const KvWndDeleteProbe probe(this);
        SetFocus();
        if (!probe.HasSurvived())
            return false;
    }
    KillHoverPopupTimers();
    return true;
}

bool KvCoreWnd::IsCursorOnHoverPopup() {
    if (GetHoverItemAt(KvGetCursorPosLogical(this)) == shownHoverItem_ || GetKeyState(VK_LBUTTON) < 0)
        return true;
    const KvWndPtr under = KvWndPtr::FromPoint(KvGetCursorPosLogical());
    return under && under->IsKindOfOrParent(kKvMenuKindName, true);
}

void KvCoreWnd::KillHoverPopupTimers() {
    KillTimer(KvTimerHoverPopupWatch);
    KillTimer(KvTimerHoverPopupShow);
}
