// Keeping the rhythm of the blocks across a seek, and finding it again once it is lost.
#include <algorithm>
#include <iterator>

#include "Plugins/Input/FLAC/decode/CIcyReader.h"

namespace {

constexpr int64_t kSeekFailed = -1;

/// Audio passes for a block now and then, but hardly this often in a row.
constexpr int kPlausibleBlocksToTrust = 5;

}  // namespace

int64_t CIcyReader::Seek(int64_t position, KvSeekOrigin origin) {
    int64_t reached = inner_->Seek(position, origin);
    if (HasMetadata() && reached >= 0)
        reached = LandAt(reached);
    if (reached >= 0)
        RestoreTitle(reached);
    return reached;
}

int64_t CIcyReader::GetAudioPosition() {
    const int64_t position = inner_->GetPosition() - std::ssize(readAhead_);
    if (!HasMetadata() || position <= blockPositions_.front())
        return position;
    const auto nextBlock = std::ranges::lower_bound(blockPositions_, position + audioLeft_);
    return GetAudioBefore(nextBlock - blockPositions_.begin()) - audioLeft_;
}

int64_t CIcyReader::GetAudioLength() {
    return inner_->GetLength() - metadataLength_;
}

bool CIcyReader::SeekToAudio(int64_t position) {
    if (!HasMetadata() || position <= blockPositions_.front())
        return Seek(position, KvSeekOrigin::Start) == position;

    const auto index = static_cast<size_t>((position - blockPositions_.front() - 1) / interval_);
    const std::optional<Block> block =
        index < blockPositions_.size() ? ReadBlockAt(blockPositions_[index]) : std::nullopt;
    if (!block)
        return false;
    const int64_t afterBlock = position - GetAudioBefore(index);
    const int64_t target = blockPositions_[index] + block->size + afterBlock;
    if (!MoveTo(target))
        return false;
    audioLeft_ = interval_ - afterBlock;
    RestoreTitle(target);
    return true;
}

bool CIcyReader::MoveTo(int64_t position) {
    return inner_->Seek(position, KvSeekOrigin::Start) == position;
}

std::optional<CIcyReader::Block> CIcyReader::ReadBlockAt(int64_t position) {
    return MoveTo(position) ? std::optional(ReadMetadataBlock(position)) : std::nullopt;
}

/// Works out how far the next block is from where the inner reader has just gone, and returns the position to report.
int64_t CIcyReader::LandAt(int64_t position) {
    if (position <= blockPositions_.front()) {
        audioLeft_ = blockPositions_.front() - position;
        return position;
    }

    const int64_t blockStart = *std::prev(std::ranges::upper_bound(blockPositions_, position));
    const std::optional<Block> block = ReadBlockAt(blockStart);
    if (!block)
        return kSeekFailed;
    const int64_t audioStart = blockStart + block->size;
    const int64_t nextBlock = audioStart + interval_;
    if (position > nextBlock)
        position = blockStart;

    // What is left of a block must not be played.
    const int64_t resumeAt = std::max(position, audioStart);
    if (!MoveTo(resumeAt))
        return kSeekFailed;
    audioLeft_ = nextBlock - resumeAt;
    return position;
}

void CIcyReader::RestoreTitle(int64_t position) {
    if (titleHistory_.empty())
        return;
    const auto later = std::ranges::upper_bound(titleHistory_, position, {}, &TitleChange::position);
    title_ = (later == titleHistory_.begin() ? later : std::prev(later))->title;
}

/// What was taken for a block at `position` was none. Reading goes on from there, never from further back, and with
/// some audio to come, so that it advances whatever the stream holds.
void CIcyReader::Resync(int64_t position) {
    const int64_t afterBlock = inner_->GetPosition();
    if (RetraceBlocks(FindTrustedBlock(position), position) && Seek(position, KvSeekOrigin::Start) == position)
        return;
    MoveTo(afterBlock);
    audioLeft_ = interval_;
}

/// Walks back from `position` to the start of a run of plausible blocks, and returns its index.
size_t CIcyReader::FindTrustedBlock(int64_t position) {
    size_t index = std::ranges::upper_bound(blockPositions_, position) - blockPositions_.begin();
    for (int run = 0; index > lastRetraced_ && run < kPlausibleBlocksToTrust;) {
        const std::optional<Block> block = ReadBlockAt(blockPositions_[--index]);
        run = block && block->plausible ? run + 1 : 0;
    }
    return std::max(index, lastRetraced_);
}

/// Replaces the positions after the trusted one by following the length bytes from there to beyond `position`.
bool CIcyReader::RetraceBlocks(size_t trusted, int64_t position) {
    blockPositions_.resize(trusted + 1);
    lastRetraced_ = trusted;
    while (blockPositions_.back() <= position) {
        const std::optional<Block> block = ReadBlockAt(blockPositions_.back());
        if (!block)
            return false;
        blockPositions_.push_back(blockPositions_.back() + block->size + interval_);
        ++lastRetraced_;
    }
    return true;
}
