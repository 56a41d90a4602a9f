/*
 * Finds the metadata blocks in the recorded head of a native FLAC file and later overwrites them
 * in place. Find cuts off what precedes the marker and keeps the rest as known_. Overwrite reads
 * the region afresh, compares it with known_, and writes the stretch that changes. attempted_ is
 * empty except after a write whose undo failed too; Matches then accepts either version of a byte,
 * which lets a later Overwrite go ahead.
 */
#include "Plugins/Input/FLAC/tags/MetadataRegion.h"

#include <algorithm>
#include <cstdio>

#include "Plugins/Input/FLAC/tags/MetadataBlock.h"
#include "Plugins/Input/FLAC/tags/ReaderCallbacks.h"
#include "core/files/KvFile.h"

namespace {

constexpr uint8_t kLastBlockFlag = 0x80;

/// Whether the lengths in the headers lead from block to block, and from the last one exactly to the end.
bool IsWholeChain(std::span<const uint8_t> bytes) {
    for (size_t position = 0; position + kBlockHeaderLength <= bytes.size();) {
        const std::span header = bytes.subspan(position, kBlockHeaderLength);
        // The length is 24 bits, highest byte first: 0, 1, 2 make 258, and the next header is then
        // 262 bytes on. A length that points past the end stops the loop, and the answer is false.
        position += kBlockHeaderLength + (header[1] << 16 | header[2] << 8 | header[3]);
        if (header[0] & kLastBlockFlag)
            return position == bytes.size();
    }
    return false;
}

}  // namespace

std::optional<MetadataRegion> MetadataRegion::Find(std::vector<uint8_t> head, int64_t length) {
    // A head of 8,000 bytes with 7,500 of blocks gives 8,000 - 7,500 - 4 = 496, the offset of the
    // marker behind 496 bytes of something else. An empty head gives a negative start and so no
    // region.
    const int64_t start = std::ssize(head) - length - kMarkerLength;
    if (start < 0)
        return std::nullopt;
    head.erase(head.begin(), head.begin() + start);
    const std::span bytes = head;
    if (!std::ranges::equal(bytes.first(kMarkerLength), FLAC__STREAM_SYNC_STRING) ||
        !IsWholeChain(bytes.subspan(kMarkerLength)))
        return std::nullopt;
    return MetadataRegion(start, std::move(head));
}

bool MetadataRegion::MatchesFile(KvFile& file) const {
    std::vector<uint8_t> bytes(known_.size());
    return file.Seek(start_, KvSeekOrigin::Start) == start_ &&
           file.Read(bytes.data(), static_cast<int>(bytes.size())) == std::ssize(bytes) && Matches(bytes);
}

bool MetadataRegion::Overwrite(IKvReader& file, std::span<const uint8_t> blocks) {
    if (std::ssize(blocks) != GetLength() || !IsWholeChain(blocks))
        return false;
    std::optional<std::vector<uint8_t>> old = ReadIfUnchanged(file);
    if (!old)
        return false;
    // What the file holds now becomes the state to return to, even if it is a mixture left by an
    // earlier failure. The marker is copied along and stays the same in both versions.
    attempted_ = known_ = std::move(*old);
    std::ranges::copy(blocks, attempted_.begin() + kMarkerLength);

    // One write, of no more than what differs, leaves the least to go wrong.
    const auto first = static_cast<size_t>(std::ranges::mismatch(known_, attempted_).in1 - known_.begin());
    // Trims the equal tail. With ABCDEF known and ABXDYF attempted, `first` is 2 and `end` is 5,
    // so XDY is written. If nothing differs, the stretch is empty and WriteAt only seeks.
    size_t end = known_.size();
    while (end > first && attempted_[end - 1] == known_[end - 1])
        --end;

    if (WriteAt(file, first, std::span(attempted_).subspan(first, end - first))) {
        // Emptying attempted_ makes Matches strict again, with the new bytes as the only ones
        // accepted.
        known_ = std::exchange(attempted_, {});
        return true;
    }
    // Puts the old bytes back over the same stretch. Overwrite answers false even when this works,
    // since the new blocks are not in the file.
    if (WriteAt(file, first, std::span(known_).subspan(first, end - first)))
        attempted_.clear();
    return false;
}

bool MetadataRegion::Matches(std::span<const uint8_t> bytes) const {
    // Decides byte by byte, since a broken write may have left new bytes beside old ones. `bytes`
    // must not be longer than known_; both callers read exactly that size.
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != known_[i] && (attempted_.empty() || bytes[i] != attempted_[i]))
            return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> MetadataRegion::ReadIfUnchanged(IKvReader& file) const {
    std::vector<uint8_t> bytes(known_.size());
    if (IOSeek(&file, start_, SEEK_SET) != 0 || IORead(bytes.data(), 1, bytes.size(), &file) != bytes.size() ||
        !Matches(bytes))
        return std::nullopt;
    return bytes;
}

bool MetadataRegion::WriteAt(IKvReader& file, size_t offset, std::span<const uint8_t> bytes) const {
    return IOSeek(&file, start_ + static_cast<int64_t>(offset), SEEK_SET) == 0 &&
           IOWrite(bytes.data(), 1, bytes.size(), &file) == bytes.size();
}
