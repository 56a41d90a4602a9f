#include "Plugins/Input/FLAC/options/CConfigDialog.h"

#include "core/module/KvSharedTools.h"

namespace {

constexpr wchar_t kSettingsSection[] = L"Plugins\\Input\\FLAC";
constexpr wchar_t kDecodeThroughErrorsSetting[] = L"Decode Through Errors";
constexpr wchar_t kRemoveImageBlockSetting[] = L"Remove Image Block";

}  // namespace

CConfigDialog::CConfigDialog() {
    const KvSettingsPtr settings(kSettingsSection);
    decodeThroughErrors_ = settings.ReadInt(kDecodeThroughErrorsSetting, decodeThroughErrors_) != 0;
    removeImageBlock_ = settings.ReadInt(kRemoveImageBlockSetting, removeImageBlock_) != 0;
}

void BuildAboutText(KvString& out) {
    out +=
        L"FLAC Decoder Plugin for Lumora - Version 2.4.3\r\n"
        L"Uses libFLAC and libogg, by Josh Coalson and the Xiph.Org Foundation, under their BSD licences.";
}
