// Whatever the layout and whatever fails, the audio survives and Close tells the truth.
#include <filesystem>

#include "core/files/KvFile.h"
#include "core/files/KvFolders.h"
#include "core/module/KvSharedTools.h"
#include "core/system/KvHandle.h"
#include "tests/end-to-end/tagging/TaggingTest.h"

namespace {

const Block kOldTitle = CommentBlock({"TITLE=old"});
// A seek point takes 18 bytes, so this is two of them.
const Block kSeekTable = {FLAC__METADATA_TYPE_SEEKTABLE, PatternBytes(36)};
// A type that the format does not define, to see that a save carries along what it cannot
// interpret.
const Block kUnknownBlock = {static_cast<FLAC__MetadataType>(99), PatternBytes(21)};

// Leaves the blocks that a save has to preserve in content and order. Comments and padding are the
// two kinds it may rewrite.
std::vector<Block> WithoutCommentsAndPadding(std::vector<Block> blocks) {
    std::erase_if(blocks, [](const Block& block) {
        return block.type == FLAC__METADATA_TYPE_VORBIS_COMMENT || block.type == FLAC__METADATA_TYPE_PADDING;
    });
    return blocks;
}

// The padding of 1000 takes a short title in place but is too small for a long one, so one layout
// serves both ways of saving.
FlacLayout OrdinaryLayout() {
    FlacLayout layout = FlacLayout::With({kOldTitle, kSeekTable, Padding(1000)});
    layout.prefix = Id3Tag(300);
    return layout;
}

class Saving : public TaggingTest {
protected:
    void SetTitle(size_t length) { ASSERT_TRUE(Set(L"Name", Repeat(L'x', length))); }

    void ExpectOnlyTheTitleChanged(const FlacLayout& before, size_t length) {
        const FlacLayout after = Stored();
        // With two comment blocks, the last one is where the title is expected.
        EXPECT_EQ(ParseComments(after.Find(FLAC__METADATA_TYPE_VORBIS_COMMENT).back()),
                  Comments{"TITLE=" + std::string(length, 'x')});
        EXPECT_TRUE(ReadWithLibFlac(FLAC__METADATA_TYPE_VORBIS_COMMENT));
        EXPECT_TRUE(after.audio == before.audio);
        EXPECT_EQ(after.prefix, before.prefix);
        EXPECT_EQ(WithoutCommentsAndPadding(after.blocks), WithoutCommentsAndPadding(before.blocks));
        ExpectNoStrayFiles();
    }

    void ExpectUntouched(const Bytes& file) {
        EXPECT_TRUE(ReadBytes(path) == file);
        ExpectNoStrayFiles();
    }

    // The song must be alone in its folder and the temporary folder empty, so a copy left behind
    // in either is found.
    void ExpectNoStrayFiles() {
        EXPECT_EQ(ListFiles(KvGetFilenamePath(path)).size(), 1);
        EXPECT_EQ(ListFiles(KvGetTempFolder()), std::vector<std::wstring>());
    }

    /// Neither Close nor the destructor's second try may touch the file. Null: no reason is looked for.
    void ExpectRefusal(const Bytes& file, const char* reason = nullptr) {
        if (reason)
            ExpectCloseRefused(reason);
        else
            EXPECT_FALSE(info->Close());
        info.Reset();
        ExpectUntouched(file);
    }

    /// Lets each call of the operation in a Close fail in turn, with `count - 1` calls after it.
    void FailEachCall(CallCounter& operation, int count, size_t titleLength) {
        const FlacLayout layout = OrdinaryLayout();
        // Goes on until a Close runs through without reaching the failing call; a failed check
        // also ends the loop.
        for (int call = 1; !HasFailure(); ++call) {
            SCOPED_TRACE(testing::Message() << "call " << call << ", title of " << titleLength);
            Open(layout);
            SetTitle(titleLength);
            operation.FailAt(call, count);
            const bool closed = info->Close();
            const bool failed = operation.HasFailed();
            operation.StopFailing();
            // A Close that reports failure must have left the old bytes. The destructor then tries
            // again with the failure switched off, and that must succeed.
            if (!closed) {
                ExpectUntouched(layout.Join());
                info.Reset();  // Tries again.
            }
            // Also reached when Close succeeded in spite of a failed call, so a reported success
            // is checked against the file too.
            ExpectOnlyTheTitleChanged(layout, titleLength);
            if (!failed)
                return;
        }
    }
};

}  // namespace

TEST_F(Saving, EveryLayoutKeepsItsAudioAndItsOtherBlocks) {
    // A Vorbis stream ends its comments with such a byte, a FLAC block does not.
    Block withFramingBit = kOldTitle;
    withFramingBit.data.push_back(1);
    Block withZeros = withFramingBit;
    // The 26 bytes grow to 200, so 174 zeros follow the framing byte.
    withZeros.data.resize(200);
    // Two padding blocks of 0xFFFFFF bytes, the most that a 24-bit length can state, would
    // overflow it if they were merged into one.
    const struct {
        const char* name;
        std::vector<Block> blocks;
        Bytes prefix = {};
    } cases[] = {
        {"STREAMINFO alone", {}},
        {"no padding", {kSeekTable, kOldTitle}},
        {"no comments", {kSeekTable, Padding(1000)}},
        {"padding of length 0", {kOldTitle, Padding(0)}},
        {"padding in the middle", {Padding(500), kOldTitle, Padding(0), kUnknownBlock, Application("abcd")}},
        {"more padding than one block holds", {Padding(0xFFFFFF), kOldTitle, Padding(0xFFFFFF)}},
        {"ID3v2 in front", {kOldTitle, Padding(1000)}, Id3Tag(20'000)},
        {"two comment blocks", {CommentBlock({"A=1"}), kOldTitle, Padding(1000)}},
        {"a byte after the comments of an earlier block", {withFramingBit, kOldTitle, Padding(1000)}},
        {"zeros after the comments", {withZeros, Padding(1000)}},
    };
    for (const auto& c : cases) {
        FlacLayout layout = FlacLayout::With(c.blocks);
        layout.prefix = c.prefix;
        const Bytes file = layout.Join();
        // The old title has 3 characters, so the block is made to shrink, to grow within the
        // padding and to grow beyond it.
        for (const size_t length : {size_t{1}, kShort, kLong}) {
            SCOPED_TRACE(testing::Message() << c.name << ", title of " << length);
            Open(file);
            SetTitle(length);
            EXPECT_TRUE(info->Close());
            ExpectOnlyTheTitleChanged(layout, length);
        }
    }
}

TEST_F(Saving, PaddingIsUsedWhenItIsOfASensibleLength) {
    // A padding block costs 4 bytes for its header besides its length. A title of 303 takes 300
    // more bytes and leaves a header alone; 307 takes 304 and uses up the header too. With 305 the
    // 2 bytes left could hold no header, so the file is rewritten and gets its 300 back. At the
    // limits, 256 and 65,536 are used in place, while 255 and 65,537 give way to a fresh 4096.
    const struct {
        std::vector<Block> padding;
        size_t titleLength;  // The old one has 3.
        std::vector<Block> after;
    } cases[] = {
        {{}, 1, {Padding(4096)}},
        {{Padding(0)}, 1, {Padding(2)}},
        {{Padding(255)}, 4, {Padding(4096)}},
        {{Padding(256)}, 4, {Padding(255)}},
        {{Padding(300)}, 303, {Padding(0)}},
        {{Padding(300)}, 305, {Padding(300)}},
        {{Padding(300)}, 307, {}},
        {{Padding(65'536)}, 4, {Padding(65'535)}},
        {{Padding(65'537)}, 4, {Padding(4096)}},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.titleLength);
        // Puts the padding in front of the comments, so space before the title has to be found as
        // well.
        c.padding.push_back(kOldTitle);
        const FlacLayout layout = FlacLayout::With(c.padding);
        Open(layout);
        SetTitle(c.titleLength);
        EXPECT_TRUE(info->Close());
        ExpectOnlyTheTitleChanged(layout, c.titleLength);
        EXPECT_TRUE(Stored().Find(FLAC__METADATA_TYPE_PADDING) == c.after);
    }
}

TEST_F(Saving, NothingIsWrittenWithoutAChange) {
    const Bytes file = FlacLayout::With({}).Join();
    Open(file);
    // Clearing what was not there is no change, so Close has nothing to do and succeeds.
    EXPECT_TRUE(Set(L"Name", L"") && Set(L"Image File", L"") && info->Close());
    info.Reset();
    ExpectUntouched(file);
}

TEST_F(Saving, ClosingAgainWritesInPlaceButNotAfterARewrite) {
    const FlacLayout layout = OrdinaryLayout();
    Open(layout);
    // The first two titles fit into the padding, the last one forces a rewrite. The order matters,
    // since after that this object can store no more.
    for (const size_t length : {kShort, size_t{1}, kLong}) {
        SetTitle(length);
        EXPECT_TRUE(info->Close());
        // Nothing is pending any more; this must succeed without harming what was just stored.
        EXPECT_TRUE(info->Close());
        ExpectOnlyTheTitleChanged(layout, length);
    }

    const Bytes rewritten = ReadBytes(path);
    SetTitle(kShort);
    // The object still takes the value and gives it back, but it can no longer bring it into the
    // file.
    EXPECT_EQ(Get(L"Name"), Repeat(L'x', kShort));
    EXPECT_EQ(Get(L"UITS Media Hash Byte Range"), L"0-0");
    ExpectRefusal(rewritten, Refused::kRewritten);
}

TEST_F(Saving, ARewriteCrossesDrivesAndTakesAnyPath) {
    // The process id keeps runs at the same time out of each other's folder.
    const KvString otherDrive = KvFormat(L"C:\\pavdec test %d", GetCurrentProcessId());
    WriteSetting(L"Properties", kKvTempLocationSetting, otherDrive);
    path = SandboxPath(L"m\u00FAsica \u97F3\u697D\\\u0416.flac");
    // The sandbox must be on another drive, or the finished copy would not have to cross from one
    // to the other.
    ASSERT_NE(path.Left(1), L"C");

    const FlacLayout layout = OrdinaryLayout();
    Open(layout);
    SetTitle(kLong);
    EXPECT_TRUE(info->Close());
    EXPECT_TRUE(factory.requests.back().path.StartsWithNoCase(otherDrive));
    // Looks into the temporary folder as well, so it has to run before that is removed.
    ExpectOnlyTheTitleChanged(layout, kLong);
    std::filesystem::remove_all(otherDrive.GetString());
}

TEST_F(Saving, ARewriteGoesToTheStandardTempFolderWhenTheChosenOneNamesNoPlace) {
    // A name without drive or root would depend on the current directory. It must be passed over
    // and not be created either.
    WriteSetting(L"Properties", kKvTempLocationSetting, L"Scratch");
    const FlacLayout layout = OrdinaryLayout();
    Open(layout);
    SetTitle(kLong);
    EXPECT_TRUE(info->Close());
    ExpectOnlyTheTitleChanged(layout, kLong);
    EXPECT_FALSE(PathExists(L"Scratch"));
}

TEST_F(Saving, AFailedReadOrSeekLosesNothing) {
    for (const size_t length : {kShort, kLong}) {
        // First a single failure, after which the cleaning up can still read, then one that lasts
        // until the Close is over.
        FailEachCall(factory.reads, 1, length);
        FailEachCall(factory.reads, INT_MAX, length);
        FailEachCall(factory.seeks, 1, length);
    }
}

TEST_F(Saving, AFailedOrShortWriteLosesNothing) {
    for (const size_t length : {kShort, kLong}) {
        // When every further write fails, half-written bytes could not be put back, so those
        // writes store nothing. Writes that do store half fail just once, which leaves the undoing
        // a chance.
        factory.failedWritesStoreHalf = false;
        FailEachCall(factory.writes, INT_MAX, length);
        factory.failedWritesStoreHalf = true;
        FailEachCall(factory.writes, 1, length);
    }
}

TEST_F(Saving, ATemporaryFileThatCannotBeMadeLosesNothing) {
    // Both run with the long title alone, because a save in place makes no second file.
    FailEachCall(factory.creations, 1, kLong);
    FailEachCall(factory.opens, 1, kLong);
}

TEST_F(Saving, AWriteThatCouldNotBeUndoneIsMendedByTheNextTry) {
    const FlacLayout layout = OrdinaryLayout();
    Open(layout);
    // Fits into the padding of 1000, so the file itself is written, not a copy.
    SetTitle(500);
    factory.failedWritesStoreHalf = true;
    factory.writes.FailAt(1);
    factory.seeks.FailAt(3);  // To read the old bytes, to write the new, and to put the old back.
    EXPECT_FALSE(info->Close());
    // Shows that the file really is torn at this point; otherwise the second Close would have
    // nothing to mend.
    ASSERT_ANY_THROW(Stored());

    EXPECT_TRUE(info->Close());
    ExpectOnlyTheTitleChanged(layout, 500);
}

TEST_F(Saving, ACopyThatEndsEarlyReplacesNothing) {
    const FlacLayout layout = OrdinaryLayout();
    const Bytes file = layout.Join();
    Open(file);
    SetTitle(kLong);
    // The reader now reports an end just where the audio begins, so a copy that trusts it would
    // hold the metadata and no sound.
    factory.length = file.size() - layout.audio.size();
    EXPECT_FALSE(info->Close());

    // libFLAC now believes that the file has room for the long title.
    factory.length.reset();
    ExpectRefusal(file);
}

TEST_F(Saving, AFileHeldOpenElsewhereIsNotReplaced) {
    const Bytes file = OrdinaryLayout().Join();
    // Sharing for reading alone blocks a save in place as well as a rewrite. Sharing for writing
    // too still forbids deletion, so the file cannot be replaced; a short title could be written
    // there, which is why that pair is missing.
    const struct {
        DWORD share;
        size_t titleLength;
    } cases[] = {{FILE_SHARE_READ, kShort}, {FILE_SHARE_READ, kLong}, {FILE_SHARE_READ | FILE_SHARE_WRITE, kLong}};
    for (const auto& c : cases) {
        WriteBytes(path, file);
        // Opened before our object and held until the round ends, so both attempts to save meet
        // it.
        const KvHandle other(CreateFileW(path, GENERIC_READ, c.share, nullptr, OPEN_EXISTING, 0, nullptr));
        Reopen();
        SetTitle(c.titleLength);
        EXPECT_FALSE(info->Close());
        ExpectRefusal(file);
    }
}

TEST_F(Saving, AReadOnlyFileIsReadAndLeftAlone) {
    const Bytes file = OrdinaryLayout().Join();
    WriteBytes(path, file);
    // Set after writing, since the attribute would block that.
    ASSERT_TRUE(SetFileAttributesW(path, FILE_ATTRIBUTE_READONLY));
    for (const size_t length : {kShort, kLong}) {
        Reopen();
        EXPECT_EQ(Get(L"Name"), L"old");
        SetTitle(length);
        ExpectRefusal(file, Refused::kReadOnly);
    }
}

TEST_F(Saving, AnOggFileIsReadAndLeftAlone) {
    std::string title = "TITLE=old";
    const LibFlacBlock comments(FLAC__metadata_object_new(FLAC__METADATA_TYPE_VORBIS_COMMENT),
                                FLAC__metadata_object_delete);
    // The length is that of TITLE=old. The last argument asks libFLAC for a copy, so the string
    // stays ours and the block frees its own.
    FLAC__metadata_object_vorbiscomment_append_comment(comments.get(), {9, reinterpret_cast<uint8_t*>(title.data())},
                                                       true);
    const Bytes file = MakeFlac({.ogg = true, .metadata = {comments.get()}}).file;
    Open(file);
    EXPECT_EQ(Get(L"Name"), L"old");
    EXPECT_EQ(Get(L"UITS Media Hash Byte Range"), L"0-0");
    SetTitle(kShort);
    ExpectRefusal(file);
}

TEST_F(Saving, BlocksWhoseLengthsBelieTheirContentsAreNotWritten) {
    Block reachingIntoTheAudio = Picture(0, "image/png", Bytes(100));
    // The picture still claims 100 bytes of data, but its block ends 40 earlier. Whoever follows
    // the inner length reads 40 bytes of audio as picture.
    reachingIntoTheAudio.data.resize(reachingIntoTheAudio.data.size() - 40);
    // Not a multiple of the 18 bytes of a seek point, so 2 bytes are left over.
    const Block unevenSeekTable = {FLAC__METADATA_TYPE_SEEKTABLE, Bytes(20)};
    // Built with an explicit length, so the zero in the middle stays. Handled as a C string, the
    // description would end after its first character.
    const Block cutAtAZero = Picture(0, "image/png", Bytes(10), std::string("a\0b", 3));
    for (const Block& last : {reachingIntoTheAudio, unevenSeekTable, cutAtAZero}) {
        const Bytes file = FlacLayout::With({kOldTitle, Padding(1000), last}).Join();
        for (const size_t length : {kShort, kLong}) {
            Open(file);
            SetTitle(length);
            ExpectRefusal(file);
        }
    }
}

TEST_F(Saving, CommentsThatCouldNotBeReadAreOnlyDroppedWithAllTheOthers) {
    const auto damaged = [](size_t offset, uint8_t value) {
        // The empty vendor fixes the offsets: its length is at 0, the count at 4, the first
        // comment's length at 8 and the second's at 21. A count of 1 leaves the second comment
        // unread, and a length of 200 leads beyond the 40 bytes of the block.
        Block block = CommentBlock({"TITLE=old", "ARTIST=somebody"}, "");
        block.data[offset] = value;
        return block;
    };
    const struct {
        const char* name;
        std::vector<Block> blocks;
    } cases[] = {
        {"vendor too long", {damaged(0, 200), Padding(1000)}},
        {"count too low", {damaged(4, 1), Padding(1000)}},
        {"count far too high", {damaged(4, 200), Padding(1000)}},
        {"comment too long", {damaged(21, 200), Padding(1000)}},
        {"in an earlier block", {Padding(1000), damaged(4, 1), kOldTitle}},
    };
    for (const auto& c : cases) {
        const FlacLayout layout = FlacLayout::With(c.blocks);
        for (const size_t length : {kShort, kLong}) {
            SCOPED_TRACE(testing::Message() << c.name << ", title of " << length);
            Open(layout);
            SetTitle(length);
            ExpectRefusal(layout.Join(), Refused::kDamagedComments);

            Open(layout);
            // Removing everything gives up the unreadable comments on purpose, after which the
            // same title can be stored.
            EXPECT_EQ(info->TagControl(TAG_CONTROL_REMOVE_ALL), 0);
            SetTitle(length);
            EXPECT_TRUE(info->Close());
            ExpectOnlyTheTitleChanged(layout, length);
        }
    }
}

TEST_F(Saving, AFileWhoseAudioHasMovedSinceItWasOpenedIsNotWritten) {
    // Lacks the padding, so its audio starts 1004 bytes earlier than in the file that was opened.
    const Bytes moved = FlacLayout::With({kOldTitle}).Join();
    for (const size_t length : {kShort, kLong}) {
        Open(FlacLayout::With({kOldTitle, Padding(1000)}));
        SetTitle(length);
        // Truncates and refills the same file, so its identity stays and just the contents tell
        // that the audio is elsewhere.
        KvFile other(KvFilename(path), {KvFileAccess::kWrite, KvFileShare::kAll, KvFileDisposition::TruncateExisting});
        ASSERT_TRUE(other.Open() && other.Write(moved.data(), static_cast<int>(moved.size())) > 0);
        other.Close();
        ExpectRefusal(moved);
    }
}
