// What every window can do, whether it has a handle or lives windowless inside another. Geometry is in logical units.
// A window belongs to the thread that created it; only delete probes may be added and removed from other threads.
// The tools module calls through this table, so the order of the operations is binary interface.
#pragma once

#include <concepts>
#include <cstdint>
#include <cstring>

#include "core/text/KvString.h"
#include "wnd/base/KvGeometry.h"
#include "wnd/base/KvWndEvents.h"
#include "wnd/base/KvWndPtr.h"

class KvCompositeWnd;

/// A width or height for which there is no preference, or no limit.
constexpr int kKvAnyLength = -1;

/// What is known already when a window is asked for its preferred size.
struct KvSizeConstraint {
    enum class Request : int { Size = 0, HeightForWidth = 2, Width = 4 };

    int width = kKvAnyLength;
    int height = kKvAnyLength;
    Request request = Request::Size;
};

/// The base of anything that is attached to a window with SetUserData.
class KvWndUserData {
public:
    virtual ~KvWndUserData() = default;
};

class KvWnd : public KvWndEvents {
public:
    KvWnd() = default;
    KvWnd(const KvWnd&) = delete;
    KvWnd& operator=(const KvWnd&) = delete;
    virtual ~KvWnd() = default;

    // Identity and state

    /// Classes are known by name because windows cross modules, and type information does not.
    virtual const char* GetRuntimeClassName() { return "KvWnd"; }
    virtual bool IsKindOf(const char* name) { return IsSameName(name, "KvWnd"); }
    virtual HWND GetHWND() = 0;
    /// True from the start of the window's creation until it is destroyed.
    virtual bool IsWindow() = 0;
    virtual bool HasOwnHWND() = 0;
    virtual HWND GetHostHWND() = 0;
    virtual KvWndState GetWndState() = 0;
    virtual bool IsAlive(bool checkParents) = 0;
    /// Closed, or also on the way there.
    virtual bool IsClosing(bool includeClosing) = 0;
    virtual bool IsForeignWnd() = 0;
    virtual DWORD GetWindowThreadId() = 0;
    virtual bool IsCurrentThread() = 0;
    virtual DWORD GetWindowProcessId() = 0;
    virtual bool IsCurrentProcess() = 0;
    virtual HINSTANCE GetOwnerModule() = 0;
    virtual bool IsOwnedByThisModule() = 0;
    /// The place to create children.
    virtual void OnInitWnd() = 0;
    virtual void OnExitWnd() = 0;
    /// Only asks; the window closes later, if it wants to.
    virtual bool Close() = 0;
    /// Destroys the window. The object stays, and can be created again.
    virtual bool DestroyWnd() = 0;
    virtual bool IsKindOfOrParent(const char* name, bool checkParents) = 0;
    virtual KvString GetSystemClassName() = 0;
    virtual bool IsZoomed() = 0;
    virtual bool IsIconic() = 0;
    virtual bool EnableWnd(bool enable) = 0;
    virtual bool IsEnabled(bool checkParents) = 0;
    virtual bool ShowWnd(int showCommand) = 0;
    /// With `checkTopLevel`, a window that is empty or minimised does not count as visible.
    virtual bool IsVisible(bool checkParents, bool checkTopLevel) = 0;
    virtual bool AcceptsInput(KvInputKind kind, bool checkParents) = 0;
    virtual bool HasVisibleArea() = 0;
    /// Does not activate.
    virtual void Show(bool show) = 0;
    virtual void Hide() = 0;
    virtual bool IsTopLevel() = 0;
    virtual bool IsChildWnd() = 0;
    virtual KvString GetText() = 0;
    virtual void SetText(const wchar_t* text) = 0;

    // Layout and style

    virtual int GetMoveCount() = 0;
    virtual int GetLayoutCount() = 0;
    virtual bool IsLayoutDirty() = 0;
    virtual void SetLayoutDirty() = 0;
    /// Either member of these two may be kKvAnyLength.
    virtual SIZE GetLayoutSize(const KvSizeConstraint& constraint) = 0;
    virtual SIZE GetMinTrackSize() = 0;
    /// The rectangle is in the parent's client coordinates; the flags are SWP_ and KvZOrder flags.
    virtual bool SetWndPos(const RECT& rect, uint32_t flags, const KvWndPtr& insertAfter) = 0;
    virtual uint32_t GetStyle() = 0;
    virtual uint32_t GetExStyle() = 0;
    virtual bool ModifyStyle(uint32_t remove, uint32_t add, uint32_t swpFlags) = 0;
    virtual bool ModifyStyleEx(uint32_t remove, uint32_t add, uint32_t swpFlags) = 0;
    virtual LRESULT SendMsg(UINT message, WPARAM wParam, LPARAM lParam, int reserved = 0) = 0;
    virtual bool PostMsg(UINT message, WPARAM wParam, LPARAM lParam) = 0;

    // Coordinates. The host is the nearest window up the parent chain that has a handle.

    /// On the screen.
    virtual RECT GetWindowRect() = 0;
    virtual RECT GetClientRect() = 0;
    virtual RECT GetRectInParent() = 0;
    virtual RECT GetRectInHost() = 0;
    virtual POINT GetScreenOrigin() = 0;
    /// Where the parent's client area starts in the host's.
    virtual POINT GetOffsetInHost() = 0;
    virtual RECT GetNonClientMargins() = 0;
    virtual void ClientToScreenRect(RECT& rect) = 0;
    virtual void ClientToScreenPoint(POINT& point) = 0;
    virtual void ScreenToClientRect(RECT& rect) = 0;
    virtual void ScreenToClientPoint(POINT& point) = 0;
    /// These six go one step only, to or from the parent's client coordinates.
    virtual void ClientToHostRect(RECT& rect) = 0;
    virtual void ClientToHostPoint(POINT& point) = 0;
    virtual void HostToClientRect(RECT& rect) = 0;
    virtual void HostToClientPoint(POINT& point) = 0;
    virtual POINT ClientPtToHost(POINT point) = 0;
    virtual POINT HostPtToClient(POINT point) = 0;
    /// A null rectangle means the whole window.
    virtual bool Invalidate(bool updateNow, const RECT* rect, bool allChildren) = 0;
    virtual void UpdateWnd() = 0;

    // Relations

    /// For a popup, its owner.
    virtual KvWndPtr GetParent() = 0;
    virtual void SetParent(const KvWndPtr& parent) = 0;
    virtual void RefreshParent() = 0;
    /// A window is its own ancestor.
    virtual bool IsAncestorOf(const KvWndPtr& window) = 0;
    virtual KvWndPtr GetHostWnd(bool includeSelf) = 0;
    virtual bool IsDirectChildOfHost() = 0;
    virtual KvWndPtr GetTopLevelWnd() = 0;
    virtual KvWndPtr GetActivePopup() = 0;

    // Input, timers and animation

    virtual bool HasCapture() = 0;
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual void SetFocus() = 0;
    /// Both flags go to IKvFocusService::HasFocus.
    virtual bool HasFocus(bool orInside, bool option) = 0;
    virtual bool IsInForegroundProcess() = 0;
    virtual bool AllowsActivation() = 0;
    virtual void BringToFront(bool force) = 0;
    virtual void SetTimer(uint32_t id, uint32_t milliseconds) = 0;
    virtual bool KillTimer(uint32_t id) = 0;
    /// True keeps a dialog from taking the key for itself.
    virtual bool WantsKey(uint32_t key) = 0;
    virtual bool IsTabStop() = 0;
    /// Fades from what the rectangle shows now to whatever is painted next. An empty one means the whole window.
    virtual bool AnimateRect(uint32_t milliseconds, const RECT& rect) = 0;
    virtual void StopAnimations() = 0;

    // What a window does for its windowless controls

    /// An owned control is destroyed and deleted when it is removed.
    virtual bool AddControl(const KvWndPtr& control, bool owned) = 0;
    virtual bool MoveControl(const KvWndPtr& control, KvCompositeWnd* target) = 0;
    virtual KvWnd* GetCaptureControl() = 0;
    virtual void SetCaptureControl(KvWnd* control) = 0;
    virtual void SetControlTimer(KvWnd* control, uint32_t id, uint32_t milliseconds) = 0;
    virtual bool KillControlTimer(KvWnd* control, uint32_t id) = 0;
    virtual void MoveControlTimers(KvWnd* control, const KvWndPtr& newHost) = 0;

    // The object

    virtual void AddDeleteProbe(IKvWndDeleteProbe* probe) = 0;
    virtual void RemoveDeleteProbe(IKvWndDeleteProbe* probe) = 0;
    virtual KvWnd* GetWnd() = 0;
    /// The ownership is made of KvOwnership flags. An array can only be deleted as the type that it was made as, so it
    /// has to come through the typed form below; one that comes through this slot alone is never deleted.
    virtual void SetUserData(KvWndUserData* data, uint32_t ownership) = 0;
    virtual KvWndUserData* GetUserData() = 0;
    virtual bool SetUserFlag(bool flag) = 0;
    virtual bool GetUserFlag() = 0;

    template <std::derived_from<KvWndUserData> Data>
    void SetUserData(Data* data, uint32_t ownership) {
        SetUserData(static_cast<KvWndUserData*>(data), ownership);
        deleteUserDataArray_ = [](KvWndUserData* first) { delete[] static_cast<Data*>(first); };
    }

protected:
    /// For IsKindOf.
    static bool IsSameName(const char* asked, const char* own) { return asked && std::strcmp(asked, own) == 0; }

    void (*deleteUserDataArray_)(KvWndUserData*) = nullptr;
};
