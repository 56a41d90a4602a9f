// Seeking to the exact sample, and going on after a seek that failed.
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "Plugins/Input/FLAC/decode/CFlacDecoder.h"
#include "core/text/KvNumbers.h"

namespace {

/// In Ogg, libFLAC finds a sample only when it lies no further than this from the start of its page.
constexpr uint64_t kOggSeekReach = uint64_t{2} * FLAC__MAX_BLOCK_SIZE;
constexpr uint64_t kMaxFramesPerOggPage = 255;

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
    if (result == SeekResult::NotFound && ogg_)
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

/// A page of silence spans many seconds, and so may a hole. Steps back until a seek lands, and decodes forward from
/// there to the sample or, where that is missing, to the next that there is.
bool CFlacDecoder::SeekWithinOggPage(uint64_t sample) {
    const uint64_t maxLead = std::min(sample, kMaxFramesPerOggPage * progress_.streamInfo.max_blocksize);
    progress_.skipTo = sample;
    bool landed = false;
    for (uint64_t lead = 0; lead < maxLead && !landed;) {
        lead = std::min(lead + kOggSeekReach, maxLead);
        landed = SeekToSample(sample - lead) == SeekResult::Landed;
    }
    while (landed && progress_.skipTo != 0 && !ended_)
        landed = DecodeMore() == kKvAudioOk;
    return std::exchange(progress_.skipTo, 0) == 0 && landed;
}

/// Gets libFLAC out of a failed seek or an abort; false when there was none. A flush at any other time would only lose
/// what it has read ahead.
bool CFlacDecoder::Recover() {
    if (CanDecode() || get_state() == FLAC__STREAM_DECODER_END_OF_STREAM)
        return false;
    progress_.findingFrame = true;
    return flush();
}
