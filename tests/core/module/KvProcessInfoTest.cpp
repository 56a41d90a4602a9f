/*
 * Compares the shared process block byte by byte with a layout built by hand, and then checks that
 * a second object in the same process works on the same block. Other modules read the block by
 * offset, so moving a field breaks them.
 */
#include "core/module/KvProcessInfo.h"

#include <cstring>

#include "core/module/KvApp.h"
#include "core/text/KvFormat.h"
#include "tests/support/Testing.h"

TEST(ProcessInfo, TheBlockIsLaidOutAsOtherModulesExpect) {
    // Bytes that are not put below stay zero, so gaps and text terminators are compared too.
    Bytes expected(3184);
    const auto put = [&](size_t offset, auto value) { std::memcpy(&expected[offset], &value, sizeof value); };
    const auto putText = [&](size_t offset, const KvString& text) {
        std::memcpy(&expected[offset], text.GetString(), text.GetLength() * sizeof(wchar_t));
    };
    put(0, true);
    // The texts lie 522 bytes apart, which is 261 characters each: 2 + 522 = 524.
    putText(2, KvGetModuleFilename(nullptr));
    putText(524, SandboxPath(L""));
    putText(1046, L"P:\\");
    putText(1568, SandboxPath(L""));
    putText(2090, SandboxPath(L"Application Data\\"));
    put(2616, GetCurrentThreadId());
    put(2624, 0xFFFFFFFF80000001);
    put(2632, true);
    put(3168, int64_t{-1});
    put(3176, 99);
    KvProcessInfo::Get()->SetProgramPath(L"P:");

    KvSharedMemory memory;
    EXPECT_FALSE(memory.Open(L""));
    ASSERT_TRUE(memory.Open(KvFormat(L"Kavrel Process v26 (%d)", GetCurrentProcessId())));
    auto* block = static_cast<uint8_t*>(memory.GetView());
    EXPECT_EQ(Bytes(block, block + expected.size()), expected);

    // The change is made through another view, so reading 0 shows that the getter keeps no copy.
    std::memset(block + 3168, 0, 8);
    EXPECT_EQ(KvProcessInfo::Get()->GetSpaceKeyValue(), 0u);
}

TEST(ProcessInfo, ASecondModuleSharesTheBlockAndDoesNotFillItAgain) {
    KvProcessInfo& first = *KvProcessInfo::Get();
    first.SetInstallPath(L"D:\\First", false, true);

    KvProcessInfo second;
    // With true as the last argument the second object's call is ignored. With false, as below, it
    // takes effect.
    second.SetInstallPath(L"D:\\Ignored", true, true);
    EXPECT_EQ(second.GetInstallPath(), L"D:\\First\\");
    EXPECT_EQ(second.GetModulesPath(), SandboxPath(L""));

    // The text is cut to 259 characters, and the neighbouring paths stay intact.
    second.SetInstallPath(KvString(std::wstring(300, L'n')), true, false);
    EXPECT_EQ(first.GetModulesPath(), KvString(std::wstring(259, L'n')));
    EXPECT_EQ(first.GetAppDataPath(), SandboxPath(L"Application Data\\"));
}
