// A native FLAC file as its parts, put together and taken apart byte by byte. This makes layouts that no encoder
// would, and checks what was written without the code that wrote it.
#pragma once

#include <FLAC/format.h>

#include <string>
#include <vector>

#include "tests/support/FlacFixture.h"

using Comments = std::vector<std::string>;

struct Block {
    bool operator==(const Block&) const = default;

    FLAC__MetadataType type;
    Bytes data;
};

struct FlacLayout {
    /// STREAMINFO and the audio come from the encoder.
    static FlacLayout With(const std::vector<Block>& blocks, const FlacOptions& options = {.samples = 5000});
    /// Throws when the blocks do not lead to a frame.
    static FlacLayout Parse(const Bytes& file);

    Bytes Join() const;
    std::vector<Block> Find(FLAC__MetadataType type) const;

    Bytes prefix;               ///< In front of the "fLaC" marker.
    std::vector<Block> blocks;  ///< STREAMINFO first.
    Bytes audio;
};

Block Padding(size_t length);
Block CommentBlock(const Comments& comments, const std::string& vendor = "test");
/// The first four bytes are the application's id.
Block Application(const std::string& contents);
Block Picture(uint32_t type, const std::string& mimeType, const Bytes& data, const std::string& description = "");
Bytes Id3Tag(size_t length);

/// The entries of a VORBIS_COMMENT block, which they must fill exactly.
Comments ParseComments(const Block& block);
