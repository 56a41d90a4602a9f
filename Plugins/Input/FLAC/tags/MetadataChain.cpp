/*
 * Reads a file's metadata into a libFLAC chain, hands out its blocks as raw pointers, and writes
 * the chain to a buffer or into a copy of the file. Read tries native FLAC, if asked through a
 * recorder that keeps the bytes passing by, and then Ogg. Lookups and edits of single blocks walk
 * the chain with a short-lived cursor. The lookups and Append cope with a missing chain; turning a
 * block into padding, sorting padding and the writing steps need a successful Read first.
 */
#include "Plugins/Input/FLAC/tags/MetadataChain.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <span>

#include "Plugins/Input/FLAC/tags/ReaderCallbacks.h"

namespace {

/// Deals in the blocks themselves, where its base class would allocate a wrapper for each.
class Cursor : public FLAC::Metadata::Iterator {
public:
    explicit Cursor(FLAC::Metadata::Chain& chain) {
        if (!is_valid())
            throw std::bad_alloc();
        // Puts the cursor on the first block, so callers look at that one before they call next().
        init(chain);
    }

    MetadataBlock* Get() const { return FLAC__metadata_iterator_get_block(iterator_); }

    // Searches forward only, from where the cursor stands.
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
    // As with fwrite, an answer below `count` tells libFLAC that the write failed.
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

/// Keeps what libFLAC reads of a native file, which it goes through from front to back.
struct Recorder {
    static size_t Read(void* buffer, size_t size, size_t count, FLAC__IOHandle handle) noexcept try {
        auto& [file, head] = *static_cast<Recorder*>(handle);
        const size_t items = IORead(buffer, size, count, &file);
        // Records whole items only. If the reader stopped in the middle of one, the record is
        // shorter than the reader's position, which ReadNative notices.
        head.insert(head.end(), static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + items * size);
        return items;
    } catch (...) {
        return 0;
    }

    /// What libFLAC passes over is read all the same.
    static int Seek(FLAC__IOHandle handle, FLAC__int64 offset, int origin) noexcept try {
        auto& [file, head] = *static_cast<Recorder*>(handle);
        // Only a skip forward that ends within the file is recorded. With 42 bytes recorded, a
        // skip of 100 in a file of 1,000 reads those 100 and leaves a record of 142. Other seeks
        // go straight to the reader and leave the record as it is.
        if (origin != SEEK_CUR || offset < 0 || std::ssize(head) + offset > file.GetLength())
            return IOSeek(&file, offset, origin);
        const auto count = static_cast<size_t>(offset);
        head.resize(head.size() + count);
        return IORead(std::span(head).last(count).data(), 1, count, &file) == count ? 0 : -1;
    } catch (...) {
        // No exception may pass through libFLAC's C code, so a failed allocation becomes a failed
        // seek.
        return -1;
    }

    static FLAC__int64 Tell(FLAC__IOHandle handle) noexcept { return IOTell(&static_cast<Recorder*>(handle)->file); }

    IKvReader& file;
    std::vector<uint8_t> head = {};
};

constexpr FLAC__IOCallbacks kRecorderCallbacks = {Recorder::Read, nullptr, Recorder::Seek,
                                                  Recorder::Tell, nullptr, nullptr};

bool ReadNative(FLAC::Metadata::Chain& chain, IKvReader& reader, std::vector<uint8_t>* head) {
    if (!head)
        return chain.read(&reader, kReaderCallbacks);
    Recorder recorder{reader};
    if (!chain.read(&recorder, kRecorderCallbacks))
        return false;
    // Equal numbers mean that the record reaches from the start of the file to the reader's
    // position. If they differ, `head` is left as it was, and the read still counts as a success.
    if (std::ssize(recorder.head) == reader.GetPosition())
        *head = std::move(recorder.head);
    return true;
}

}  // namespace

bool MetadataChain::Read(IKvReader& reader, std::vector<uint8_t>* head) {
    // Cleared first, so that after a failed read the lookups find nothing instead of the blocks of
    // an earlier file.
    Clear();
    auto chain = std::make_unique<FLAC::Metadata::Chain>();
    if (!chain->is_valid())
        return false;
    // Set as soon as the native attempt fails, before Ogg has been tried, so the flag means
    // something only when Read succeeds.
    isOgg_ = !ReadNative(*chain, reader, head);
    if (isOgg_ && !chain->read(&reader, kReaderCallbacks, true))
        return false;
    chain_ = std::move(chain);
    return true;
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
    // A block's own length leaves out its 4-byte header: blocks of 34 and 1,000 bytes add up to 38
    // + 1,004 = 1,042. The sum is taken in 64 bits so that it cannot wrap.
    int64_t length = 0;
    for (const MetadataBlock* block : GetBlocks())
        length += int64_t{kBlockHeaderLength} + block->length;
    return length;
}

MetadataBlock* MetadataChain::Append(OwnedBlock block) {
    if (!chain_)
        return nullptr;
    Cursor cursor(*chain_);
    // Runs to the last block, because the insertion goes after the one the cursor is on.
    while (cursor.next()) {
    }
    // The chain takes ownership only when the insertion succeeds. Until then `block` keeps it, and
    // frees it on failure.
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
    // With true, libFLAC puts padding where the block was instead of closing the gap. A block that
    // is not in this chain leads to false, with nothing deleted. After a success the caller's
    // pointer is dead.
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
    // libFLAC refuses this form of write when the chain needs a temporary file, and the form in
    // WriteCopy when it does not. Ask NeedsRewrite first, with the same `usePadding`, to choose
    // between the two.
    if (!chain_->write(usePadding, &bytes, kBufferCallbacks))
        return std::nullopt;
    return bytes;
}

bool MetadataChain::WriteCopy(bool usePadding, IKvReader& source, IKvReader& copy) {
    return chain_->write(usePadding, &source, kReaderCallbacks, &copy, kReaderCallbacks);
}
