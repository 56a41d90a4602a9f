/*
 * Tests how sibling modules are found, started and stopped, and what the shared helpers do with
 * and without the tools module. A fake sibling logs each start and stop as text, so one comparison
 * covers both the calls and their order. Later tests use the settings and string classes that pass
 * data across module boundaries.
 */
#include "core/module/KvApp.h"
#include "core/module/KvDllString.h"
#include "core/module/KvProcessInfo.h"
#include "core/module/KvSharedTools.h"
#include "core/platform/IKvImage.h"
#include "core/platform/IKvReader.h"
#include "tests/fake-sibling/FakeSibling.h"
#include "tests/support/Testing.h"

using Slot = CKvSharedToolsHelper::Slot;

TEST(SiblingLoader, StartsEachKindOfModuleOnceAndStopsTheToolsLast) {
    FakeSibling::InstallAs(L"Fake.dll");
    CKvSharedToolsHelper loader;
    // Disc is asked for twice. Both calls report success, but the log below holds a single "disc
    // up".
    for (const Slot slot : {Slot::Tools, Slot::Television, Slot::Player, Slot::Disc, Slot::Disc}) {
        bool started = false;
        EXPECT_TRUE(loader.LoadModule(SandboxPath(L"Fake.dll"), slot, &started) && started);
    }
    EXPECT_FALSE(loader.LoadModule(L"Fake.dll", Slot::Image)) << "it has no such factory";
    EXPECT_EQ(FakeSibling::TakeCalls(), L"tools up;television up;player up;disc up;");

    loader.UnloadAll(true);
    // A second unload must add nothing to the log, or the modules would be stopped twice.
    loader.UnloadAll(true);
    // The tools were started first and go down last, so the other modules can still use them while
    // stopping.
    EXPECT_EQ(FakeSibling::TakeCalls(), L"unloading;disc down;player down;television down;tools down;");
    // Windows drops a DLL only when its load count reaches zero, so this shows that each load was
    // matched by a release.
    EXPECT_EQ(GetModuleHandleW(L"Fake.dll"), nullptr);
}

TEST(SiblingLoader, AMissingModuleGivesNothingAndIsTriedAgainLater) {
    const KvString path = SandboxPath(L"KvImage.dll");
    MoveFileW(path, path + L".away");
    DeleteFileW(SandboxPath(L"KvReader.dll"));
    EXPECT_FALSE(KvCreateImage());
    EXPECT_EQ(KvGetTextRenderer(), nullptr);
    EXPECT_FALSE(KvCreateGenericReader(L"a.flac"));

    // The failed attempt must not be remembered: once the file is back, the next call succeeds
    // without any reset.
    MoveFileW(path + L".away", path);
    EXPECT_TRUE(KvCreateImage());
}

TEST(SiblingLoader, WithoutAnInstallationItLooksEverywhereButInTheCurrentFolder) {
    KvProcessInfo::Get()->SetModulesPath({});
    for (const wchar_t* name :
         {L"Beside.dll", L"album\\Beside.dll", L"album\\Fake.dll", L"album\\x\\Fake.dll", L"on path\\Fake.dll"})
        FakeSibling::InstallAs(name);
    // The current folder now holds its own copies of both DLLs, so a search that included it would
    // find the wrong file or find one where none is expected.
    ASSERT_TRUE(SetCurrentDirectoryW(L"album"));
    const struct {
        const wchar_t* name;
        KvString pathVariable;
        const wchar_t* found;
    } cases[] = {
        {L"Beside.dll", L"", L"Beside.dll"},
        {L"Fake.dll", L"", nullptr},
        {L"Fake.dll", L";.;x", nullptr},
        {L"Fake.dll", KvString(L".;C:\\nowhere;") + SandboxPath(L"on path"), L"on path\\Fake.dll"},
    };
    // Empty, "." and relative entries of PATH lead back to the current folder and are skipped. For
    // ";.;x" that also rules out album\x\Fake.dll, which does exist.
    for (const auto& c : cases) {
        SetEnvironmentVariableW(L"PATH", c.pathVariable);
        CKvSharedToolsHelper loader;
        const bool loaded = loader.LoadModule(c.name, Slot::Tools);
        // Comparing the full path shows which copy was loaded, not just that one was.
        EXPECT_EQ(loaded ? KvGetModuleFilename(GetModuleHandleW(c.name)) : KvString(),
                  c.found ? SandboxPath(c.found) : KvString())
            << c.pathVariable;
    }
}

TEST(SharedTools, TranslatesOnlyWhenThereIsATranslator) {
    WriteSetting(L"Translations", L"Cancel", L"Отмена");
    EXPECT_EQ(KvTranslate(L"Cancel"), L"Отмена");
    EXPECT_EQ(KvTranslate(L"Other"), L"Other");

    // With no tools to ask, the text itself is the answer.
    const ToolsOverride noTools(nullptr);
    EXPECT_EQ(KvTranslate(L"Cancel"), L"Cancel");
}

TEST(SharedTools, SettingsPersistAndMayBeWrittenByHand) {
    const KvString file = SandboxPath(L"Application Data\\Kavrel\\Settings.ini");
    WriteBytes(file,
               ToBytes("[Plugins\\Input\\FLAC]\nBy Hand = -7\n[Properties]\nFile Location - Temp Location=D:\\T\n"));
    EXPECT_EQ(KvGetTempLocationSetting(KvSettingsPtr(L"Properties"), L"", L""), L"D:\\T");

    const KvSettingsPtr settings(L"Plugins\\Input\\FLAC");
    EXPECT_EQ(settings.ReadInt(L"By Hand", 1), -7);
    EXPECT_EQ(settings.ReadInt(L"Absent", 1), 1);

    // The zero byte at the start would cut the value short if it were handled as text.
    const Bytes blob = {0, 0xFF, 0x10};
    settings->WriteBinary(L"Blob", blob.data(), 3);
    settings->WriteInt(L"Number", 42);
    settings->DeleteValue(L"By Hand");
    // Reading through Windows shows that the value reached the file and is not merely cached.
    EXPECT_EQ(GetPrivateProfileIntW(L"Plugins\\Input\\FLAC", L"Number", 0, file), 42u);
    EXPECT_EQ(settings.ReadInt(L"By Hand", 1), 1);

    KvByteBuffer buffer;
    KvDllBuffer lent(buffer);
    EXPECT_TRUE(settings->ReadBinary(L"Blob", &lent));
    EXPECT_EQ(Bytes(buffer.GetData(), buffer.GetData() + buffer.GetSize()), blob);
}

TEST(SharedTools, ALentStringIsFilledWithoutTouchingItsCopies) {
    KvString text = L"shared";
    const KvString copy = text;
    KvDllString lent(text);
    // The true keeps the old text in the buffer, so "sha" stays and "pe" makes it "shape". The
    // copy must have been separated before this write.
    std::wcscpy(lent.GetBuffer(10, true) + 3, L"pe");
    // A length of -1 means that the text ends at its terminator, here after five characters.
    lent.ReleaseBuffer(-1);
    EXPECT_EQ(text.View(), L"shape");
    EXPECT_EQ(copy, L"shared");

    // The length counts and not the terminator, so "abc" with 2 gives "ab". Null empties the
    // string.
    lent.SetText(L"abc", 2);
    EXPECT_STREQ(lent.GetText(), L"ab");
    lent.SetText(nullptr, -1);
    EXPECT_TRUE(text.IsEmpty());
}
