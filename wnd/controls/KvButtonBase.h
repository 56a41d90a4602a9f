// The base of the clickable controls. It holds a caption, and turns mouse and keyboard input into a visual state,
// clicks, auto-repeat steps and a hover popup. Whoever hears of one of these may delete the control on the spot.
#pragma once

#include "wnd/controls/KvControlWnd.h"

/// The values are the frames of a button's skin element.
enum class KvVisualState : uint32_t { Normal = 0, Over = 1, Pressed = 2, Disabled = 3 };

class KvButtonBase : public KvControlWnd {
public:
    void OnTimer(uint32_t id) override;
    void OnUpdateHotState(POINT cursor) override;
    void OnMouseEnter(POINT) override { InvalidateIfInteractive(); }
    void OnMouseLeave() override;
    void OnLButtonDown(POINT point) override;
    void OnLButtonUp(POINT point) override;
    void OnCaptureChanged(const KvWndPtr& newCapture) override;
    void OnLClick(POINT) override { OnClicked(); }
    void OnLButtonDblClk(POINT) override { FireEvent(KvEventDoubleClick, 0, 0); }
    void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
    void OnSetFocus(const KvWndPtr&) override { InvalidateIfInteractive(); }
    void OnKillFocus(const KvWndPtr&) override { InvalidateIfInteractive(); }
    uint32_t GetCursorAt(POINT) override;

    const char* GetRuntimeClassName() override { return "KvButtonBase"; }
    bool IsKindOf(const char* name) override {
        return IsSameName(name, "KvButtonBase") || KvControlWnd::IsKindOf(name);
    }
    KvString GetText() override { return caption_; }
    void SetText(const wchar_t* text) override;
    bool WantsKey(uint32_t key) override;
    bool IsTabStop() override { return KvControlWnd::IsTabStop() && IsInteractive(); }
    KvHoverItem GetHoverItemAt(POINT point) override;
    bool ShowHoverPopup(KvHoverItem item) override;
    bool IsRepeatClick(POINT point, KvMouseButton button, bool checkTime) override;

    virtual bool UseHandCursor() { return false; }
    virtual bool IsInteractive() { return true; }
    virtual bool SpaceClicks() { return true; }
    virtual void OnClicked();
    virtual void OnRepeat() {}
    /// Needs the skin.
    virtual KvColor GetTextColor(KvVisualState state, const KvString& themeKey);

    using KvControlWnd::Create;
    bool Create(const KvWndPtr& parent, const KvString& caption);

    /// As of the latest paint. The keyboard focus shows as Over.
    KvVisualState GetVisualState() const { return visualState_; }

    /// A held button steps once after the delay, then at each interval, and once more on release, and is not clicked.
    /// A time that is not above 0 turns its steps off.
    void SetRepeatTimes(int delayMs, int intervalMs);
    void SetForcedPressedLook(bool forced);
    void SetForcedOverLook(bool forced);
    /// A popup button shows its hover popup where another would fire a click.
    void SetPopupButton(bool isPopupButton) { isPopupButton_ = isPopupButton; }

protected:
    /// Narrows the rectangle to the text drawn. An empty theme key is that of a push button.
    void DrawCaption(CGDIBuffer& target, RECT& rect, KvString caption, const KvString& themeKey, bool centered);

    /// The width at which a text has to wrap.
    static int GetWidthLimit(const KvSizeConstraint& constraint) {
        return constraint.width > 0 ? constraint.width : kKvNoWidthLimit;
    }

private:
    KvVisualState CalcVisualState(POINT cursor);
    void InvalidateIfInteractive();
    void BeginPress();
    void EndPress();
    void ClearPressedState();
    void OnRepeatTimer();
    KvHoverItem AsHoverItem() const { return reinterpret_cast<KvHoverItem>(this); }

    KvString caption_;
    KvVisualState visualState_ = KvVisualState::Normal;
    bool pressed_ = false;
    bool forcedPressedLook_ = false;
    bool forcedOverLook_ = false;
    int repeatDelayMs_ = -1;
    int repeatIntervalMs_ = -1;
    /// The steps since the press.
    uint32_t repeatCount_ = 0;
    bool isPopupButton_ = false;
};
