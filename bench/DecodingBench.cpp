// What the plug-in adds to libFLAC's own time, and whether its memory grows with the length of the audio.
#include <FLAC++/decoder.h>

#include <algorithm>
#include <array>

#include "bench/Measure.h"
#include "standins/host/Plugin.h"
#include "standins/host/ReaderFactory.h"
#include "standins/reader/FileReader.h"
#include "tests/support/FlacFixture.h"

namespace bench {
namespace {

constexpr uint32_t kSampleRate = 44'100;
// At 44,100 Hz this makes 5,292,000 samples per channel.
constexpr uint32_t kTimedSeconds = 120;
constexpr int kRounds = 20;
constexpr double kMebibyte = 1 << 20;

/// libFLAC on its own, throwing the samples away. It reads the file as the plug-in does, because the C runtime's files
/// are slower and would flatter the ratio.
class BareDecoder final : public FLAC::Decoder::Stream {
public:
    explicit BareDecoder(const KvString& path) : file_(path) {}

    // The file has to be open before processing starts, since libFLAC then pulls its bytes through
    // read_callback.
    void Decode() {
        Require(file_.Open() && init() == FLAC__STREAM_DECODER_INIT_STATUS_OK && process_until_end_of_stream(),
                "decoding with libFLAC");
    }

private:
    FLAC__StreamDecoderReadStatus read_callback(FLAC__byte buffer[], size_t* bytes) override {
        *bytes = std::max(file_.Read(buffer, static_cast<int>(*bytes)), 0);
        return *bytes > 0 ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
    }
    FLAC__StreamDecoderWriteStatus write_callback(const FLAC__Frame*, const FLAC__int32* const[]) override {
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }
    void error_callback(FLAC__StreamDecoderErrorStatus) override {}

    reader::FileReader file_;
};

/// The whole life of an input, as for one track.
void Play(const host::Plugin& plugin, IKvReaderFactory& factory, const KvString& path, size_t expectedBytes) {
    // Owned by this call, so a timed round covers creating, opening, reading and destroying the
    // input.
    const KvOwnedPtr<IKvAudioInput> input = plugin.CreateInput(factory);
    Require(input->Open(path) == kKvAudioOk, "opening with the plug-in");
    std::array<uint8_t, 16'384> buffer;
    size_t total = 0;
    while (const int got = input->Read(buffer.data(), static_cast<int>(buffer.size())))
        total += std::max(got, 0);
    // Without this check, an input that stopped early would look fast.
    Require(total == expectedBytes, "playing to the end");
}

void MeasureSpeed() {
    // A limit is the highest allowed ratio of the plug-in's time to libFLAC's: 1.15 allows 15%
    // more.
    const struct {
        const char* name;
        uint32_t bits;
        uint32_t channels;
        double limit;
    } formats[] = {
        {"16-bit stereo", 16, 2, 1.15},
        {"24-bit stereo", 24, 2, 1.20},
        {"16-bit, six channels", 16, 6, 1.35},
        {"24-bit, six channels", 24, 6, 1.35},
    };
    // Created once, outside the timed work, so that loading the plug-in does not count against it.
    const host::Plugin plugin;
    host::ReaderFactory factory;
    for (const auto& format : formats) {
        const FlacFixture flac =
            MakeFlac({.bits = format.bits, .channels = format.channels, .samples = kTimedSeconds * kSampleRate});
        const KvString path = WriteFlac(flac.file);
        const auto play = [&] { Play(plugin, factory, path, flac.pcm.size()); };
        Report(format.name, Compare(kRounds, play, [&] { BareDecoder(path).Decode(); }), format.limit);
    }
}

/// A station that plays the same second over and over, so that an hour of audio needs no file of that size.
class RepeatingStream final : public reader::BaseReader {
public:
    // A block of 4,410 samples makes ten frames of the second.
    explicit RepeatingStream(int seconds)
        : second_(MakeFlac({.samples = kSampleRate, .blockSize = kSampleRate / 10, .live = true})),
          secondsLeft_(seconds) {}

    int Read(void* buffer, int count) override {
        // At the end of the data this goes back to the first frame, not to the start of the file,
        // so the metadata is sent once. The count drops only there: with 3 seconds it goes to 2
        // and 1, each with a jump back, then to 0. From then on the offset stays at the end and
        // reads return 0.
        if (offset_ == second_.file.size() && --secondsLeft_ > 0)
            offset_ = second_.frameOffsets.front();
        // A read stops at the end of the second even if more was asked for; the next one goes
        // back.
        const size_t size = std::min<size_t>(count, second_.file.size() - offset_);
        std::copy_n(second_.file.data() + offset_, size, static_cast<uint8_t*>(buffer));
        offset_ += size;
        return static_cast<int>(size);
    }

    bool Open() override { return true; }
    void Close() override {}
    // The length is unknown and seeking fails, as for a live station.
    int64_t GetLength() override { return -1; }
    int64_t GetPosition() override { return 0; }
    int64_t Seek(int64_t, KvSeekOrigin) override { return -1; }
    bool IsStream() override { return true; }
    bool IsSeekable() override { return false; }

private:
    FlacFixture second_;
    int secondsLeft_;
    size_t offset_ = 0;
};

/// The "path" is the number of seconds.
class RepeatingStreamFactory final : public IKvReaderFactory {
    void Reserved() override {}
    IKvReader* CreateReader(const wchar_t* path, KvReaderMode, int) override {
        return new RepeatingStream(KvString(path).ToInt());
    }
};

// Its constructor registers the task before wmain runs, in the child process as well, which is how
// the child finds it by name.
const ChildTask playForSeconds("play", [](const KvString& seconds) {
    // Two channels of 16-bit samples make 176,400 bytes a second, so a minute must yield
    // 10,584,000.
    constexpr size_t kBytesPerSecond = kSampleRate * 2 * sizeof(int16_t);
    const host::Plugin plugin;
    RepeatingStreamFactory factory;
    Play(plugin, factory, seconds, seconds.ToInt() * kBytesPerSecond);
});

void MeasureMemory() {
    // Each length needs its own process, because the peak of a process never falls. The
    // subtraction then cancels what both need for starting up and for the plug-in.
    const int64_t minute = MeasurePeakMemory(playForSeconds, L"60");
    const int64_t hour = MeasurePeakMemory(playForSeconds, L"3600");
    // Keeping the decoded audio of the extra 59 minutes would add about 595 MiB, far above the
    // limit of 1.
    Report("peak for an hour, above that for a minute", static_cast<double>(hour - minute) / kMebibyte, 1, "MiB");
}

const Benchmark speed("Decoding through the plug-in, against bare libFLAC", MeasureSpeed);
const Benchmark memory("Decoding: memory", MeasureMemory);

}  // namespace
}  // namespace bench
