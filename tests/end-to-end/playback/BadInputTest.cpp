// Damaged and foreign input, and sources that fail.
#include <algorithm>

#include "tests/support/FlacFixture.h"
#include "tests/support/OggPages.h"
#include "tests/support/Player.h"
#include "tests/support/Testing.h"

namespace {

constexpr uint32_t kBlockSize = 4096;

// The offsets are not adjusted and still describe the uncut file, so they must not be used on this
// one afterwards. The offset just behind the last frame cut has to exist.
void CutOutFrames(FlacFixture& flac, size_t first, size_t count) {
    flac.file.erase(flac.file.begin() + flac.frameOffsets[first], flac.file.begin() + flac.frameOffsets[first + count]);
}

// Leaves out the signature and all metadata, so the result begins with the first frame.
Bytes FramesOf(const FlacFixture& flac) {
    return {flac.file.begin() + flac.frameOffsets[0], flac.file.end()};
}

bool StartsWith(const Bytes& whole, const Bytes& start) {
    return start.size() <= whole.size() && std::equal(start.begin(), start.end(), whole.begin());
}

bool EndsWith(const Bytes& whole, const Bytes& end) {
    return end.size() <= whole.size() && std::equal(end.rbegin(), end.rend(), whole.rbegin());
}

}  // namespace

TEST(BadInput, WhatIsNotFlacDoesNotOpen) {
    // Any long file has something that passes for the start of a frame.
    const Bytes noise = Join({PatternBytes(500), {0xFF, 0xF8}, PatternBytes(500)});
    // The sample rate is 20 bits long and starts at byte 18, after 4 bytes of signature, 4 of
    // block header and 10 of block and frame sizes. The low half of byte 20 belongs to the next
    // fields and is kept.
    Bytes withoutRate = MakeFlac().file;
    withoutRate[18] = withoutRate[19] = 0;
    withoutRate[20] &= 0x0F;
    // The frames alone lack the signature. The fourth file has it, but its only metadata block is
    // an empty padding block marked as the last, so there is no stream information.
    std::vector<Bytes> files = {
        Join({ToBytes("RIFF....WAVEfmt "), noise}),
        Join(MakeOggStream(1, {ToBytes("\1vorbis"), noise, noise})),
        FramesOf(MakeFlac()),
        Join({ToBytes("fLaC"), {0x81, 0, 0, 0}, FramesOf(MakeFlac())}),
        withoutRate,
    };
    for (const char* contents : {"", "f", "fLaC", "OggS", "OggS and then no page", "RIFF....WAVEfmt ", "ID3"})
        files.push_back(ToBytes(contents));
    for (const Bytes& file : files) {
        Player player;
        EXPECT_FALSE(player.Open(file)) << "file " << &file - files.data();
        player.input.Reset();
        EXPECT_EQ(player.factory.liveReaders, 0);
    }
}

TEST(BadInput, ASourceThatCannotBeHadDoesNotOpen) {
    Player player;
    EXPECT_FALSE(player.Open(SandboxPath(L"missing.flac")));
    player.factory.creations.FailAt(1);
    EXPECT_FALSE(player.Open(MakeFlac().file));
    // The input still exists here, so a failed opening has to let go of its reader by itself.
    EXPECT_EQ(player.factory.liveReaders, 0);
}

TEST(BadInput, FramesThatCannotBeDeliveredEndTheStream) {
    const FlacFixture good = MakeFlac({.samples = 2 * kBlockSize});
    const auto followedBy = [&](const FlacOptions& other) {
        Bytes file = good.file;
        std::ranges::copy(FramesOf(MakeFlac(other)), std::back_inserter(file));
        return file;
    };
    // The 32-bit file opens but delivers nothing. In the others, two good blocks are followed by
    // bare frames of another format, which must end the audio without spoiling a later seek to the
    // start.
    const struct {
        const char* what;
        Bytes file;
        Bytes pcm;
    } cases[] = {
        {"32 bits", MakeFlac({.bits = 32}).file, {}},
        {"another depth", followedBy({.bits = 24}), good.pcm},
        {"other channels", followedBy({.channels = 6}), good.pcm},
        {"another rate", followedBy({.sampleRate = 48'000}), good.pcm},
    };
    for (const auto& c : cases) {
        Player player;
        ASSERT_TRUE(player.Open(c.file)) << c.what;
        EXPECT_TRUE(player.Read() == c.pcm) << c.what;
        if (!c.pcm.empty()) {
            EXPECT_TRUE(player.Seek(L"0") && player.Read() == c.pcm) << c.what;
        }
    }
}

TEST(BadInput, AFileCutShortPlaysItsWholeFrames) {
    for (const bool seekable : {true, false}) {
        const FlacFixture flac = MakeFlac({.samples = 5 * kBlockSize});
        Player player;
        player.factory.isSeekable = seekable;
        // The steps grow with the size: 5, 6, 7, 8, 10, 12 and so on. The metadata is thus cut at
        // many places and the long audio at few.
        for (size_t size = 5; size < flac.file.size(); size += size / 8 + 1) {
            // Counts the frames that begin at or before the cut. The last of them is never whole:
            // a cut exactly at the start of the fourth frame gives 4, and 3 whole frames play. A
            // cut right behind the metadata gives 1, so the file opens and plays nothing.
            const auto started = std::ranges::upper_bound(flac.frameOffsets, size) - flac.frameOffsets.begin();
            ASSERT_EQ(player.Open(Bytes(flac.file.begin(), flac.file.begin() + size)), started > 0) << size;
            if (started > 0) {
                EXPECT_TRUE(player.Read() == flac.PcmFrom(0, (started - 1) * kBlockSize)) << size;
            }
        }
    }
}

TEST(BadInput, DamageIsPlayedAsSilenceUnlessTheUserWantsToStopThere) {
    FlacFixture flac = MakeFlac({.samples = 8 * kBlockSize});
    flac.file[flac.frameOffsets[2] + 100] ^= 0x10;
    const Bytes before = flac.PcmFrom(0, 2 * kBlockSize);

    Player byDefault;
    // An input takes the setting when it is made, so this change reaches only the one made further
    // down.
    SetDecodeThroughErrors(false);  // Too late for that input.
    ASSERT_TRUE(byDefault.Open(flac.file));
    const Bytes pcm = byDefault.Read();
    EXPECT_EQ(pcm.size(), flac.pcm.size());
    // libFLAC 1.4.2 silences the frame after the gap as well.
    EXPECT_TRUE(StartsWith(pcm, before) && EndsWith(pcm, flac.PcmFrom(4 * kBlockSize)));

    Player strict;
    ASSERT_TRUE(strict.Open(flac.file));
    EXPECT_TRUE(strict.Read() == before);
    // Once damage has ended a strict input, going back to the start does not revive it.
    EXPECT_FALSE(strict.Seek(L"0"));
    EXPECT_TRUE(strict.Read().empty());
}

// The page fails its checksum, so libFLAC never sees the damage, only frames that are missing.
TEST(BadInput, ADamagedOggPageIsPlayedAsSilenceWhateverTheSetting) {
    const FlacFixture flac = MakeFlac({.samples = 20 * kBlockSize, .ogg = true});
    std::vector<Bytes> pages = SplitOggPages(flac.file);
    constexpr size_t kDamaged = 3;
    ASSERT_GT(pages.size(), kDamaged + 2);
    pages[kDamaged][pages[kDamaged].size() / 2] ^= 0x10;
    // A granule position counts the samples up to the end of its page. So everything through the
    // page before the damage must be intact, as must everything behind the page that follows it.
    // That following page itself is not compared.
    const Bytes before = flac.PcmFrom(0, GetGranulePosition(pages[kDamaged - 1]));
    const Bytes after = flac.PcmFrom(GetGranulePosition(pages[kDamaged + 1]));
    for (const bool throughErrors : {true, false}) {
        SetDecodeThroughErrors(throughErrors);
        Player player;
        ASSERT_TRUE(player.Open(Join(pages)));
        const Bytes pcm = player.Read();
        EXPECT_EQ(pcm.size(), flac.pcm.size()) << throughErrors;
        EXPECT_TRUE(StartsWith(pcm, before) && EndsWith(pcm, after)) << throughErrors;
    }
}

TEST(BadInput, ATagAfterTheAudioIsNoDamage) {
    SetDecodeThroughErrors(false);
    const FlacFixture flac = MakeFlac();
    // The second tag contains the two bytes that begin a frame, followed by enough data to look
    // like a broken one.
    for (const Bytes& tag :
         {Join({ToBytes("TAG"), Bytes(125)}), Join({ToBytes("APETAGEX"), {0xFF, 0xF8}, PatternBytes(200'000)})}) {
        Player player;
        ASSERT_TRUE(player.Open(Join({flac.file, tag})));
        EXPECT_TRUE(player.Read() == flac.pcm);
        // After real damage a strict input refuses to seek, so this seek is what shows that the
        // tag was not counted as such.
        EXPECT_TRUE(player.Seek(L"0") && player.Read() == flac.pcm) << tag.size();
    }
}

// At these sizes the last frame of silence would fit by its bits, but does not by its bytes.
TEST(BadInput, SilenceForALongGapStaysInsideTheBuffer) {
    // Eight channels of 8192 samples at 12 bits make 98,304 bytes counted by bits, but 131,072 in
    // whole bytes, as each sample takes two.
    const struct {
        uint32_t bits;
        uint32_t blockSize;
    } cases[] = {{12, 8192}, {20, 8000}};
    for (const auto& [bits, blockSize] : cases) {
        FlacFixture flac = MakeFlac({.bits = bits, .channels = 8, .samples = 25 * blockSize, .blockSize = blockSize});
        // Frame 0 stays, and frame 21 is the next, which leaves a gap of 20 blocks.
        CutOutFrames(flac, 1, 20);
        Player player;
        ASSERT_TRUE(player.Open(flac.file));
        const Bytes pcm = player.Read();
        // The gap is filled only in part, but always with whole samples for all channels, so later
        // audio keeps its alignment. The comparison starts at block 22, leaving out the first
        // block after the gap.
        EXPECT_EQ(pcm.size() % flac.blockBytes, 0u);
        EXPECT_LT(pcm.size(), flac.pcm.size());
        EXPECT_TRUE(EndsWith(pcm, flac.PcmFrom(22 * blockSize))) << bits;
    }
}

TEST(BadInput, WhereverTheSourceFailsTheStreamEndsAfterGoodAudio) {
    for (const bool ogg : {false, true}) {
        const FlacFixture flac = MakeFlac({.samples = 10 * kBlockSize, .ogg = ogg});
        for (int call = 1; call < 12; ++call) {
            Player player;
            // Every read from this one on fails, and no seek ever works. Depending on the call,
            // the failure falls into opening or playing.
            player.factory.reads.FailFrom(call);
            player.factory.seeks.FailFrom(1);
            if (player.Open(flac.file)) {
                // Inputs fill damage with silence by default, but a source that fails is not
                // damage: what was played must be a plain beginning of the audio, with nothing
                // added.
                EXPECT_TRUE(StartsWith(flac.pcm, player.Read())) << call;
            }
            player.input.Reset();
            EXPECT_EQ(player.factory.liveReaders, 0);
        }
    }
}
