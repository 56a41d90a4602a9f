// What the rest of the code needs from the sibling modules. An accessor loads its module on demand unless it says
// otherwise, and answers with nothing when the module is missing.
#pragma once

#include "core/containers/KvOwnedPtr.h"
#include "core/platform/IKvTools.h"
#include "core/text/KvString.h"

class IKvImage;
class IKvImageRecycler;
class IKvTextRenderer;

/// The start-up step that needs the tools module. On failure it tells the user why, in a message box.
bool KvInitializeSharedTools(const KvString& productName);

IKvTools* KvGetToolsInterface(bool load);

/// A service of the tools module, which is not loaded for this: `KvGetService(&IKvTools::GetSkin, false)`.
template <class Service>
Service* KvGetService(Service* (IKvTools::*getter)(bool), bool create) {
    IKvTools* tools = KvGetToolsInterface(false);
    return tools ? (tools->*getter)(create) : nullptr;
}

KvOwnedPtr<IKvSettingsStore> KvOpenSettings(const wchar_t* sectionPath);
KvOwnedPtr<IKvCompressionService> KvGetCompressionService();

/// These do not load the tools module. Without it the text stays as it is, and nothing is found.
KvString KvTranslate(const wchar_t* text);
bool KvContainsNoCase(const wchar_t* text, const wchar_t* pattern);

KvOwnedPtr<IKvImage> KvCreateImage();
IKvTextRenderer* KvGetTextRenderer();
IKvImageRecycler* KvGetImageRecycler();

/// A reader for a file or URL, not yet open.
KvOwnedPtr<IKvReader> KvCreateGenericReader(const wchar_t* pathOrUrl);
/// A reader over a copy of the source in memory. When there is one, the source is no longer the caller's.
KvOwnedPtr<IKvReader> KvCreateFromMemoryReader(IKvReader* source);

/// One section of the settings, for the length of a scope. Empty without the tools module.
class KvSettingsPtr : public KvOwnedPtr<IKvSettingsStore> {
public:
    explicit KvSettingsPtr(const wchar_t* sectionPath) : KvOwnedPtr(KvOpenSettings(sectionPath)) {}

    int ReadInt(const wchar_t* name, int defaultValue) const;
};

constexpr wchar_t kKvTempLocationSetting[] = L"File Location - Temp Location";

KvString KvGetTempLocationSetting(const KvSettingsPtr& settings, const wchar_t* defaultText, const wchar_t* extraText);
