// The plug-in as the player first meets it: LoadLibrary and FreeLibrary.
#include "core/module/KvApp.h"
#include "core/platform/IKvTools.h"
#include "tests/fake-sibling/FakeSibling.h"
#include "tests/support/Testing.h"

namespace {

/// Reads and closes the message boxes that this thread shows while it lives.
class MessageBoxCatcher {
public:
    // The hook covers only the thread that makes the catcher, so the module has to be loaded on
    // that same thread.
    MessageBoxCatcher() : hook_(SetWindowsHookExW(WH_CBT, OnEvent, nullptr, GetCurrentThreadId())) { shown.Empty(); }
    ~MessageBoxCatcher() { UnhookWindowsHookEx(hook_); }

    // Static because Windows hands the hook procedure no pointer to an object. Two catchers alive
    // at once would share it, and the second would clear it.
    static inline KvString shown;

private:
    static LRESULT CALLBACK OnEvent(int code, WPARAM wParam, LPARAM lParam) {
        constexpr int kMessageTextId = 0xFFFF;
        const auto box = reinterpret_cast<HWND>(wParam);
        wchar_t caption[MAX_PATH] = {};
        wchar_t text[kKvPathBufferSize] = {};
        // For other codes wParam need not be a window, so the code is tested before the lookup. A
        // window without a message text is left alone.
        if (code == HCBT_ACTIVATE && GetDlgItemTextW(box, kMessageTextId, text, kKvPathBufferSize) > 0) {
            GetWindowTextW(box, caption, MAX_PATH);
            shown = KvString(caption) + L"|" + text;
            // Posted rather than sent, so that the box finishes activating before OK closes it.
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    HHOOK hook_;
};

class ModuleLoading : public testing::Test {
protected:
    // The test program must not keep the tools module in memory itself.
    ModuleLoading() { CKvSharedToolsHelper::Get().UnloadAll(true); }

    static HMODULE LoadPlugin() { return LoadLibraryW(SandboxPath(L"pavdec.dll")); }
    static HMODULE LoadedTools() { return GetModuleHandleW(L"KvTools.dll"); }

    static void ExpectRefusal(const wchar_t* reason) {
        // The message box is modal, so LoadPlugin would not return unless the catcher was already
        // there to close it.
        const MessageBoxCatcher catcher;
        EXPECT_EQ(LoadPlugin(), nullptr);
        EXPECT_EQ(catcher.shown, KvString(L"Critical Error|The following module has failed to load:\r\n") +
                                     SandboxPath(L"pavdec.dll") +
                                     L"\r\n\r\nIt has reported the following error:\r\n\r\n" + reason +
                                     L"\r\n\r\nPlease reinstall the latest version of the program.");
        EXPECT_EQ(LoadedTools(), nullptr);
    }
};

}  // namespace

// A reference left over from any round would keep a module in memory, so both are looked for right
// after FreeLibrary. GetModuleHandle adds no reference, so the test itself does not hold the tools
// module.
TEST_F(ModuleLoading, TheToolsModuleComesAndGoesWithThePlugin) {
    for (int round = 0; round < 20; ++round) {
        const HMODULE plugin = LoadPlugin();
        ASSERT_NE(plugin, nullptr);
        const auto getTools = reinterpret_cast<decltype(&GetKvToolsDLL)>(
            reinterpret_cast<void*>(GetProcAddress(LoadedTools(), "GetKvToolsDLL")));
        ASSERT_NE(getTools, nullptr);
        EXPECT_NE(getTools(kKvToolsInterfaceVersion)->GetProductInfo(false), nullptr);

        FreeLibrary(plugin);
        ASSERT_EQ(GetModuleHandleW(L"pavdec.dll"), nullptr);
        ASSERT_EQ(LoadedTools(), nullptr);
    }
}

TEST_F(ModuleLoading, TheToolsModuleIsFoundInTheX64FolderAndToldOfEachStep) {
    // With this copy gone, the one in the x64 folder is the only one left in the sandbox for the
    // plug-in to find.
    DeleteFileW(SandboxPath(L"KvTools.dll"));
    FakeSibling::InstallAs(L"x64\\KvTools.dll");

    const HMODULE plugin = LoadPlugin();
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(KvGetModuleFilename(LoadedTools()), SandboxPath(L"x64\\KvTools.dll"));
    // Taking the calls also empties the log, so the second look sees only the steps of unloading.
    EXPECT_EQ(FakeSibling::TakeCalls(), L"tools up;started;");
    FreeLibrary(plugin);
    EXPECT_EQ(FakeSibling::TakeCalls(), L"unloading;tools down;");
}

TEST_F(ModuleLoading, WhenTheProcessEndsWithThePluginLoadedTheToolsModuleIsNotCalled) {
    FakeSibling::InstallAs(L"KvTools.dll");
    // This runs in a child process that ends without FreeLibrary. Its exit code tells whether the
    // plug-in was loaded, and the path checked next is how the parent learns of a late call.
    EXPECT_EXIT(ExitProcess(LoadPlugin() ? 0 : 1), testing::ExitedWithCode(0), "");
    EXPECT_FALSE(PathExists(FakeSibling::kCalledTooLate));
}

TEST_F(ModuleLoading, AMissingToolsModuleIsACriticalError) {
    DeleteFileW(SandboxPath(L"KvTools.dll"));
    ExpectRefusal(L"Failed to load KvTools");
}

TEST_F(ModuleLoading, ARefusingToolsModuleIsACriticalErrorAndIsShutDownOnce) {
    FakeSibling::InstallAs(L"KvTools.dll");
    // Without the factory nothing has been started, so there is nothing to shut down. Once the
    // tools are up, a refusal still leads to one full shutdown, but "started" is not reported. The
    // last refusal is shown word for word as the reason.
    const struct {
        const wchar_t* refusal;
        const wchar_t* reason;
        const wchar_t* calls;
    } cases[] = {
        {L"factory", L"Failed to load KvTools", L""},
        {L"product", L"Unknown error loading product information", L"tools up;unloading;tools down;"},
        {L"The licence has expired", L"The licence has expired", L"tools up;unloading;tools down;"},
    };
    for (const auto& c : cases) {
        SetEnvironmentVariableW(FakeSibling::kRefusal, c.refusal);
        ExpectRefusal(c.reason);
        EXPECT_EQ(FakeSibling::TakeCalls(), c.calls);
    }
}
