/*
 * Checks where the program looks for its folders: the data and generic folders follow the paths in
 * the process block, and the temp folder follows a user setting. The temp test writes each
 * location to the settings, asks for the folder, and then compares the result, the folder on disk
 * and the setting that is left in the ini file.
 */
#include "core/files/KvFolders.h"

#include <cstdlib>

#include "core/files/KvFile.h"
#include "core/files/KvFileSystem.h"
#include "core/module/KvProcessInfo.h"
#include "tests/core/files/LongPaths.h"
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
    // Without any install path the result is empty, not a relative "Data\" that would depend on
    // the current folder.
    info.SetInstallPath(L"", true, false);
    EXPECT_EQ(KvGetDataFolder(), L"");

    const ToolsOverride noTools(nullptr);
    info.SetAppDataPath(L"D:\\Roaming");
    EXPECT_EQ(KvGetGenericDataFolder(), L"D:\\Roaming\\Kavrel\\Generic\\");
}

TEST(Folders, TheChosenTempLocationIsMadeOrElseForgotten) {
    // Reads the ini file through Windows itself, so that the check does not depend on the settings
    // code under test.
    const auto stored = [] {
        wchar_t text[kKvPathBufferSize] = {};
        GetPrivateProfileStringW(L"Properties", kTempLocation, L"", text, std::size(text),
                                 SandboxPath(L"Application Data\\Kavrel\\Settings.ini"));
        return KvString(text);
    };
    const KvString standard = SandboxPath(L"Application Data\\Kavrel\\Generic\\Temp\\");
    KvString slashed = SandboxPath(L"Scratch \u00E9\\deep");
    slashed.Replace(L'\\', L'/');
    // 140 + 1 + 159 = 300 characters, so this relative path is also longer than MAX_PATH.
    const KvString longRelative = Letters(140) + L"\\" + Letters(159);
    // An empty file in the place of the folder makes creating it fail.
    WriteBytes(L"blocked", {});
    const auto placeholder = [](const wchar_t* name) {
        // Mid(2) drops the drive, such as "C:", and the placeholder takes its place.
        return KvString(L"(Install Drive):") + SandboxPath(name).Mid(2);
    };
    const struct {
        KvString location;
        KvString folder;
        bool forgotten = false;
        bool noInstallation = false;
    } cases[] = {
        {SandboxPath(L"Scratch \u00E9"), SandboxPath(L"Scratch \u00E9\\Kavrel\\")},
        {slashed, SandboxPath(L"Scratch \u00E9\\deep\\Kavrel\\")},
        {placeholder(L"Placed"), SandboxPath(L"Placed\\Kavrel\\")},
        {SandboxPath(L"blocked"), standard, true},
        // These name no definite place, so they are not used, and are kept for the player.
        {L"Elsewhere", standard},
        {L"..\\Temp", standard},
        {longRelative, standard},
        {L"\\Nowhere", standard},
        {L"D:Nowhere", standard},
        {placeholder(L"Unplaced"), standard, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        // Nothing restores the install path, so a row with this flag has to stay the last one.
        if (c.noInstallation)
            KvProcessInfo::Get()->SetInstallPath(L"", false, false);
        WriteSetting(L"Properties", kTempLocation, c.location);
        const KvString folder = KvGetTempFolder();
        EXPECT_EQ(folder, c.folder);
        EXPECT_TRUE(KvFileSystem::IsFullyQualifiedPath(folder));
        // Writing a file proves that the folder was really made and not just named.
        EXPECT_TRUE(KvWriteBufferToFile(KvFilename(folder + L"made.tmp"), "x", 1));
        EXPECT_EQ(stored(), c.forgotten ? KvString() : c.location);
    }
    // A location that was turned down must not leave a folder behind, wherever Windows would have
    // resolved it.
    for (const KvString& unmade : {KvString(L"Elsewhere"), KvString(L"..\\Temp\\Kavrel"), PrefixedPath(longRelative),
                                   KvString(L"\\Nowhere"), KvString(L"D:Nowhere"), SandboxPath(L"Unplaced")})
        EXPECT_FALSE(PathExists(unmade)) << unmade;

    DeleteFileW(L"blocked");
    EXPECT_EQ(KvGetTempFolder(), standard);
}
