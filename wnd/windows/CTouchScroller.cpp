#include "wnd/windows/CTouchScroller.h"

#include <vector>

#include "core/system/KvOptionalFunctions.h"
#include "wnd/base/KvWnd.h"
#include "wnd/base/KvWndServices.h"

namespace {

constexpr double kAnchorLifeMs = 100;

}  // namespace

void CTouchScroller::HandleTouchMessage(WPARAM wParam, LPARAM lParam) {
    static CTouchScroller scroller;
    const KvUser32Functions user32;
    const auto handle = reinterpret_cast<HTOUCHINPUT>(lParam);
    std::vector<TOUCHINPUT> touches(LOWORD(wParam));
    if (!user32.GetTouchInputInfo || !user32.CloseTouchInputHandle ||
        !user32.GetTouchInputInfo(handle, LOWORD(wParam), touches.data(), sizeof(TOUCHINPUT)))
        return;
    for (const TOUCHINPUT& touch : touches)
        scroller.OnTouch({TOUCH_COORD_TO_PIXEL(touch.x), TOUCH_COORD_TO_PIXEL(touch.y)});
    user32.CloseTouchInputHandle(handle);
}

void CTouchScroller::OnTouch(POINT pixels) {
    POINT point = KvToLogical(pixels, KvPointSpace::Screen);
    const KvWndPtr target = KvWndPtr::FromPoint(point);
    if (!target)
        return;
    target->ScreenToClientPoint(point);
    if (!anchorY_ || anchorAge_.GetElapsed() > kAnchorLifeMs) {
        anchorY_ = point.y;
        anchorAge_.Start();
    }
    if (point.y != *anchorY_)
        target->OnTouchScroll(*anchorY_ - point.y);
}
