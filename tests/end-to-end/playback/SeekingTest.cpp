/*
 * Seeks to given times and checks which samples come next, in plain FLAC and in Ogg, in tiny and
 * huge blocks, across long pages and missing ones, and after refused or failed attempts. A time in
 * milliseconds is turned into a sample number, and the audio read from there is compared with the
 * same stretch of the original. Where silence or a hole makes the contents useless for that, the
 * amount left until the end tells the position instead. Refusals come in two kinds: a text that is
 * no position leaves playback untouched, while a target that cannot be reached costs the rest of
 * the current frame.
 */
#include "tests/support/FlacFixture.h"
#include "tests/support/OggPages.h"
#include "tests/support/Player.h"
#include "tests/support/Testing.h"

namespace {

constexpr uint32_t kTenSeconds = 441'000;

/// Whether a seek succeeds and is followed by the audio from that sample on.
bool LandsOn(Player& player, const wchar_t* milliseconds, const FlacFixture& flac, size_t sample) {
    // More than two blocks of 4096 samples, so the frames after the landing are checked too. Near
    // the end both sides hold fewer samples: from 440,999 on just one is left.
    constexpr size_t kCompared = 10'000;
    return player.Seek(milliseconds) && player.Read(kCompared * flac.blockBytes) == flac.PcmFrom(sample, kCompared);
}

}  // namespace

TEST(Seeking, LandsOnTheExactSample) {
    // The sample is the time multiplied by 44.1 and rounded: 5 ms gives 220.5 and so 221, and
    // 9999.98 ms gives the very last sample. 92.88 ms falls on 4096, the first sample of a new
    // block at that block size. The last entry has a comma for its decimal sign and rounds 0.882
    // up to 1. The order makes the seeks go back and forth.
    const struct {
        const wchar_t* milliseconds;
        size_t sample;
    } targets[] = {{L"1500", 66'150},  {L"0", 0},        {L"9999.98", 440'999}, {L"5", 221},
                   {L"7000", 308'700}, {L"92.88", 4096}, {L"4500", 198'450},    {L"0,02", 1}};
    SetDecodeThroughErrors(false);
    for (const bool ogg : {false, true}) {
        // 16 and 65,535 are the smallest and largest block sizes that FLAC allows.
        for (const uint32_t blockSize : {16, 4096, 65'535}) {
            const FlacFixture flac = MakeFlac({.bits = 20, .samples = kTenSeconds, .blockSize = blockSize, .ogg = ogg});
            Player player;
            ASSERT_TRUE(player.Open(flac.file));
            for (const auto& target : targets)
                EXPECT_TRUE(LandsOn(player, target.milliseconds, flac, target.sample))
                    << "Ogg " << ogg << ", blocks of " << blockSize << ", sample " << target.sample;
        }
    }
}

// A page of silence holds 255 frames, and libFLAC by itself finds only the first few seconds of a page.
TEST(Seeking, ReachesIntoAnOggPageThatSpansManySeconds) {
    const FlacFixture flac = MakeFlac({.samples = 6 * kTenSeconds, .signal = Signal::Silence, .ogg = true});
    Player player;
    ASSERT_TRUE(player.Open(flac.file));
    // 255 frames of 4096 samples last about 23.7 seconds, so 20 lies deep in the first page of
    // audio, 45 deep in the second, and 4 requires going back.
    for (const int second : {20, 45, 4, 59}) {
        ASSERT_TRUE(player.Seek(KvString(second * 1000))) << second;
        // One stretch of silence looks like another, so only the length of what remains can show
        // where the seek landed.
        EXPECT_EQ(player.Read().size(), flac.PcmFrom(second * 44'100).size()) << second;
    }
}

// libFLAC fills the first 50 frames of a hole with silence, and leaves out the rest.
TEST(Seeking, IntoAHoleInOggNeverOvershootsItsEnd) {
    const FlacFixture flac =
        MakeFlac({.bits = 8, .channels = 1, .samples = 3 * kTenSeconds, .signal = Signal::Noise, .ogg = true});
    std::vector<Bytes> pages = SplitOggPages(flac.file);
    constexpr int64_t kHoleStart = 100 * 4096;
    constexpr int64_t kHoleEnd = 220 * 4096;
    // The granule position of a page is the sample at which its last complete frame ends. The page
    // ending exactly at the start of the hole therefore stays, and the one ending at 220 * 4096
    // goes.
    std::erase_if(pages, [](const Bytes& page) {
        return GetGranulePosition(page) > kHoleStart && GetGranulePosition(page) <= kHoleEnd;
    });
    const struct {
        int second;
        int64_t silence;
    } cases[] = {{11, kHoleStart + 50 * 4096 - 11 * 44'100}, {16, 0}, {20, 0}};
    // Silence covers the hole up to 150 * 4096 = 614,400. Second 11 is sample 485,100, so 129,300
    // samples of silence are still to come. Seconds 16 and 20 lie past the silence but before the
    // hole ends at 901,120, so playback has to start with the first sample after it.
    Player player;
    ASSERT_TRUE(player.Open(Join(pages)));
    for (const auto& c : cases) {
        ASSERT_TRUE(player.Seek(KvString(c.second * 1000))) << c.second;
        EXPECT_EQ(player.Read().size() / flac.blockBytes, c.silence + 3 * kTenSeconds - kHoleEnd) << c.second;
    }
}

TEST(Seeking, IsStillExactHoursIn) {
    // At 1000 Hz a sample lasts a millisecond, so time and sample number are equal and any loss of
    // precision shows as a wrong sample. The file lasts over four and a half hours.
    const FlacFixture flac =
        MakeFlac({.bits = 8, .channels = 1, .sampleRate = 1000, .samples = 17'000'000, .signal = Signal::Noise});
    Player player;
    ASSERT_TRUE(player.Open(flac.file));
    EXPECT_TRUE(LandsOn(player, L"16777217", flac, 16'777'217));  // The first whole number that a float cannot hold.
}

TEST(Seeking, APositionThatIsNoneIsRefusedAndDisturbsNothing) {
    const FlacFixture flac = MakeFlac();
    Player player;
    EXPECT_FALSE(player.Seek(L"0"));
    ASSERT_TRUE(player.Open(flac.file));
    player.Read(100 * flac.blockBytes);
    for (const wchar_t* text : {L"-1", L"-0.001", L"1e999", L"nan", L"inf", L"-inf", L""})
        EXPECT_FALSE(player.Seek(text)) << text;
    // Sample 100 lies inside the first frame, so the refusals must not even drop the samples
    // already decoded.
    EXPECT_TRUE(player.Read() == flac.PcmFrom(100));
}

TEST(Seeking, BeyondTheEndOrInAStreamItIsRefusedAndPlayingGoesOnWithTheNextFrame) {
    SetDecodeThroughErrors(false);
    const FlacFixture flac = MakeFlac({.samples = 44'100});
    const struct {
        const wchar_t* milliseconds;
        bool seekable;
    } cases[] = {{L"1000", true}, {L"1e300", true}, {L"500", false}};
    // The file has 44,100 samples, so 1000 ms points just past the last one, 44,099. In the third
    // case the time is valid, but the reader cannot seek.
    for (const auto& c : cases) {
        Player player;
        player.factory.isSeekable = c.seekable;
        ASSERT_TRUE(player.Open(flac.file));
        player.Read(100);
        EXPECT_FALSE(player.Seek(c.milliseconds));
        // The read before took 100 bytes out of the first frame. What was left of that frame is
        // gone after the refusal, so playback resumes at sample 4096.
        EXPECT_TRUE(player.Read() == flac.PcmFrom(4096)) << c.milliseconds;
    }
}

TEST(Seeking, NeedsATotal) {
    Player player;
    ASSERT_TRUE(player.Open(MakeFlac({.live = true}).file));
    // Without a total even the very beginning is refused.
    EXPECT_FALSE(player.Seek(L"0"));
}

TEST(Seeking, AfterOneFailsHalfwayReadingAndSeekingStillWork) {
    SetDecodeThroughErrors(false);
    for (const bool ogg : {false, true}) {
        const FlacFixture flac = MakeFlac({.samples = kTenSeconds, .ogg = ogg});
        Player player;
        ASSERT_TRUE(player.Open(flac.file));
        player.Read(100);
        player.factory.seeks.FailFrom(1);
        EXPECT_FALSE(player.Seek(L"5000"));
        player.factory.seeks.StopFailing();

        // Where playback resumes after the failure is left open, so the start is worked out from
        // the length: whatever remains must be an unbroken run up to the end. More than half of
        // the file means that it resumed before the 5-second target.
        const Bytes rest = player.Read();
        EXPECT_GT(rest.size(), flac.pcm.size() / 2) << ogg;
        EXPECT_TRUE(rest == flac.PcmFrom(kTenSeconds - rest.size() / flac.blockBytes)) << ogg;
        EXPECT_TRUE(LandsOn(player, L"1500", flac, 66'150)) << ogg;
    }
}
