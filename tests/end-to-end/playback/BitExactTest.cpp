// From every kind of source, the player receives exactly what went into the encoder.
#include <functional>

#include "standins/tools/MemoryFiles.h"
#include "tests/support/FlacFixture.h"
#include "tests/support/HttpServer.h"
#include "tests/support/IcyStream.h"
#include "tests/support/OggPages.h"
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
            // The number of formats so far picks both the block size and the signal, so that they
            // vary independently of the depth and the channels.
            const uint32_t blockSize = kBlockSizes[formats.size() % std::size(kBlockSizes)];
            formats.push_back({.bits = bits,
                               .channels = channels,
                               .samples = blockSize + 1003,
                               .blockSize = blockSize,
                               .signal = formats.size() % 3 ? Signal::Noise : Signal::Music});
        }
    }
    // The loop never makes the largest block: its entry for 24 bits and eight channels has index
    // 39, which gives blocks of 4096 (39 % 7 = 4) and music (39 % 3 = 0). This one decodes to
    // 65,535 * 8 * 3 = 1,572,840 bytes.
    formats.push_back({.bits = 24, .channels = 8, .samples = 66'000, .blockSize = 65'535, .signal = Signal::Noise});
    return formats;
}

void ExpectBitExact(
    const Publish& publish, const Inspect& inspectOpened = [](Player&) {}) {
    // Holds the plug-in in memory across all rounds, so that it is not loaded and unloaded again
    // for each player.
    const host::Plugin keptLoaded;
    for (FlacOptions format : AllFormats()) {
        for (const bool ogg : {false, true}) {
            format.ogg = ogg;
            const FlacFixture flac = MakeFlac(format);
            for (const bool throughErrors : {true, false}) {
                SCOPED_TRACE(KvFormat(L"%d bits, %d channels, blocks of %d, Ogg %d, through errors %d", format.bits,
                                      format.channels, format.blockSize, ogg, throughErrors));
                // Has to come before the player, whose input takes the setting when it is made.
                SetDecodeThroughErrors(throughErrors);
                Player player;
                // The file is published with the player at hand, so a source can first set how the
                // factory behaves, such as its largest read.
                ASSERT_TRUE(player.Open(publish(player, flac.file)));
                inspectOpened(player);
                ASSERT_TRUE(player.Read() == flac.pcm);
                // Only a released input shows whether a reader was left behind.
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
    // The file on the disk holds other bytes, so the audio can match only if it came from the copy
    // in memory.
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
    // The input is still open at this check, so the whole file must have been read and its reader
    // released during opening.
    ExpectBitExact([](Player&, const Bytes& file) { return WriteFlac(file); },
                   [](Player& player) { EXPECT_EQ(player.factory.liveReaders, 0); });
}

TEST(BitExact, FromAStream) {
    HttpServer server;
    ExpectBitExact([&](Player& player, const Bytes& file) {
        // An odd size, so that the ends of the reads keep shifting against the structure of the
        // file.
        player.factory.maxReadSize = 1021;
        return server.Serve("/live", {.body = file, .withLength = false});
    });
}

TEST(BitExact, FromAStreamWithIcyBlocksAndShortReads) {
    HttpServer server;
    ExpectBitExact([&](Player& player, const Bytes& file) {
        // Much shorter than the long title, whose block therefore arrives in at least four pieces.
        // The other texts add an empty block and one without a title.
        player.factory.maxReadSize = 61;
        const Bytes body = InsertIcyBlocks(file, 1000, {IcyTitle(std::string(200, 'x')), "", "StreamUrl='';"});
        return server.Serve("/live", {.headers = {"icy-metaint: 1000"}, .body = body, .withLength = false});
    });
}

TEST(BitExact, FromASourceThatTricklesOrHasNoLength) {
    for (const bool ogg : {false, true}) {
        const FlacFixture flac = MakeFlac({.ogg = ogg});
        // Both values stand for an unknown length. Zero must not be taken for an empty file.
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
    // Noise hardly compresses, so these 200 seconds make a really long file.
    const FlacFixture flac = MakeFlac({.samples = 200 * 44'100, .signal = Signal::Noise, .ogg = true});
    for (const char* prefix : {"", "xx"}) {
        Player player;
        ASSERT_TRUE(player.Open(Join({ToBytes(prefix), flac.file})));
        EXPECT_TRUE(player.Read() == flac.pcm) << prefix;
    }
    // Without its first two bytes the first page is no longer a page, and the stream header is
    // lost with it. The many good pages behind it must not be enough to open the file.
    EXPECT_FALSE(Player().Open(Bytes(flac.file.begin() + 2, flac.file.end())));
}

TEST(BitExact, WhatPrecedesTheAudioIsNoDamage) {
    // The prefixes are chosen to mislead the search: "Og" is an unfinished signature, and the
    // first header contains three complete ones. In the last case the interval counts from the end
    // of the header, so the blocks are put into the audio before the prefix is added.
    const struct {
        const char* what;
        std::string prefix;
        size_t icyInterval = 0;
    } cases[] = {
        {"two stray bytes", "Og"},
        {"many stray bytes", std::string(8190, ' ')},
        {"a header", "Song-Name: ID3 OggS fLaC\r\n\r\n"},
        {"a header with an interval", "ICY 200 OK\r\nicy-metaint:500\r\n\r\n", 500},
    };
    // The short stream ends within the first look for a signature.
    constexpr uint32_t kLengths[] = {10'000, 1'000};
    const host::Plugin keptLoaded;
    for (const auto& c : cases) {
        for (const uint32_t samples : kLengths) {
            for (const bool ogg : {false, true}) {
                const FlacFixture flac = MakeFlac({.samples = samples, .ogg = ogg});
                const Bytes audio =
                    c.icyInterval ? InsertIcyBlocks(flac.file, c.icyInterval, {IcyTitle("A")}) : flac.file;
                for (const bool throughErrors : {true, false}) {
                    for (const bool seekable : {true, false}) {
                        SCOPED_TRACE(KvFormat(L"%S, Ogg %d, %d bytes, through errors %d, seekable %d", c.what, ogg,
                                              static_cast<int>(audio.size()), throughErrors, seekable));
                        SetDecodeThroughErrors(throughErrors);
                        Player player;
                        // Marks the source as a stream even where it can seek, so both kinds have
                        // to cope with what comes first.
                        player.factory.isStream = true;
                        player.factory.isSeekable = seekable;
                        EXPECT_TRUE(player.Open(Join({ToBytes(c.prefix), audio})) && player.Read() == flac.pcm);
                        // Positions are in milliseconds: 10 at 44,100 samples a second is sample
                        // 441, which even the short stream contains. A prefix counted as audio
                        // would shift it.
                        EXPECT_TRUE(!seekable || (player.Seek(L"10") && player.Read() == flac.PcmFrom(441)));
                    }
                }
            }
        }
    }
}

TEST(BitExact, OggBehindAnId3TagIsFoundOnTheSecondAttempt) {
    SetDecodeThroughErrors(false);
    const FlacFixture flac = MakeFlac({.ogg = true});
    Player player;
    // The last four bytes of the ten-byte tag header give the length of what follows, here the two
    // bytes "ab". The Ogg stream starts right behind them.
    ASSERT_TRUE(player.Open(Join({{'I', 'D', '3', 4, 0, 0, 0, 0, 0, 2, 'a', 'b'}, flac.file})));
    EXPECT_TRUE(player.Read() == flac.pcm);
}

TEST(BitExact, OfSeveralOggStreamsTheFirstFlacPlaysAndSeeks) {
    const FlacFixture flac = MakeFlac({.samples = 200'000, .ogg = true});
    // Has a serial number of its own, which is what tells its pages from those of the first
    // stream.
    const Bytes next = MakeFlac({.samples = 900'000, .signal = Signal::Noise, .ogg = true, .oggSerialNumber = 2}).file;
    const std::vector<Bytes> pages = SplitOggPages(flac.file);
    // The first two pages are placed one by one below, to weave the pages of the other stream
    // between them.
    const Bytes rest = Join({pages.begin() + 2, pages.end()});
    const std::vector<Bytes> skeleton = MakeOggStream(7, {ToBytes("fishead"), ToBytes("fisbone"), {}});
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"a chain", Join({flac.file, next})},
        {"a chain without an end-of-stream page", Join({WithoutEndOfStream(flac.file), next})},
        {"a skeleton second", Join({pages[0], skeleton[0], pages[1], skeleton[1], skeleton[2], rest})},
        {"a skeleton first", Join({skeleton[0], pages[0], skeleton[1], pages[1], skeleton[2], rest})},
    };
    for (const auto& c : cases) {
        Player player;
        EXPECT_TRUE(player.Open(c.file) && player.Read() == flac.pcm) << c.what;
        // The player has to stop soon after the first stream, not read through the long one behind
        // it. This is checked before the seeks, which read more.
        EXPECT_LT(player.factory.bytesRead, flac.file.size() + next.size() / 10) << c.what;
        // Goes far ahead, back to the start and into the middle. The audio lasts about 4.5
        // seconds, so each target lies inside the first stream.
        for (const int second : {4, 0, 2})
            EXPECT_TRUE(player.Seek(KvString(second * 1000)) && player.Read() == flac.PcmFrom(second * 44'100))
                << c.what;
    }
}
