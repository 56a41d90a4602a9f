// The list of controls, and their painting.
#include "wnd/base/KvCompositeWnd.h"

#include "core/module/KvSharedTools.h"
#include "wnd/base/KvWndServices.h"
#include "wnd/controls/KvControlWnd.h"
#include "wnd/windows/CGDIBuffer.h"

namespace {

void SetUpSkinIfMissing() {
    if (KvGetSkin())
        return;
    if (IKvSkin* skin = KvGetService(&IKvTools::GetSkin, true))
        skin->Prepare();
    if (IKvSkin* skin = KvGetService(&IKvTools::GetSkin, true))
        skin->CompleteSetup();
}

void DestroyAndDelete(const KvWndPtr& control) {
    if (control)
        control->DestroyWnd();
    if (!control.OwnsAdapter())
        delete control.Get();
}

/// Confines drawing to a control's rectangle, in that control's coordinates, for the length of a scope.
class ControlViewport {
public:
    ControlViewport(IKvImage& image, const RECT& savedClip, const RECT& clip, POINT origin)
        : image_(image), savedClip_(savedClip), savedOrigin_(*image.GetOrigin()) {
        image_.SetClipRect(&clip);
        image_.SetOrigin(savedOrigin_ + origin);
    }
    ControlViewport(const ControlViewport&) = delete;
    ControlViewport& operator=(const ControlViewport&) = delete;

    ~ControlViewport() {
        image_.SetOrigin(savedOrigin_);
        image_.SetClipRect(&savedClip_);
    }

private:
    IKvImage& image_;
    RECT savedClip_;
    POINT savedOrigin_;
};

/// All zero when there is none.
RECT GetClipOf(IKvImage& image) {
    RECT storage{};
    const RECT* clip = image.GetClip(&storage);
    return clip ? *clip : RECT{};
}

}  // namespace

KvCompositeWnd* KvAsCompositeWnd(const KvWndPtr& window) {
    return window && window->IsKindOf("KvCompositeWnd") ? static_cast<KvCompositeWnd*>(window.Get()) : nullptr;
}

KvCompositeWnd::~KvCompositeWnd() {
    // Controls are left only when the window is deleted without being destroyed. They must not call back into it.
    NotifyDeleteProbes();
    if (!controls_.IsEmpty())
        RemoveAllControls();
}

bool KvCompositeWnd::IsKindOf(const char* name) {
    return IsSameName(name, "KvCompositeWnd") || KvLayoutWnd::IsKindOf(name);
}

void KvCompositeWnd::OnInitWnd() {
    KvLayoutWnd::OnInitWnd();
    SetUpSkinIfMissing();
}

void KvCompositeWnd::OnExitWnd() {
    const KvWndDeleteProbe probe(this);
    RemoveAllControls();
    if (probe.IsDeleted())
        return;
    while (!controlTimers_.IsEmpty())
        RemoveControlTimer(0);
    KvLayoutWnd::OnExitWnd();
}

bool KvCompositeWnd::IsLayoutDirty() {
    bool dirty = KvLayoutWnd::IsLayoutDirty();
    ForEachControl([&dirty](const KvWndPtr& control) { dirty = dirty || control->IsLayoutDirty(); });
    return dirty;
}

bool KvCompositeWnd::IsAncestorOf(const KvWndPtr& window) {
    for (KvWndPtr ancestor = window; ancestor; ancestor = ancestor->GetParent()) {
        if (ancestor.Get() == this)
            return true;
    }
    return false;
}

bool KvCompositeWnd::AddControl(const KvWndPtr& control, bool owned) {
    if (!control)
        return false;
    controls_.Add(new CControl{control, GetControlCount(), owned});
    return true;
}

KvWndPtr KvCompositeWnd::GetControl(int index) const {
    return controls_.IsValidIndex(index) ? controls_[index]->control : KvWndPtr();
}

int KvCompositeWnd::FindControl(const KvWndPtr& control) const {
    for (int i = 0; i < GetControlCount(); ++i) {
        if (control == controls_[i]->control)
            return i;
    }
    return -1;
}

bool KvCompositeWnd::RemoveControl(int index, bool destroy) {
    if (!controls_.IsValidIndex(index))
        return false;
    const CControl entry = *controls_[index];
    controls_.RemoveAt(index);
    for (int timer; (timer = FindAnyControlTimer(entry.control.Get())) >= 0;)
        RemoveControlTimer(timer);
    if (captureControl_ && captureControl_ == entry.control)
        SetCaptureControl(nullptr);
    if (entry.owned && destroy)
        DestroyAndDelete(entry.control);
    return true;
}

void KvCompositeWnd::RemoveAllControls() {
    const KvWndDeleteProbe probe(this);
    while (!probe.IsDeleted() && !controls_.IsEmpty()) {
        const CControl entry = *controls_[0];
        controls_.RemoveAt(0);
        captureControl_.Release();
        if (entry.owned)
            DestroyAndDelete(entry.control);
    }
}

bool KvCompositeWnd::MoveControl(const KvWndPtr& control, KvCompositeWnd* target) {
    if (target == this || (control && target && control->GetParent().Get() == target))
        return true;
    const int index = control && target ? FindControl(control) : -1;
    if (index < 0)
        return false;

    const KvTypedWndPtr<KvCompositeWnd> newParent = target;
    const CControl entry = *controls_[index];
    RemoveControl(index, false);
    if (entry.control)
        entry.control->SetParent(newParent);
    RefreshParentsRecursive(entry.control);
    return newParent && newParent->AddControl(entry.control, entry.owned);
}

void KvCompositeWnd::RefreshParentsRecursive(const KvWndPtr& window) {
    if (window)
        window->RefreshParent();
    if (KvCompositeWnd* composite = KvAsCompositeWnd(window))
        composite->ForEachControl(RefreshParentsRecursive);
}

void KvCompositeWnd::OnUpdateHotState(POINT cursor) {
    ForEachControl([cursor](const KvWndPtr& control) { control->OnUpdateHotState(control->HostPtToClient(cursor)); });
}

void KvCompositeWnd::PaintControls(CGDIBuffer& buffer, const RECT& clip, POINT cursor) {
    if (!buffer.IsReady())
        return;
    IKvImage& image = *buffer.GetImage();
    const RECT outerClip = GetClipOf(image);
    const RECT area = KvIsEmpty(outerClip) ? clip : KvIntersect(clip, outerClip);

    ForEachControl([&](const KvWndPtr& control) {
        if (!KvAsControlWnd(control) || !control->IsVisible(false, false))
            return;
        const RECT rect = control->GetRectInParent();
        const RECT visible = KvIntersect(rect, area);
        if (KvIsEmpty(visible))
            return;
        const ControlViewport viewport(image, outerClip, visible, KvTopLeft(rect));
        control->OnDraw(buffer, KvMakeRect(KvSizeOf(rect)), control->HostPtToClient(cursor));
    });
}
