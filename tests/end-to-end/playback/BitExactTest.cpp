// From every kind of source, the player receives exactly what went into the encoder.
#include <functional>

#include "standins/tools/MemoryFiles.h"
#include "tests/support/FlacFixture.h"
#include "tests/support/HttpServer.h"
#include "tests/support/IcyStream.h"
#include "tests/support/Player.h"
#include "tests/support/Testing.h"

namespace {

/// Makes the file available, and returns the name to open.
using Publish = std::function<KvString(Player&, const Bytes& file)>;
using Inspect = std::function<void(Player&)>;

/// Every depth with every channel count. The block sizes take turns, and every file ends in a shorter block.
std::vector<FlacOptions> AllFormats() {
    constexpr uint32_t kBlockSizes[] = {16, 17, 192, 1151, 4096, 4608, 65'535};
    std::vector<FlacOptions> formats;
    for (const uint32_t bits : {8, 12, 16, 20, 24}) {
        for (uint32_t channels = 1; channels <= 8; ++channels) {
            const uint32_t blockSize = kBlockSizes[formats.size() % std::size(kBlockSizes)];
            formats.push_back({.bits = bits,
                               .channels = channels,
                               .samples = blockSize + 1003,
                               .blockSize = blockSize,
                               .signal = formats.size() % 3 ? Signal::Noise : Signal::Music});
        }
    }
    formats.push_back({.bits = 24, .channels = 8, .samples = 66'000, .blockSize = 65'535, .signal = Signal::Noise});
    return formats;
}

void ExpectBitExact(
    const Publish& publish, const Inspect& inspectOpened = [](Player&) {}) {
    const host::Plugin keptLoaded;
    for (FlacOptions format : AllFormats()) {
        for (const bool ogg : {false, true}) {
            format.ogg = ogg;
            const FlacFixture flac = MakeFlac(format);
            for (const bool throughErrors : {true, false}) {
                SCOPED_TRACE(KvFormat(L"%d bits, %d channels, blocks of %d, Ogg %d, through errors %d", format.bits,
                                      format.channels, format.blockSize, ogg, throughErrors));
                SetDecodeThroughErrors(throughErrors);
                Player player;
                ASSERT_TRUE(player.Open(publish(player, flac.file)));
                inspectOpened(player);
                ASSERT_TRUE(player.Read() == flac.pcm);
                player.input.Reset();
                ASSERT_EQ(player.factory.liveReaders, 0);
            }
        }
    }
}

}  // namespace

TEST(BitExact, FromAFile) {
    ExpectBitExact([](Player&, const Bytes& file) { return WriteFlac(file); });
}

TEST(BitExact, FromThePlayersOwnCopyInMemory) {
    const KvString path = WriteFlac(ToBytes("what is on the disk is not read"));
    ExpectBitExact(
        [&](Player&, const Bytes& file) {
            tools::HoldMemoryFile(path, file);
            return path;
        },
        [](Player& player) { EXPECT_EQ(player.factory.liveReaders, 0); });
}

TEST(BitExact, FromAFileLoadedIntoMemory) {
    WriteSetting(L"Playback Engine", L"Play Files From Memory", L"1");
    ExpectBitExact([](Player&, const Bytes& file) { return WriteFlac(file); },
                   [](Player& player) { EXPECT_EQ(player.factory.liveReaders, 0); });
}

TEST(BitExact, FromAStream) {
    HttpServer server;
    ExpectBitExact([&](Player& player, const Bytes& file) {
        player.factory.maxReadSize = 1021;
        return server.Serve("/live", {.body = file, .withLength = false});
    });
}

TEST(BitExact, FromAStreamWithIcyBlocksAndShortReads) {
    HttpServer server;
    ExpectBitExact([&](Player& player, const Bytes& file) {
        player.factory.maxReadSize = 61;
        const Bytes body = InsertIcyBlocks(file, 1000, {IcyTitle(std::string(200, 'x')), "", "StreamUrl='';"});
        return server.Serve("/live", {.headers = {"icy-metaint: 1000"}, .body = body, .withLength = false});
    });
}

TEST(BitExact, FromASourceThatTricklesOrHasNoLength) {
    for (const bool ogg : {false, true}) {
        const FlacFixture flac = MakeFlac({.ogg = ogg});
        for (const int64_t length : {-1, 0}) {
            Player player;
            player.factory.maxReadSize = 1;
            player.factory.length = length;
            ASSERT_TRUE(player.Open(flac.file));
            EXPECT_TRUE(player.Read() == flac.pcm) << ogg << length;
        }
    }
}

// In a file this long the native decoder gets through what it takes for metadata, and then finds scraps of audio.
TEST(BitExact, ALargeOggFileIsNotTakenForNativeFlac) {
    const FlacFixture flac = MakeFlac({.samples = 200 * 44'100, .signal = Signal::Noise, .ogg = true});
    Player player;
    ASSERT_TRUE(player.Open(flac.file));
    EXPECT_TRUE(player.Read() == flac.pcm);
}

TEST(BitExact, OggBehindOtherBytesIsFoundOnTheSecondAttemptWithoutTheErrorsOfTheFirst) {
    SetDecodeThroughErrors(false);
    FlacFixture flac = MakeFlac({.ogg = true});
    flac.file.insert(flac.file.begin(), 10, ' ');
    Player player;
    ASSERT_TRUE(player.Open(flac.file));
    EXPECT_TRUE(player.Read() == flac.pcm);
}
