// Mouse and keyboard routing, and the Tab order.
#include <algorithm>
#include <utility>

#include "core/system/KvQSort.h"
#include "wnd/base/KvCompositeWnd.h"
#include "wnd/base/KvWndServices.h"
#include "wnd/controls/KvControlWnd.h"

namespace {

using CControl = KvCompositeWnd::CControl;

class CCompare final : public IKvQSortCompare<CControl*> {
public:
    int Compare(CControl* const* a, CControl* const* b) override {
        return std::clamp((*a)->orderIndex - (*b)->orderIndex, -1, 1);
    }
};

/// The stop that has the focus, or else the first that holds it somewhere inside; -1 for none.
int FindCurrentStop(const KvTypedWndPtrArray<KvWnd>& stops, const KvWndPtr& focused) {
    auto* found = std::ranges::find_if(stops, [&focused](const KvWndPtr* stop) { return *stop == focused; });
    if (found == stops.end())
        found = std::ranges::find_if(stops, [](const KvWndPtr* stop) { return (*stop)->HasFocus(true, true); });
    return found == stops.end() ? -1 : static_cast<int>(found - stops.begin());
}

}  // namespace

KvWnd* KvCompositeWnd::ControlFromPoint(POINT point, KvInputKind kind, bool useCapture, bool descend) {
    if (useCapture && captureControl_)
        return captureControl_.Get();
    for (int i = GetControlCount() - 1; i >= 0; --i) {
        KvControlWnd* control = KvAsControlWnd(controls_[i]->control);
        if (!control || !control->HitTest(point, kind))
            continue;
        KvWnd* inner =
            descend ? control->ControlFromPoint(control->HostPtToClient(point), kind, useCapture, true) : nullptr;
        return inner ? inner : control;
    }
    return nullptr;
}

void KvCompositeWnd::SetCaptureControl(KvWnd* control) {
    const KvWndPtr next = control;
    const KvWndPtr previous = std::exchange(captureControl_, next);
    if (control)
        SetCapture();
    else
        ReleaseCapture();
    if (previous && previous != next)
        previous->OnCaptureChanged(next);
}

void KvCompositeWnd::OnCaptureChanged(const KvWndPtr& newCapture) {
    const KvWndDeleteProbe probe(this);
    if (captureControl_ && newCapture.Get() != this)
        std::exchange(captureControl_, {})->OnCaptureChanged(newCapture);
    DefaultIfSurvived(this, probe);
}

template <class Handler>
bool KvCompositeWnd::RouteMouse(POINT point, KvInputKind kind, Handler handle) {
    const KvWndDeleteProbe probe(this);
    if (KvWnd* target = GetMouseTarget(point, kind))
        handle(*target, target->HostPtToClient(point));
    return probe.HasSurvived();
}

bool KvCompositeWnd::RouteButton(POINT point, void (KvWndEvents::*event)(POINT)) {
    return RouteMouse(point, KvInputKind::Click, [event](KvWnd& target, POINT at) { (target.*event)(at); });
}

/// A control sees only the releases that happen over it, so it may still be waiting for that of an earlier press.
bool KvCompositeWnd::RoutePress(POINT point, void (KvWndEvents::*event)(POINT)) {
    CancelClicksOfControls(GetMouseTarget(point, KvInputKind::Click));
    return RouteButton(point, event);
}

void KvCompositeWnd::CancelClicksOfControls(const KvWnd* except) {
    ForEachControl([except](const KvWndPtr& child) {
        if (KvControlWnd* control = KvAsControlWnd(child); control && control != except) {
            control->CancelClick();
            control->CancelClicksOfControls(nullptr);
        }
    });
}

void KvCompositeWnd::OnMouseMove(POINT point) {
    if (RouteMouse(point, KvInputKind::Move, [](KvWnd& target, POINT at) { target.OnMouseMove(at); }))
        KvLayoutWnd::OnMouseMove(point);
}

void KvCompositeWnd::OnLButtonDown(POINT point) {
    if (RoutePress(point, &KvWndEvents::OnLButtonDown))
        KvLayoutWnd::OnLButtonDown(point);
}

void KvCompositeWnd::OnLButtonUp(POINT point) {
    if (RouteButton(point, &KvWndEvents::OnLButtonUp))
        KvLayoutWnd::OnLButtonUp(point);
}

void KvCompositeWnd::OnMButtonDown(POINT point) {
    if (RoutePress(point, &KvWndEvents::OnMButtonDown))
        KvLayoutWnd::OnMButtonDown(point);
}

void KvCompositeWnd::OnMButtonUp(POINT point) {
    if (RouteButton(point, &KvWndEvents::OnMButtonUp))
        KvLayoutWnd::OnMButtonUp(point);
}

void KvCompositeWnd::OnRButtonDown(POINT point) {
    if (RoutePress(point, &KvWndEvents::OnRButtonDown))
        KvLayoutWnd::OnRButtonDown(point);
}

void KvCompositeWnd::OnRButtonUp(POINT point) {
    if (RouteButton(point, &KvWndEvents::OnRButtonUp))
        KvLayoutWnd::OnRButtonUp(point);
}

void KvCompositeWnd::OnXButtonDown(POINT point, uint32_t xButton) {
    if (RouteMouse(point, KvInputKind::Click, [=](KvWnd& target, POINT at) { target.OnXButtonDown(at, xButton); }))
        Default();
}

void KvCompositeWnd::OnXButtonUp(POINT point, uint32_t xButton) {
    if (RouteMouse(point, KvInputKind::Click, [=](KvWnd& target, POINT at) { target.OnXButtonUp(at, xButton); }))
        Default();
}

void KvCompositeWnd::OnMouseWheel(uint16_t delta, POINT point, uint32_t keys) {
    if (RouteMouse(point, KvInputKind::Click, [=](KvWnd& target, POINT at) { target.OnMouseWheel(delta, at, keys); }))
        Default();
}

void KvCompositeWnd::OnMouseHWheel(uint16_t delta, POINT point) {
    if (RouteMouse(point, KvInputKind::Click, [=](KvWnd& target, POINT at) { target.OnMouseHWheel(delta, at); }))
        Default();
}

void KvCompositeWnd::OnButtonPress(POINT point, KvMouseButton button) {
    if (!GetMouseTarget(point, KvInputKind::Click))
        KvLayoutWnd::OnButtonPress(point, button);
}

uint32_t KvCompositeWnd::GetCursorAt(POINT point) {
    KvWnd* target = GetMouseTarget(point, KvInputKind::Move);
    return target ? target->GetCursorAt(target->HostPtToClient(point)) : KvCursorId::kNone;
}

bool KvCompositeWnd::OnContextMenu(const KvWndPtr& window, POINT screenPoint) {
    POINT point = KvToLogical(screenPoint, KvPointSpace::Screen);
    ScreenToClientPoint(point);
    KvWnd* target = screenPoint == kKvNoPoint ? GetKeyTarget() : GetMouseTarget(point, KvInputKind::Click);
    return target && target->OnContextMenu(window, screenPoint);
}

KvWnd* KvCompositeWnd::GetKeyTarget() {
    IKvFocusService* focus = KvGetFocusService();
    KvWnd* target = focus ? focus->GetFocusedChild(this) : nullptr;
    return target == this ? nullptr : target;
}

void KvCompositeWnd::RouteKey(KeyEvent event, uint32_t key, uint32_t repeat, uint32_t flags) {
    const KvWndDeleteProbe probe(this);
    if (KvWnd* target = GetKeyTarget())
        (target->*event)(key, repeat, flags);
    DefaultIfSurvived(this, probe);
}

void KvCompositeWnd::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    const KvWndDeleteProbe probe(this);
    if (key == VK_TAB)
        MoveFocusToNextControl(GetKeyState(VK_SHIFT) < 0);
    if (probe.HasSurvived())
        RouteKey(&KvWndEvents::OnKeyDown, key, repeat, flags);
}

void KvCompositeWnd::OnKeyUp(uint32_t key, uint32_t repeat, uint32_t flags) {
    RouteKey(&KvWndEvents::OnKeyUp, key, repeat, flags);
}

void KvCompositeWnd::OnChar(uint32_t unit, uint32_t repeat, uint32_t flags) {
    RouteKey(&KvWndEvents::OnChar, unit, repeat, flags);
}

void KvCompositeWnd::GetTabOrder(KvPointerArray<CControl>& out) const {
    out.RemoveAll();
    for (CControl* entry : controls_)
        out.Add(entry);
    if (out.GetCount() < 2)
        return;
    CCompare byOrderIndex;
    KvQSort<CControl*>(&byOrderIndex).Sort(out.begin(), out.end() - 1);
}

void KvCompositeWnd::GetTabStops(KvTypedWndPtrArray<KvWnd>& out) const {
    KvPointerArray<CControl> order;
    GetTabOrder(order);
    for (const CControl* entry : order) {
        if (entry->control && entry->control->IsTabStop())
            out.AddWnd(entry->control.Get());
        if (const KvCompositeWnd* composite = KvAsCompositeWnd(entry->control))
            composite->GetTabStops(out);
    }
}

bool KvCompositeWnd::MoveFocusToNextControl(bool backward) {
    // The key goes on to the focused control, so only the outermost window may act on it.
    if ((GetStyle() & WS_CHILD) && KvAsCompositeWnd(GetParent()))
        return false;
    const KvWndDeleteProbe probe(this);
    const KvWndPtr focused = KvWndPtr::FromFocusWindow(true);
    if (!focused.IsWindow() || focused->WantsKey(VK_TAB) || probe.IsDeleted())
        return false;
    KvTypedWndPtrArray<KvWnd> stops;
    GetTabStops(stops);
    const int count = stops.GetCount();
    if (count == 0)
        return false;

    const int current = FindCurrentStop(stops, focused);
    const int next = (current + (backward ? -1 : 1) + 2 * count) % count;
    if (next == current)
        return false;
    (*stops[next])->SetFocus();
    return true;
}
