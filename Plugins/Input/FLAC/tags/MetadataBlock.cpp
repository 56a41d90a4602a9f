/*
 * Creates, copies and swaps libFLAC's metadata blocks, turning a null from the library into
 * std::bad_alloc, and reads the type of a picture.
 */
#include "Plugins/Input/FLAC/tags/MetadataBlock.h"

#include <cstring>
#include <new>
#include <utility>

namespace {

OwnedBlock Own(MetadataBlock* block) {
    if (!block)
        throw std::bad_alloc();
    return OwnedBlock(block);
}

}  // namespace

OwnedBlock NewBlock(FLAC__MetadataType type) {
    return Own(FLAC__metadata_object_new(type));
}

OwnedBlock CloneBlock(const MetadataBlock& block) {
    return Own(FLAC__metadata_object_clone(&block));
}

void ReplaceBlockContents(MetadataBlock& target, OwnedBlock contents) {
    // The flag belongs to the place in the chain, not to the contents, so it is set before the
    // swap. Afterwards `contents` holds the old data and frees it on return.
    contents->is_last = target.is_last;
    std::swap(target, *contents);
}

uint32_t GetPictureType(const MetadataBlock& picture) {
    uint32_t type = 0;
    static_assert(sizeof type == sizeof picture.data.picture.type);
    std::memcpy(&type, &picture.data.picture.type, sizeof type);
    return type;
}

bool IsFrontCover(const MetadataBlock& block) {
    // The type is tested first because the block's data is a union, whose picture member counts
    // only in a picture block.
    return block.type == FLAC__METADATA_TYPE_PICTURE &&
           GetPictureType(block) == FLAC__STREAM_METADATA_PICTURE_TYPE_FRONT_COVER;
}
