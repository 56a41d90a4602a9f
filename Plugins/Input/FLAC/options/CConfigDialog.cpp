/*
 * Loads two switches from the plug-in's settings section, shows each as a checkbox under its own
 * heading, and stores them when the user confirms. The two bool members hold the state: the
 * constructor fills them, AddControls copies them into the boxes, and OnOK copies the boxes back
 * before saving. Until OnOK runs, the members and the stored settings stay as they were.
 */
#include "Plugins/Input/FLAC/options/CConfigDialog.h"

#include "core/module/KvSharedTools.h"
#include "wnd/base/KvWndServices.h"

namespace {

constexpr wchar_t kSettingsSection[] = L"Plugins\\Input\\FLAC";
constexpr wchar_t kDecodeThroughErrorsSetting[] = L"Decode Through Errors";
constexpr wchar_t kRemoveImageBlockSetting[] = L"Remove Image Block";

constexpr int kSectionIndent = 16;

bool IsChecked(const KvTypedWndPtr<KvCheckbox>& box) {
    // A third, undetermined state would count as checked.
    return box->GetCheckState() != KvCheckState::Unchecked;
}

}  // namespace

CConfigDialog::CConfigDialog() {
    const KvSettingsPtr settings(kSettingsSection);
    // The member's initial value serves as the default, so a missing entry leaves this on and the
    // next one off.
    decodeThroughErrors_ = settings.ReadInt(kDecodeThroughErrorsSetting, decodeThroughErrors_) != 0;
    removeImageBlock_ = settings.ReadInt(kRemoveImageBlockSetting, removeImageBlock_) != 0;
}

void CConfigDialog::SaveSettings() const {
    // When the section cannot be opened, the new values hold for this object alone.
    if (const KvSettingsPtr settings{kSettingsSection}) {
        settings->WriteInt(kDecodeThroughErrorsSetting, decodeThroughErrors_);
        settings->WriteInt(kRemoveImageBlockSetting, removeImageBlock_);
    }
}

KvString CConfigDialog::GetTitle() {
    return KvTranslate(L"FLAC Options");
}

void CConfigDialog::AddControls(KvControlsWndFixedSizeLayout& layout) {
    decodeThroughErrorsBox_ = AddSection(layout, L"Decoding", L"Decode through errors", decodeThroughErrors_);
    removeImageBlockBox_ = AddSection(layout, L"Tagging", L"Remove all images with tags", removeImageBlock_);
}

KvTypedWndPtr<KvCheckbox> CConfigDialog::AddSection(CLayoutHelper& layout, const wchar_t* heading,
                                                    const wchar_t* caption, bool checked) {
    LayoutFullWidth(AddHeading(KvTranslate(heading), true), layout);

    // The indent lasts while this object lives, so the box must be laid out before the function
    // returns, and the heading before this line.
    const KvUndoLayoutIndent indent(layout, {KvScale(kSectionIndent), 0, 0, 0});
    KvTypedWndPtr<KvCheckbox> box =
        AddCheckbox(KvTranslate(caption), checked ? KvCheckState::Checked : KvCheckState::Unchecked);
    LayoutFullWidth(box, layout);
    return box;
}

void CConfigDialog::OnOK() {
    decodeThroughErrors_ = IsChecked(decodeThroughErrorsBox_);
    removeImageBlock_ = IsChecked(removeImageBlockBox_);
    SaveSettings();
    KvFixedSizeOkCancelPopupWnd::OnOK();
}

void BuildAboutText(KvString& out) {
    out +=
        L"FLAC Decoder Plugin for Lumora - Version " PAVDEC_VERSION L"\r\n"
        L"Uses libFLAC and libogg, by Josh Coalson and the Xiph.Org Foundation, under their BSD licences.";
}
