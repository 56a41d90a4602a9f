// The plug-in's application object and its module entry.
#include <cstdlib>

#include "core/module/CKvSharedToolsHelper.h"
#include "core/module/KvApp.h"
#include "core/module/KvInitOrder.h"
#include "core/module/KvSharedTools.h"
#include "core/text/KvStringGlobals.h"

namespace {

class CPavdecApp final : public KvDllApp {
public:
    bool InitInstance() override {
        KvStringGlobals::Get()->RefreshLocaleTables(true);
        std::srand(GetTickCount());
        // Startup fails only when the application uses shared tools and they cannot be loaded.
        return !UsesSharedTools() || LoadSharedTools();
    }

    bool ExitInstance() override {
        // The tools go before the base class does its own exit work, and only the result of the
        // latter is returned.
        CKvSharedToolsHelper::Get().UnloadAll(true);
        return KvDllApp::ExitInstance();
    }

    bool LoadSharedTools() override { return KvInitializeSharedTools(L""); }
};

CPavdecApp application KV_INIT_ORDER(kApplication);

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void* reserved) try {
    // With no application object the result is FALSE, the same as after an exception, and on
    // process attach that makes Windows give up loading the library.
    return KvGetApp() && KvGetApp()->DllMain(instance, reason, reserved);
} catch (...) {
    return FALSE;
}
