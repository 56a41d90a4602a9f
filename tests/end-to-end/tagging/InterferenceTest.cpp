// Whatever happens to a file between Open and Close, the change is either stored in that file, or no file is touched.
#include <filesystem>
#include <functional>
#include <map>

#include "core/files/KvFile.h"
#include "core/files/KvFolders.h"
#include "tests/end-to-end/tagging/TaggingTest.h"
#include "tests/support/ImportHook.h"

namespace {

// Taken for a URL, %41 would decode to A and lead to kNeighbour.
constexpr wchar_t kSong[] = L"music\\a%41.flac";
constexpr wchar_t kNeighbour[] = L"music\\aA.flac";
// The same bare name one folder down, which a relative name would reach if it were resolved after
// the current directory has changed.
constexpr wchar_t kNamesake[] = L"music\\other\\a%41.flac";

constexpr uint32_t kShareModes[] = {KvFileShare::kNone, KvFileShare::kRead | KvFileShare::kWrite, KvFileShare::kAll};

using Files = std::map<std::wstring, Bytes>;

// The padding shrinks as the title grows, so songs with different titles are equally long and
// their audio starts at the same place. The title may have at most 1000 bytes.
Bytes MakeSong(const std::string& title = "old", Signal signal = Signal::Music, uint32_t sampleRate = 44'100) {
    return FlacLayout::With({CommentBlock({"TITLE=" + title}), Padding(1000 - title.size())},
                            {.sampleRate = sampleRate, .samples = 5000, .signal = signal})
        .Join();
}

/// Writes over the file from its start, or after its end, as another program would while we have it open.
void WriteInto(const wchar_t* name, const Bytes& bytes, KvSeekOrigin origin = KvSeekOrigin::Start) {
    KvFile file(KvFilename(SandboxPath(name)), {KvFileAccess::kWrite, KvFileShare::kAll});
    ASSERT_TRUE(file.Open() && file.Seek(0, origin) >= 0);
    ASSERT_EQ(file.Write(bytes.data(), static_cast<int>(bytes.size())), std::ssize(bytes));
}

// Needs the sandbox as current directory, since the spare name is relative too.
void SwapNames(const wchar_t* a, const wchar_t* b) {
    ASSERT_TRUE(MoveFileW(a, L"swapping") && MoveFileW(b, a) && MoveFileW(L"swapping", b));
}

// The keys are relative to the sandbox, in the form of the constants above. A link to a file is
// listed under its own name with its target's bytes.
Files ReadAllFiles() {
    Files files;
    const KvString sandbox = SandboxPath(L"");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SandboxPath(L"music").GetString())) {
        if (!entry.is_directory())
            files[entry.path().native().substr(sandbox.GetLength())] = ReadBytes(entry.path().c_str());
    }
    return files;
}

class Interference : public TaggingTest {
protected:
    /// The three are alike to the byte, so that only their identity tells them apart.
    void WriteSongs() {
        // An object left from the last round would hold its file open, and may write a pending
        // change when destroyed. It has to go before the songs are written.
        info.Reset();
        // A test may have left the current directory in a subfolder.
        SetCurrentDirectoryW(SandboxPath(L""));
        for (const wchar_t* name : {kSong, kNeighbour, kNamesake})
            WriteBytes(name, MakeSong());
    }

    void OpenAndSetTitle(const KvString& name, size_t length) {
        path = name;
        Reopen();
        ASSERT_TRUE(Set(L"Name", Repeat(L'x', length)));
    }

    void TagWithAnotherObject(size_t length) {
        // Uses a title of y where ours has x, so the two writers can be told apart, and a track
        // reference, so the names differ although the file is the same.
        const KvOwnedPtr<IKvAudioFileInfo> other = plugin.CreateFileInfo(factory);
        ASSERT_TRUE(other->Open(SandboxPath(kSong) + L";2"));
        ASSERT_TRUE(other->SetAttribute(L"Name", Repeat(L'y', length)) && other->Close());
    }

    /// Neither Close nor the destructor's second try may touch a file. Null: no reason is looked for.
    void ExpectRefusal(const char* reason = nullptr) {
        // Taken after the interference, so what the other program did is part of what must
        // survive.
        Files before = ReadAllFiles();
        // What another object has replaced lingers for as long as ours has it open.
        std::erase_if(before, [](const auto& file) { return file.first.ends_with(L"}.flac"); });
        if (reason)
            ExpectCloseRefused(reason);
        else
            EXPECT_FALSE(info->Close());
        info.Reset();
        EXPECT_TRUE(ReadAllFiles() == before);
        EXPECT_EQ(ListFiles(KvGetTempFolder()), std::vector<std::wstring>());
    }

    /// `names` are those of the one file that is to change.
    void ExpectStored(size_t length, std::initializer_list<const wchar_t*> names = {kSong}) {
        EXPECT_TRUE(info->Close());
        info.Reset();
        Files files = ReadAllFiles();
        for (const wchar_t* name : names) {
            const FlacLayout stored = FlacLayout::Parse(files[name]);
            // MakeSong puts the comments straight after STREAMINFO.
            EXPECT_TRUE(ParseComments(stored.blocks.at(1)) == Comments{"TITLE=" + std::string(length, 'x')});
            EXPECT_TRUE(stored.audio == FlacLayout::Parse(MakeSong()).audio);
            files.erase(name);
        }
        // With the changed names removed, just the two untouched songs may be left. This also
        // catches a stray copy in the music folder.
        EXPECT_TRUE((files == Files{{kNeighbour, MakeSong()}, {kNamesake, MakeSong()}}));
    }

    static KvString UrlOf(const wchar_t* name) {
        KvString url = KvString(L"file:///") + SandboxPath(name);
        url.Replace(L'\\', L'/');
        // A percent sign has to be escaped to stand for itself: a%41 becomes a%2541.
        url.ReplaceAll(L"%", L"%25", true);
        return url;
    }
};

}  // namespace

TEST_F(Interference, WithoutAnyAFileIsTaggedWhateverItsReaderShares) {
    for (const uint32_t share : kShareModes) {
        for (const size_t length : {kShort, kLong}) {
            SCOPED_TRACE(testing::Message() << "sharing " << share << ", title of " << length);
            factory.share = share;
            WriteSongs();
            // The first save puts a title of one character into the file. The second goes through
            // the same object, which must not take its own earlier write for interference.
            OpenAndSetTitle(SandboxPath(kSong), 1);
            EXPECT_TRUE(info->Close());
            ASSERT_TRUE(Set(L"Name", Repeat(L'x', length)));
            ExpectStored(length);
        }
    }
}

TEST_F(Interference, AFileThatHasChangedOrGoneIsNotWritten) {
    // The reasons differ by what happened: kChanged where the same file has other contents,
    // kReplaced where the name has come to lead to another file or to none. The last row allows
    // replacing because moved.flac is still there from the round before.
    const struct {
        const char* what;
        std::function<void()> interfere;
        const char* reason;
    } cases[] = {
        {"tagged in place by another object", [&] { TagWithAnotherObject(kShort); }, Refused::kChanged},
        {"rewritten by another object", [&] { TagWithAnotherObject(kLong); }, Refused::kReplaced},
        {"tagged by another program", [] { WriteInto(kSong, MakeSong("new")); }, Refused::kChanged},
        {"encoded anew", [] { WriteInto(kSong, MakeSong("old", Signal::Noise)); }, Refused::kChanged},
        {"encoded anew at the same length",
         [] {
             // A frame's header has a code for either rate, so only the headers differ, and no length tells.
             const Bytes song = MakeSong("old", Signal::Music, 48'000);
             // Makes sure that the length gives nothing away; otherwise this row would test no
             // more than the one before it.
             ASSERT_EQ(song.size(), MakeSong().size());
             WriteInto(kSong, song);
         },
         Refused::kChanged},
        {"names swapped", [] { SwapNames(kSong, kNeighbour); }, Refused::kReplaced},
        {"moved away", [] { ASSERT_TRUE(MoveFileExW(kSong, L"music\\moved.flac", MOVEFILE_REPLACE_EXISTING)); },
         Refused::kReplaced},
    };
    // Lets the others write, rename and move the file while our reader has it open.
    factory.share = KvFileShare::kAll;
    for (const auto& c : cases) {
        for (const size_t length : {kShort, kLong}) {
            SCOPED_TRACE(testing::Message() << c.what << ", title of " << length);
            WriteSongs();
            OpenAndSetTitle(SandboxPath(kSong), length);
            c.interfere();
            ExpectRefusal(c.reason);
        }
    }
}

TEST_F(Interference, AChangeAtAnyMomentOfOpenOrOfARewriteIsNotOverwritten) {
    constexpr char kTheirs[] = "TITLE=new";
    // Each round lets the other program strike one read later, starting with the first read of
    // Open.
    for (int moment = 1; !HasFailure(); ++moment) {
        WriteSongs();
        const int call = factory.reads.calls + moment;
        factory.reads.beforeEach = [&] {
            if (factory.reads.calls == call)
                WriteInto(kSong, MakeSong("new"));
        };
        path = SandboxPath(kSong);
        Reopen();
        ASSERT_TRUE(Set(L"Album", Repeat(L'x', kLong)));
        // No Close comes first, so the save is left to the destructor.
        info.Reset();
        // The chosen read never came, so the last round has already covered the final one.
        if (factory.reads.calls < call)
            break;
        // Either outcome keeps this title: a refused save leaves their file as it is, and one
        // based on what they wrote adds the album to it.
        EXPECT_EQ(ParseComments(Stored().blocks.at(1)).front(), kTheirs) << "read " << moment;
    }
}

TEST_F(Interference, ANameStandsForTheFileThatItMeantAtOpen) {
    for (const size_t length : {kShort, kLong}) {
        SCOPED_TRACE(length);
        WriteSongs();
        SetCurrentDirectoryW(L"music");
        OpenAndSetTitle(L"a%41.flac", length);
        // From here the bare name leads to kNamesake, which must stay untouched.
        SetCurrentDirectoryW(L"other");
        ExpectStored(length);

        WriteSongs();
        // The URL reaches the song through the host's reader; the save must find the same file
        // from the name alone.
        factory.aliases[UrlOf(kSong).GetString()] = SandboxPath(kSong);
        OpenAndSetTitle(UrlOf(kSong), length);
        ExpectStored(length);
    }
}

TEST_F(Interference, ANameThatMeansAnotherFileToTheHostIsOnlyWrittenThroughItsReader) {
    const std::pair<const wchar_t*, const char*> names[] = {{L"music\\none.flac", Refused::kUnknownName},
                                                            {kNeighbour, Refused::kChanged}};
    for (const auto& [name, reason] : names) {
        SCOPED_TRACE(KvString(name));
        factory.aliases[name] = SandboxPath(kSong);
        WriteSongs();
        OpenAndSetTitle(name, kShort);
        // A short title fits into the padding and goes through the reader, so it reaches kSong,
        // whatever file the name means on disk.
        ExpectStored(kShort);

        // A long title needs a new file in place of the one that the name leads to. That is no
        // file in the first case, and in the second it is the neighbour, which by now differs from
        // the tagged song.
        OpenAndSetTitle(name, kLong);
        ExpectRefusal(reason);
    }
}

TEST_F(Interference, ThroughALinkItsTargetIsTaggedAndTheLinkStays) {
    constexpr wchar_t kLink[] = L"music\\other\\link.flac";
    WriteSongs();
    // The target is relative to the folder of the link, so it means the song in music.
    MakeSymbolicLink(L"music/other/link.flac", L"../a%41.flac");
    for (const size_t length : {kShort, kLong}) {
        OpenAndSetTitle(SandboxPath(kLink), length);
        // Reading the title under both names shows that the link still leads to the song. The
        // second round starts from the result of the first.
        ExpectStored(length, {kSong, kLink});
    }
}

TEST_F(Interference, AfterACopyWasRejectedNoLaterOneCutsTheAudio) {
    // A copy that is short by just what the file has grown would pass for whole.
    constexpr size_t kGrowth = kLong - 3;
    WriteSongs();
    OpenAndSetTitle(SandboxPath(kSong), kLong);
    WriteInto(kSong, Bytes(kGrowth), KvSeekOrigin::End);
    EXPECT_FALSE(info->Close());
    ASSERT_TRUE(Set(L"Name", Repeat(L'x', 2 * kLong)));
    ExpectRefusal(Refused::kRewritten);
}

TEST_F(Interference, ACopyThatTheDriveLosesReplacesNothing) {
    WriteSongs();
    OpenAndSetTitle(SandboxPath(kSong), kLong);
    // Fails the flush of the finished copy as a broken device would.
    const auto fail = [](HANDLE) -> BOOL {
        SetLastError(ERROR_IO_DEVICE);
        return FALSE;
    };
    // Stays in force until the test ends, so the destructor's second try fails as well.
    const ImportHook hook("FlushFileBuffers", +fail, GetModuleHandleW(L"pavdec.dll"));
    ExpectRefusal();
}
