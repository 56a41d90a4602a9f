#include "core/module/KvSharedTools.h"

#include "core/containers/KvBstr.h"
#include "core/module/CKvSharedToolsHelper.h"
#include "core/module/KvApp.h"
#include "core/module/KvDllString.h"
#include "core/platform/IKvImage.h"
#include "core/platform/IKvReader.h"
#include "core/text/KvFormat.h"

namespace {

IKvImageApp* LoadImageApp() {
    CKvSharedToolsHelper& loader = CKvSharedToolsHelper::Get();
    return loader.LoadImageModule() ? loader.GetImageApp() : nullptr;
}

template <class Factory, class Source>
KvOwnedPtr<IKvReader> CreateReader(const wchar_t* factoryName, Source source) {
    CKvSharedToolsHelper& loader = CKvSharedToolsHelper::Get();
    if (!loader.LoadReaderModule())
        return {};
    Factory* factory = loader.GetLibrary(CKvSharedToolsHelper::Slot::Reader).Get<Factory>(factoryName);
    return KvOwnedPtr<IKvReader>(factory ? factory(source) : nullptr);
}

void ShowStartupFailure(const wchar_t* reason) {
    const KvString message = KvFormat(
        L"The following module has failed to load:\r\n%s\r\n\r\n"
        L"It has reported the following error:\r\n\r\n%s\r\n\r\n"
        L"Please reinstall the latest version of the program.",
        KvGetModuleFilename(), reason);
    MessageBoxW(nullptr, message, L"Critical Error", MB_OK);
}

}  // namespace

bool KvInitializeSharedTools(const KvString& productName) {
    if (KvGetService(&IKvTools::GetProductInfo, false))
        return true;

    IKvTools* tools = KvGetToolsInterface(true);
    if (!tools) {
        ShowStartupFailure(L"Failed to load KvTools");
        return false;
    }
    KvBstr error;
    IKvProductInfo* product = tools->GetProductInfo(true);
    if (!product || !product->Initialize(productName, error.Receive())) {
        ShowStartupFailure(*error.GetText() ? error.GetText() : L"Unknown error loading product information");
        return false;
    }
    tools->CompleteStartup();
    return true;
}

IKvTools* KvGetToolsInterface(bool load) {
    CKvSharedToolsHelper& loader = CKvSharedToolsHelper::Get();
    if (load && !loader.GetTools())
        loader.LoadToolsModule();
    return loader.GetTools();
}

KvOwnedPtr<IKvSettingsStore> KvOpenSettings(const wchar_t* sectionPath) {
    IKvTools* tools = KvGetToolsInterface(true);
    return KvOwnedPtr<IKvSettingsStore>(tools ? tools->OpenSettings(sectionPath) : nullptr);
}

KvOwnedPtr<IKvCompressionService> KvGetCompressionService() {
    IKvTools* tools = KvGetToolsInterface(true);
    return KvOwnedPtr<IKvCompressionService>(tools ? tools->GetCompressionService() : nullptr);
}

KvString KvTranslate(const wchar_t* text) {
    KvString result(text);
    if (IKvTranslator* translator = result.IsEmpty() ? nullptr : KvGetService(&IKvTools::GetTranslator, true)) {
        KvDllString lent(result);
        translator->Translate(&lent);
    }
    return result;
}

bool KvContainsNoCase(const wchar_t* text, const wchar_t* pattern) {
    IKvTextFinder* finder = KvGetService(&IKvTools::GetTextFinder, true);
    return finder && finder->Find(text, pattern, KvFindMode::IgnoreCase) >= 0;
}

KvOwnedPtr<IKvImage> KvCreateImage() {
    IKvImageApp* app = LoadImageApp();
    return KvOwnedPtr<IKvImage>(app ? app->CreateImage() : nullptr);
}

IKvTextRenderer* KvGetTextRenderer() {
    IKvImageApp* app = LoadImageApp();
    return app ? app->GetTextRenderer() : nullptr;
}

IKvImageRecycler* KvGetImageRecycler() {
    IKvImageApp* app = LoadImageApp();
    return app ? app->GetImageRecycler() : nullptr;
}

KvOwnedPtr<IKvReader> KvCreateGenericReader(const wchar_t* pathOrUrl) {
    return CreateReader<decltype(CreateGenericReaderDLL)>(L"CreateGenericReaderDLL", pathOrUrl);
}

KvOwnedPtr<IKvReader> KvCreateFromMemoryReader(IKvReader* source) {
    return CreateReader<decltype(CreateFromMemoryReaderDLL)>(L"CreateFromMemoryReaderDLL", source);
}

int KvSettingsPtr::ReadInt(const wchar_t* name, int defaultValue) const {
    return *this ? Get()->ReadInt(name, defaultValue) : defaultValue;
}

KvString KvGetTempLocationSetting(const KvSettingsPtr& settings, const wchar_t* defaultText, const wchar_t* extraText) {
    if (!settings)
        return defaultText;
    KvBstr location;
    settings->ReadString(location.Receive(), kKvTempLocationSetting, defaultText, 0, extraText);
    return location.GetText();
}
