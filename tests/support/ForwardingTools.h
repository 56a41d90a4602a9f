// A base for tools interfaces that differ from the real one in a service or two. Without a real one it has none.
#pragma once

#include "core/platform/IKvTools.h"

// Passes each request for a service on to another tools object, or answers null when it was given
// none. A derived class overrides just the getters whose service it wants to replace, and the rest
// still reach the real tools through Ask. Calls that start up or shut down the tools are not
// passed on.
class ForwardingTools : public IKvTools {
public:
    explicit ForwardingTools(IKvTools* real = nullptr) : real_(real) {}

    // These stop here, so that using a wrapper neither starts the real tools again nor shuts them
    // down under their other users.
    void Initialize(bool, HINSTANCE) override {}
    void Uninitialize(bool, HINSTANCE) override {}
    void OnModuleUnloading(HINSTANCE) override {}
    void CompleteStartup(int) override {}
    void OnInstallPathKnown() override {}

    IKvTextFinder* GetTextFinder(bool create) override { return Ask(&IKvTools::GetTextFinder, create); }
    IKvTranslator* GetTranslator(bool create) override { return Ask(&IKvTools::GetTranslator, create); }
    IKvSkin* GetSkin(bool create) override { return Ask(&IKvTools::GetSkin, create); }
    IKvProductInfo* GetProductInfo(bool create) override { return Ask(&IKvTools::GetProductInfo, create); }
    IKvLogger* GetLogger(bool create) override { return Ask(&IKvTools::GetLogger, create); }
    IKvMessageService* GetMessageService(bool create) override { return Ask(&IKvTools::GetMessageService, create); }
    IKvMainThreadMessageManager* GetMainThreadMessageManager(bool create) override {
        return Ask(&IKvTools::GetMainThreadMessageManager, create);
    }
    IKvDateParser* GetDateParser(bool create) override { return Ask(&IKvTools::GetDateParser, create); }
    IKvFileSystemService* GetFileSystemService(bool create) override {
        return Ask(&IKvTools::GetFileSystemService, create);
    }
    IKvWindowServices* GetWindowServices(bool create) override { return Ask(&IKvTools::GetWindowServices, create); }
    IKvReader* GetMemoryFileReader(const wchar_t* name) override { return Ask(&IKvTools::GetMemoryFileReader, name); }
    IKvSettingsStore* OpenSettings(const wchar_t* section, int reserved) override {
        return Ask(&IKvTools::OpenSettings, section, reserved);
    }
    IKvCompressionService* GetCompressionService() override { return Ask(&IKvTools::GetCompressionService); }
    KvNumberArray<HWND>* GetPopupWindowList() override { return Ask(&IKvTools::GetPopupWindowList); }
    void AddPopupWindow(HWND popup) override {
        // Returns nothing, so it cannot go through Ask and checks for the real tools itself.
        if (real_)
            real_->AddPopupWindow(popup);
    }

private:
    // Args is deduced from the getter and from the arguments alike, so both must agree exactly; a
    // getter that takes nothing leaves it empty.
    template <class Result, class... Args>
    Result* Ask(Result* (IKvTools::*getter)(Args...), Args... args) {
        return real_ ? (real_->*getter)(args...) : nullptr;
    }

    // Not owned: it must outlive this object. May be null.
    IKvTools* real_;
};
