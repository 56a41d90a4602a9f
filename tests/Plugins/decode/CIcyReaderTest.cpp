/*
 * Tests a reader that strips the metadata blocks from an Icecast-style stream and offers their
 * titles. Most tests build a stream from reproducible noise with InsertIcyBlocks(), put it into a
 * Station, tune a reader to it and compare what comes out with the bare audio. The station's
 * factory also sets read sizes and makes chosen reads or seeks fail. The last test has an endless
 * source of its own instead, as its positions lie beyond what could be kept in memory.
 */
#include "Plugins/Input/FLAC/decode/CIcyReader.h"

#include <algorithm>
#include <random>

#include "standins/reader/BaseReader.h"
#include "tests/support/IcyStream.h"
#include "tests/support/RecordingFactory.h"
#include "tests/support/Testing.h"

namespace {

constexpr wchar_t kIntervalKey[] = L"ResponseHeader:icy-metaint";

Bytes Noise(size_t size) {
    Bytes bytes(size);
    // The generator has its default seed, so each run and each call yields the same bytes, and a
    // failure can be repeated.
    std::ranges::generate(bytes, [random = std::mt19937()]() mutable { return static_cast<uint8_t>(random()); });
    return bytes;
}

/// Gives up far beyond the size of any stream here, so that a reader which goes round in circles fails its test.
Bytes Read(IKvReader& reader, size_t limit = 1'000'000) {
    Bytes bytes(limit);
    size_t size = 0;
    // Ends at the first result that is zero or negative. The piece size of 333 does not divide the
    // intervals used here, so reads and blocks drift against each other.
    for (int got = 1; got > 0 && size < limit; size += std::max(got, 0))
        got = reader.Read(&bytes[size], static_cast<int>(std::min<size_t>(limit - size, 333)));
    bytes.resize(size);
    return bytes;
}

struct Station {
    Station(const Bytes& stream, const wchar_t* interval) {
        factory.contents = stream;
        factory.info = {{kIntervalKey, interval}, {L"ResponseHeader:icy-name", L" Station "}};
    }

    // The factory stays reachable after this call, so a test can still order failures for a reader
    // that is already at work.
    CIcyReader Tune() { return CIcyReader(KvOwnedPtr(factory.CreateReader(L"", KvReaderMode::Read, 0))); }

    RecordingFactory factory;
};

}  // namespace

TEST(IcyReader, DeliversTheAudioAloneWhateverTheIntervalAndTheReadSize) {
    const Bytes audio = Noise(3000);
    // 4080 is 255 times 16, the longest text that the single length byte can announce. The empty
    // texts give blocks of just that byte.
    const std::vector<std::string> texts = {IcyTitle("A"), "", std::string(4080, 'x'), "unknown='1';", "a", "", "b"};
    // An interval of 1 puts a block after each byte of audio, 7 does not divide the 3000 bytes,
    // and INT_MAX lies beyond their end.
    for (const int interval : {1, 7, 1000, 3000, INT_MAX}) {
        for (const bool seekable : {false, true}) {
            Station station(InsertIcyBlocks(audio, interval, texts), KvString(interval));
            station.factory.isSeekable = seekable;
            // Reads of at most 5 bytes split the longer blocks over many calls.
            station.factory.maxReadSize = seekable ? INT_MAX : 5;
            CIcyReader reader = station.Tune();
            EXPECT_TRUE(Read(reader) == audio) << interval << " " << seekable;
        }
    }
    // None of these is a positive number, so the data must pass through unchanged.
    for (const wchar_t* none : {L"", L"0", L"-16", L"soon"}) {
        Station station(audio, none);
        CIcyReader reader = station.Tune();
        EXPECT_TRUE(Read(reader) == audio) << none;
    }
}

TEST(IcyReader, TakesTheTitleFromABlock) {
    // A title ends at a quote with a semicolon, not at a lone quote. Valid UTF-8 and a single
    // Latin-1 byte may be mixed, an unclosed title counts as empty, the trimmed station name
    // serves when there is no title field, and 300 characters are cut to 255.
    const struct {
        std::string text;
        std::wstring title;
    } cases[] = {
        {"StreamTitle='A - B';StreamUrl='x';", L"A - B"},
        {"StreamTitle=';it's';", L";it's"},
        {"StreamTitle='\xC3\xA9 or \xE9';", L"é or é"},
        {"StreamTitle='never closed", L""},
        {"StreamUrl='x';", L"Station"},
        {IcyTitle(std::string(300, 'x')), std::wstring(255, L'x')},
    };
    for (const auto& c : cases) {
        // 150 bytes at an interval of 100 reach exactly one block.
        Station station(InsertIcyBlocks(Noise(150), 100, {c.text}), L"100");
        CIcyReader reader = station.Tune();
        Read(reader);
        EXPECT_EQ(reader.GetTitle(), c.title.c_str());
    }
}

TEST(IcyReader, ReadsAHeaderAtTheStartOfTheData) {
    const Bytes audio = Noise(500);
    for (const std::string lineEnd : {"\r\n", "\n"}) {
        Bytes stream = ToBytes("Song-Name: Song " + lineEnd + "Artist-Name: Artist" + lineEnd + "icy-metaint:100" +
                               lineEnd + lineEnd);
        // The header is delivered along with the audio. Blocks are inserted into the audio alone,
        // so the interval counts from the end of the header.
        Bytes expected = stream;
        std::ranges::copy(InsertIcyBlocks(audio, 100, {"StreamUrl='';"}), std::back_inserter(stream));
        std::ranges::copy(audio, std::back_inserter(expected));

        // The response names no interval here, so the 100 can come only from the header in the
        // data.
        Station station(stream, L"");
        station.factory.maxReadSize = 9;
        CIcyReader reader = station.Tune();
        EXPECT_EQ(reader.GetTitle(), L"Song");
        EXPECT_EQ(reader.GetArtist(), L"Artist");
        EXPECT_TRUE(Read(reader) == expected);
    }
}

TEST(IcyReader, ASeekResumesWithAudioWhereverItLands) {
    const Bytes audio = Noise(350);
    // The blocks take up 100 to 116, 217 and 318 to 334.
    Station station(InsertIcyBlocks(audio, 100, {IcyTitle("A"), "", IcyTitle("B")}), L"100");
    CIcyReader reader = station.Tune();
    // Where later blocks lie depends on length bytes that have not been read yet, so the seek
    // stops at the first block. Reading to the end then makes all of them known.
    EXPECT_EQ(reader.Seek(300, KvSeekOrigin::Start), 100) << "beyond the known blocks";
    Read(reader);

    // Positions count raw bytes, blocks included. 110 is inside the first block and resumes at
    // audio byte 100; 150 has 17 block bytes before it, which gives 133; 340 has 17 + 1 + 17
    // before it, which gives 305. The empty block at 217 keeps the title A.
    const struct {
        int64_t position;
        int audioOffset;
        const wchar_t* title;
    } cases[] = {{0, 0, L"A"},     {100, 100, L"A"}, {110, 100, L"A"}, {150, 133, L"A"},
                 {217, 200, L"A"}, {317, 299, L"A"}, {318, 300, L"B"}, {340, 305, L"B"}};
    for (const auto& c : cases) {
        ASSERT_EQ(reader.Seek(c.position, KvSeekOrigin::Start), c.position);
        EXPECT_EQ(reader.GetTitle(), c.title) << c.position;
        EXPECT_TRUE(Read(reader) == Bytes(audio.begin() + c.audioOffset, audio.end())) << c.position;
    }
}

TEST(IcyReader, FindsTheRhythmAgainAfterMissingABlock) {
    const Bytes audio = Noise(20'000);
    Station station(InsertIcyBlocks(audio, 1000, {"", IcyTitle("A")}), L"1000");
    CIcyReader reader = station.Tune();
    Read(reader, 8000);
    // After 8000 bytes of audio the next thing to read is the length of the eighth block.
    station.factory.reads.FailAt(1);  // The length byte.

    const Bytes rest = Read(reader);
    // One length byte and the 16 characters of the title field. Unrecognised, the block comes out
    // as if it were audio, and the blocks after it must be removed again.
    constexpr int kMissedBlockSize = 17;
    ASSERT_EQ(rest.size(), 12'000u + kMissedBlockSize);
    EXPECT_TRUE(std::equal(audio.begin() + 8000, audio.end(), rest.begin() + kMissedBlockSize));
}

TEST(IcyReader, ComesToTheEndOfAStreamWithNoRhythmAtAllWhicheverSeeksFail) {
    const Bytes noise = Noise(300'000);
    // No failure, a single one, or failures without end, starting at each of the first 19 seeks in
    // turn.
    for (const int failures : {0, 1, INT_MAX}) {
        for (int firstFailure = 1; firstFailure < 20; ++firstFailure) {
            Station station(noise, L"50");
            station.factory.seeks.FailAt(firstFailure, failures);
            CIcyReader reader = station.Tune();
            // Some of the noise is taken for blocks, so less than all of it comes out; what
            // matters is that the reading ends.
            EXPECT_LT(Read(reader).size(), noise.size());
            EXPECT_LT(station.factory.seeks.calls, 2000) << "about a dozen for each block at most";
        }
    }
}

TEST(IcyReader, KeepsPositionsBeyond32Bits) {
    // A gigabyte of audio, the length byte and 16 characters, which fit a title of one digit.
    constexpr int64_t kPeriod = int64_t{1 << 30} + 17;

    /// A gigabyte of audio, which is never written out, then a block whose title is its number; and so on.
    struct LongStream final : reader::BaseReader {
        int Read(void* buffer, int count) override {
            // Negative within the audio. The block's bytes are supplied only to a read that starts
            // inside the block, so the reader must end its audio reads where the block begins.
            const int64_t intoBlock = position % kPeriod - (1 << 30);
            if (intoBlock >= 0)
                ("\1" + IcyTitle(std::to_string(position / kPeriod)))
                    .copy(static_cast<char*>(buffer), count, intoBlock);
            position += count;
            return count;
        }
        int64_t Seek(int64_t target, KvSeekOrigin) override { return position = target; }
        int64_t GetPosition() override { return position; }
        // The answer to all keys is 2 to the power of 30, the audio part of a period.
        BSTR GetInfo(const wchar_t*) override { return SysAllocString(L"1073741824"); }
        int64_t GetLength() override { return -1; }
        bool Open() override { return true; }
        void Close() override {}

        int64_t position = 0;
    };

    CIcyReader reader(KvOwnedPtr<IKvReader>(new LongStream));
    Bytes buffer(1 << 20);
    // Runs past the end of block number 5, at about 6.4 billion bytes, where a 32-bit position
    // would have wrapped.
    while (reader.GetPosition() <= 6 * kPeriod)
        reader.Read(buffer.data(), static_cast<int>(buffer.size()));
    EXPECT_EQ(reader.GetTitle(), L"5");
    // Nine bytes into the audio after block number 4, so the title has to go back to "4".
    EXPECT_EQ(reader.Seek(5 * kPeriod + 9, KvSeekOrigin::Start), 5 * kPeriod + 9);
    EXPECT_EQ(reader.GetTitle(), L"4");
}
