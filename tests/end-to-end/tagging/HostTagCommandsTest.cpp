/*
 * Runs the host program on files in the sandbox and checks its exit status, its output and its
 * complaints. After a successful set or clear, the tests read the comments back from the file that
 * `path` names, so `path` must be assigned before CommentsAfterClose.
 */
#include "tests/end-to-end/tagging/TaggingTest.h"
#include "tests/support/RunHost.h"

namespace {

using HostTagCommands = TaggingTest;

}  // namespace

TEST_F(HostTagCommands, SetGetInfoAndClearKeepUnicodeIntact) {
    const KvString name = L"\u97F3\u697D.flac";
    path = WriteFlac(MakeFlac().file, name);
    // The UTF-8 form of the name set below. The second character takes a surrogate pair in UTF-16,
    // and the value itself holds an equals sign, so only the first one may separate name from
    // value.
    const std::string title = "\xD0\x96=\xF0\x9D\x84\x9E";

    EXPECT_EQ(RunHost({L"set", name, L"Name=\u0416=\U0001D11E", L"Artist=A; B"}).status, 0);
    EXPECT_EQ(CommentsAfterClose(), (Comments{"TITLE=" + title, "ARTIST=A", "ARTIST=B"}));
    EXPECT_EQ(RunHost({L"get", name, L"Name", L"Artist"}).output, "Name=" + title + "\nArtist=A; B\n");
    EXPECT_NE(RunHost({L"info", name}).output.find("  TITLE = " + title + "\n"), std::string::npos);

    EXPECT_EQ(RunHost({L"clear", name}).status, 0);
    EXPECT_EQ(CommentsAfterClose(), Comments());
}

TEST_F(HostTagCommands, WhatIsRefusedOrNotWrittenGivesAFailingStatus) {
    WriteFlac(MakeFlac().file, L"a.flac");
    WriteFlac(MakeFlac({.ogg = true}).file, L"a.oga");
    // The second and third rows also pass a valid name, which must not hide the failure of the
    // other.
    const struct {
        std::vector<KvString> arguments;
        const char* complaint;
    } cases[] = {
        {{L"info", L"missing.flac"}, "cannot open"},
        {{L"get", L"a.flac", L"Channels", L"Mood"}, "has no Mood"},
        {{L"set", L"a.flac", L"Year=2009", L"Name=x"}, "refused Year"},
        {{L"set", L"a.flac", L"Name"}, "NAME=VALUE"},
        {{L"set", L"a.oga", L"Name=x"}, "cannot write"},
        {{L"clear", L"a.oga"}, "cannot write"},
    };
    for (const auto& c : cases) {
        const ProgramResult result = RunHost(c.arguments);
        EXPECT_NE(result.status, 0);
        EXPECT_NE(result.errors.find(c.complaint), std::string::npos) << result.errors;
    }
}

TEST_F(HostTagCommands, TheHelpGivesADateAsDaysWithAnExampleThatHolds) {
    const std::string help = RunHost({L"--help"}).output;
    EXPECT_NE(help.find("Date is a count of days since 1899-12-30: Date=39948 is 15 May 2009."), std::string::npos)
        << help;
    path = WriteFlac(MakeFlac().file, L"a.flac");
    EXPECT_EQ(RunHost({L"set", L"a.flac", L"Date=39948"}).status, 0);
    // The comment DATE keeps just the year, so the exact day count goes into one of its own.
    EXPECT_EQ(CommentsAfterClose(), (Comments{"DATE=2009", "KV_DATE=39948"}));
}
