/*
 * Handles the object's lifetime, the player's tag operations and the removal of tags. Removing
 * tags changes the blocks in memory and sets changed_, and the destructor calls Close before it
 * lets go of the reader.
 */
#include "Plugins/Input/FLAC/tags/CFileInfo.h"

#include <algorithm>
#include <utility>

#include "core/system/KvFunctionTrace.h"

CFileInfo::CFileInfo(IKvReaderFactory* factory) : KvAudioFileInfoBase(factory) {
    const KvFunctionTrace trace(L"CFileInfo::CFileInfo");
}

CFileInfo::~CFileInfo() try {
    const KvFunctionTrace trace(L"CFileInfo::~CFileInfo");
    Close();
    CloseReader();
} catch (...) {
    return;  // Running off the end would throw it again.
}

int CFileInfo::TagControl(int operation) noexcept try {
    switch (operation) {
    case TAG_CONTROL_REMOVE_ALL:
        return RemoveAllTags() ? 0 : -1;
    case TAG_CONTROL_CODE_1:
        return 0;
    case TAG_CONTROL_HAS_TAGS:
        return blocks_.comments ? 1 : 0;
    case TAG_CONTROL_CODE_3:
        return 1;
    default:
        return -1;
    }
} catch (...) {
    return -1;
}

void CFileInfo::ForgetFile() {
    changed_ = false;
    facts_ = {};
    // These point into the chain, so they go before it is cleared.
    blocks_ = {};
    region_.reset();
    hasUnparsedComments_ = false;
    isRewritten_ = false;
    chain_.Clear();
    // Needs reader_, so it comes before the reset.
    CloseReader();
    reader_.Reset();
    identity_ = {};
    track_.reset();
}

void CFileInfo::CloseReader() {
    // The flag is cleared first, so a second call does nothing, even when reader_ is null.
    if (std::exchange(readerOpen_, false))
        reader_->Close();
}

bool CFileInfo::RemoveAllTags() {
    if (!blocks_.comments || !FLAC__metadata_object_vorbiscomment_resize_comments(blocks_.comments, 0))
        return false;
    hasUnparsedComments_ = false;
    changed_ = true;
    // The comments stay emptied, and the change pending, even if a picture cannot be removed; the
    // first such failure ends the loop.
    return !settings_.RemovesImageBlock() ||
           std::ranges::all_of(chain_.GetBlocks(FLAC__METADATA_TYPE_PICTURE),
                               [this](const MetadataBlock* picture) { return RemovePicture(picture); });
}
