// Text: a label, a heading, a bare separator line, or a link that behaves like a button.
#pragma once

#include "wnd/controls/KvButtonBase.h"

enum class KvLinkMode : uint32_t {
    None = 0,
    Clickable = 1,  ///< Fires KvEventClicked.
    Hyperlink = 2,  ///< Opens the link target.
};

namespace KvStaticStyle {
constexpr uint32_t kFrame = 0x1;
constexpr uint32_t kSeparator = 0x2;  ///< An etched line from the end of the text to the right edge.
constexpr uint32_t kTranslate = 0x8;
constexpr uint32_t kNoUnderlineAtRest = 0x10;
constexpr uint32_t kNoUnderlineWhenOver = 0x20;
constexpr uint32_t kHitAnywhere = 0x40;  ///< Not only on the text.
constexpr uint32_t kDropArrow = 0x80;
constexpr uint32_t kTooltipWhenTruncated = 0x100;
}  // namespace KvStaticStyle

/// The thickness of a separator line, before scaling.
constexpr int kKvSeparatorHeight = 2;

class KvStatic : public KvButtonBase {
public:
    KvStatic() { SetColors(kKvDefaultColor); }

    bool OnDraw(CGDIBuffer& target, const RECT& rect, POINT cursor) override;

    const char* GetRuntimeClassName() override { return "KvStatic"; }
    /// To others a static is no button.
    bool IsKindOf(const char* name) override { return IsSameName(name, "KvStatic") || KvControlWnd::IsKindOf(name); }
    bool AcceptsInput(KvInputKind kind, bool checkParents) override;
    SIZE GetLayoutSize(const KvSizeConstraint& constraint) override;
    bool HitTestClient(POINT point, KvInputKind kind) override;
    KvString GetTooltipText(POINT point) override;
    bool UseHandCursor() override { return IsLink(); }
    bool IsInteractive() override { return IsLink(); }
    void OnClicked() override;

    using KvButtonBase::Create;
    /// The layout places the control, so the rectangle is not used.
    virtual bool Create(const KvWndPtr& parent, const KvString& text, const RECT&) { return Create(parent, text); }

    /// The text, translated if the style asks for it.
    KvString GetDisplayText();
    /// The disabled and hover colours always come from the palette.
    void SetColors(KvColor textColor);
    void SetLink(KvLinkMode mode, const KvString& target = {});
    /// KvStaticStyle flags.
    void SetStaticStyle(uint32_t style) { staticStyle_ = style; }
    /// KvTextFlag flags.
    void SetTextFlags(uint32_t flags) { textFlags_ = flags; }
    /// 1 keeps the text on one line, more makes the control that many lines high, and less leaves it to the text.
    void SetLineCount(int count) { lineCount_ = count; }
    void SetMinWidth(int width) { minWidth_ = width; }

private:
    bool IsLink() const { return linkMode_ != KvLinkMode::None; }
    bool HasStyle(uint32_t flag) const { return (staticStyle_ & flag) != 0; }
    uint32_t GetLayoutFlags() const;
    uint32_t GetDrawingFlags(const KvString& text, int height);
    KvColor GetStateColor() const;
    bool IsTruncated();
    /// Answers where the text went.
    RECT DrawText(CGDIBuffer& target, const RECT& rect, const KvString& text);
    void OpenLink();

    KvLinkMode linkMode_ = KvLinkMode::None;
    uint32_t textFlags_ = 0;
    uint32_t staticStyle_ = 0;
    int lineCount_ = -1;
    KvColor textColor_ = 0;
    KvColor disabledColor_ = 0;
    KvColor hoverColor_ = 0;
    KvString linkTarget_;
    /// As last painted.
    RECT textRect_{};
    int minWidth_ = 0;
};
