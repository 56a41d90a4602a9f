#include "Plugins/Input/FLAC/tags/MetadataRegion.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "Plugins/Input/FLAC/tags/MetadataBlock.h"
#include "Plugins/Input/FLAC/tags/ReaderCallbacks.h"

namespace {

constexpr uint8_t kLastBlockFlag = 0x80;

/// Whether the lengths in the headers lead from block to block, and from the last one exactly to the end.
bool IsWholeChain(std::span<const uint8_t> bytes) {
    for (size_t position = 0; position + kBlockHeaderLength <= bytes.size();) {
        const std::span header = bytes.subspan(position, kBlockHeaderLength);
        position += kBlockHeaderLength + (header[1] << 16 | header[2] << 8 | header[3]);
        if (header[0] & kLastBlockFlag)
            return position == bytes.size();
    }
    return false;
}

bool ReadExactly(IKvReader& file, std::span<uint8_t> bytes) {
    return IORead(bytes.data(), 1, bytes.size(), &file) == bytes.size();
}

}  // namespace

bool MetadataRegion::Overwrite(IKvReader& file, std::span<const uint8_t> blocks) {
    if (std::ssize(blocks) != length_ || !IsWholeChain(blocks))
        return false;
    const std::optional<std::vector<uint8_t>> old = ReadBlocks(file);
    if (!old)
        return false;

    // One write, of no more than what differs, leaves the least to go wrong.
    const auto first = static_cast<size_t>(std::ranges::mismatch(blocks, *old).in1 - blocks.begin());
    size_t end = blocks.size();
    while (end > first && blocks[end - 1] == (*old)[end - 1])
        --end;

    if (WriteAt(file, first, blocks.subspan(first, end - first))) {
        torn_ = false;
        return true;
    }
    if (!WriteAt(file, first, std::span(*old).subspan(first, end - first)))
        torn_ = true;
    return false;
}

std::optional<std::vector<uint8_t>> MetadataRegion::ReadBlocks(IKvReader& file) const {
    std::array<uint8_t, FLAC__STREAM_SYNC_LENGTH> marker{};
    if (start_ + length_ > file.GetLength() || IOSeek(&file, start_ - std::ssize(marker), SEEK_SET) != 0)
        return std::nullopt;
    if (!ReadExactly(file, marker) || !std::ranges::equal(marker, FLAC__STREAM_SYNC_STRING))
        return std::nullopt;

    std::vector<uint8_t> blocks(static_cast<size_t>(length_));
    if (!ReadExactly(file, blocks) || !(torn_ || IsWholeChain(blocks)))
        return std::nullopt;
    return blocks;
}

bool MetadataRegion::WriteAt(IKvReader& file, size_t offset, std::span<const uint8_t> bytes) const {
    return IOSeek(&file, start_ + static_cast<int64_t>(offset), SEEK_SET) == 0 &&
           IOWrite(bytes.data(), 1, bytes.size(), &file) == bytes.size();
}
