// The stand-in for KvTools.dll: hands out the services.
#include <atomic>

#include "core/containers/KvArray.h"
#include "core/module/CKvSharedToolsHelper.h"
#include "standins/tools/Services.h"
#include "standins/tools/WindowServices.h"

namespace tools {
namespace {

/// Answers a service only once somebody has asked for it to be created.
template <class Service>
class OnDemand {
public:
    // Keeps the function without calling it, so the service is not constructed yet.
    explicit OnDemand(Service& (*make)()) : make_(make) {}

    // Returns null until a call with create set has been made; from then on the flag makes no
    // difference.
    Service* Get(bool create) {
        // Repeating this does no harm, since the functions passed in below return the same static
        // object each time.
        if (create)
            service_ = &make_();
        return service_;
    }

private:
    Service& (*make_)();
    // Atomic because one thread may ask while another one creates.
    std::atomic<Service*> service_ = nullptr;
};

class Tools final : public IKvTools {
public:
    // This module is built on the class library too, whose code must reach the services like anybody else's.
    Tools() { CKvSharedToolsHelper::Get().LendTools(this); }
    // Takes the loan back, so that the helper does not keep a pointer to a destroyed object.
    ~Tools() { CKvSharedToolsHelper::Get().LendTools(nullptr); }

    void Initialize(bool, HINSTANCE) override {}
    void Uninitialize(bool, HINSTANCE) override {}
    // Entries of the departing client must go while its windows can still be asked for their
    // module.
    void OnModuleUnloading(HINSTANCE client) override { Windows().ForgetClient(client); }
    void CompleteStartup(int) override {}
    void OnInstallPathKnown() override {}

    IKvTextFinder* GetTextFinder(bool) override { return &TextFinder(); }
    IKvTranslator* GetTranslator(bool) override { return &Translator(); }
    IKvLogger* GetLogger(bool) override { return &Logger(); }
    // This and the skin follow the create flag through OnDemand, whereas the other getters with a
    // flag ignore it and always answer.
    IKvProductInfo* GetProductInfo(bool create) override { return productInfo_.Get(create); }
    // The qualification is needed: inside the class the plain name finds this member and hides the
    // function of the namespace.
    IKvSettingsStore* OpenSettings(const wchar_t* section, int) override { return tools::OpenSettings(section); }

    IKvFileSystemService* GetFileSystemService(bool) override { return &FileSystemService(); }
    IKvDateParser* GetDateParser(bool) override { return &DateParser(); }

    IKvMessageService* GetMessageService(bool) override { return &MessageService(); }
    IKvMainThreadMessageManager* GetMainThreadMessageManager(bool) override { return &MainThreadMessageManager(); }
    IKvCompressionService* GetCompressionService() override { return CreateCompressionService(); }
    IKvReader* GetMemoryFileReader(const wchar_t* fileName) override { return FindMemoryFile(fileName); }

    IKvSkin* GetSkin(bool create) override { return skin_.Get(create); }

    IKvWindowServices* GetWindowServices(bool) override { return &WindowServices(); }
    // Hands out the list itself and not a copy, so later additions show up for whoever holds the
    // pointer.
    KvNumberArray<HWND>* GetPopupWindowList() override { return &popups_; }
    void AddPopupWindow(HWND popup) override { popups_.Add(popup); }

private:
    OnDemand<IKvProductInfo> productInfo_{ProductInfo};
    OnDemand<IKvSkin> skin_{Skin};
    KvNumberArray<HWND> popups_;
};

// Constructed while the module loads, which lends the tools to the class library before
// GetKvToolsDLL() can be called.
Tools instance;

}  // namespace
}  // namespace tools

IKvTools* GetKvToolsDLL(int version) {
    // Only the exact version is served, since the caller uses the object through a virtual
    // interface whose layout has to match.
    return version == kKvToolsInterfaceVersion ? &tools::instance : nullptr;
}
