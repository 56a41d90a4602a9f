// The plug-in's two settings, and the dialog that changes them. They are read once, when the object is made, so a
// change reaches only the object whose dialog made it, and later ones.
// Until it is shown the object needs neither a desktop nor the image module, and may be made on any thread.
#pragma once

#include "wnd/controls/KvCheckbox.h"
#include "wnd/windows/KvFixedSizeOkCancelPopupWnd.h"

class CConfigDialog final : public KvFixedSizeOkCancelPopupWnd {
public:
    CConfigDialog();

    KvString GetTitle() override;
    void OnOK() override;
    void AddControls(KvControlsWndFixedSizeLayout& layout) override;

    /// Whether playing goes on after damaged audio.
    bool DecodesThroughErrors() const { return decodeThroughErrors_; }
    /// Whether removing all tags removes the pictures too.
    bool RemovesImageBlock() const { return removeImageBlock_; }

private:
    KvTypedWndPtr<KvCheckbox> AddSection(CLayoutHelper& layout, const wchar_t* heading, const wchar_t* caption,
                                         bool checked);
    void SaveSettings() const;

    bool decodeThroughErrors_ = true;
    bool removeImageBlock_ = false;
    KvTypedWndPtr<KvCheckbox> decodeThroughErrorsBox_;
    KvTypedWndPtr<KvCheckbox> removeImageBlockBox_;
};

/// Appends the plug-in's name, version and credits.
void BuildAboutText(KvString& out);
