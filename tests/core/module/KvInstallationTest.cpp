/*
 * Fills a scratch registry with installations and checks which one is chosen for a given host
 * folder, module folder and name. A portable installation comes before the registered ones.
 */
#include "core/module/KvInstallation.h"

#include "tests/support/ScratchRegistryKey.h"
#include "tests/support/Testing.h"

TEST(Installation, IsThePortableOneOrElseTheBestRegisteredOne) {
    const ScratchRegistryKey registry;
    const KvString key = L"Software\\Kavrel\\Orvane\\Installations";
    // The unnamed value holds the name of the subkey to use when neither folder matches.
    registry.SetText(key, L"", L"Default");
    registry.SetText(key + L"\\A", L"Path", L"C:\\Player 2");
    registry.SetText(key + L"\\Blank", L"Path", L"");
    registry.SetText(key + L"\\Default", L"Path", L"C:\\Default\\");
    // "Player 25" begins with "Player 2", so a comparison by prefix alone would mix the two up.
    registry.SetText(key + L"\\Z", L"Path", L"C:\\Player 25\\");
    registry.SetText(L"Software\\WOW6432Node\\Kavrel\\Orvane\\Installations\\A", L"Path", L"C:\\Old");

    const struct {
        const wchar_t* host;
        const wchar_t* module;
        const wchar_t* name;
        const wchar_t* found;
    } cases[] = {
        {L"c:\\player 2\\", L"C:\\Player 25\\Plugins\\", L"", L"C:\\Player 2\\"},
        {L"C:\\Player 25\\", L"C:\\Player 2\\Plugins\\", L"", L"C:\\Player 25\\"},
        {L"C:\\Other\\", L"C:\\Player 25\\Plugins\\", L"", L"C:\\Player 25\\"},
        {L"C:\\Other\\", L"C:\\Other\\", L"", L"C:\\Default\\"},
        {L"C:\\Player 2\\", L"C:\\Old\\X64\\", L"", L"C:\\Old\\"},
        {L"C:\\Player 2\\", L"C:\\Other\\x64\\", L"", L""},
        {L"C:\\Player 2\\", L"C:\\Other\\", L"Z", L"C:\\Player 25\\"},
        {L"C:\\Player 2\\", L"C:\\Other\\", L"z", L""},
    };
    // A given name decides alone and by exact case, so "z" finds nothing. Otherwise the host's
    // folder wins over the module's, and the default comes last. For a module in an x64 folder its
    // parent folder decides, without falling back to the host or the default.
    for (const auto& c : cases) {
        const KvInstallation installation = KvFindInstallation(c.host, c.module, c.name, registry.Get());
        EXPECT_EQ(installation.folder, c.found) << c.host << ' ' << c.module;
        EXPECT_FALSE(installation.portable);
    }

    const KvInstallation portable = KvFindInstallation(SandboxPath(L""), L"C:\\Player 2\\", L"Z", registry.Get());
    EXPECT_EQ(portable.folder, SandboxPath(L""));
    EXPECT_TRUE(portable.portable);
}
