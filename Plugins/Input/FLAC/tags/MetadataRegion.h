// The stretch of a native FLAC file that its metadata blocks take up, between the "fLaC" marker and the audio.
// Every write to an existing file goes through here. It never reaches outside the region, puts only a whole chain of
// exactly the region's length there, and overwrites nothing but what we have read or written ourselves. A write that
// fails is undone; should the undo fail as well, the region may hold some of either, until this object's next write.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/platform/IKvReader.h"

class KvFile;

class MetadataRegion {
public:
    /// The last `length` bytes of a file's head. Nothing when the blocks do not really lie there, because the length of
    /// one belies its contents, which libFLAC reads without complaint.
    static std::optional<MetadataRegion> Find(std::vector<uint8_t> head, int64_t length);

    int64_t GetLength() const { return std::ssize(GetBlocks()); }
    std::span<const uint8_t> GetBlocks() const { return std::span(known_).subspan(kMarkerLength); }

    /// Whether the file still has what we have read or last written.
    bool MatchesFile(IKvReader& file) const { return ReadIfUnchanged(file).has_value(); }
    bool MatchesFile(KvFile& file) const;

    bool Overwrite(IKvReader& file, std::span<const uint8_t> blocks);

private:
    static constexpr int64_t kMarkerLength = 4;

    MetadataRegion(int64_t start, std::vector<uint8_t> bytes) : start_(start), known_(std::move(bytes)) {}

    bool Matches(std::span<const uint8_t> bytes) const;
    std::optional<std::vector<uint8_t>> ReadIfUnchanged(IKvReader& file) const;
    bool WriteAt(IKvReader& file, size_t offset, std::span<const uint8_t> bytes) const;

    // These include the marker.
    int64_t start_;
    std::vector<uint8_t> known_;
    /// Of a write that failed and could not be undone: the file may have any of these bytes, until the next mends it.
    std::vector<uint8_t> attempted_;
};
