// pavhost decode: plays a file or a stream into a WAV file.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <vector>

#include "core/files/KvFilename.h"
#include "core/text/KvNumbers.h"
#include "standins/host/Commands.h"
#include "standins/host/Console.h"
#include "standins/host/Plugin.h"
#include "standins/host/ReaderFactory.h"
#include "standins/host/WavWriter.h"

namespace host {
namespace {

constexpr int64_t kSamplesPerRead = 4096;
constexpr uint32_t kMaxBitsPerSample = 24;
constexpr double kMillisecondsPerSecond = 1000;
constexpr int kSecondsPerMinute = 60;
/// Far beyond any recording, and small enough that a count of samples cannot overflow.
constexpr double kMaxOptionValue = 1e12;

// Windows runs the handler on a thread of its own, hence the atomic.
std::atomic<bool> interrupted = false;

BOOL WINAPI OnInterrupt(DWORD event) {
    // A second Ctrl+C is left to end the process, for when the source has stalled.
    return event == CTRL_C_EVENT && !interrupted.exchange(true);
}

struct Request {
    KvString source;
    KvString output;
    double seekMs = 0;
    std::optional<double> seconds;
};

double ParseOptionValue(const KvString& option, const KvString& text) {
    int consumed = 0;
    const double value = KvStringToDouble(text, &consumed);
    // The first unit must be a digit, which refuses signs, spaces and an empty text, and the
    // number must take up the whole word, which refuses 12x.
    if (KvDigitValue(*text.GetString()) < 0 || consumed != text.GetLength() || value > kMaxOptionValue)
        FailUsage(L"%s needs a number of 0 or more", option);
    return value;
}

Request ParseRequest(Arguments arguments) {
    Request request;
    std::vector<KvString> names;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const KvString& word = arguments[i];
        // Steps past the option, so the loop does not see the value as a name. When the words run
        // out, the empty text fails in ParseOptionValue.
        const auto takeValue = [&] {
            return ParseOptionValue(word, ++i < arguments.size() ? arguments[i] : KvString());
        };
        if (word == L"--seek")
            request.seekMs = takeValue();
        else if (word == L"--seconds")
            request.seconds = takeValue();
        else if (word.View().starts_with(L"--"))
            FailUsage(L"unknown option %s", word);
        else
            names.push_back(word);
    }
    if (names.size() != 2)
        FailUsage(L"decode needs one source and one output file");
    request.source = names[0];
    request.output = names[1];
    return request;
}

/// "decode *.flac" must not cost anybody their second file.
void RefuseToReplaceOtherFiles(const KvString& output) {
    // Resolved the same way as the path that Decode later gives to WavWriter, so the test is about
    // the same file.
    const bool exists = GetFileAttributesW(KvGetWin32Path(ResolveName(output))) != INVALID_FILE_ATTRIBUTES;
    if (exists && output.Right(4).CompareNoCase(L".wav") != 0)
        Fail(L"will not replace %s, which is not a .wav file", output);
}

/// The plug-in gives no reason, so see whether the source can be read at all.
[[noreturn]] void FailToOpen(const KvString& source) {
    const KvOwnedPtr<IKvReader> reader(
        ReaderFactory().CreateReader(ResolveName(source), KvReaderMode::Read, kKvDefaultOpenFlags));
    Fail(reader && reader->Open() ? L"%s is not FLAC audio, or its header is damaged" : L"cannot open %s", source);
}

// The sample rate must be positive because FormatTime and Decode divide by it.
PcmFormat Open(IKvAudioInput& input, const KvString& source) {
    if (input.Open(ResolveName(source)) != kKvAudioOk || GetNumber(input, KvAudioInfo::SampleRate) <= 0)
        FailToOpen(source);
    const auto get = [&](KvAudioInfo code) { return static_cast<uint32_t>(GetNumber(input, code)); };
    const PcmFormat format{get(KvAudioInfo::SampleRate), get(KvAudioInfo::Channels), get(KvAudioInfo::BitsPerSample)};
    if (format.bitsPerSample > kMaxBitsPerSample)
        Fail(L"%s has %d bits per sample; the plug-in plays up to %d", source, format.bitsPerSample, kMaxBitsPerSample);
    return format;
}

/// Fills the buffer, unless the stream ends first. Returns the part that was filled.
std::span<uint8_t> ReadPcm(IKvAudioInput& input, std::span<uint8_t> buffer) {
    size_t filled = 0;
    while (filled < buffer.size()) {
        // The plug-in may give fewer bytes than asked. A negative result other than kKvAudioEnd
        // counts as nothing, and the loop asks again.
        const int got = input.Read(&buffer[filled], static_cast<int>(buffer.size() - filled));
        if (got == kKvAudioEnd)
            break;
        filled += std::max(got, 0);
    }
    return buffer.first(filled);
}

KvString FormatTime(int64_t samples, const PcmFormat& format) {
    // Whole seconds only: 3307500 samples at 44100 Hz are 75 s, shown as 1:15. Minutes are not
    // split into hours.
    const int64_t seconds = samples / format.sampleRate;
    return KvFormat(L"%d:%02d", seconds / kSecondsPerMinute, seconds % kSecondsPerMinute);
}

/// Tells the user how far decoding has come, and what a station is playing.
class Progress {
public:
    Progress(IKvAudioInput& input, const PcmFormat& format, std::optional<int64_t> expected)
        : input_(input),
          format_(format),
          goal_(expected ? KvString(L" of ") + FormatTime(*expected, format) : KvString()) {}

    void Update(int64_t samples) {
        // When the plug-in has no title to give, the last one stays, so nothing is printed again.
        const KvString title = GetInfo(input_, KvAudioInfo::StreamTitle).value_or(title_);
        if (title != title_) {
            title_ = title;
            // The status line must go first, or the title would be printed over it on a terminal.
            status_.Erase();
            PrintLine(L"Now playing: %s", title);
        }
        status_.Show(KvFormat(L"Decoding %s%s", FormatTime(samples, format_), goal_));
    }

private:
    IKvAudioInput& input_;
    PcmFormat format_;
    KvString goal_;
    KvString title_;
    StatusLine status_;
};

/// Returns the number of samples copied.
int64_t Copy(IKvAudioInput& input, WavWriter& wav, const PcmFormat& format, int64_t limit, Progress&& progress) {
    // Counts are in blocks: with 4 bytes to a block, 4096 of them take 16384 bytes.
    std::vector<uint8_t> buffer(kSamplesPerRead * format.GetBlockBytes());
    int64_t copied = 0;
    while (copied < limit && !interrupted) {
        progress.Update(copied);
        // The last read is cut to fit: a limit of 10000 is read as 4096, 4096 and 1808.
        const int64_t wanted = std::min(limit - copied, kSamplesPerRead);
        const std::span<uint8_t> pcm = ReadPcm(input, std::span(buffer).first(wanted * format.GetBlockBytes()));
        if (pcm.empty())
            break;
        wav.Append(pcm);
        copied += std::ssize(pcm) / format.GetBlockBytes();
    }
    return copied;
}

}  // namespace

// Checks the request and the output name before it loads the plug-in, and creates the writer only
// when the source is open and the seek has worked, so earlier failures do not touch the output.
void Decode(Arguments arguments) {
    const Request request = ParseRequest(arguments);
    RefuseToReplaceOtherFiles(request.output);

    const Plugin plugin;
    ReaderFactory factory;
    // Declared after the plug-in and the factory, so it is destroyed before them.
    const KvOwnedPtr<IKvAudioInput> input = plugin.CreateInput(factory);
    const PcmFormat format = Open(*input, request.source);
    const KvString seekText = KvFormat(L"%f", request.seekMs);
    if (request.seekMs > 0 && input->SetInfo(KvAudioInfo::PositionMs, seekText) != kKvAudioOk)
        Fail(L"cannot seek to %s ms in %s", seekText, request.source);

    // 2.5 s at 44100 Hz gives 110250; without the option the limit is too high to end the copying.
    const int64_t limit = request.seconds ? std::llround(*request.seconds * format.sampleRate) : INT64_MAX;
    std::optional<int64_t> expected;
    // A source that gives no total leaves this unset, which turns off the check for missing audio.
    // With 441000 samples at 44100 Hz, a seek to 4000 ms skips 176400 and leaves 264600.
    if (const int64_t total = GetNumber(*input, KvAudioInfo::TotalSamples); total > 0)
        expected = std::min(limit, total - std::llround(format.sampleRate * request.seekMs / kMillisecondsPerSecond));

    // Installed only now, so that Ctrl+C before this point ends the process in the usual way.
    SetConsoleCtrlHandler(OnInterrupt, TRUE);
    WavWriter wav(ResolveName(request.output), format);
    // The temporary Progress ends with this statement, so its status line is gone before a message
    // below is printed.
    const int64_t copied = Copy(*input, wav, format, limit, Progress(*input, format, expected));
    // An interrupt excuses missing samples: whatever was copied until then is still committed.
    if (!interrupted && expected && copied < *expected)
        Fail(L"%s is damaged or cut short: it gave %d of %d samples", request.source, copied, *expected);
    // With --seconds 0 the limit is 0, and a result without samples is what was asked for.
    if (copied == 0 && limit > 0)
        Fail(L"%s gave no audio", request.source);
    wav.Commit();

    PrintLine(L"%s: %.2f s, %d Hz, %d bits, %d %s", request.output, static_cast<double>(copied) / format.sampleRate,
              format.sampleRate, format.bitsPerSample, format.channels,
              format.channels == 1 ? L"channel" : L"channels");
}

}  // namespace host
