#include "Plugins/Input/FLAC/tags/MetadataChain.h"

#include <cstring>
#include <new>

#include "Plugins/Input/FLAC/tags/ReaderCallbacks.h"

namespace {

/// Deals in the blocks themselves, where its base class would allocate a wrapper for each.
class Cursor : public FLAC::Metadata::Iterator {
public:
    explicit Cursor(FLAC::Metadata::Chain& chain) {
        if (!is_valid())
            throw std::bad_alloc();
        init(chain);
    }

    MetadataBlock* Get() const { return FLAC__metadata_iterator_get_block(iterator_); }

    bool MoveTo(const MetadataBlock* block) {
        while (Get() != block) {
            if (!next())
                return false;
        }
        return true;
    }

    bool InsertAfter(MetadataBlock* block) { return FLAC__metadata_iterator_insert_block_after(iterator_, block); }
};

size_t AppendToBuffer(const void* bytes, size_t size, size_t count, FLAC__IOHandle handle) noexcept {
    auto& buffer = *static_cast<KvByteBuffer*>(handle);
    const size_t length = size * count;
    uint8_t* room = buffer.Reserve(static_cast<int64_t>(length), false, buffer.GetCapacity(), true);
    if (!room || length == 0)
        return 0;
    std::memcpy(room, bytes, length);
    return count;
}

/// libFLAC seeks once, to the first block, which is where the buffer begins.
int SeekInBuffer(FLAC__IOHandle, FLAC__int64, int) noexcept {
    return 0;
}

constexpr FLAC__IOCallbacks kBufferCallbacks = {nullptr, AppendToBuffer, SeekInBuffer, nullptr, nullptr, nullptr};

}  // namespace

bool MetadataChain::Read(IKvReader& reader) {
    Clear();
    auto chain = std::make_unique<FLAC::Metadata::Chain>();
    if (!chain->is_valid())
        return false;
    for (const bool isOgg : {false, true}) {
        if (chain->read(&reader, kReaderCallbacks, isOgg)) {
            chain_ = std::move(chain);
            isOgg_ = isOgg;
            return true;
        }
    }
    return false;
}

std::vector<MetadataBlock*> MetadataChain::GetBlocks() const {
    if (!chain_)
        return {};
    Cursor cursor(*chain_);
    std::vector<MetadataBlock*> blocks = {cursor.Get()};
    while (cursor.next())
        blocks.push_back(cursor.Get());
    return blocks;
}

std::vector<MetadataBlock*> MetadataChain::GetBlocks(FLAC__MetadataType type) const {
    std::vector<MetadataBlock*> blocks = GetBlocks();
    std::erase_if(blocks, [type](const MetadataBlock* block) { return block->type != type; });
    return blocks;
}

MetadataBlock* MetadataChain::FindLast(FLAC__MetadataType type) const {
    const std::vector<MetadataBlock*> blocks = GetBlocks(type);
    return blocks.empty() ? nullptr : blocks.back();
}

int64_t MetadataChain::GetLength() const {
    int64_t length = 0;
    for (const MetadataBlock* block : GetBlocks())
        length += int64_t{kBlockHeaderLength} + block->length;
    return length;
}

MetadataBlock* MetadataChain::Append(OwnedBlock block) {
    if (!chain_)
        return nullptr;
    Cursor cursor(*chain_);
    while (cursor.next()) {
    }
    return cursor.InsertAfter(block.get()) ? block.release() : nullptr;
}

MetadataBlock* MetadataChain::ReplaceOrAppend(MetadataBlock* old, OwnedBlock block) {
    if (!old)
        return Append(std::move(block));
    ReplaceBlockContents(*old, std::move(block));
    return old;
}

bool MetadataChain::TurnIntoPadding(const MetadataBlock* block) {
    Cursor cursor(*chain_);
    return cursor.MoveTo(block) && cursor.delete_block(true);
}

void MetadataChain::SortPadding() {
    chain_->sort_padding();
}

bool MetadataChain::NeedsRewrite(bool usePadding) {
    return chain_->check_if_tempfile_needed(usePadding);
}

std::optional<KvByteBuffer> MetadataChain::Serialize(bool usePadding) {
    KvByteBuffer bytes;
    if (!chain_->write(usePadding, &bytes, kBufferCallbacks))
        return std::nullopt;
    return bytes;
}

bool MetadataChain::WriteCopy(bool usePadding, IKvReader& source, IKvReader& copy) {
    return chain_->write(usePadding, &source, kReaderCallbacks, &copy, kReaderCallbacks);
}
