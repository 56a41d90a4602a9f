// What the player can ask of an input and tell it.
#include "tests/support/FlacFixture.h"
#include "tests/support/Player.h"
#include "tests/support/Testing.h"

namespace {

// Casting a bare number ties the tests to the values of the enumeration, so renumbering it breaks
// them even though the names still compile.
KvString Ask(Player& player, int code) {
    return player.Info(static_cast<KvAudioInfo>(code));
}

}  // namespace

// By number, as the player knows them.
TEST(Information, AnswersBeforeAndAfterOpening) {
    constexpr wchar_t kNone[] = L"(none)";
    constexpr wchar_t kTypes[] =
        L"FLAC;Free Lossless Audio Codec (*.flac);FLAC16;Free Lossless Audio Codec (*.flac16);"
        L"FLAC24;Free Lossless Audio Codec (*.flac24)";
    // The expected answers follow from the file opened below: 48,000 Hz, 3 channels and 12 bits
    // under codes 8, 9 and 10. Its 10,000 samples last 208.33 ms, reported as 208. Before opening,
    // the duration and the total are -1 rather than 0, which tells unknown from empty.
    const struct {
        int code;
        const wchar_t* before;
        const wchar_t* after;
    } cases[] = {
        {0, L"0", L"0"},    {1, L"-1", L"208"},    {2, L"FLAC input plug-in", L"FLAC input plug-in"},
        {3, kNone, L"0"},   {4, kTypes, kTypes},   {5, kNone, kNone},
        {7, kNone, kNone},  {8, L"0", L"48000"},   {9, L"0", L"3"},
        {10, L"0", L"12"},  {12, L"-1", L"10000"}, {16, L"", L""},
        {24, L"4", L"4"},   {27, L"1", L"1"},      {28, L"0", L"0"},
        {11, kNone, kNone}, {33, kNone, kNone},
    };
    Player closed;
    Player opened;
    ASSERT_TRUE(opened.Open(MakeFlac({.bits = 12, .channels = 3, .sampleRate = 48'000}).file));
    for (const auto& c : cases) {
        EXPECT_EQ(Ask(closed, c.code), c.before) << c.code;
        EXPECT_EQ(Ask(opened, c.code), c.after) << c.code;
    }
}

TEST(Information, PositionAndBitrateAreThoseOfTheLastFrame) {
    const FlacFixture flac = MakeFlac({.sampleRate = 8000, .samples = 16'000, .blockSize = 4000});
    Player player;
    ASSERT_TRUE(player.Open(flac.file));
    // Blocks of 4000 samples at 8000 Hz last half a second. Reading 8001 samples takes just one
    // from the third block, whose start, sample 8000, is at 1000 ms.
    player.Read(8001 * flac.blockBytes);
    EXPECT_EQ(player.Info(KvAudioInfo::PositionMs), L"1000");
    // The size of that third frame in bits, times the two frames that make up a second.
    const auto bitsPerSecond = static_cast<int>(flac.frameOffsets[3] - flac.frameOffsets[2]) * 8 * 2;
    EXPECT_EQ(player.Info(KvAudioInfo::Bitrate), KvString(bitsPerSecond / 1000));
}

TEST(Information, ATotalBeyond32BitsIsReportedInFull) {
    // The marker and the block header take 8 bytes, and the 36-bit total begins in the low half of
    // byte 13 of STREAMINFO, hence 21. Setting the lowest of those four bits adds 2^32 to the
    // total: 4294967296 + 1000. At 1000 Hz a sample lasts a millisecond, so the duration is the
    // same number.
    constexpr size_t kTopBitsOfTotal = 21;
    FlacFixture flac = MakeFlac({.sampleRate = 1000, .samples = 1000});
    flac.file[kTopBitsOfTotal] |= 1;
    Player player;
    ASSERT_TRUE(player.Open(flac.file));
    EXPECT_EQ(player.Info(KvAudioInfo::TotalSamples), L"4294968296");
    EXPECT_EQ(player.Info(KvAudioInfo::DurationMs), L"4294968296");
}

TEST(Information, CommandsLeaveALocalFilePlaying) {
    const FlacFixture flac = MakeFlac();
    Player player;
    ASSERT_TRUE(player.Open(WriteFlac(flac.file)));
    // Pairs of a command number and its expected return value. Reading the whole file afterwards
    // proves that neither these commands nor the refused SetInfo moved or stopped it.
    for (const auto& [code, result] : {std::pair{0, 0}, {2, -1}, {3, 1}, {4, 1}, {5, -1}})
        EXPECT_EQ(player.input->Command(static_cast<KvAudioCommand>(code)), result) << code;
    EXPECT_EQ(player.input->SetInfo(KvAudioInfo::SampleRate, L"1"), -1);
    EXPECT_TRUE(player.Read() == flac.pcm);
}

TEST(Opening, HandsTheFactoryTheFlagsAndATrackReferenceAsXmlfn) {
    Player player;
    const KvString path = WriteFlac(MakeFlac().file, L"älbum.flac");
    ASSERT_TRUE(player.Open(path));
    // Set between the two openings on purpose: the first request must still carry the default
    // flags of -1, and the second must carry 12.
    EXPECT_EQ(player.input->SetInfo(static_cast<KvAudioInfo>(33), L"12"), 0);
    ASSERT_TRUE(player.Open(path + L";3"));

    const auto& requests = player.factory.requests;
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, path);
    EXPECT_EQ(requests[0].mode, KvReaderMode::Read);
    EXPECT_EQ(requests[0].openFlags, -1);
    // The part after the semicolon leaves the path and becomes an item of its own.
    EXPECT_EQ(requests[1].path, KvFormat(L"<XMLFN version=\"1.0\"><Item Name=\"Filename\">%s</Item>"
                                         L"<Item Name=\"PostExtensionData\">3</Item></XMLFN>",
                                         path));
    EXPECT_EQ(requests[1].openFlags, 12);
    EXPECT_EQ(player.factory.properties[L"Set Support ICY Metadata"], L"1");
}

TEST(Opening, AgainLeavesNothingOfTheFirstFile) {
    const FlacFixture second = MakeFlac({.bits = 24, .channels = 1});
    Player player;
    ASSERT_TRUE(player.Open(MakeFlac({.ogg = true}).file));
    // Stops inside the first frame, so that decoded bytes are left over. The second file differs
    // in container, depth and channels, which makes leftovers of samples, format or parser show up
    // in the comparison.
    player.Read(100);
    ASSERT_TRUE(player.Open(second.file));
    // The reader of the first file must have been released by now.
    EXPECT_EQ(player.factory.liveReaders, 1);
    EXPECT_TRUE(player.Read() == second.pcm);
}

TEST(Reading, TellsNothingYetFromTheEnd) {
    uint8_t sample = 7;
    Player player;
    EXPECT_EQ(player.input->Read(&sample, 1), -1);
    ASSERT_TRUE(player.Open(MakeFlac().file));
    EXPECT_EQ(player.input->Read(&sample, 0), -1);
    EXPECT_EQ(player.input->Read(&sample, -1), -1);
    player.Read();
    // Once the end is reached even a request for no bytes answers 0, where it gave -1 before, and
    // it does not disturb the requests after it. The sample keeps its 7 because none of these
    // calls may touch the buffer.
    for (const int count : {1, 0, 1})
        EXPECT_EQ(player.input->Read(&sample, count), 0);
    EXPECT_EQ(sample, 7);
}
