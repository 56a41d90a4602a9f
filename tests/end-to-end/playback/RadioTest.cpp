/*
 * Plays FLAC as internet radio sends it and compares the decoded samples, titles and stopping
 * points with what went into the stream. Where waiting, endless bodies or request headers matter,
 * a local HTTP server supplies the data; where a stream has to be able to seek, the player's
 * factory poses as one. Title blocks are inserted into the body at a fixed interval, which must
 * match the announced icy-metaint, or audio and text would get mixed up. The factory has to be set
 * up before Open, since the reader is requested there.
 */
#include <future>

#include "tests/support/FlacFixture.h"
#include "tests/support/HttpServer.h"
#include "tests/support/IcyStream.h"
#include "tests/support/OggPages.h"
#include "tests/support/Player.h"
#include "tests/support/Testing.h"

TEST(Radio, TheStationsNameGivesWayToTheTitle) {
    const FlacFixture flac = MakeFlac({.samples = 50'000, .live = true});
    HttpServer server;
    Player player;
    // The first title block comes after 40,000 bytes of audio, so the station's name is all there
    // is to show right after opening.
    ASSERT_TRUE(player.Open(server.Serve("/", {.headers = {"icy-metaint: 40000", "icy-name: Radio One"},
                                               .body = InsertIcyBlocks(flac.file, 40'000, {IcyTitle("Björk - Jóga")}),
                                               .withLength = false})));
    // Servers insert titles only for clients that ask for them with this header.
    EXPECT_EQ(server.Requests().at(0).Header("Icy-MetaData"), "1");
    EXPECT_EQ(player.Info(KvAudioInfo::StreamTitle), L"Radio One");
    EXPECT_TRUE(player.Read() == flac.pcm);
    EXPECT_EQ(player.Info(KvAudioInfo::StreamTitle), L"Björk - Jóga");
    // The title is passed on whole; it is not split at the dash into artist and song.
    EXPECT_EQ(player.Info(KvAudioInfo::StreamArtist), L"(none)");
}

TEST(Radio, CancellingEndsAReadThatWaitsForTheServer) {
    for (const bool ogg : {false, true}) {
        const FlacFixture flac = MakeFlac({.samples = 100'000, .ogg = ogg, .live = true});
        HttpServer server;
        Player player;
        // The server goes silent after 100,000 bytes with the connection still open, so without
        // cancelling the read below would find neither data nor an end.
        ASSERT_TRUE(player.Open(server.Serve("/", {.body = flac.file, .withLength = false, .stallAt = 100'000})));
        player.Read(1000 * flac.blockBytes);

        auto reading = std::async(std::launch::async, [&] { return player.Read(); });
        // Cancelling before the server has stalled would test an ordinary read rather than one
        // that waits.
        EXPECT_TRUE(WaitUntil([&] { return server.IsStalled(); }));
        EXPECT_EQ(player.input->Command(KvAudioCommand::CancelTransfer), 0);
        ASSERT_EQ(reading.wait_for(std::chrono::milliseconds(kDeadlineMs)), std::future_status::ready);
        const Bytes pcm = reading.get();
        // How many samples fit into the bytes sent before the stall is not known beforehand. What
        // did arrive must match the original from sample 1000 on, without gaps.
        EXPECT_TRUE(pcm == flac.PcmFrom(1000, pcm.size() / flac.blockBytes));
    }
}

TEST(Radio, AnEndlessChainYieldsItsFirstSongAndEnds) {
    const FlacFixture first = MakeFlac({.samples = 50'000, .ogg = true, .live = true});
    const auto next = [](int serialNumber) {
        return MakeFlac({.samples = 200'000,
                         .signal = Signal::Noise,
                         .ogg = true,
                         .oggSerialNumber = serialNumber,
                         .live = true})
            .file;
    };
    const std::vector<Bytes> nextPages = SplitOggPages(next(2));
    // From the second row to the fourth, one more sign of the border between songs is taken away:
    // the end-of-stream page, the new serial number, and the first page. The last row has a proper
    // end, but what follows is not Ogg.
    const struct {
        const char* what;
        Bytes song;
        Bytes tail;
    } cases[] = {
        {"a proper chain", first.file, next(2)},
        {"no end-of-stream page", WithoutEndOfStream(first.file), next(2)},
        {"nor a new serial number", WithoutEndOfStream(first.file), next(1)},
        {"nor a first page", WithoutEndOfStream(first.file), Join({nextPages.begin() + 1, nextPages.end()})},
        {"no Ogg at all after the end", first.file, PatternBytes(1000)},
    };
    // The input may read some way past the song to notice its end, but it must not go on consuming
    // a tail that does not stop.
    constexpr size_t kAllowedExcess = 65'536;
    for (const auto& c : cases) {
        HttpServer server;
        Player player;
        player.factory.reads.FailFrom(2000);  // Or a failing test would never end.
        ASSERT_TRUE(player.Open(server.Serve("/", {.body = c.song, .endlessTail = c.tail, .withLength = false})));
        EXPECT_TRUE(player.Read() == first.pcm) << c.what;
        EXPECT_LT(player.factory.bytesRead, c.song.size() + kAllowedExcess) << c.what;
    }
}

TEST(Radio, AWebAddressIsNeverLoadedIntoMemory) {
    // With this setting on, only the web address itself can keep the input from loading
    // everything. The scheme is in capitals, and the path is longer than the 260 characters of
    // MAX_PATH.
    WriteSetting(L"Playback Engine", L"Play Files From Memory", L"1");
    Player player;
    player.factory.contents = MakeFlac().file;
    ASSERT_TRUE(player.Open(KvString(L"HTTPS://example.org/") + std::wstring(300, L'a').c_str()));
    // A reader still in use after opening shows that the data is fetched as it is needed.
    EXPECT_EQ(player.factory.liveReaders, 1);
}

TEST(Radio, AStreamThatCanSeekLandsOnTheSampleAndGetsItsEarlierTitleBack) {
    SetDecodeThroughErrors(false);
    const FlacFixture flac = MakeFlac({.samples = 200'000});
    Player player;
    player.factory.isStream = true;
    player.factory.info[L"ResponseHeader:icy-metaint"] = L"16000";
    // Ten blocks carry the first title and the other ninety the second, so the title changes at
    // the eleventh block, after 176,000 bytes of audio.
    std::vector<std::string> texts(10, IcyTitle("First"));
    texts.resize(100, IcyTitle("Second"));
    ASSERT_TRUE(player.Open(InsertIcyBlocks(flac.file, 16'000, texts)));
    player.Read();
    EXPECT_EQ(player.Info(KvAudioInfo::StreamTitle), L"Second");

    // The read at the end of each round runs to the end of the stream, so each seek goes backwards
    // and has to recover the title that was valid at its target.
    for (const int second : {3, 0, 1}) {
        ASSERT_TRUE(player.Seek(KvString(second * 1000))) << second;
        EXPECT_EQ(player.Info(KvAudioInfo::StreamTitle), second == 3 ? L"Second" : L"First");
        EXPECT_TRUE(player.Read() == flac.PcmFrom(second * 44'100)) << second;
    }
}

TEST(Radio, AStreamThatWasPlayedThroughCanSeekAnywhere) {
    constexpr uint32_t kSamples = 441'000;
    // The options below hold a bare pointer to this block, so it has to live until the last file
    // is made.
    const LibFlacBlock seekTable(FLAC__metadata_object_new(FLAC__METADATA_TYPE_SEEKTABLE),
                                 FLAC__metadata_object_delete);
    FLAC__metadata_object_seektable_template_append_spaced_points(seekTable.get(), 10, kSamples);
    const FlacOptions formats[] = {{.samples = kSamples},
                                   {.samples = kSamples, .metadata = {seekTable.get()}},
                                   {.samples = kSamples, .ogg = true}};
    SetDecodeThroughErrors(false);
    for (const FlacOptions& format : formats) {
        const FlacFixture flac = MakeFlac(format);
        Player player;
        player.factory.isStream = true;
        player.factory.info[L"ResponseHeader:icy-metaint"] = L"1000";
        // Titles of different lengths make blocks of different sizes. The place of an audio byte
        // in the stream therefore cannot be worked out from the interval alone.
        ASSERT_TRUE(
            player.Open(InsertIcyBlocks(flac.file, 1000, {IcyTitle(std::string(200, 'x')), "", IcyTitle("A")})));
        ASSERT_TRUE(player.Read() == flac.pcm);
        // 0 and 50 ms lie in the first frame, which a seek reaches only where the bytes before it are counted right.
        std::vector<int> places = {0, 5};
        // Multiplying by 37 modulo 1000 scatters the targets, giving 333, 666, 999, 332 and so on,
        // so seeks go both ways over short and long distances. 333 centiseconds are 3330 ms, or
        // sample 146,853. The largest, 999, still leaves more than the 100 samples that are
        // compared.
        for (int step = 9; step < 1000; step += 9)
            places.push_back(step * 37 % 1000);
        for (const int centiseconds : places) {
            EXPECT_TRUE(player.Seek(KvString(centiseconds * 10)) &&
                        player.Read(100 * flac.blockBytes) == flac.PcmFrom(centiseconds * 441, 100))
                << "format " << &format - formats << ", " << centiseconds * 10 << " ms";
        }
    }
}
