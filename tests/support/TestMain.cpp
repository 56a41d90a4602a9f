// Runs the tests as an application on the class library, with the tools module started, and fails any test that
// leaves a heap damaged.
#include <gtest/gtest.h>

#include "core/module/CKvSharedToolsHelper.h"
#include "core/module/KvApp.h"
#include "core/module/KvSharedTools.h"
#include "core/text/KvStringGlobals.h"
#include "tests/support/Heap.h"

namespace {

class HeapCheck final : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { EXPECT_TRUE(HeapsAreSound()); }
};

class TestApp final : public KvApp {
public:
    TestApp() { SetExitCode(EXIT_FAILURE); }

    bool InitInstance() override {
        KvStringGlobals::Get()->RefreshLocaleTables(true);
        return KvInitializeSharedTools(L"");
    }

    void Run() override { SetExitCode(RUN_ALL_TESTS()); }

    bool ExitInstance() override {
        CKvSharedToolsHelper::Get().UnloadAll(true);
        return KvApp::ExitInstance();
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new HeapCheck);
    return TestApp().RunMain();
}
