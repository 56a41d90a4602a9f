/*
 * Checks how a KvFilename turns text into a path plus named items and back again, how it splits a
 * path, and how the free functions prepare paths for Windows. Most tests walk a table of inputs
 * and expected texts, so a new case is usually one more row. The size test talks to a local HTTP
 * server, and the system name test first sets the install path in the process block, from which
 * the drive placeholder gets its letter.
 */
#include "core/files/KvFilename.h"

#include "core/module/KvProcessInfo.h"
#include "core/text/KvFormat.h"
#include "tests/core/files/LongPaths.h"
#include "tests/support/HttpServer.h"
#include "tests/support/Testing.h"

TEST(Filename, DecodesItemsFromBothTextForms) {
    const struct {
        const wchar_t* text;
        const wchar_t* path;
        const wchar_t* items;
    } cases[] = {
        {L"C:\\a.flac;3", L"C:\\a.flac", L"[PostExtensionData: 3]"},
        {L"C:\\a.flac;", L"C:\\a.flac", L"[PostExtensionData: ]"},
        {L"C:\\a.b\\c;3", L"C:\\a.b\\c", L"[PostExtensionData: 3]"},
        {L"<xmlfn VERSION='1.0'><item name='FILENAME'>a.flac;3</item><Item Name='k'/></xmlfn>", L"a.flac;3", L"[k: ]"},
        {L"<XMLFN version=\"1.1\"><Item Name=\"Filename\">a.flac</Item></XMLFN>", L"", L""},
    };
    for (const auto& c : cases) {
        const KvFilename name(c.text);
        EXPECT_EQ(name.GetText(), c.path);
        EXPECT_EQ(name.GetItems().Dump(L"[", L"]"), c.items);
    }
    // Here the semicolon belongs to the path. No item is split off, so ToXMLFN has nothing to wrap
    // and returns the plain text instead of XML.
    for (const wchar_t* whole : {L"a.length;3", L"a.;3", L"a;3", L"a.b;1 .flac", L"C:\\a.b;x\\", L"http://h/a.flac;3"})
        EXPECT_EQ(KvFilename(whole).ToXMLFN(), whole);
}

TEST(Filename, XmlTextRestoresThePathAndTheItems) {
    EXPECT_EQ(KvFilename(L"C:\\R&B's.flac;\"3\"").ToXMLFN(),
              L"<XMLFN version=\"1.0\"><Item Name=\"Filename\">C:\\R&amp;B's.flac</Item>"
              L"<Item Name=\"PostExtensionData\">&quot;3&quot;</Item></XMLFN>");

    KvFilename name = KvFilename::Verbatim(L" 音楽\\%s.flac;2");
    // The name holds the characters that have a meaning in markup. The value holds control
    // characters and a literal "&#65;", which must come back as those five characters and not as
    // "A".
    name.GetItems().Set(L"<\"'>", L"\x01\x1F\t\r\n&#65;");
    name.GetItems().Set(L"empty", L"");
    const KvFilename read(name.ToXMLFN());
    EXPECT_EQ(read.GetText(), name.GetText());
    EXPECT_TRUE(read.GetItems().IsEqual(name.GetItems()));
}

TEST(Filename, SplitsIntoRootFolderNameAndExtension) {
    const struct {
        const wchar_t* text;
        const wchar_t* parts;
    } cases[] = {
        {L"C:\\Music\\a.b.FLAC", L"C:|\\Music\\|a.b|flac"},
        {L"C:\\Music\\", L"C:|\\Music\\||"},
        {L"C:", L"C:|\\||"},
        {L"C:a.flac", L"C:|a||flac"},
        {L"C:\\my.dir\\file", L"C:|\\my.dir\\|file|"},
        {L"C:\\dir\\.hidden", L"C:|\\dir\\|.hidden|"},
        {L"dir/..", L"|dir/|..|"},
        {L"a.flac", L"||a|flac"},
        {L"", L"|||"},
        {L"\\\\server\\share\\a.flac", L"\\\\server|\\share\\|a|flac"},
        {L"//server/share/a.flac", L"//server|/share/|a|flac"},
        {L"\\\\server", L"\\\\server|\\||"},
        {L"/dev/sda1/Music/a.flac", L"/dev/sda1|/Music/|a|flac"},
        {L"ftp://host/dir/a.FLAC?x=1/2.3", L"ftp://|host/dir/|a|FLAC"},
        {L"http://example.org", L"http://|example.org||"},
        {L"a.b?http://host", L"||a|b"},
        {L"file:///C:/My%20Music/a.flac", L"C:|\\My Music\\|a|flac"},
    };
    // The query is cut off before slashes and dots are searched, so "a.FLAC?x=1/2.3" still has the
    // extension "FLAC". A dot in a folder or at the start of a name begins no extension, as
    // "my.dir" and ".hidden" show. A file URL is first turned into a local path, with %20 decoded.
    for (const auto& c : cases) {
        KvString root, folder, name, extension;
        KvFilename(c.text).Split(&root, &folder, &name, &extension);
        EXPECT_EQ(KvFormat(L"%s|%s|%s|%s", root, folder, name, extension), c.parts);
    }
}

TEST(Filename, TheFileTypeIsTheItemOrElseTheExtension) {
    KvFilename name(L"C:\\a.FLAC");
    name.SetLowerCaseExtension(false);
    // An empty item counts as none, so the extension still decides.
    name.GetItems().Set(L"FileType", L"");
    EXPECT_EQ(name.GetFileType(), L"FLAC");
    name.GetItems().Set(L"FileType", L"ogg");
    EXPECT_EQ(name.GetFileType(), L"ogg");
}

TEST(Filename, TheSizeOfAUrlComesFromAHeadRequest) {
    HttpServer server;
    const KvFilename name(server.Serve("/a.flac", {.body = Bytes(1234)}));
    EXPECT_EQ(name.GetFileSize(false), -1);
    EXPECT_EQ(name.GetFileSize(true), 1234);
    // One request after two calls proves that GetFileSize(false) answered -1 without using the
    // network.
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].method, "HEAD");
    EXPECT_EQ(KvFilename(server.Url("/missing.flac")).GetFileSize(true), -1);
}

TEST(Paths, SystemNamesResolveUrlsAndGetThePrefixOnlyWhereItWorks) {
    KvProcessInfo::Get()->SetInstallPath(L"D:\\Player", true, false);
    // With "C:\" in front, 257 letters make 260 characters and stay unchanged, while these 258
    // make 261 and need the prefix.
    const KvString tail = Letters(258);
    const struct {
        KvString path;
        KvString expected;
    } cases[] = {
        {L"C:/a/b.flac", L"C:\\a\\b.flac"},
        {L"FILE://localhost/C:/a%C3%A9%20b.flac", L"C:\\aé b.flac"},
        {L"file://localhosts/a", L"localhosts\\a"},
        {L"(install drive):/Music", L"D:\\Music"},
        {KvString(L"C:\\") + Letters(257), KvString(L"C:\\") + Letters(257)},
        {KvString(L"C:\\") + tail, KvString(L"\\\\?\\C:\\") + tail},
        {KvString(L"C:\\a\\..\\") + tail, KvString(L"\\\\?\\C:\\") + tail},
        {KvString(L"\\\\?\\C:\\") + tail, KvString(L"\\\\?\\C:\\") + tail},
        {KvString(L"\\\\server\\share\\") + tail, KvString(L"\\\\?\\UNC\\server\\share\\") + tail},
        {KvString(L"http://host/") + tail, KvString(L"http://host/") + tail},
        {DeepName(L"a"), PrefixedPath(DeepName(L"a"))},
    };
    // Windows does not resolve ".." behind the prefix, so that must happen first. A path that has
    // the prefix gets no second one, and a web address gets none at any length.
    for (const auto& c : cases)
        EXPECT_EQ(KvGetSystemFilename(c.path), c.expected);
}

// Wine opens such paths without the prefix too, so only the text shows what Windows needs.
TEST(Paths, Win32PathsArePrefixedFromTheShortestLengthThatWindowsRefuses) {
    // 3 + 244 = 247 characters are the most that go without the prefix. Windows refuses to create
    // a folder whose path has 248, well before MAX_PATH.
    const KvString longest = KvString(L"C:\\") + Letters(244);
    EXPECT_EQ(KvGetWin32Path(longest), longest);
    EXPECT_EQ(KvGetWin32Path(longest + L"n"), KvString(L"\\\\?\\") + longest + L"n");
    // These 240 letters are below the limit by themselves, but a relative name is measured as the
    // full path that it stands for.
    EXPECT_EQ(KvGetWin32Path(Letters(240)), PrefixedPath(Letters(240)));
    EXPECT_EQ(KvGetWin32Path(L""), L"");
}

TEST(Paths, FoldersEndInExactlyOneBackslash) {
    // An empty path stays empty, as a lone backslash would name the root of the current drive. A
    // text of two backslashes is left alone, while three shrink to one.
    for (const auto& [given, expected] :
         {std::pair{L"", L""}, {L"a", L"a\\"}, {L"a\\\\\\", L"a\\"}, {L"\\\\", L"\\\\"}, {L"\\\\\\", L"\\"}}) {
        KvString path = given;
        KvEnsureTrailingBackslash(path);
        EXPECT_EQ(path, expected);
    }
}
