// A dialog: a popup with a bar of buttons along its bottom edge, below a separator line. Cancel, Escape and the
// caption's close button all end it with KvPopupResult::kCancel.
#pragma once

#include "core/containers/KvMap.h"
#include "wnd/controls/KvButton.h"
#include "wnd/controls/KvStatic.h"
#include "wnd/windows/KvPopupWnd.h"

namespace KvButtonId {
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kHelp = 9;
constexpr int kLeft = 100;
constexpr int kApply = 101;
}  // namespace KvButtonId

class KvOkCancelPopupWnd : public KvPopupWnd {
public:
    void OnClose() override;
    /// Leaves the room above the bar free.
    void OnLayout(CLayoutHelper& layout) override;

    const char* GetRuntimeClassName() override { return "KvOkCancelPopupWnd"; }
    bool IsKindOf(const char* name) override;
    void OnInitWnd() override;
    SIZE CalcIdealSize(SIZE client, bool addMargins, bool scale) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override { EndPopup(KvPopupResult::kCancel); }

    virtual void PlaceButtons(CLayoutHelper& bar, SIZE buttonSize);
    virtual void PlaceBottomButtonsWnd() {}
    virtual void LayoutBarRemainder(CLayoutHelper& /*bar*/, SIZE /*buttonSize*/) {}
    virtual bool HasOKButton() { return !noOk_; }
    virtual bool HasCancelButton() { return !doneMode_; }
    virtual bool HasApplyButton() { return false; }
    virtual bool HasHelpButton() { return false; }
    /// One more button, at the left end of the bar.
    virtual bool HasLeftButton() { return false; }
    virtual bool HasSeparator() { return true; }
    virtual void OnApply() {}
    virtual void OnHelp() {}
    virtual void OnLeftButton() {}
    virtual void OnOKClicked() { OnOK(); }
    virtual void OnCancelClicked() { OnCancel(); }
    virtual void OnApplyClicked() { OnApply(); }
    virtual void OnHelpClicked() { OnHelp(); }
    virtual void OnLeftButtonClicked() { OnLeftButton(); }

    void UpdateButtonLabels();

    // These count from the next time that the window is created.

    /// There is no Cancel, OK reads "Done", and closing the window means OK.
    void SetDoneMode(bool doneMode) { doneMode_ = doneMode; }
    void SetNoOK(bool noOk) { noOk_ = noOk; }
    /// The label is shown as it is, untranslated.
    void SetButtonLabel(int buttonId, const KvString& label) { labelOverrides_.SetAt(buttonId, label); }

private:
    KvTypedWndPtr<KvButton> AddBarButton(bool wanted, void (KvOkCancelPopupWnd::*onClicked)());
    void UpdateButtonLabel(const KvWndPtr& button, int buttonId, const wchar_t* defaultLabel) const;
    SIZE CalcCommonButtonSize() const;
    void PlaceFromRight(const KvWndPtr& button, CLayoutHelper& bar, int width);

    KvTypedWndPtr<KvStatic> separator_;
    KvTypedWndPtr<KvButton> okButton_;
    KvTypedWndPtr<KvButton> cancelButton_;
    KvTypedWndPtr<KvButton> applyButton_;
    KvTypedWndPtr<KvButton> helpButton_;
    KvTypedWndPtr<KvButton> leftButton_;
    KvMap<int, int, KvString, const KvString&> labelOverrides_;
    bool doneMode_ = false;
    bool noOk_ = false;
};
