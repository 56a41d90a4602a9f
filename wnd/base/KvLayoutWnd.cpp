#include "wnd/base/KvLayoutWnd.h"

#include <algorithm>
#include <climits>

#include "wnd/base/KvWndServices.h"
#include "wnd/controls/KvButton.h"

namespace {

constexpr int kColumnHeight = 65536;
constexpr int kUnlimitedWidth = INT_MAX;

int StandardSpacing() {
    return KvScale(kKvStandardSpacing);
}

int ResolveStandardGap(int gap) {
    return gap == kKvStandardGap ? StandardSpacing() : gap;
}

}  // namespace

int KvLayoutWnd::GetControlHeight(const KvWndPtr& control, int width) {
    const KvSizeConstraint constraint = {width, kKvAnyLength, KvSizeConstraint::Request::HeightForWidth};
    const int height = control ? control->GetLayoutSize(constraint).cy : kKvAnyLength;
    return height == kKvAnyLength ? GetDefaultButtonHeight() : height;
}

int KvLayoutWnd::GetControlWidth(const KvWndPtr& control) {
    return control ? control->GetLayoutSize({.request = KvSizeConstraint::Request::Width}).cx : kKvAnyLength;
}

void KvLayoutWnd::PlaceControl(const KvWndPtr& control, const RECT& rect, bool fit) {
    CLayoutHelper room(rect);
    if (control && fit)
        LayoutAttachedLabels(control, room);
    if (control)
        control->SetWndPos(room.freeRect, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW, {});
}

SIZE KvLayoutWnd::CalcIdealSize(SIZE client, bool addMargins, bool scale) {
    RECT frame = GetNonClientMargins();
    if (scale) {
        client = {KvGetDpiScaler().Scale(client.cx, true), KvGetDpiScaler().Scale(client.cy, true)};
        frame = {KvScale(frame.left), KvScale(frame.top), KvScale(frame.right), KvScale(frame.bottom)};
    }
    const int margins = addMargins ? 2 * StandardSpacing() : 0;
    return {client.cx + frame.left + frame.right + margins, client.cy + frame.top + frame.bottom + margins};
}

void KvLayoutWnd::Relayout() {
    const RECT client = GetClientRect();
    if (GetWndState() != KvWndStateAlive || !IsLayoutAllowed() || (layoutCount_ == 0 && KvIsEmpty(client)))
        return;

    const KvWndDeleteProbe probe(this);
    CLayoutHelper layout(client, StandardSpacing());
    OnBeginLayout();
    if (probe.HasSurvived())
        OnLayout(layout);
    if (probe.HasSurvived())
        OnEndLayout();
    if (!probe.HasSurvived())
        return;
    ++layoutCount_;
    layoutDirty_ = false;
    Invalidate(false, nullptr, true);
}

int KvLayoutWnd::GetDefaultButtonHeight() {
    return CalcButtonSize({}, L"Frame", L"Button").cy;
}

CLayoutHelper KvLayoutWnd::InitFixedWidthColumn(int width) {
    layoutSize_.cx = std::max(layoutSize_.cx, CalcIdealSize({width, 0}, true, false).cx);
    const int margin = StandardSpacing();
    return CLayoutHelper(KvMakeRect({margin, margin}, {width, kColumnHeight}), margin);
}

void KvLayoutWnd::LayoutCentered(const KvWndPtr& control, const CLayoutHelper& layout) {
    PlaceControl(control, layout.freeRect, true);
}

void KvLayoutWnd::LayoutFromLeft(const KvWndPtr& control, CLayoutHelper& layout, int gap, KvVerticalAlign align) {
    RECT rect = layout.TakeLeft(GetWidthThatFits(control, layout), ResolveStandardGap(gap)).freeRect;
    const int spare = align == KvVerticalAlign::Fill ? 0 : KvHeight(rect) - GetControlHeight(control, kUnlimitedWidth);
    if (spare > 0) {
        const int above = align == KvVerticalAlign::Center ? spare / 2 : 0;
        rect = KvDeflate(rect, {0, above, 0, spare - above});
    }
    PlaceControl(control, rect, true);
}

void KvLayoutWnd::LayoutFromRight(const KvWndPtr& control, CLayoutHelper& layout, int gap) {
    PlaceControl(control, layout.TakeRight(GetWidthThatFits(control, layout), ResolveStandardGap(gap)).freeRect, true);
}

void KvLayoutWnd::LayoutFullWidth(const KvWndPtr& control, CLayoutHelper& layout, int gap) {
    const int height = GetControlHeight(control, KvWidth(layout.freeRect));
    PlaceControl(control, height < 1 ? RECT{} : layout.TakeTop(height, ResolveStandardGap(gap)).freeRect, true);
}

int KvLayoutWnd::GetWidthThatFits(const KvWndPtr& control, const CLayoutHelper& layout) {
    const int wanted = GetControlWidth(control);
    const int room = KvWidth(layout.freeRect);
    return wanted < 0 ? room : std::min(wanted, room);
}
