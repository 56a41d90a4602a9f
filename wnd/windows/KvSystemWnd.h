// A Win32 window whose messages the toolkit handles: it creates or subclasses the window and turns each message into
// an event. The object and the window may end in either order. Deleting the object does not destroy the window, which
// is left to its original procedure.
#pragma once

#include <optional>

#include "wnd/windows/KvBasicWnd.h"

class KvMessageWnd : public KvBasicWnd {};

class KvSystemWnd : public KvMessageWnd {
public:
    ~KvSystemWnd() override;

    LRESULT Default() override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCreate(CREATESTRUCTW*) override;
    void OnDestroy() override;
    void OnClose() override { DestroyWnd(); }
    void OnChangeCbChain(const KvWndPtr& removed, const KvWndPtr& next) override;

    const char* GetRuntimeClassName() override { return "KvSystemWnd"; }
    bool IsKindOf(const char* name) override;
    bool DestroyWnd() override;
    bool Attach(HWND handle) override;

    virtual bool Subclass();
    virtual bool Unsubclass();
    /// Takes over the messages of a window that was created elsewhere.
    virtual bool AttachForeign(HWND handle);
    /// Whether the window's messages reach this object.
    virtual bool IsOwnWindowProc();
    virtual bool RemovePendingMessages(UINT message, bool all);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual bool OnEraseBkgnd(HDC) { return Default() != 0; }
    /// False lets Default run.
    virtual bool OnSetCursor(const KvWndPtr& window, int hitTest, UINT mouseMessage);
    /// Follows a successful DestroyWnd.
    virtual void OnDestroyed() {}
    virtual bool WantsClipboardViewer() { return false; }

    /// The rectangle is in device pixels. The parent may be a windowless control.
    bool Create(uint32_t exStyle, const wchar_t* className, const wchar_t* windowName, uint32_t style, const RECT& rect,
                const KvWndPtr& parent);
    bool SetApplicationIcon();

protected:
    /// While this is on, WM_PAINT validates the window without painting it.
    void SuppressPainting(bool suppress) { paintingSuppressed_ = suppress; }
    /// False for KvCursorId::kNone.
    static bool ShowStockCursor(uint32_t cursorId);

private:
    struct Message {
        UINT id = WM_NULL;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    };

    /// Empty for a message that belongs to another group.
    using Answer = std::optional<LRESULT>;

    Answer DispatchLifeMessage(UINT message, WPARAM wParam, LPARAM lParam);
    Answer DispatchDisplayMessage(UINT message, WPARAM wParam, LPARAM lParam);
    Answer DispatchButtonMessage(UINT message, WPARAM wParam, LPARAM lParam);
    Answer DispatchPointerMessage(UINT message, WPARAM wParam, LPARAM lParam);
    Answer DispatchKeyboardMessage(UINT message, WPARAM wParam, LPARAM lParam);
    Answer DispatchCommandMessage(UINT message, WPARAM wParam, LPARAM lParam);
    Answer DispatchSystemMessage(UINT message, WPARAM wParam, LPARAM lParam);

    LRESULT HandleCreate(CREATESTRUCTW* parameters);
    void HandlePaint();
    void HandleMinMaxInfo(MINMAXINFO* info);
    LRESULT HandleSetCursor(HWND window, int hitTest, UINT mouseMessage);
    LRESULT HandleContextMenu(HWND window, POINT screenPoint);
    LRESULT HandleGesture(HGESTUREINFO gesture);
    LRESULT HandleFocusChange(bool gained, HWND other);
    LRESULT HandleCommand(uint32_t id, uint32_t code);
    LRESULT HandleNotify(NMHDR* header);
    POINT GetWheelPoint(LPARAM lParam);

    /// Takes the handle out of the tools module's lists and frees what went with it.
    void ForgetHandle();
    void FreeIcon();

    WNDPROC savedProc_ = DefWindowProcW;
    Message current_;
    KvWndPtr nextClipboardViewer_;
    HICON icon_ = nullptr;
    bool painting_ = false;
    bool paintingSuppressed_ = false;
};
