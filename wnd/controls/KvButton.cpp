#include "wnd/controls/KvButton.h"

#include "core/module/KvSharedTools.h"
#include "wnd/base/KvTextMetrics.h"
#include "wnd/base/KvWndServices.h"
#include "wnd/windows/CGDIBuffer.h"

namespace {

constexpr SIZE kStandardSize = {75, 23};
constexpr SIZE kCaptionPadding = {20, 8};
constexpr int kCaptionInset = 4;

constexpr int kMaskFrame = 4;
constexpr uint32_t kLeastMaskAlpha = 100;
/// For a frame that stands in for one which the element lacks.
constexpr int kSubstituteFrameAlpha = 100;

SIZE Scaled(SIZE size) {
    return {KvScale(size.cx), KvScale(size.cy)};
}

SIZE GetFrameSize(IKvSkinElement* element) {
    SIZE size{};
    return element ? *element->GetFrameSize(&size) : size;
}

SIZE GetPaddedSize(const KvString& caption, IKvFont* font) {
    const SIZE text = KvMeasureText(caption, font);
    const SIZE padding = Scaled(kCaptionPadding);
    return {text.cx + padding.cx, text.cy + padding.cy};
}

/// The caption leaves room to move down and to the right when it is pressed.
RECT GetCaptionRect(const RECT& button, bool pressed) {
    const int unit = KvScale(1);
    const int inset = KvScale(kCaptionInset);
    const int shift = pressed ? unit : 0;
    return KvDeflate(button, {inset + shift, unit + shift, inset + unit, 2 * unit});
}

bool IsMaskedOut(IKvSkinElement& element, SIZE size, POINT point) {
    constexpr int kAlphaShift = 24;
    const KvOwnedPtr<IKvImage> mask = KvCreateImage();
    if (!mask || !mask->Create(size.cx, size.cy))
        return false;
    RECT whole;
    element.Draw(mask.Get(), mask->GetClipRect(&whole), kMaskFrame);
    return mask->GetPixel(point.x, point.y) >> kAlphaShift < kLeastMaskAlpha;
}

}  // namespace

SIZE CalcButtonSize(const KvString& caption, const KvString& frameName, const KvString& itemName) {
    const SIZE size = KvMaxSize(Scaled(kStandardSize), GetFrameSize(KvGetSkinElement(frameName, itemName)));
    return KvMaxSize(size, GetPaddedSize(KvTranslate(caption), nullptr));
}

void KvButton::SetSkinNames(const KvString& frame, const KvString& item) {
    frameName_ = frame;
    itemName_ = item;
}

IKvSkinElement* KvButton::GetSkinElement() const {
    return KvGetSkinElement(GetFrameName(), GetItemName());
}

SIZE KvButton::GetLayoutSize(const KvSizeConstraint&) {
    SIZE size = standardSize_ ? Scaled(kStandardSize) : SIZE{};
    if (!frameName_.IsEmpty() || !itemName_.IsEmpty())
        size = KvMaxSize(size, GetFrameSize(GetSkinElement()));
    if (standardSize_ || !GetText().IsEmpty())
        size = KvMaxSize(size, GetPaddedSize(GetText(), GetFont().Get()));
    return size;
}

bool KvButton::HitTestClient(POINT point, KvInputKind kind) {
    if (!KvButtonBase::HitTestClient(point, kind))
        return false;
    IKvSkinElement* element = GetSkinElement();
    const bool hasMask = element && element->GetFrameCount() > kMaskFrame;
    return !hasMask || !IsMaskedOut(*element, KvSizeOf(GetClientRect()), point);
}

bool KvButton::OnDraw(CGDIBuffer& target, const RECT& rect, POINT) {
    if (IKvSkinElement* element = GetSkinElement())
        DrawFrame(*target.GetImage(), rect, *element);
    RECT captionRect = GetCaptionRect(rect, GetVisualState() == KvVisualState::Pressed);
    DrawCaption(target, captionRect, GetText(), GetFrameName() + L"::" + GetItemName(), true);
    return true;
}

void KvButton::DrawFrame(IKvImage& target, const RECT& rect, IKvSkinElement& element) const {
    IKvImage& frames = *element.GetImage();
    const int savedAlpha = frames.GetAlpha();
    int frame = static_cast<int>(GetVisualState());
    if (frame >= element.GetFrameCount()) {
        frame = GetVisualState() == KvVisualState::Disabled ? 0 : element.GetFrameCount() - 1;
        frames.SetAlpha(kSubstituteFrameAlpha);
    }
    const RECT place = stretch_ ? rect : CLayoutHelper(rect).GetCenteredRect(GetFrameSize(&element), true, false);
    element.Draw(&target, &place, frame);
    frames.SetAlpha(savedAlpha);
}
