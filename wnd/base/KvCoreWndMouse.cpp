// Mouse enter and leave, and the counting of clicks. Windows does neither for a windowless control.
#include <algorithm>
#include <cmath>
#include <utility>

#include "wnd/base/KvCoreWnd.h"
#include "wnd/base/KvWndServices.h"
#include "wnd/windows/KvWndRelations.h"

namespace {

constexpr uint32_t kMouseLeavePollMs = 50;
constexpr int kMaxClickDistance = 8;
constexpr UINT kShortestClickPauseMs = 50;
constexpr UINT kLongestClickPauseMs = 5000;

}  // namespace

void KvCoreWnd::OnMouseMove(POINT point) {
    if (point != lastMovePoint_) {
        const KvWndDeleteProbe probe(this);
        OnMouseHover(point);
        if (!probe.HasSurvived())
            return;
        lastMovePoint_ = point;
    }
    Default();
}

void KvCoreWnd::OnMouseHover(POINT point) {
    if (!mouseInside_) {
        const KvWndDeleteProbe probe(this);
        mouseInside_ = true;
        OnMouseEnter(point);
        if (!probe.HasSurvived())
            return;
        SetTimer(KvTimerMouseLeave, kMouseLeavePollMs);
    }
    HoverOverItem(point);
}

void KvCoreWnd::CheckMouseLeave() {
    if (HasCapture() || KvContains(GetWindowRect(), KvGetCursorPosLogical()))
        return;
    const KvWndDeleteProbe probe(this);
    ForgetMouse();
    OnMouseLeave();
    if (probe.HasSurvived())
        KillTimer(KvTimerMouseLeave);
}

void KvCoreWnd::ForgetMouse() {
    mouseInside_ = false;
    lastMovePoint_ = kNoMovePoint;
}

bool KvCoreWnd::IsRepeatClick(POINT point, KvMouseButton button, bool checkTime) {
    if (clickCount_ <= 0 || button != clickButton_)
        return false;
    const POINT moved = point - pressPoint_;
    if (std::hypot(moved.x, moved.y) > KvScale(kMaxClickDistance))
        return false;
    return !checkTime ||
           clickTimer_.GetElapsed() <= std::clamp(GetDoubleClickTime(), kShortestClickPauseMs, kLongestClickPauseMs);
}

void KvCoreWnd::HandleButtonDown(POINT point, KvMouseButton button) {
    const KvWndDeleteProbe probe(this);
    Default();
    if (probe.HasSurvived() && button == KvMouseButton::Left)
        PressOnHoverItem(point);
    if (!probe.HasSurvived())
        return;
    isPressed_ = IsRepeatClick(point, button, true);
    if (isPressed_)
        ++clickCount_;
    else
        OnButtonPress(point, button);
}

void KvCoreWnd::HandleButtonUp(POINT point, KvMouseButton button) {
    const KvWndDeleteProbe probe(this);
    Default();
    if (!probe.HasSurvived())
        return;
    if (std::exchange(isPressed_, false) && IsRepeatClick(point, button, false))
        OnButtonClick(point, button, clickCount_);
    else
        CancelClick();
}

void KvCoreWnd::OnButtonPress(POINT point, KvMouseButton button) {
    isPressed_ = true;
    clickCount_ = 1;
    clickButton_ = button;
    pressPoint_ = point;
}

void KvCoreWnd::CancelClick() {
    clickCount_ = 0;
    clickButton_ = KvMouseButton::None;
}

void KvCoreWnd::OnButtonClick(POINT point, KvMouseButton button, int count) {
    const KvWndDeleteProbe probe(this);
    if (button == KvMouseButton::Left && count == 1)
        OnLClick(point);
    else if (button == KvMouseButton::Left && count == 2)
        RaiseDoubleClick(point);
    else if (button == KvMouseButton::Left && count == 3)
        OnLTripleClick(point);
    else if (button == KvMouseButton::Middle && count == 1)
        OnMClick(point);
    else if (button == KvMouseButton::Right && count == 1)
        OnRClick(point);
    if (probe.HasSurvived())
        clickTimer_.Start();
}

void KvCoreWnd::RaiseDoubleClick(POINT point) {
    MSG message{};
    message.hwnd = GetHWND();
    message.message = WM_LBUTTONDBLCLK;
    message.lParam = MAKELPARAM(pressPoint_.x, pressPoint_.y);
    const KvWndDeleteProbe probe(this);
    if (!KvGetWindowProcService().OfferMessage(&message) && probe.HasSurvived())
        OnLButtonDblClk(point);
}
