// The stretch of a native FLAC file that its metadata blocks take up, between the "fLaC" marker and the audio.
// Every write to an existing file goes through here. It never reaches outside the region, puts only a whole chain of
// exactly the region's length there, and is undone when it fails.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/platform/IKvReader.h"

class MetadataRegion {
public:
    MetadataRegion(int64_t start, int64_t length) : start_(start), length_(length) {}

    int64_t GetLength() const { return length_; }

    /// Whether the file's blocks really lie here. They do not when a block's length belies its contents, which
    /// libFLAC reads without complaint, or when somebody else has moved the audio since.
    bool MatchesFile(IKvReader& file) const { return ReadBlocks(file).has_value(); }

    bool Overwrite(IKvReader& file, std::span<const uint8_t> blocks);

private:
    std::optional<std::vector<uint8_t>> ReadBlocks(IKvReader& file) const;
    bool WriteAt(IKvReader& file, size_t offset, std::span<const uint8_t> bytes) const;

    int64_t start_;
    int64_t length_;
    /// A failed write could not be undone. What the region holds proves nothing then, and the next write mends it.
    bool torn_ = false;
};
