// Seeking to the exact sample, and going on after a seek that failed.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "Plugins/Input/FLAC/decode/CFlacDecoder.h"
#include "core/text/KvNumbers.h"

namespace {

/// In Ogg, libFLAC finds a sample only when it lies no further than this from the start of its page.
constexpr uint64_t kOggSeekReach = uint64_t{2} * FLAC__MAX_BLOCK_SIZE;
constexpr uint64_t kMaxFramesPerOggPage = 255;

constexpr size_t kSkipBufferSize = 16'384;

/// In double precision, as single precision is several samples off after a few minutes.
std::optional<double> ParsePosition(const KvString& text) {
    const bool hasDigits = text.FindOneOf(L"0123456789") >= 0;  // "nan" and "inf" would read as 0.
    const double milliseconds = KvStringToDouble(text);
    return hasDigits && std::isfinite(milliseconds) && milliseconds >= 0 ? std::optional(milliseconds) : std::nullopt;
}

}  // namespace

bool CFlacDecoder::SeekToTime(const KvString& milliseconds) {
    const std::optional<double> position = ParsePosition(milliseconds);
    if (!position || properties_.durationMs <= 0)
        return false;

    const FLAC__StreamMetadata_StreamInfo& info = progress_.streamInfo;
    const double nearest = std::round(info.sample_rate * *position / kMillisecondsPerSecond);
    // libFLAC refuses everything from the total on; the limit only keeps the conversion defined.
    const auto sample = static_cast<uint64_t>(std::min(nearest, static_cast<double>(info.total_samples)));
    const SeekResult result = SeekToSample(sample);
    if (result == SeekResult::NotFound && progress_.container == Container::Ogg)
        return SeekWithinOggPage(sample);
    return result == SeekResult::Landed;
}

CFlacDecoder::SeekResult CFlacDecoder::SeekToSample(uint64_t sample) {
    ResetBuffer();
    Recover();
    progress_.seeking = true;
    const bool landed = seek_absolute(sample);
    progress_.seeking = false;
    if (landed)
        return SeekResult::Landed;
    return Recover() ? SeekResult::NotFound : SeekResult::Refused;
}

/// A page of silence spans many seconds. Steps back until a seek lands, and decodes forward from there.
bool CFlacDecoder::SeekWithinOggPage(uint64_t sample) {
    const uint64_t maxLead = std::min(sample, kMaxFramesPerOggPage * progress_.streamInfo.max_blocksize);
    for (uint64_t lead = 0; lead < maxLead;) {
        lead = std::min(lead + kOggSeekReach, maxLead);
        if (SeekToSample(sample - lead) == SeekResult::Landed)
            return Skip(lead);
    }
    return false;
}

bool CFlacDecoder::Skip(uint64_t samples) {
    const FLAC__StreamMetadata_StreamInfo& info = progress_.streamInfo;
    std::array<uint8_t, kSkipBufferSize> discarded;
    for (uint64_t left = samples * GetPcmSize(1, info.channels, info.bits_per_sample); left > 0;) {
        const int got = Read(discarded.data(), static_cast<int>(std::min<uint64_t>(left, discarded.size())));
        if (got < 1)
            return false;
        left -= got;
    }
    return true;
}

/// Gets libFLAC out of a failed seek or an abort; false when there was none. A flush at any other time would only lose
/// what it has read ahead.
bool CFlacDecoder::Recover() {
    if (CanDecode() || get_state() == FLAC__STREAM_DECODER_END_OF_STREAM)
        return false;
    progress_.findingFrame = true;
    return flush();
}
