#include "wnd/windows/KvOkCancelPopupWnd.h"

#include "core/module/KvSharedTools.h"
#include "wnd/base/KvWndServices.h"

bool KvOkCancelPopupWnd::IsKindOf(const char* name) {
    return IsSameName(name, "KvOkCancelPopupWnd") || KvPopupWnd::IsKindOf(name);
}

void KvOkCancelPopupWnd::OnInitWnd() {
    KvPopupWnd::OnInitWnd();
    okButton_ = AddBarButton(HasOKButton(), &KvOkCancelPopupWnd::OnOKClicked);
    cancelButton_ = AddBarButton(HasCancelButton(), &KvOkCancelPopupWnd::OnCancelClicked);
    applyButton_ = AddBarButton(HasApplyButton(), &KvOkCancelPopupWnd::OnApplyClicked);
    helpButton_ = AddBarButton(HasHelpButton(), &KvOkCancelPopupWnd::OnHelpClicked);
    leftButton_ = AddBarButton(HasLeftButton(), &KvOkCancelPopupWnd::OnLeftButtonClicked);
    if (HasSeparator())
        separator_ = AddEmptyStatic();
    UpdateButtonLabels();
    if (okButton_)
        okButton_->SetFocus();
}

KvTypedWndPtr<KvButton> KvOkCancelPopupWnd::AddBarButton(bool wanted, void (KvOkCancelPopupWnd::*onClicked)()) {
    if (!wanted)
        return {};
    KvTypedWndPtr<KvButton> button = AddButton({});
    button->AddCallback(this, KvEventClicked, onClicked);
    return button;
}

void KvOkCancelPopupWnd::UpdateButtonLabels() {
    UpdateButtonLabel(okButton_, KvButtonId::kOk, doneMode_ ? L"Done" : L"OK");
    UpdateButtonLabel(cancelButton_, KvButtonId::kCancel, L"Cancel");
    UpdateButtonLabel(applyButton_, KvButtonId::kApply, L"Apply");
    UpdateButtonLabel(helpButton_, KvButtonId::kHelp, L"Help");
    UpdateButtonLabel(leftButton_, KvButtonId::kLeft, L"Left");
}

void KvOkCancelPopupWnd::UpdateButtonLabel(const KvWndPtr& button, int buttonId, const wchar_t* defaultLabel) const {
    if (!button)
        return;
    const KvString* label = labelOverrides_.Find(buttonId);
    button->SetText(label ? *label : KvTranslate(defaultLabel));
}

void KvOkCancelPopupWnd::OnClose() {
    if (doneMode_)
        OnOK();
    else
        OnCancel();
}

LRESULT KvOkCancelPopupWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case KVWM_POPUPOK:
        OnOK();
        return TRUE;
    case KVWM_POPUPCANCEL:
        OnCancel();
        return TRUE;
    default:
        return KvPopupWnd::WindowProc(message, wParam, lParam);
    }
}

SIZE KvOkCancelPopupWnd::CalcIdealSize(SIZE client, bool addMargins, bool scale) {
    const int gap = KvScale(kKvStandardSpacing);
    SIZE size = KvPopupWnd::CalcIdealSize(client, addMargins, scale);
    size.cy += gap + GetDefaultButtonHeight();
    if (HasSeparator())
        size.cy += KvScale(kKvSeparatorHeight) + 2 * gap;
    return size;
}

void KvOkCancelPopupWnd::OnLayout(CLayoutHelper& layout) {
    AlignAttachedLabels();
    const int gap = KvScale(kKvStandardSpacing);
    layout.freeRect = KvDeflate(layout.freeRect, {gap, gap, gap, gap});

    const SIZE buttonSize = CalcCommonButtonSize();
    CLayoutHelper bar = layout.TakeBottom(buttonSize.cy, gap);
    PlaceButtons(bar, buttonSize);
    if (separator_)
        separator_->SetWndPos(layout.TakeBottom(KvScale(kKvSeparatorHeight), gap).freeRect, 0, {});
}

SIZE KvOkCancelPopupWnd::CalcCommonButtonSize() const {
    SIZE largest{};
    for (KvButton* button : {okButton_.Get(), cancelButton_.Get(), helpButton_.Get()}) {
        if (button)
            largest = KvMaxSize(largest, button->GetLayoutSize({}));
    }
    return largest;
}

void KvOkCancelPopupWnd::PlaceButtons(CLayoutHelper& bar, SIZE buttonSize) {
    PlaceFromRight(helpButton_, bar, buttonSize.cx);
    PlaceFromRight(applyButton_, bar, buttonSize.cx);
    PlaceFromRight(cancelButton_, bar, buttonSize.cx);
    if (leftButton_)
        LayoutFromLeft(leftButton_, bar);
    PlaceFromRight(okButton_, bar, buttonSize.cx);
    LayoutBarRemainder(bar, buttonSize);
}

void KvOkCancelPopupWnd::PlaceFromRight(const KvWndPtr& button, CLayoutHelper& bar, int width) {
    if (!button)
        return;
    const CLayoutHelper place = bar.TakeRight(width < 0 ? KvWidth(bar.freeRect) : width, KvScale(kKvStandardSpacing));
    PlaceControl(button, place.freeRect, true);
}
