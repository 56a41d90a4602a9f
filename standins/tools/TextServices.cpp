// The text finder, and a translator whose dictionary is the settings section "Translations".
#include "core/platform/IKvDllString.h"
#include "standins/tools/Services.h"

namespace tools {
namespace {

class OrdinalTextFinder final : public IKvTextFinder {
public:
    int Find(const wchar_t* text, const wchar_t* pattern, KvFindMode mode) override {
        // Compares code units without regard to the user's language. The lengths of -1 mean
        // terminated strings, and the result is a zero-based index, or -1 if there is no match.
        return FindStringOrdinal(FIND_FROMSTART, text, -1, pattern, -1, mode == KvFindMode::IgnoreCase);
    }
};

class SettingsTranslator final : public IKvTranslator {
public:
    void Translate(IKvDllString* text) override {
        // The text itself is the key. A missing or empty entry leaves the text as it was.
        const KvString translated = ReadSetting(L"Translations", text->GetText(), L"");
        if (!translated.IsEmpty())
            text->SetText(translated, translated.GetLength());
    }

    void GetLanguageName(BSTR* name) override {
        *name = SysAllocString(ReadSetting(L"Properties", L"Language", L"English"));
    }
};

}  // namespace

IKvTextFinder& TextFinder() {
    static OrdinalTextFinder finder;
    return finder;
}

IKvTranslator& Translator() {
    static SettingsTranslator translator;
    return translator;
}

}  // namespace tools
