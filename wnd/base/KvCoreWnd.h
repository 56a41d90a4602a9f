// Everything about a window that needs no handle: its state, its parent and the coordinates that follow from it,
// delete probes, mouse enter and leave, the counting of clicks, and popups that open when the cursor rests on an item.
#pragma once

#include "core/containers/KvArray.h"
#include "core/containers/KvOwnedPtr.h"
#include "core/system/KvTimer.h"
#include "wnd/base/KvWnd.h"
#include "wnd/base/KvWndToolkitState.h"

/// Something in a window that has a hover popup. The values are the window's to choose.
using KvHoverItem = uint64_t;
constexpr KvHoverItem kKvNoHoverItem = 0;

class KvCoreWnd : public KvWnd {
public:
    ~KvCoreWnd() override;

    static KvWndToolkitState& GetToolkitState() { return KvWndToolkitState::Get(); }

    void OnTimer(uint32_t id) override;
    void OnMouseMove(POINT point) override;
    void OnMouseHover(POINT point) override;
    void OnLButtonDown(POINT point) override { HandleButtonDown(point, KvMouseButton::Left); }
    void OnLButtonUp(POINT point) override { HandleButtonUp(point, KvMouseButton::Left); }
    void OnMButtonDown(POINT point) override { HandleButtonDown(point, KvMouseButton::Middle); }
    void OnMButtonUp(POINT point) override { HandleButtonUp(point, KvMouseButton::Middle); }
    void OnRButtonDown(POINT point) override { HandleButtonDown(point, KvMouseButton::Right); }
    void OnRButtonUp(POINT point) override { HandleButtonUp(point, KvMouseButton::Right); }
    void OnButtonPress(POINT point, KvMouseButton button) override;
    void CancelClick() override;
    void OnButtonClick(POINT point, KvMouseButton button, int count) override;

    const char* GetRuntimeClassName() override { return "KvCoreWnd"; }
    bool IsKindOf(const char* name) override { return IsSameName(name, "KvCoreWnd") || KvWnd::IsKindOf(name); }
    HWND GetHWND() override { return nullptr; }
    bool IsWindow() override { return false; }
    bool HasOwnHWND() override { return false; }
    HWND GetHostHWND() override { return GetHWND(); }
    KvWndState GetWndState() override { return state_; }
    bool IsAlive(bool checkParents) override;
    bool IsClosing(bool includeClosing) override;
    bool IsForeignWnd() override { return state_ == KvWndStateForeign; }
    bool IsCurrentThread() override { return GetWindowThreadId() == GetCurrentThreadId(); }
    bool IsCurrentProcess() override { return GetWindowProcessId() == GetCurrentProcessId(); }
    HINSTANCE GetOwnerModule() override { return ownerModule_; }
    bool IsOwnedByThisModule() override;
    void OnInitWnd() override;
    void OnExitWnd() override;
    bool Close() override { return false; }
    bool DestroyWnd() override { return false; }
    bool IsKindOfOrParent(const char* name, bool checkParents) override;
    KvString GetSystemClassName() override { return {}; }
    bool IsZoomed() override { return false; }
    bool IsIconic() override { return false; }
    bool IsVisible(bool checkParents, bool checkTopLevel) override;
    bool AcceptsInput(KvInputKind kind, bool checkParents) override;
    bool HasVisibleArea() override { return IsVisible(false, false) && !KvIsEmpty(GetClientRect()); }
    void Show(bool show) override { ShowWnd(show ? SW_SHOWNOACTIVATE : SW_HIDE); }
    void Hide() override { Show(false); }
    bool IsTopLevel() override { return false; }
    bool IsChildWnd() override { return true; }
    KvString GetText() override { return {}; }
    void SetText(const wchar_t*) override {}

    SIZE GetLayoutSize(const KvSizeConstraint&) override { return {kKvAnyLength, kKvAnyLength}; }
    SIZE GetMinTrackSize() override { return {kKvAnyLength, kKvAnyLength}; }
    uint32_t GetStyle() override { return 0; }
    uint32_t GetExStyle() override { return 0; }
    bool ModifyStyle(uint32_t, uint32_t, uint32_t) override { return false; }
    bool ModifyStyleEx(uint32_t, uint32_t, uint32_t) override { return false; }
    LRESULT SendMsg(UINT, WPARAM, LPARAM, int = 0) override { return 0; }
    bool PostMsg(UINT, WPARAM, LPARAM) override { return false; }

    RECT GetRectInHost() override { return GetRectInParent() + GetOffsetInHost(); }
    POINT GetScreenOrigin() override { return KvTopLeft(GetWindowRect()); }
    POINT GetOffsetInHost() override;
    RECT GetNonClientMargins() override { return {}; }
    void ClientToScreenRect(RECT& rect) override { rect = rect + GetScreenOrigin(); }
    void ClientToScreenPoint(POINT& point) override { point = point + GetScreenOrigin(); }
    void ScreenToClientRect(RECT& rect) override { rect = rect - GetScreenOrigin(); }
    void ScreenToClientPoint(POINT& point) override { point = point - GetScreenOrigin(); }
    void ClientToHostRect(RECT& rect) override { rect = rect + GetOriginInParent(); }
    void ClientToHostPoint(POINT& point) override { point = point + GetOriginInParent(); }
    void HostToClientRect(RECT& rect) override { rect = rect - GetOriginInParent(); }
    void HostToClientPoint(POINT& point) override { point = point - GetOriginInParent(); }
    POINT ClientPtToHost(POINT point) override { return point + GetOriginInParent(); }
    POINT HostPtToClient(POINT point) override { return point - GetOriginInParent(); }
    void UpdateWnd() override {}

    KvWndPtr GetParent() override { return parent_; }
    void SetParent(const KvWndPtr& parent) override { parent_ = parent; }
    void RefreshParent() override {}
    KvWndPtr GetHostWnd(bool includeSelf) override;
    bool IsDirectChildOfHost() override { return GetHostWnd(false) == GetParent(); }
    KvWndPtr GetTopLevelWnd() override;
    KvWndPtr GetActivePopup() override { return {}; }

    void SetFocus() override;
    bool HasFocus(bool orInside, bool option) override;
    bool IsInForegroundProcess() override;
    bool AllowsActivation() override { return true; }
    void BringToFront(bool) override {}
    bool WantsKey(uint32_t) override { return false; }
    bool AnimateRect(uint32_t, const RECT&) override { return false; }
    void StopAnimations() override {}

    bool AddControl(const KvWndPtr&, bool) override { return false; }
    bool MoveControl(const KvWndPtr&, KvCompositeWnd*) override { return false; }
    KvWnd* GetCaptureControl() override { return nullptr; }
    void SetCaptureControl(KvWnd*) override {}
    void SetControlTimer(KvWnd*, uint32_t, uint32_t) override {}
    bool KillControlTimer(KvWnd*, uint32_t) override { return false; }

    void AddDeleteProbe(IKvWndDeleteProbe* probe) override;
    void RemoveDeleteProbe(IKvWndDeleteProbe* probe) override;
    KvWnd* GetWnd() override { return this; }
    using KvWnd::SetUserData;
    void SetUserData(KvWndUserData* data, uint32_t ownership) override;
    KvWndUserData* GetUserData() override { return userData_; }
    bool SetUserFlag(bool flag) override { return userFlag_ = flag; }
    bool GetUserFlag() override { return userFlag_; }

    virtual void SetMarker() { marker_ = true; }
    virtual bool HitTestClient(POINT point, KvInputKind kind);
    virtual bool HitTest(POINT parentPoint, KvInputKind kind);
    virtual KvHoverItem GetHoverItemAt(POINT) { return kKvNoHoverItem; }
    /// Returns when the popup has closed.
    virtual bool ShowHoverPopup(KvHoverItem) { return false; }
    /// Whether a press or release continues the present sequence of clicks.
    virtual bool IsRepeatClick(POINT point, KvMouseButton button, bool checkTime);

    /// Marks the whole window for the next paint.
    bool InvalidateAll() { return Invalidate(false, nullptr, false); }

protected:
    void SetWndState(KvWndState state) { state_ = state; }
    void SetVisibleFlag(bool visible) { visible_ = visible; }

    /// These take the window through the states around OnInitWnd and OnExitWnd. False when it was deleted on the way.
    bool RunInitWnd();
    bool RunExitWnd();

    /// For a destructor that is about to run code which must no longer reach this window.
    void NotifyDeleteProbes();

    /// Calls Default if the window is still there.
    static LRESULT DefaultIfSurvived(KvWnd* window, const KvWndDeleteProbe& probe);

    template <class Predicate>
    bool AllAncestors(Predicate holds) {
        for (KvWndPtr ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent()) {
            if (!holds(*ancestor.Get()))
                return false;
        }
        return true;
    }

    bool AreAncestorsEnabled();

    /// Shows the item's popup after the delay, if the cursor is still on the item then.
    bool ScheduleHoverPopup(KvHoverItem item, uint32_t delayMs);
    /// Closes the open popup when forced, or when the cursor has stayed away from it. False when the window is gone.
    bool CheckHoverPopup(bool force);

private:
    /// No mouse message inside a window carries this point.
    static constexpr POINT kNoMovePoint = {-1, 1};

    POINT GetOriginInParent() { return KvTopLeft(GetRectInParent()); }

    void CheckMouseLeave();
    void ForgetMouse();
    void HandleButtonDown(POINT point, KvMouseButton button);
    void HandleButtonUp(POINT point, KvMouseButton button);
    void RaiseDoubleClick(POINT point);

    void HoverOverItem(POINT point);
    void PressOnHoverItem(POINT point);
    bool OnHoverPopupTimer();
    bool IsCursorOnHoverPopup();
    void KillHoverPopupTimers();

    KvWndPtr parent_;
    KvWndState state_ = KvWndStateNone;
    bool visible_ = true;
    HINSTANCE ownerModule_ = nullptr;
    bool userFlag_ = false;
    bool marker_ = false;
    KvPointerArray<IKvWndDeleteProbe> probes_;
    KvWndUserData* userData_ = nullptr;
    uint32_t userDataOwnership_ = KvOwnership::kOwned;

    bool mouseInside_ = false;
    POINT lastMovePoint_ = kNoMovePoint;

    KvHoverItem shownHoverItem_ = kKvNoHoverItem;
    KvHoverItem pendingHoverItem_ = kKvNoHoverItem;
    /// When the cursor was last seen on the shown item or its popup.
    DWORD hoverTick_ = 0;

    int clickCount_ = 0;
    /// The latest press belongs to the sequence, and has not been released.
    bool isPressed_ = false;
    KvMouseButton clickButton_ = KvMouseButton::None;
    /// Distance counts from the first press of a sequence, time from the end of its latest click.
    POINT pressPoint_{};
    KvTimer clickTimer_;
};
