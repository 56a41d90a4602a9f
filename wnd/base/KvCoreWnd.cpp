// State, lifetime and the walks up the parent chain.
#include "wnd/base/KvCoreWnd.h"

#include <utility>

#include "core/module/KvApp.h"
#include "wnd/base/KvWndServices.h"
#include "wnd/windows/KvWndRelations.h"

KvCoreWnd::~KvCoreWnd() {
    NotifyDeleteProbes();
    KvCoreWnd::SetUserData(nullptr, KvOwnership::kOwned);
}

void KvCoreWnd::OnTimer(uint32_t id) {
    switch (id) {
    case KvTimerMouseLeave:
        CheckMouseLeave();
        break;
    case KvTimerHoverPopupShow:
        OnHoverPopupTimer();
        break;
    case KvTimerHoverPopupWatch:
        CheckHoverPopup(false);
        break;
    case KvTimerDeferredUpdate:
        UpdateWnd();
        break;
    default:
        Default();
    }
}

bool KvCoreWnd::IsAlive(bool checkParents) {
    if (state_ == KvWndStateForeign)
        return IsWindow();
    if (state_ != KvWndStateAlive)
        return false;
    if (!checkParents)
        return true;
    for (KvWndPtr ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (!ancestor->HasOwnHWND() && !ancestor->IsAlive(false))
            return false;
        if (ancestor->IsTopLevel())
            break;
    }
    return true;
}

bool KvCoreWnd::IsClosing(bool includeClosing) {
    return state_ == KvWndStateClosed || (includeClosing && state_ == KvWndStateClosing);
}

bool KvCoreWnd::IsOwnedByThisModule() {
    return ownerModule_ == KvGetAppInstance();
}

void KvCoreWnd::OnInitWnd() {
    ownerModule_ = KvGetAppInstance();
}

void KvCoreWnd::OnExitWnd() {
    KillTimer(KvTimerMouseLeave);
    ForgetMouse();
    ownerModule_ = nullptr;
}

bool KvCoreWnd::RunInitWnd() {
    const KvWndDeleteProbe probe(this);
    state_ = KvWndStateCreating;
    OnInitWnd();
    if (probe.IsDeleted())
        return false;
    state_ = KvWndStateAlive;
    // A window that was destroyed from OnInitWnd has yet to give up what it had built by then.
    return IsWindow() || RunExitWnd();
}

bool KvCoreWnd::RunExitWnd() {
    const KvWndDeleteProbe probe(this);
    state_ = KvWndStateClosing;
    OnExitWnd();
    if (probe.IsDeleted())
        return false;
    state_ = KvWndStateClosed;
    return true;
}

LRESULT KvCoreWnd::DefaultIfSurvived(KvWnd* window, const KvWndDeleteProbe& probe) {
    return probe.HasSurvived() ? window->Default() : 0;
}

bool KvCoreWnd::IsKindOfOrParent(const char* name, bool checkParents) {
    if (!name || !*name)
        return false;
    if (IsKindOf(name))
        return true;
    return checkParents && !AllAncestors([name](KvWnd& ancestor) { return !ancestor.IsKindOfOrParent(name, false); });
}

bool KvCoreWnd::IsVisible(bool checkParents, bool checkTopLevel) {
    if (!visible_)
        return false;
    if (checkParents && !AllAncestors([](KvWnd& ancestor) { return ancestor.IsVisible(false, false); }))
        return false;
    if (!checkTopLevel)
        return true;
    const KvWndPtr topLevel = GetTopLevelWnd();
    return !(topLevel && topLevel->IsIconic()) && !KvIsEmpty(GetClientRect());
}

bool KvCoreWnd::AcceptsInput(KvInputKind kind, bool checkParents) {
    if (kind == KvInputKind::Any)
        return true;
    if (!IsEnabled(false) || !IsVisible(false, false))
        return false;
    return !checkParents || AllAncestors([kind](KvWnd& ancestor) { return ancestor.AcceptsInput(kind, false); });
}

bool KvCoreWnd::AreAncestorsEnabled() {
    return AllAncestors([](KvWnd& ancestor) { return ancestor.IsEnabled(false); });
}

POINT KvCoreWnd::GetOffsetInHost() {
    const KvWndPtr host = GetHostWnd(false);
    POINT offset{};
    for (KvWndPtr ancestor = GetParent(); host && ancestor.IsWindow() && ancestor != host;
         ancestor = ancestor->GetParent())
        offset = offset + KvTopLeft(ancestor->GetRectInParent());
    return offset;
}

KvWndPtr KvCoreWnd::GetHostWnd(bool includeSelf) {
    if (IsTopLevel())
        return includeSelf ? this : nullptr;
    return KvWndPtr::GetHostAncestor(includeSelf ? KvWndPtr(this) : GetParent());
}

KvWndPtr KvCoreWnd::GetTopLevelWnd() {
    for (KvWndPtr window = this; window.IsWindow(); window = window->GetParent()) {
        if (window->IsTopLevel())
            return window;
    }
    return {};
}

void KvCoreWnd::SetFocus() {
    if (IKvFocusService* focus = KvGetFocusService())
        focus->SetFocusTo(this);
}

bool KvCoreWnd::HasFocus(bool orInside, bool option) {
    IKvFocusService* focus = KvGetFocusService();
    return focus && focus->HasFocus(this, orInside, option);
}

bool KvCoreWnd::IsInForegroundProcess() {
    return KvIsWndInForegroundProcess(this);
}

void KvCoreWnd::AddDeleteProbe(IKvWndDeleteProbe* probe) {
    const KvCriticalSectionLock lock(GetToolkitState().GetProbeLock());
    probes_.Add(probe);
}

void KvCoreWnd::RemoveDeleteProbe(IKvWndDeleteProbe* probe) {
    const KvCriticalSectionLock lock(GetToolkitState().GetProbeLock());
    probes_.RemoveAt(probes_.IndexOf(probe));
}

void KvCoreWnd::NotifyDeleteProbes() {
    // One at a time, because a probe may remove others as it is told.
    while (!probes_.IsEmpty()) {
        IKvWndDeleteProbe* probe = probes_[0];
        probes_.RemoveAt(0);
        probe->OnWndDelete(this);
    }
}

void KvCoreWnd::SetUserData(KvWndUserData* data, uint32_t ownership) {
    KvWndUserData* old = std::exchange(userData_, data);
    const uint32_t oldOwnership = std::exchange(userDataOwnership_, ownership);
    if (old == data)
        return;
    const auto deleteArray = std::exchange(deleteUserDataArray_, nullptr);
    if (!(oldOwnership & KvOwnership::kOwned))
        return;
    if (!(oldOwnership & KvOwnership::kArray))
        delete old;
    else if (deleteArray)
        deleteArray(old);
}

bool KvCoreWnd::HitTestClient(POINT point, KvInputKind kind) {
    return KvContains(GetClientRect(), point) && AcceptsInput(kind, false);
}

bool KvCoreWnd::HitTest(POINT parentPoint, KvInputKind kind) {
    return HitTestClient(HostPtToClient(parentPoint), kind);
}
