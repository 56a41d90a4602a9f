// A window with a Win32 handle. Here the toolkit's logical units meet Windows' device pixels. On its own it is the
// adapter through which a KvWndPtr reaches a window that is not the toolkit's.
#pragma once

#include <optional>

#include "wnd/base/KvCallbackWnd.h"
#include "wnd/base/KvFontRef.h"

/// The tools module's way to deliver a timer.
class IKvCmdTargetEvents {
public:
    virtual void OnTimer(uint32_t id) = 0;

protected:
    ~IKvCmdTargetEvents() = default;
};

class KvBasicWnd : public KvCallbackWnd, public IKvCmdTargetEvents {
public:
    KvBasicWnd() = default;
    /// An adapter.
    explicit KvBasicWnd(HWND handle);

    /// Joins the OnTimer of both bases, so that either reaches the same override.
    void OnTimer(uint32_t id) override { KvCallbackWnd::OnTimer(id); }
    void OnSize(uint32_t type, int width, int height) override;
    LRESULT SendWndMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    const char* GetRuntimeClassName() override { return "KvBasicWnd"; }
    bool IsKindOf(const char* name) override;
    HWND GetHWND() override { return handle_; }
    bool IsWindow() override { return ::IsWindow(handle_); }
    bool HasOwnHWND() override { return true; }
    DWORD GetWindowThreadId() override { return GetWindowThreadProcessId(handle_, nullptr); }
    DWORD GetWindowProcessId() override;
    bool Close() override;
    bool DestroyWnd() override { return !handle_ || DestroyWindow(handle_); }
    KvString GetSystemClassName() override;
    bool IsZoomed() override { return ::IsZoomed(handle_); }
    bool IsIconic() override { return ::IsIconic(handle_); }
    bool EnableWnd(bool enable) override { return EnableWindow(handle_, enable); }
    bool IsEnabled(bool checkParents) override;
    /// Inside a hidden control the window stays hidden.
    bool ShowWnd(int showCommand) override;
    bool IsTopLevel() override { return !isChild_; }
    bool IsChildWnd() override { return isChild_; }
    KvString GetText() override;
    void SetText(const wchar_t* text) override { SetWindowTextW(handle_, text); }

    bool IsLayoutDirty() override { return true; }
    bool SetWndPos(const RECT& rect, uint32_t flags, const KvWndPtr& insertAfter) override;
    uint32_t GetStyle() override { return GetWindowLongW(handle_, GWL_STYLE); }
    uint32_t GetExStyle() override { return GetWindowLongW(handle_, GWL_EXSTYLE); }
    /// False when nothing changes.
    bool ModifyStyle(uint32_t remove, uint32_t add, uint32_t swpFlags) override;
    bool ModifyStyleEx(uint32_t remove, uint32_t add, uint32_t swpFlags) override;
    LRESULT SendMsg(UINT message, WPARAM wParam, LPARAM lParam, int reserved = 0) override;
    bool PostMsg(UINT message, WPARAM wParam, LPARAM lParam) override;

    RECT GetWindowRect() override;
    RECT GetClientRect() override;
    RECT GetRectInParent() override;
    POINT GetScreenOrigin() override;
    RECT GetNonClientMargins() override;
    bool Invalidate(bool updateNow, const RECT* rect, bool allChildren) override;
    void UpdateWnd() override { UpdateWindow(handle_); }

    KvWndPtr GetParent() override;
    void SetParent(const KvWndPtr& parent) override;
    void RefreshParent() override { SetParent(GetParent()); }
    bool IsAncestorOf(const KvWndPtr& window) override;
    KvWndPtr GetActivePopup() override { return KvWndPtr::FromHandle(GetLastActivePopup(handle_)); }

    bool HasCapture() override { return KvWndPtr::FromCaptureWindow() == KvWndPtr(this); }
    void SetCapture() override { ::SetCapture(handle_); }
    void ReleaseCapture() override { ::ReleaseCapture(); }
    /// With `force` the foreground is taken even from another process.
    void BringToFront(bool force) override;
    void SetTimer(uint32_t id, uint32_t milliseconds) override;
    bool KillTimer(uint32_t id) override { return handle_ && ::KillTimer(handle_, id); }
    bool WantsKey(uint32_t key) override;
    bool IsTabStop() override;

    /// A null handle detaches. True when there is a window afterwards.
    virtual bool Attach(HWND handle);
    virtual void Reserved() {}
    /// Comes once in the life of the object.
    virtual void OnFirstShow() {}
    virtual KvFontRef GetFont();
    virtual void SetFont(IKvFont* font, bool redraw);
    virtual bool SetWndPosCore(const KvWndPtr& insertAfter, int x, int y, int width, int height, uint32_t flags);

    /// On the screen: the part of the window that the windowless controls around it leave in view.
    RECT GetVisibleRectInAncestors();

private:
    void TakeFlagsFromStyle(uint32_t style);
    bool ModifyWindowLong(int index, uint32_t remove, uint32_t add, uint32_t swpFlags);
    bool IsInsideHiddenControl();
    void ClipToAncestors(const RECT& rectInHost);
    void SetRegion(const std::optional<RECT>& region);

    HWND handle_ = nullptr;
    bool isChild_ = false;
    std::optional<RECT> region_;
    SIZE lastSize_{};
    bool firstShowDone_ = false;
};
