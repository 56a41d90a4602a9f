#include "wnd/controls/KvStatic.h"

#include <cmath>

#include "core/module/KvSharedTools.h"
#include "wnd/base/KvTextMetrics.h"
#include "wnd/base/KvWndServices.h"
#include "wnd/controls/KvOpenURL.h"
#include "wnd/windows/CGDIBuffer.h"
#include "wnd/windows/KvShowMessage.h"

namespace {

/// Only this one is scaled.
constexpr int kFramePadding = 6;
constexpr RECT kFrameInsets = {2, 2, 2, 2};
constexpr int kDropArrowWidth = 13;
constexpr int kSeparatorGap = 8;

/// A text is centred vertically in a rectangle that is too low for a second line.
constexpr double kMostLinesToCenter = 1.9;
constexpr uint32_t kTruncationTooltipDelayMs = 1;

void DrawEtchedFrame(IKvImage& image, const RECT& rect) {
    image.FrameRectangleTwoColor(&rect, KvGetPaletteColor(KvPaletteIndex::EdgeShadow),
                                 KvGetPaletteColor(KvPaletteIndex::EdgeLight));
}

void DrawSeparator(IKvImage& image, const RECT& room) {
    const int height = KvScale(kKvSeparatorHeight);
    const RECT line = KvMakeRect({room.left, room.top + (KvHeight(room) - height) / 2}, {KvWidth(room), height});
    if (!KvIsEmpty(line))
        DrawEtchedFrame(image, line);
}

void DrawDropArrow(CGDIBuffer& target, POINT center, KvColor color) {
    for (int row = -1; row <= 1; ++row) {
        const int halfWidth = 1 - row;
        target.DrawLine(center.x - halfWidth, center.y + row, center.x + halfWidth + 1, center.y + row, color);
    }
}

}  // namespace

KvString KvStatic::GetDisplayText() {
    return HasStyle(KvStaticStyle::kTranslate) ? KvTranslate(GetText()) : GetText();
}

void KvStatic::SetColors(KvColor textColor) {
    textColor_ = textColor == kKvDefaultColor ? KvGetPaletteColor(KvPaletteIndex::Text) : textColor;
    disabledColor_ = KvGetPaletteColor(KvPaletteIndex::DisabledText);
    hoverColor_ = KvGetPaletteColor(KvPaletteIndex::HoverText);
}

void KvStatic::SetLink(KvLinkMode mode, const KvString& target) {
    linkMode_ = mode;
    linkTarget_ = target;
}

bool KvStatic::AcceptsInput(KvInputKind kind, bool checkParents) {
    return (kind != KvInputKind::Click || IsLink()) && KvButtonBase::AcceptsInput(kind, checkParents);
}

bool KvStatic::HitTestClient(POINT point, KvInputKind kind) {
    return KvButtonBase::HitTestClient(point, kind) &&
           (kind == KvInputKind::Any || HasStyle(KvStaticStyle::kHitAnywhere) || KvContains(textRect_, point));
}

uint32_t KvStatic::GetLayoutFlags() const {
    return textFlags_ | KvTextFlag::kAlways | (lineCount_ == 1 ? KvTextFlag::kSingleLine : 0);
}

SIZE KvStatic::GetLayoutSize(const KvSizeConstraint& constraint) {
    const KvString text = GetDisplayText();
    if (HasStyle(KvStaticStyle::kSeparator) && text.IsEmpty())
        return {kKvAnyLength, KvScale(kKvSeparatorHeight)};

    const int limit = GetWidthLimit(constraint);
    const SIZE content = lineCount_ > 1 ? SIZE{limit, lineCount_ * KvGetLineHeight(GetFont().Get())}
                                        : KvMeasureText(text, GetFont().Get(), GetLayoutFlags(), limit);
    const int arrow = HasStyle(KvStaticStyle::kDropArrow) ? kDropArrowWidth : 0;
    const int frame = HasStyle(KvStaticStyle::kFrame) ? KvScale(kFramePadding) : 0;
    // Several lines without a width limit are as wide as can be already.
    const int64_t width = std::max<int64_t>(int64_t{content.cx} + arrow, minWidth_) + frame;
    return {static_cast<int>(std::min<int64_t>(width, kKvNoWidthLimit)), content.cy + frame};
}

bool KvStatic::OnDraw(CGDIBuffer& target, const RECT& rect, POINT) {
    textRect_ = DrawText(target, rect, GetDisplayText()) - KvTopLeft(rect);
    return true;
}

RECT KvStatic::DrawText(CGDIBuffer& target, const RECT& rect, const KvString& text) {
    IKvImage& image = *target.GetImage();
    CLayoutHelper layout(rect);
    if (HasStyle(KvStaticStyle::kFrame)) {
        DrawEtchedFrame(image, rect);
        layout.freeRect = KvDeflate(rect, kFrameInsets);
    }
    if (HasStyle(KvStaticStyle::kDropArrow))
        DrawDropArrow(target, KvCenter(layout.TakeRight(kDropArrowWidth, 0).freeRect), GetStateColor());

    RECT textRect = layout.freeRect;
    image.RenderText(text, &textRect, GetStateColor(), GetFont().Get(), GetDrawingFlags(text, KvHeight(textRect)));

    if (HasStyle(KvStaticStyle::kSeparator))
        DrawSeparator(image,
                      {textRect.right + (text.IsEmpty() ? 0 : kSeparatorGap), rect.top, rect.right, rect.bottom});
    return textRect;
}

uint32_t KvStatic::GetDrawingFlags(const KvString& text, int height) {
    uint32_t flags = GetLayoutFlags();
    const bool isOver = GetVisualState() == KvVisualState::Over;
    if (IsLink() && !HasStyle(isOver ? KvStaticStyle::kNoUnderlineWhenOver : KvStaticStyle::kNoUnderlineAtRest))
        flags |= KvTextFlag::kUnderline;

    const bool isAligned = (flags & (KvTextFlag::kVerticalCenter | KvTextFlag::kBottom)) != 0;
    if (!isAligned && text.Find(L"\n") < 0 &&
        height <= std::lround(KvGetLineHeight(GetFont().Get()) * kMostLinesToCenter))
        flags |= KvTextFlag::kVerticalCenter;
    return flags;
}

KvColor KvStatic::GetStateColor() const {
    switch (GetVisualState()) {
    case KvVisualState::Disabled:
        return disabledColor_;
    case KvVisualState::Over:
        return hoverColor_;
    default:
        return textColor_;
    }
}

bool KvStatic::IsTruncated() {
    const RECT client = GetClientRect();
    return textFlags_ & KvTextFlag::kRight ? textRect_.left <= client.left : textRect_.right >= client.right;
}

KvString KvStatic::GetTooltipText(POINT point) {
    if (!HasStyle(KvStaticStyle::kTooltipWhenTruncated))
        return KvButtonBase::GetTooltipText(point);
    if (!KvContains(textRect_, point) || !IsTruncated())
        return {};

    // The whole text appears at once, right over the truncated one.
    POINT anchor = {textRect_.left, textRect_.top + 1};
    ClientToScreenPoint(anchor);
    SetTooltipAnchor(anchor);
    SetTooltipDelay(kTruncationTooltipDelayMs);
    return GetText();
}

void KvStatic::OnClicked() {
    if (linkMode_ == KvLinkMode::Clickable)
        FireEvent(KvEventClicked, 0, 0);
    else if (linkMode_ == KvLinkMode::Hyperlink)
        OpenLink();
}

void KvStatic::OpenLink() {
    // The shell may dispatch messages while it works.
    const KvWndDeleteProbe probe(this);
    const KvString target = linkTarget_;
    if (!KvOpenURL(target)) {
        MessageBeep(MB_ICONHAND);
        KvShowMessage(KvTranslate(L"Can't open link:\r\n\r\n") + target, KvTranslate(L"Information"), {});
    } else if (probe.HasSurvived()) {
        InvalidateAll();
    }
}
