// Every metadata block of one file, in memory and in file order. The chain owns its blocks. A pointer to one stays
// good until the chain is read again or cleared; only padding comes and goes, so keep no pointer to that.
#pragma once

#include <FLAC++/metadata.h>

#include <optional>
#include <vector>

#include "Plugins/Input/FLAC/tags/MetadataBlock.h"
#include "core/containers/KvByteBuffer.h"
#include "core/platform/IKvReader.h"

class MetadataChain {
public:
    /// Tries native FLAC, which leaves the reader at the first frame, and then Ogg FLAC. Of native FLAC, `head`
    /// gets the very bytes that the blocks were parsed from, from the start of the file on, unless the file ends first.
    bool Read(IKvReader& reader, std::vector<uint8_t>* head);
    void Clear() { chain_.reset(); }
    bool IsOgg() const { return isOgg_; }

    std::vector<MetadataBlock*> GetBlocks() const;
    std::vector<MetadataBlock*> GetBlocks(FLAC__MetadataType type) const;
    /// Null when there is none.
    MetadataBlock* FindLast(FLAC__MetadataType type) const;
    /// The bytes that the blocks' headers account for, with the headers themselves.
    int64_t GetLength() const;

    /// The block in its new place, or null on failure.
    MetadataBlock* Append(OwnedBlock block);
    /// The same, but in the place of `old` unless that is null.
    MetadataBlock* ReplaceOrAppend(MetadataBlock* old, OwnedBlock block);
    /// The padding has the length of the block.
    bool TurnIntoPadding(const MetadataBlock* block);
    /// Gathers all padding in one block at the end.
    void SortPadding();

    // With `usePadding` the padding at the end is resized if that keeps the chain as long as it was when read.

    bool NeedsRewrite(bool usePadding);
    /// The bytes of a chain that needs no rewrite.
    std::optional<KvByteBuffer> Serialize(bool usePadding);
    /// Copies the file that was read, with these blocks in place of its own. From a success on, libFLAC measures the
    /// chain against the copy, so it must not be written to the original again.
    bool WriteCopy(bool usePadding, IKvReader& source, IKvReader& copy);

private:
    std::unique_ptr<FLAC::Metadata::Chain> chain_;
    bool isOgg_ = false;
};
