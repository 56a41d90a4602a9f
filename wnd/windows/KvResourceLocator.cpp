#include "wnd/windows/KvResourceLocator.h"

#include <string_view>

#include "core/containers/KvBstr.h"
#include "core/files/KvFileSystem.h"
#include "core/files/KvFolders.h"
#include "core/files/KvPaths.h"
#include "core/module/KvSharedTools.h"
#include "core/text/KvStringArray.h"

namespace {

constexpr std::wstring_view kImagePrefix = L"image:";
constexpr const wchar_t* kImageExtensions[] = {L".png", L".jpg", L".gif", L".bmp", L".tif"};

KvString GetLanguage(bool createTranslator) {
    KvBstr language;
    if (IKvTranslator* translator = KvGetService(&IKvTools::GetTranslator, createTranslator))
        translator->GetLanguageName(language.Receive());
    return language.GetText();
}

KvString GetWebFolder(const wchar_t* name) {
    const KvString pages = KvGetSubfolder(KvGetDataFolder(), name);
    const KvString language = GetLanguage(true);
    const bool isTranslated = !language.IsEmpty() && KvFileSystem::FolderExists(KvGetSubfolder(pages, language));
    return KvGetSubfolder(pages, isTranslated ? language.GetString() : L"English");
}

KvStringArray GetFolders(KvResourceKind kind) {
    // Without an installation the folders would be looked for in the current one.
    if (KvGetDataFolder().IsEmpty())
        return {};
    switch (kind) {
    case KvResourceKind::Art:
        return {KvGetSubfolder(KvGetDataFolder(), L"Custom Art"), KvGetSubfolder(KvGetDataFolder(), L"Default Art")};
    case KvResourceKind::DefaultWebPages:
        return {GetWebFolder(L"Default Webpages")};
    case KvResourceKind::CustomWebPages:
        return {GetWebFolder(L"Custom Webpages")};
    }
    return {};
}

KvStringArray GetFileNames(const KvString& name) {
    if (!name.View().starts_with(kImagePrefix))
        return {name};
    const KvString stem(name.View().substr(kImagePrefix.size()));
    const KvString language = GetLanguage(false);
    KvStringArray names;
    for (const wchar_t* extension : kImageExtensions) {
        if (!language.IsEmpty())
            names.Add(stem + L" - " + language + extension);
        names.Add(stem + extension);
    }
    return names;
}

}  // namespace

KvString KvLocateResourceFile(const KvString& name, KvResourceKind kind) {
    const KvStringArray fileNames = GetFileNames(name);
    for (const KvString& folder : GetFolders(kind)) {
        for (const KvString& fileName : fileNames) {
            if (KvFileSystem::FileExists(folder + fileName))
                return folder + fileName;
        }
    }
    return {};
}
