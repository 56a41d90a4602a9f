#include "wnd/controls/KvControlWnd.h"

#include <utility>

#include "core/module/KvSharedTools.h"

KvControlWnd* KvAsControlWnd(const KvWndPtr& window) {
    return window && window->IsKindOf("KvControlWnd") ? static_cast<KvControlWnd*>(window.Get()) : nullptr;
}

KvControlWnd::~KvControlWnd() {
    KvControlWnd::ReleaseCapture();
}

bool KvControlWnd::Create(const KvWndPtr& parent) {
    const KvWndDeleteProbe probe(this);
    DestroyWnd();
    if (probe.IsDeleted())
        return false;
    SetParent(parent);
    threadId_ = GetCurrentThreadId();
    return RunInitWnd();
}

bool KvControlWnd::DestroyWnd() {
    if (GetWndState() == KvWndStateAlive)
        RunExitWnd();
    return true;
}

bool KvControlWnd::IsKindOf(const char* name) {
    return IsSameName(name, "KvControlWnd") || KvCallbackWnd::IsKindOf(name);
}

bool KvControlWnd::IsWindow() {
    return GetWndState() == KvWndStateCreating || GetWndState() == KvWndStateAlive;
}

bool KvControlWnd::EnableWnd(bool enable) {
    return enabled_.exchange(enable) == enable ? enable : InvalidateAll();
}

bool KvControlWnd::IsEnabled(bool checkParents) {
    return enabled_ && (!checkParents || AreAncestorsEnabled());
}

bool KvControlWnd::ShowWnd(int showCommand) {
    const bool show = showCommand == SW_SHOW || showCommand == SW_SHOWNOACTIVATE;
    if ((!show && showCommand != SW_HIDE) || show == KvCoreWnd::IsVisible(false, false))
        return true;

    const KvWndDeleteProbe probe(this);
    // A hidden control invalidates nothing, so the place that it leaves is marked beforehand.
    if (!show)
        InvalidateAll();
    SetVisibleFlag(show);
    ShowChildWindows(show);
    if (!probe.IsDeleted())
        OnShowWindow(show, 0);
    if (!probe.IsDeleted())
        InvalidateAll();
    return true;
}

void KvControlWnd::ShowChildWindows(bool show) {
    ForEachControl([show](const KvWndPtr& child) {
        if (KvControlWnd* control = KvAsControlWnd(child))
            control->ShowChildWindows(show);
        else if (child->IsKindOf("KvBasicWnd") && !child->IsTopLevel())
            child->Show(show);
    });
}

bool KvControlWnd::SetWndPos(const RECT& rect, uint32_t flags, const KvWndPtr& /*insertAfter*/) {
    const KvWndDeleteProbe probe(this);
    CountMove();
    if (std::exchange(rect_, rect) != rect || IsLayoutDirty())
        Relayout();
    if (probe.IsDeleted())
        return true;
    if (flags & SWP_SHOWWINDOW)
        Show(true);
    else if (flags & SWP_HIDEWINDOW)
        Hide();
    return true;
}

bool KvControlWnd::ModifyStyle(uint32_t remove, uint32_t add, uint32_t /*swpFlags*/) {
    style_ = (style_ & ~remove) | add;
    return true;
}

RECT KvControlWnd::GetWindowRect() {
    const KvWndPtr parent = GetParent();
    return parent ? rect_ + parent->GetScreenOrigin() : rect_;
}

bool KvControlWnd::OnDraw(CGDIBuffer& buffer, const RECT& client, POINT cursor) {
    PaintControls(buffer, client, cursor);
    return true;
}

void KvControlWnd::OnMouseHover(POINT point) {
    const KvWndDeleteProbe probe(this);
    KvCallbackWnd::OnMouseHover(point);
    if (!probe.HasSurvived())
        return;
    tooltip_.SetContent(GetTooltipText(point), GetTooltipImage(point));
    tooltip_.Update(this);
}

bool KvControlWnd::Invalidate(bool updateNow, const RECT* rect, bool /*allChildren*/) {
    if (!IsWindow() || !HasVisibleArea())
        return false;
    RECT area = rect ? KvIntersect(GetClientRect(), *rect) : GetClientRect();
    OnInvalidate(area);
    const KvWndPtr parent = GetParent();
    if (!parent || KvIsEmpty(area))
        return false;
    ClientToHostRect(area);
    return parent->Invalidate(updateNow, &area, false);
}

void KvControlWnd::UpdateWnd() {
    if (const KvWndPtr parent = GetParent())
        parent->UpdateWnd();
}

void KvControlWnd::SetParent(const KvWndPtr& parent) {
    if (const KvWndPtr oldParent = GetParent())
        oldParent->MoveControlTimers(this, parent);
    KvCallbackWnd::SetParent(parent);
}

bool KvControlWnd::HasCapture() {
    const KvWndPtr parent = GetParent();
    return parent && parent->GetCaptureControl() == this;
}

void KvControlWnd::SetCapture() {
    if (const KvWndPtr parent = GetParent())
        parent->SetCaptureControl(this);
}

void KvControlWnd::ReleaseCapture() {
    if (KvControlWnd::HasCapture())
        GetParent()->SetCaptureControl(nullptr);
}

void KvControlWnd::SetTimer(uint32_t id, uint32_t milliseconds) {
    if (const KvWndPtr parent = GetParent())
        parent->SetControlTimer(this, id, milliseconds);
}

bool KvControlWnd::KillTimer(uint32_t id) {
    const KvWndPtr parent = GetParent();
    return parent && parent->KillControlTimer(this, id);
}

bool KvControlWnd::IsTabStop() {
    return tabStop_ && IsWindow() && IsEnabled(false) && HasVisibleArea();
}

bool KvControlWnd::AnimateRect(uint32_t milliseconds, const RECT& rect) {
    RECT area = KvIsEmpty(rect) ? GetClientRect() : rect;
    ClientToHostRect(area);
    const KvWndPtr parent = GetParent();
    return parent && parent->AnimateRect(milliseconds, area);
}

void KvControlWnd::StopAnimations() {
    if (const KvWndPtr parent = GetParent())
        parent->StopAnimations();
}

void KvControlWnd::SetFontSpec(int sizePercent, int weightPercent, bool italic) {
    if (IKvTextRenderer* renderer = KvGetTextRenderer())
        SetFont(renderer->MakeFont(sizePercent, weightPercent, italic), false, true);
}

void KvControlWnd::SetFont(IKvFont* font, bool redraw, bool owned) {
    font_.Assign(font, owned);
    if (redraw)
        InvalidateAll();
}
