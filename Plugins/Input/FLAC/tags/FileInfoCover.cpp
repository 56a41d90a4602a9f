/*
 * Moves the front cover between the metadata chain and picture files. Exporting answers with the
 * path of a temporary file; importing replaces, adds or removes the block in memory and sets
 * changed_, so that Close writes it.
 */
#include "Plugins/Input/FLAC/tags/CFileInfo.h"
#include "Plugins/Input/FLAC/tags/CoverArt.h"
#include "core/system/KvFunctionTrace.h"

// blocks_.frontCover must be set; GetAttribute checks it first.
bool CFileInfo::ExportCoverArt(IKvDllString* out) const {
    const std::optional<KvString> path = SavePictureToTempFile(*blocks_.frontCover);
    if (path)
        out->SetText(*path, path->GetLength());
    return path.has_value();
}

bool CFileInfo::ImportCoverArt(const KvString& path) {
    const KvFunctionTrace trace(L"CFileInfo::ImportCoverArt");
    trace.Trace("filename=%s", path);
    MetadataBlock* old = FindCoverToChange();
    if (path.IsEmpty())
        return !old || RemovePicture(old);

    OwnedBlock cover = LoadFrontCover(path);
    MetadataBlock* stored = cover ? chain_.ReplaceOrAppend(old, std::move(cover)) : nullptr;
    if (!stored)
        return false;
    blocks_.frontCover = stored;
    changed_ = true;
    return true;
}

bool CFileInfo::RemovePicture(const MetadataBlock* picture) {
    if (!chain_.TurnIntoPadding(picture))
        return false;
    // With several front covers, FindCoverToChange picks the first while Open remembers the last,
    // so the one removed need not be this one.
    if (picture == blocks_.frontCover)
        blocks_.frontCover = nullptr;
    changed_ = true;
    return true;
}

MetadataBlock* CFileInfo::FindCoverToChange() const {
    for (MetadataBlock* block : chain_.GetBlocks()) {
        if (blocks_.frontCover && IsFrontCover(*block))
            return block;
    }
    return nullptr;
}
