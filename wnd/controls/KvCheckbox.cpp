#include "wnd/controls/KvCheckbox.h"

#include "wnd/base/KvTextMetrics.h"
#include "wnd/base/KvWndServices.h"
#include "wnd/windows/CGDIBuffer.h"

namespace {

constexpr wchar_t kSkinFrame[] = L"Frame";
constexpr wchar_t kSkinItem[] = L"CheckBox";
constexpr wchar_t kThemeKey[] = L"Frame::Checkbox";

constexpr int kFallbackBoxSide = 16;
constexpr int kCaptionGap = 4;
constexpr int kVerticalPadding = 4;
/// How far the box lies below the top of a caption of several lines.
constexpr int kFirstLineOffset = 2;
constexpr int kIndeterminateAlpha = 128;

SIZE GetBoxSize() {
    IKvSkin* skin = KvGetSkin();
    IKvSkinElement* element = skin ? skin->GetElement(kSkinFrame, kSkinItem, true) : nullptr;
    SIZE size = {KvScale(kFallbackBoxSide), KvScale(kFallbackBoxSide)};
    return element ? *element->GetFrameSize(&size) : size;
}

}  // namespace

void KvCheckbox::OnClicked() {
    SetCheckState(checkState_ == KvCheckState::Checked ? KvCheckState::Unchecked : KvCheckState::Checked);
}

void KvCheckbox::SetCheckState(KvCheckState state) {
    checkState_ = state;
    InvalidateAll();
    FireEvent(KvEventClicked, 0, 0);
}

bool KvCheckbox::HitTestClient(POINT point, KvInputKind kind) {
    return KvButtonBase::HitTestClient(point, kind) && KvContains(hitRect_, point);
}

SIZE KvCheckbox::GetLayoutSize(const KvSizeConstraint& constraint) {
    const SIZE box = GetBoxSize();
    const int column = box.cx + KvScale(kCaptionGap);
    const SIZE text = KvMeasureText(GetText(), GetFont().Get(), 0, GetWidthLimit(constraint) - column);
    return {column + text.cx, std::max(text.cy, box.cy) + KvScale(kVerticalPadding)};
}

bool KvCheckbox::OnDraw(CGDIBuffer& target, const RECT& rect, POINT) {
    IKvSkinElement* element = KvGetSkinElement(kSkinFrame, kSkinItem);
    if (!element)
        return true;

    const int side = GetBoxSize().cx;
    CLayoutHelper layout(rect);
    const RECT column = layout.TakeLeft(side, KvScale(kCaptionGap)).freeRect;
    RECT caption = layout.freeRect;
    DrawCaption(target, caption, GetText(), kThemeKey, false);

    const bool isOneLine = KvHeight(caption) <= KvGetLineHeight(GetFont().Get());
    const int top = isOneLine ? column.top + (KvHeight(column) - side) / 2 : caption.top + KvScale(kFirstLineOffset);
    DrawBox(*target.GetImage(), KvMakeRect({column.left, top}, {side, side}), *element);

    hitRect_ = KvMakeRect({caption.right - rect.left, KvHeight(rect)});
    return true;
}

void KvCheckbox::DrawBox(IKvImage& target, const RECT& box, IKvSkinElement& element) const {
    const int uncheckedFrame = 2 * static_cast<int>(GetVisualState());
    const int checkedFrame = uncheckedFrame + 1;
    element.Draw(&target, &box, checkState_ == KvCheckState::Checked ? checkedFrame : uncheckedFrame);
    if (checkState_ == KvCheckState::Indeterminate) {
        element.GetImage()->SetAlpha(kIndeterminateAlpha);
        element.Draw(&target, &box, checkedFrame);
        element.GetImage()->SetAlpha(kKvOpaque);
    }
}
