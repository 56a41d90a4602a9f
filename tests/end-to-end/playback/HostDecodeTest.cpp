// pavhost.exe decode, as a user runs it.
#include <cstring>
#include <filesystem>
#include <set>

#include "tests/support/FlacFixture.h"
#include "tests/support/HttpServer.h"
#include "tests/support/IcyStream.h"
#include "tests/support/RunHost.h"
#include "tests/support/Testing.h"

namespace {

// A RIFF header takes 12 bytes, the format chunk 8 + 16 and the head of the data chunk 8, which
// makes 44. The extensible form has a format chunk of 40 bytes instead of 16, hence 68.
constexpr size_t kPlainHeaderSize = 44;
constexpr size_t kExtensibleHeaderSize = 68;

// Copies a little-endian field into the low bytes of a zeroed number, so that fields of 2 or 3
// bytes come out zero-extended. at() checks just the first byte: the caller must keep the whole
// field inside the buffer and size at 4 or less.
uint32_t NumberAt(const Bytes& bytes, size_t offset, size_t size) {
    uint32_t number = 0;
    std::memcpy(&number, &bytes.at(offset), size);
    return number;
}

// The header is skipped without being looked at, so this suits only output with the 44-byte
// header. A file shorter than that yields no data instead of an iterator past the end.
Bytes ReadPlainWavData(const wchar_t* path) {
    const Bytes wav = ReadBytes(path);
    return {wav.begin() + std::min(kPlainHeaderSize, wav.size()), wav.end()};
}

std::set<std::wstring> ListFiles() {
    std::set<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(L".")) {
        if (entry.is_regular_file())
            names.insert(entry.path().wstring());
    }
    return names;
}

}  // namespace

TEST(HostDecode, WritesAValidWavFileForEveryKindOfFormat) {
    // An odd count, so that mono at one byte per sample gives 1001 bytes of data and needs the
    // padding byte of RIFF.
    constexpr uint32_t kSamples = 1001;
    // The width is the number of bytes a sample takes in the file: 6 bits go into 1, 12 into 2, 20
    // into 3. The bits set in the speaker mask match the channels, as in 0x63F, which has eight.
    // Depths that do not fill their bytes, or more than two channels, call for the extensible
    // header.
    const struct {
        uint32_t bits, channels, width, speakers;  // No speakers: the plain header.
    } cases[] = {{8, 1, 1, 0}, {16, 2, 2, 0}, {6, 1, 1, 0x4}, {12, 2, 2, 0x3}, {20, 3, 3, 0x7}, {24, 8, 3, 0x63F}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        const FlacFixture flac =
            MakeFlac({.bits = c.bits, .channels = c.channels, .samples = kSamples, .signal = Signal::Noise});
        WriteFlac(flac.file, L"in.flac");
        ASSERT_EQ(RunHost({L"decode", L"in.flac", L"out.wav"}).status, 0);

        const Bytes wav = ReadBytes(L"out.wav");
        const size_t data = c.speakers ? kExtensibleHeaderSize : kPlainHeaderSize;
        // RIFF chunks are padded to an even length. The padding counts in the file size, but not
        // in the length field of the data chunk, which is checked below: 1001 bytes of samples
        // take up 1002.
        ASSERT_EQ(wav.size(), data + flac.pcm.size() + flac.pcm.size() % 2);
        EXPECT_EQ(NumberAt(wav, 4, 4), wav.size() - 8);
        EXPECT_EQ(NumberAt(wav, 20, 2), c.speakers ? 0xFFFEu : 1u);
        EXPECT_EQ(NumberAt(wav, 22, 2), c.channels);
        EXPECT_EQ(NumberAt(wav, 28, 4), 44'100 * c.channels * c.width);
        EXPECT_EQ(NumberAt(wav, 34, 2), 8 * c.width);
        EXPECT_EQ(NumberAt(wav, data - 4, 4), flac.pcm.size());
        if (c.speakers) {
            // Since the field at 34 holds the container size, such as 16 for 12-bit audio, the
            // true depth is found only here, in the part that the extensible format adds.
            EXPECT_EQ(NumberAt(wav, 38, 2), c.bits);
            EXPECT_EQ(NumberAt(wav, 40, 4), c.speakers);
        }

        // Samples of one byte are unsigned in WAV, with silence at 128; wider ones are signed
        // around 0.
        const uint32_t silence = c.width == 1 ? 128 : 0;
        const uint32_t range = 1 << 8 * c.width;
        for (size_t i = 0; i < flac.pcm.size(); i += c.width) {
            // The samples must fill their container from the top. A 6-bit sample stored as 133 is
            // 5 above silence, and 5 * (256 >> 6) + 128 gives 148. Negative values rely on
            // unsigned wrap-around: -3 in 12 bits is stored as 65533, times 16 is 1048528, and
            // modulo 65536 that leaves 65488, which is -48.
            const uint32_t scaled = (NumberAt(flac.pcm, i, c.width) - silence) * (range >> c.bits) + silence;
            ASSERT_EQ(NumberAt(wav, data + i, c.width), scaled % range) << i;
        }
    }
}

TEST(HostDecode, TakesAnExcerpt) {
    const FlacFixture flac = MakeFlac({.samples = 100'000});
    WriteFlac(flac.file, L"音楽.flac");
    const ProgramResult result = RunHost({L"decode", L"音楽.flac", L"🎵.wav", L"--seek", L"1500", L"--seconds", L"0.5"});
    EXPECT_EQ(result.output, "🎵.wav: 0.50 s, 44100 Hz, 16 bits, 2 channels\n");
    // The seek is given in milliseconds and the length in seconds: 1500 ms at 44,100 Hz is sample
    // 66,150, and half a second is 22,050 samples.
    EXPECT_TRUE(ReadPlainWavData(L"🎵.wav") == flac.PcmFrom(66'150, 22'050));
}

TEST(HostDecode, RecordsAStationAndShowsItsTitles) {
    const FlacFixture flac = MakeFlac({.samples = 60'000, .signal = Signal::Noise, .ogg = true, .live = true});
    HttpServer server;
    // The interval must equal the one announced in icy-metaint, or the title blocks would be taken
    // for audio. Noise hardly compresses, so 60,000 stereo samples of 16 bits make a body long
    // enough for several blocks. The empty block and the repeated title must not print a line of
    // their own.
    const Bytes body = InsertIcyBlocks(flac.file, 50'000, {IcyTitle("Één"), "", IcyTitle("Twee"), IcyTitle("Twee")});
    const KvString url = server.Serve("/", {.headers = {"icy-metaint: 50000"}, .body = body, .withLength = false});
    const ProgramResult result = RunHost({L"decode", url, L"out.wav"});
    EXPECT_TRUE(result.output.starts_with("Now playing: Één\nNow playing: Twee\nout.wav: ")) << result.output;
    EXPECT_TRUE(ReadPlainWavData(L"out.wav") == flac.pcm);
}

TEST(HostDecode, SaysWhatIsWrongAndLeavesEveryFileAsItWas) {
    const Bytes good = MakeFlac().file;
    WriteFlac(good, L"good.flac");
    WriteFlac({good.begin(), good.end() - 100}, L"cut.flac");
    WriteFlac(MakeFlac({.bits = 32}).file, L"deep.flac");
    WriteBytes(L"old.wav", ToBytes("precious"));
    // Status 1 stands for a job that was understood but failed, status 2 for a command line that
    // makes no sense. The row with cut.flac matters most: decoding starts well and fails late,
    // when an existing output could already have been overwritten.
    const struct {
        std::vector<KvString> arguments;
        int status;
        const char* message;
    } cases[] = {
        {{L"decode", L"missing.flac", L"new.wav"}, 1, "cannot open missing.flac"},
        {{L"decode", L"old.wav", L"new.wav"}, 1, "not FLAC"},
        {{L"decode", L"cut.flac", L"old.wav"}, 1, "cut short"},
        {{L"decode", L"deep.flac", L"new.wav"}, 1, "32 bits"},
        {{L"decode", L"good.flac", L"new.wav", L"--seek", L"9000"}, 1, "cannot seek"},
        {{L"decode", L"good.flac", L"nowhere/new.wav"}, 1, "cannot write"},
        {{L"decode", L"good.flac", L"cut.flac"}, 1, "will not replace"},
        {{L"decode", L"good.flac", L"new.wav", L"--seconds", L"-1"}, 2, "needs a number"},
        {{L"decode", L"good.flac", L"new.wav", L"--seek"}, 2, "needs a number"},
        {{L"decode", L"good.flac"}, 2, "usage"},
        {{L"dance"}, 2, "unknown command"},
    };
    // Taken after the inputs are written and compared after each run, so a partial or temporary
    // output left by one failure shows up at that case.
    const auto files = ListFiles();
    for (const auto& c : cases) {
        const ProgramResult result = RunHost(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.message;
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
        EXPECT_EQ(ListFiles(), files) << c.message;
    }
    // The list of files compares names only; the contents of the old output need this check of
    // their own.
    EXPECT_EQ(ReadBytes(L"old.wav"), ToBytes("precious"));

    const ProgramResult help = RunHost({L"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("decode FILE-OR-URL OUT.wav"), std::string::npos);
}
