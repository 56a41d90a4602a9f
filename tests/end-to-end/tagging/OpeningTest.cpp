// Sources other than a sound local file, and what an object holds after a failure.
#include <algorithm>

#include "tests/end-to-end/tagging/TaggingTest.h"

namespace {

using TagOpening = TaggingTest;

}  // namespace

TEST_F(TagOpening, SamplesAreCountedWhenTheFileDoesNotTell) {
    // A live encoding leaves the total in STREAMINFO unset. The duration then has to come from the
    // frames: 20,000 samples at 8000 per second are 2.5 seconds.
    for (const uint32_t bits : {4, 12, 16, 20}) {
        Open(MakeFlac({.bits = bits, .sampleRate = 8000, .samples = 20'000, .live = true}).file);
        EXPECT_EQ(Get(L"Duration"), L"2.5") << bits;
    }

    factory.contents = ReadBytes(path);
    // The same bytes behind a URL are not counted through, so the duration and the bitrate that
    // depends on it stay 0.
    ASSERT_TRUE(info->Open(L"http://server/song.flac"));
    EXPECT_EQ(Get(L"Duration"), L"0");
    EXPECT_EQ(Get(L"Bitrate"), L"0");
}

TEST_F(TagOpening, CountingGoesOnPastADamagedFrame) {
    // Two bytes of sync code, two of parameters, one for a small frame number and one checksum.
    // Block size 1024 and 8000 Hz both have codes of their own and add no bytes.
    constexpr size_t kFrameHeaderLength = 6;
    FlacFixture flac = MakeFlac({.sampleRate = 8000, .samples = 80'000, .blockSize = 1024, .live = true});
    // A subframe with more wasted bits than bits makes libFLAC give up the call, so the first read delivers nothing.
    std::ranges::copy(Bytes{1, 0, 0, 0, 1}, &flac.file[flac.frameOffsets[0] + kFrameHeaderLength]);
    Open(flac.file);
    // The whole is 10 seconds and a frame lasts 0.128, so losing a few around the damage is
    // allowed.
    EXPECT_GE(Get(L"Duration").ToInt(), 9);
}

TEST_F(TagOpening, ARemoteSourceGainsNoBlocksAndIsNeverWritten) {
    // Makes reads come back short, so headers and comments arrive in pieces.
    factory.maxReadSize = 3;
    for (std::optional<bool>* kind : {&factory.isRemote, &factory.isStream}) {
        *kind = true;
        // Without a comment block there is nowhere to put a tag, and a remote source must not be
        // given one: setting and removing both fail.
        Open(FlacLayout::With({}));
        EXPECT_EQ(info->TagControl(TAG_CONTROL_HAS_TAGS), 0);
        EXPECT_EQ(info->TagControl(TAG_CONTROL_REMOVE_ALL), -1);
        EXPECT_FALSE(Set(L"Date", L"39948"));
        EXPECT_EQ(Describe().Find(L"Padding"), -1);

        OpenWith({"TITLE=old"});
        EXPECT_EQ(Get(L"Name"), L"old");
        // With comments present the change is accepted and Close succeeds, yet the counter below
        // must show no write.
        EXPECT_TRUE(Set(L"Name", L"new") && info->Close());
        // Destroyed while the source still counts as remote, so the destructor is held to the same
        // rule.
        info.Reset();
        kind->reset();
    }
    EXPECT_EQ(factory.writes.calls, 0);
}

TEST_F(TagOpening, AfterAnyFailureTheObjectHoldsNoFileAndWritesNothing) {
    const Bytes file = FlacLayout::With({CommentBlock({"TITLE=old"}), Padding(500)}, {.samples = 100}).Join();
    // For each operation the failure moves one call further per round, until an Open gets through
    // without meeting it.
    for (CallCounter* operation : {&factory.creations, &factory.opens, &factory.reads, &factory.seeks}) {
        for (int call = 1;; ++call) {
            Open(file);
            // A change left unsaved in the object must be dropped by the next Open, not written,
            // whether that succeeds or fails.
            ASSERT_TRUE(Set(L"Name", L"pending"));
            operation->FailAt(call);
            const bool opened = info->Open(path);
            const bool failed = operation->HasFailed();
            operation->StopFailing();
            ASSERT_NE(opened, failed);
            EXPECT_EQ(Get(L"Name"), KvString(opened ? L"old" : kAbsent));
            if (opened)
                break;

            EXPECT_EQ(Get(L"Sample Rate"), L"0");
            EXPECT_EQ(Get(L"UITS Media Hash Byte Range"), L"0-0");
            EXPECT_FALSE(Set(L"Name", L"new") || Set(L"UITS Payload", L"new"));
            EXPECT_EQ(Describe().Find(L"Vorbis"), -1);
            // With no file held there is nothing to save, which counts as success.
            EXPECT_TRUE(info->Close());
        }
    }
    info.Reset();
    EXPECT_EQ(factory.writes.calls, 0);
    // Every reader must have been released, also those of the attempts that failed halfway.
    EXPECT_EQ(factory.liveReaders, 0);
}

TEST_F(TagOpening, WhatIsNoFlacFileDoesNotOpen) {
    FlacLayout withoutStreamInfo = FlacLayout::With({});
    withoutStreamInfo.blocks = {CommentBlock({}), Padding(10)};
    // Cut at 60 bytes, the file ends inside its comment block, which would reach up to byte 69.
    const Bytes whole = FlacLayout::With({CommentBlock({"TITLE=x"})}).Join();
    for (const Bytes& file :
         {Bytes(), PatternBytes(5000), withoutStreamInfo.Join(), Bytes(whole.begin(), whole.begin() + 60)}) {
        WriteBytes(path, file);
        EXPECT_FALSE(info->Open(path)) << file.size();
    }
}
