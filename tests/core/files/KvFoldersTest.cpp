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
    const auto stored = [] {
        wchar_t text[kKvPathBufferSize] = {};
        GetPrivateProfileStringW(L"Properties", kTempLocation, L"", text, std::size(text),
                                 SandboxPath(L"Application Data\\Kavrel\\Settings.ini"));
        return KvString(text);
    };
    const KvString standard = SandboxPath(L"Application Data\\Kavrel\\Generic\\Temp\\");
    KvString slashed = SandboxPath(L"Scratch \u00E9\\deep");
    slashed.Replace(L'\\', L'/');
    WriteBytes(L"blocked", {});
    const struct {
        KvString location;
        KvString folder;
        bool made;
        bool forgotten = false;
    } cases[] = {
        {SandboxPath(L"Scratch \u00E9"), SandboxPath(L"Scratch \u00E9\\Kavrel\\"), true},
        {slashed, SandboxPath(L"Scratch \u00E9\\deep\\Kavrel\\"), true},
        {KvString(L"(Install Drive):") + SandboxPath(L"Placed").Mid(2), SandboxPath(L"Placed\\Kavrel\\"), true},
        {L"Elsewhere", L"Elsewhere\\Kavrel\\", false},
        {SandboxPath(L"blocked"), standard, true, true},
        {L"\\Nowhere", standard, true, true},
        {L"D:Nowhere", standard, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        WriteSetting(L"Properties", kTempLocation, c.location);
        EXPECT_EQ(KvGetTempFolder(), c.folder);
        EXPECT_EQ(PathExists(c.folder), c.made);
        EXPECT_EQ(stored(), c.forgotten ? KvString() : c.location);
    }

    DeleteFileW(L"blocked");
    EXPECT_EQ(KvGetTempFolder(), standard);
}
