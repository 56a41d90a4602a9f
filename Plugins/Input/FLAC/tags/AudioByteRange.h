// Where the audio frames of a native FLAC file lie.
#pragma once

#include <cstdint>
#include <optional>

#include "core/platform/IKvReader.h"

struct AudioByteRange {
    uint64_t start = 0;  ///< The first byte of the first frame.
    uint64_t end = 0;    ///< Just past the last byte that the decoder consumed.
};

/// Decodes the whole stream, and leaves the reader wherever that stopped. Nothing when decoding failed.
std::optional<AudioByteRange> FindAudioByteRange(IKvReader& reader);
