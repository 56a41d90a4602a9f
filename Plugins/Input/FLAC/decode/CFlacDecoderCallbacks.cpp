// What libFLAC calls while it works. It is written in C, so nothing may be thrown through it.
#include <algorithm>
#include <climits>
#include <optional>
#include <span>
#include <utility>

#include "Plugins/Input/FLAC/decode/CFlacDecoder.h"

namespace {

constexpr double kBitsPerKilobit = 1000;

// Leaves `out` untouched when there is no value, so the caller has to go by the returned flag.
bool Report(std::optional<int64_t> value, FLAC__uint64* out) {
    if (value)
        *out = *value;
    return value.has_value();
}

}  // namespace

FLAC__StreamDecoderReadStatus CFlacDecoder::read_callback(FLAC__byte buffer[], size_t* bytes) noexcept try {
    // A request for no bytes aborts, except at the end of the source, where it falls through to
    // the last line and is reported as the end of the stream.
    if (MustStopAtError() || (*bytes == 0 && !eof_callback()))
        return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
    if (*bytes > 0)
        *bytes = ogg_ ? ogg_->Read(buffer, *bytes) : source_.Read(buffer, *bytes);
    // Zero bytes count as the end here, whatever the reason for which the read delivered nothing.
    return *bytes > 0 ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
} catch (...) {
    return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
}

FLAC__StreamDecoderSeekStatus CFlacDecoder::seek_callback(FLAC__uint64 offset) noexcept try {
    if (!source_.Seek(static_cast<int64_t>(offset)))
        return FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
    // The filter stands between the source and libFLAC, so it has to learn that the next bytes do
    // not follow on from the last ones.
    if (ogg_)
        ogg_->Flush();
    return FLAC__STREAM_DECODER_SEEK_STATUS_OK;
} catch (...) {
    return FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
}

FLAC__StreamDecoderTellStatus CFlacDecoder::tell_callback(FLAC__uint64* offset) noexcept try {
    return Report(source_.GetPosition(), offset) ? FLAC__STREAM_DECODER_TELL_STATUS_OK
                                                 : FLAC__STREAM_DECODER_TELL_STATUS_ERROR;
} catch (...) {
    return FLAC__STREAM_DECODER_TELL_STATUS_ERROR;
}

FLAC__StreamDecoderLengthStatus CFlacDecoder::length_callback(FLAC__uint64* length) noexcept try {
    return Report(source_.GetLength(), length) ? FLAC__STREAM_DECODER_LENGTH_STATUS_OK
                                               : FLAC__STREAM_DECODER_LENGTH_STATUS_ERROR;
} catch (...) {
    return FLAC__STREAM_DECODER_LENGTH_STATUS_ERROR;
}

bool CFlacDecoder::eof_callback() noexcept try { return source_.IsAtEnd(); } catch (...) {
    // A source that fails counts as ended, which keeps libFLAC from asking it for more.
    return true;
}

// Runs inside process_single and also inside seek_absolute, which hands over the frame that holds
// its target. An abort leaves libFLAC in a state that CanDecode rejects, so DecodeMore sets
// `ended_`, and a later seek has to go through Recover first.
FLAC__StreamDecoderWriteStatus CFlacDecoder::write_callback(const FLAC__Frame* frame,
                                                            const FLAC__int32* const samples[]) noexcept {
    const FLAC__FrameHeader& header = frame->header;
    if (MustStopAtError() || !MatchesStreamInfo(header))
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;

    // Has to come before `currentSample` is changed, since GetFirstSample may work from the
    // previous frame's value.
    const uint64_t first = GetFirstSample(header);
    const uint64_t end = first + header.blocksize;
    progress_.findingFrame = false;
    // A total of 0 means that STREAMINFO does not know it, and then no frame counts as the last.
    progress_.isPastTotal = progress_.streamInfo.total_samples != 0 && end >= progress_.streamInfo.total_samples;
    if (end <= progress_.skipTo)
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;

    // With `skipTo` at 10000, a frame of samples 4096 to 8191 has been dropped above. The next
    // one, 8192 to 12287, gives a `currentSample` of 10000, so Store skips 1808 samples and keeps
    // 2288. Setting `skipTo` to 0 is also what ends the loop in SeekWithinOggPage.
    progress_.currentSample = std::max(first, std::exchange(progress_.skipTo, 0));
    // `frameStart` is set by DecodeMore only, so during a seek it does not belong to this frame.
    if (!progress_.seeking)
        MeasureBitrate(header);
    return Store(header, samples, static_cast<uint32_t>(progress_.currentSample - first))
               ? FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE
               : FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
}

bool CFlacDecoder::Store(const FLAC__FrameHeader& header, const FLAC__int32* const samples[], uint32_t skipped) {
    // After damage libFLAC sends silence for the gap, all in one decode call, and it may be more than the buffer holds.
    const uint32_t count = header.blocksize - skipped;
    const std::span<uint8_t> space = GetUnusedBuffer();
    // True without a Commit drops these samples but lets decoding go on, whereas false would abort
    // it.
    if (space.size() < GetPcmSize(count, header.channels, header.bits_per_sample))
        return true;

    const FLAC__int32* kept[FLAC__MAX_CHANNELS] = {};
    for (uint32_t channel = 0; channel < header.channels; ++channel)
        kept[channel] = samples[channel] + skipped;
    const size_t packed = PackPcm(kept, count, header.channels, header.bits_per_sample, space.data());
    Commit(packed);
    // `count` is at least 1 here, as write_callback has returned early for frames that end by
    // `skipTo`. So 0 means a format that PackPcm refuses, such as 32 bits.
    return packed > 0;
}

void CFlacDecoder::metadata_callback(const FLAC__StreamMetadata* block) noexcept {
    if (block->type != FLAC__METADATA_TYPE_STREAMINFO)
        return;
    const FLAC__StreamMetadata_StreamInfo& info = block->data.stream_info;
    // Must be stored before the duration is worked out, because ToMilliseconds takes the rate from
    // it: 441000 samples at 44100 Hz give 10000 ms. An unknown total gives 0, and SeekToTime then
    // refuses to seek.
    progress_.streamInfo = info;
    properties_.sampleRate = static_cast<int>(info.sample_rate);
    properties_.channels = static_cast<int>(info.channels);
    properties_.bitsPerSample = static_cast<int>(info.bits_per_sample);
    properties_.totalSamples = static_cast<int64_t>(info.total_samples);
    properties_.durationMs = ToMilliseconds(info.total_samples);
}

void CFlacDecoder::error_callback(FLAC__StreamDecoderErrorStatus) noexcept {
    // Starting in the middle of a frame is our doing, not damage. Nor is what follows the audio, such as a tag.
    if (!progress_.findingFrame && !progress_.isPastTotal)
        progress_.decodeError = true;
}

// The properties describe one format for the whole stream, so write_callback aborts at a frame in
// any other. Block sizes are free to differ.
bool CFlacDecoder::MatchesStreamInfo(const FLAC__FrameHeader& header) const {
    const FLAC__StreamMetadata_StreamInfo& info = progress_.streamInfo;
    return header.sample_rate == info.sample_rate && header.bits_per_sample == info.bits_per_sample &&
           header.channels == info.channels;
}

uint64_t CFlacDecoder::GetFirstSample(const FLAC__FrameHeader& header) const {
    if (header.number_type == FLAC__FRAME_NUMBER_TYPE_SAMPLE_NUMBER)
        return header.number.sample_number;
    const FLAC__StreamMetadata_StreamInfo& info = progress_.streamInfo;
    // Equal limits mean a fixed block size, so the frame number is enough: frame 3 of 4096 samples
    // starts at 12288. The product is taken in 64 bits, as 32 could overflow in a long stream.
    if (info.min_blocksize == info.max_blocksize)
        return uint64_t{header.number.frame_number} * info.min_blocksize;
    return progress_.currentSample + header.blocksize;
}

void CFlacDecoder::MeasureBitrate(const FLAC__FrameHeader& header) {
    const uint64_t frameEnd = GetDecodePosition();
    // GetDecodePosition gives 0 when the position is unknown. Returning here keeps the last
    // bitrate and stops the unsigned subtraction below from wrapping.
    if (frameEnd <= progress_.frameStart || header.sample_rate == 0)
        return;
    const double bits = static_cast<double>(frameEnd - progress_.frameStart) * CHAR_BIT;
    const double seconds = static_cast<double>(header.blocksize) / header.sample_rate;
    // A frame of 8192 bytes with 4096 samples at 44100 Hz makes 705600 bits a second, stored as
    // 705. The limit keeps the conversion to int defined.
    properties_.bitrate = static_cast<int>(std::min<double>(bits / seconds / kBitsPerKilobit, INT_MAX));
}
