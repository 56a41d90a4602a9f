// The base of every windowless control. Its place, visibility and style are plain fields; painting, the mouse capture,
// timers and animations are borrowed from its parent, and quietly do nothing without one.
#pragma once

#include <atomic>

#include "wnd/base/KvCallbackWnd.h"
#include "wnd/base/KvFontRef.h"
#include "wnd/tooltip/CTooltipHelper.h"

class KvControlWnd : public KvCallbackWnd {
public:
    ~KvControlWnd() override;

    bool OnDraw(CGDIBuffer& buffer, const RECT& client, POINT cursor) override;
    void OnMouseHover(POINT point) override;
    void OnMouseLeave() override { DestroyTooltip(); }

    const char* GetRuntimeClassName() override { return "KvControlWnd"; }
    bool IsKindOf(const char* name) override;
    bool IsWindow() override;
    DWORD GetWindowThreadId() override { return threadId_; }
    DWORD GetWindowProcessId() override { return GetCurrentProcessId(); }
    /// The control stays in its parent's list.
    bool DestroyWnd() override;
    bool EnableWnd(bool enable) override;
    bool IsEnabled(bool checkParents) override;
    /// Knows SW_HIDE, SW_SHOWNOACTIVATE and SW_SHOW.
    bool ShowWnd(int showCommand) override;
    /// The parent's list decides the z-order.
    bool SetWndPos(const RECT& rect, uint32_t flags, const KvWndPtr& insertAfter) override;
    uint32_t GetStyle() override { return style_; }
    bool ModifyStyle(uint32_t remove, uint32_t add, uint32_t swpFlags) override;
    RECT GetWindowRect() override;
    RECT GetClientRect() override { return KvMakeRect(KvSizeOf(rect_)); }
    RECT GetRectInParent() override { return rect_; }
    bool Invalidate(bool updateNow, const RECT* rect, bool allChildren) override;
    void UpdateWnd() override;
    /// Running timers move to the new parent.
    void SetParent(const KvWndPtr& parent) override;
    bool HasCapture() override;
    void SetCapture() override;
    void ReleaseCapture() override;
    void SetTimer(uint32_t id, uint32_t milliseconds) override;
    bool KillTimer(uint32_t id) override;
    bool IsTabStop() override;
    bool AnimateRect(uint32_t milliseconds, const RECT& rect) override;
    void StopAnimations() override;

    /// Adding the control to the parent's list is up to the caller.
    virtual bool Create(const KvWndPtr& parent);
    /// May change the rectangle that is about to be invalidated.
    virtual void OnInvalidate(RECT&) {}
    virtual KvFontRef GetFont() { return {font_.Get(), false}; }
    virtual void SetFontSpec(int sizePercent, int weightPercent, bool italic);
    virtual void SetFont(IKvFont* font, bool redraw, bool owned);
    virtual void SetTooltipText(const KvString& text) { tooltip_.SetContent(text, nullptr); }
    virtual void SetTooltipDelay(uint32_t milliseconds) { tooltip_.SetShowDelay(static_cast<int>(milliseconds)); }
    /// Where on the screen the tooltip's content is to start; kKvNoPoint for beside the cursor.
    virtual void SetTooltipAnchor(POINT anchor) { tooltip_.SetAnchor(anchor); }
    virtual void DestroyTooltip() { tooltip_.DeleteWindow(); }
    virtual KvString GetTooltipText(POINT) { return tooltip_.GetText(); }
    /// The picture stays the control's, and has to last until the tooltip is destroyed or has other content.
    virtual IKvImage* GetTooltipImage(POINT) { return nullptr; }

    /// Shows or hides the real child windows inside this control, however deep.
    void ShowChildWindows(bool show);

protected:
    void SetTabStop(bool tabStop) { tabStop_ = tabStop; }

private:
    KvFontRef font_;
    RECT rect_{};
    std::atomic<bool> enabled_ = true;
    /// WS_VISIBLE here does not follow ShowWnd.
    uint32_t style_ = WS_CHILD | WS_VISIBLE;
    bool tabStop_ = false;
    CTooltipHelper tooltip_;
    DWORD threadId_ = 0;
};

/// Null when the window is of another kind.
KvControlWnd* KvAsControlWnd(const KvWndPtr& window);
