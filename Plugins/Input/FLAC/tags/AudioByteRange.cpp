/*
 * Runs libFLAC's decoder over a whole stream just to learn two positions: after the metadata and
 * after the last frame. The decoder reaches the IKvReader through the callbacks here, which get it
 * back as their client data pointer. The decoded audio is thrown away.
 */
#include "Plugins/Input/FLAC/tags/AudioByteRange.h"

#include <FLAC/stream_decoder.h>

#include <cstdio>
#include <memory>

#include "Plugins/Input/FLAC/tags/ReaderCallbacks.h"

namespace {

using Decoder = FLAC__StreamDecoder;

bool IsSeekable(void* reader) {
    return static_cast<IKvReader*>(reader)->IsSeekable();
}

FLAC__StreamDecoderReadStatus RangeRead(const Decoder*, FLAC__byte* buffer, size_t* bytes, void* reader) noexcept {
    // Reading nothing would look like the end of the stream below.
    if (*bytes == 0)
        return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
    *bytes = IORead(buffer, 1, *bytes, reader);
    // A short read is no error; the decoder asks again for the rest.
    return *bytes == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

FLAC__StreamDecoderSeekStatus RangeSeek(const Decoder*, FLAC__uint64 offset, void* reader) noexcept {
    const bool arrived = IOSeek(reader, static_cast<int64_t>(offset), SEEK_SET) == 0;
    return arrived ? FLAC__STREAM_DECODER_SEEK_STATUS_OK : FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
}

FLAC__StreamDecoderTellStatus RangeTell(const Decoder*, FLAC__uint64* position, void* reader) noexcept {
    const int64_t told = IOTell(reader);
    *position = told < 0 ? 0 : static_cast<uint64_t>(told);
    return told < 0 ? FLAC__STREAM_DECODER_TELL_STATUS_ERROR : FLAC__STREAM_DECODER_TELL_STATUS_OK;
}

FLAC__StreamDecoderLengthStatus RangeLength(const Decoder*, FLAC__uint64* length, void* reader) noexcept {
    const bool known = IsSeekable(reader);
    *length = known ? static_cast<uint64_t>(static_cast<IKvReader*>(reader)->GetLength()) : 0;
    return known ? FLAC__STREAM_DECODER_LENGTH_STATUS_OK : FLAC__STREAM_DECODER_LENGTH_STATUS_ERROR;
}

FLAC__bool RangeEof(const Decoder*, void* reader) noexcept {
    // Without seeking, the end shows itself when RangeRead gets no bytes.
    return IsSeekable(reader) && IOEof(reader);
}

FLAC__StreamDecoderWriteStatus DiscardFrame(const Decoder*, const FLAC__Frame*, const FLAC__int32* const*,
                                            void*) noexcept {
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

// libFLAC refuses to start without an error callback. Doing nothing here lets it search for the
// next frame after damage.
void PassOverError(const Decoder*, FLAC__StreamDecoderErrorStatus, void*) noexcept {}

}  // namespace

std::optional<AudioByteRange> FindAudioByteRange(IKvReader& reader) {
    const std::unique_ptr<Decoder, void (*)(Decoder*)> owner(FLAC__stream_decoder_new(), FLAC__stream_decoder_delete);
    Decoder* decoder = owner.get();
    // The reader may stand anywhere, and decoding has to begin with the stream marker.
    if (!decoder || IOSeek(&reader, 0, SEEK_SET) != 0)
        return std::nullopt;
    const FLAC__StreamDecoderInitStatus status = FLAC__stream_decoder_init_stream(
        decoder, RangeRead, RangeSeek, RangeTell, RangeLength, RangeEof, DiscardFrame, nullptr, PassOverError, &reader);

    AudioByteRange range;
    // The order matters: start is asked between metadata and audio, end after the audio. libFLAC
    // subtracts what it has buffered but not used, so with the reader at 8192 and 1000 bytes left
    // over, the position is 7192.
    const bool found = status == FLAC__STREAM_DECODER_INIT_STATUS_OK &&
                       FLAC__stream_decoder_process_until_end_of_metadata(decoder) &&
                       FLAC__stream_decoder_get_decode_position(decoder, &range.start) &&
                       FLAC__stream_decoder_process_until_end_of_stream(decoder) &&
                       FLAC__stream_decoder_get_decode_position(decoder, &range.end);
    return found ? std::optional(range) : std::nullopt;
}
