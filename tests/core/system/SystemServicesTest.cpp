#include <regex>

#include "core/system/KvCpuFeatures.h"
#include "core/system/KvFunctionTrace.h"
#include "core/system/KvOptionalFunctions.h"
#include "core/system/KvProcesses.h"
#include "tests/support/Testing.h"

TEST(FunctionTrace, LogsStartAndFinishOnEveryWayOut) {
    const CapturedLog log;
    try {
        KvFunctionTrace outer(L"Outer");
        outer.SetResult(-3);
        const KvFunctionTrace silent(kKvLogLevelVerbose, L"Silent", false);
        const KvFunctionTrace inner(L"Inner");
        throw std::exception();
    } catch (const std::exception&) {
        const ToolsOverride noTools(nullptr);
        const KvFunctionTrace dropped(L"Dropped");
    }
    EXPECT_EQ(std::regex_replace(log.Text(), std::regex(R"(\d+ ms)"), "N ms"),
              "Outer: Start\nInner: Start\nInner: Finish (N ms)\nOuter: Finish (result: -3) (N ms)\n");
}

TEST(Timers, MeasureMillisecondsAndRestart) {
    KvTimer precise;
    KvTimerLowPrecision coarse;
    for (KvTimerLowPrecision* timer : {static_cast<KvTimerLowPrecision*>(&precise), &coarse}) {
        constexpr double kTickSlackMs = 20;
        const ULONGLONG start = GetTickCount64();
        timer->Start();
        Sleep(100);
        const double first = timer->GetElapsed(true);
        const double second = timer->GetElapsed();
        EXPECT_GE(first, 100 - kTickSlackMs);
        EXPECT_LE(first + second, static_cast<double>(GetTickCount64() - start) + kTickSlackMs);
    }
}

TEST(LoadLibrary, AFailureIsAlwaysPrintedAndLoggedOnRequest) {
    const CapturedLog log;
    KvLoadLibrary library(L"version.dll");
    EXPECT_NE(library.GetProcAddress(L"VerQueryValueW"), nullptr);
    EXPECT_EQ(library.GetProcAddress(L"NoSuchExport"), nullptr);

    testing::internal::CaptureStdout();
    EXPECT_FALSE(library.Load(L"quiet.dll"));
    EXPECT_FALSE(library.Load(L"loud.dll", 0, KvLoadLibrary::kLogFailure));
    EXPECT_TRUE(std::regex_search(testing::internal::GetCapturedStdout(),
                                  std::regex(R"(ERROR in KvLoadLibrary: errno=\d+, file=quiet.dll)")));
    EXPECT_EQ(log.Text(), "KvLoadLibrary: Loading loud.dll failed, error: 126\n");
    EXPECT_EQ(library.GetProcAddress(L"VerQueryValueW"), nullptr);
}

TEST(OptionalFunctions, AreTheSystemsOwn) {
    BOOL isWow64 = TRUE;
    EXPECT_TRUE(KvKernel32Functions().IsWow64Process(GetCurrentProcess(), &isWow64) && !isWow64);
    EXPECT_NE(KvUser32Functions().GetGestureInfo, nullptr);
}

TEST(CpuFeatures, AgreeWithTheCompilersRuntime) {
    const uint32_t features = KvGetCPUFeatures();
    const std::pair<uint32_t, bool> expected[] = {
        {KvCpuFeature::kSse2, true},
        {KvCpuFeature::k64Bit, true},
        {KvCpuFeature::kSsse3, __builtin_cpu_supports("ssse3")},
        {KvCpuFeature::kSse4a, __builtin_cpu_supports("sse4a")},
        {KvCpuFeature::kSse42, __builtin_cpu_supports("sse4.2")},
        {KvCpuFeature::kAvx, __builtin_cpu_supports("avx")},
    };
    for (const auto& [feature, present] : expected)
        EXPECT_EQ((features & feature) != 0, present) << feature;
}

TEST(Processes, RunProgramStartsAProgram) {
    const CapturedLog log;
    EXPECT_FALSE(RunProgram(L""));
    // Not a console program: its window would get in the way of the tests that work the desktop.
    EXPECT_TRUE(RunProgram(L"rundll32.exe"));
    EXPECT_TRUE(log.Contains("RunProgram: Filename: rundll32.exe / Parameters: \n"));
    EXPECT_TRUE(log.Contains("RunProgram: Running process..."));
}

TEST(Processes, AWindowNamesItsProgram) {
    HWND window = CreateWindowW(L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    EXPECT_EQ(KvGetWindowProcessName(window), L"core_tests.exe");
    DestroyWindow(window);
    EXPECT_EQ(KvGetWindowProcessName(window), L"");
}
