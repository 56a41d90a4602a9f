#include "core/files/KvFolders.h"

#include <cstdlib>

#include "core/module/KvProcessInfo.h"
#include "tests/support/Testing.h"

namespace {

constexpr wchar_t kTempLocation[] = L"File Location - Temp Location";

}  // namespace

TEST(Folders, FollowTheProcessBlock) {
    EXPECT_EQ(KvGetInstallFolder(), SandboxPath(L""));
    EXPECT_EQ(KvGetUserAppDataFolder(), KvString(_wgetenv(L"APPDATA")) + L"\\");

    KvProcessInfo& info = *KvProcessInfo::Get();
    info.SetProgramPath(L"D:\\Program");
    EXPECT_EQ(KvGetDataFolder(), L"D:\\Program\\Data\\");
    info.SetProgramPath(L"");
    EXPECT_EQ(KvGetDataFolder(), SandboxPath(L"Data\\"));
    info.SetInstallPath(L"", true, false);
    EXPECT_EQ(KvGetDataFolder(), L"");

    const ToolsOverride noTools(nullptr);
    info.SetAppDataPath(L"D:\\Roaming");
    EXPECT_EQ(KvGetGenericDataFolder(), L"D:\\Roaming\\Kavrel\\Generic\\");
}

TEST(Folders, TheChosenTempLocationIsMadeOrElseForgotten) {
    WriteSetting(L"Properties", kTempLocation, SandboxPath(L"Scratch é"));
    EXPECT_EQ(KvGetTempFolder(), SandboxPath(L"Scratch é\\Kavrel\\"));
    EXPECT_TRUE(PathExists(L"Scratch é\\Kavrel"));

    const KvString standard = SandboxPath(L"Application Data\\Kavrel\\Generic\\Temp\\");
    WriteBytes(L"blocked", {});
    WriteSetting(L"Properties", kTempLocation, SandboxPath(L"blocked"));
    EXPECT_EQ(KvGetTempFolder(), standard);
    EXPECT_TRUE(PathExists(standard));

    DeleteFileW(L"blocked");
    EXPECT_EQ(KvGetTempFolder(), standard);
}
