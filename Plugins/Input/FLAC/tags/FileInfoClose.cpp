#include <utility>

#include "Plugins/Input/FLAC/tags/CFileInfo.h"
#include "Plugins/Input/FLAC/tags/TempFile.h"
#include "Plugins/Input/FLAC/tags/VorbisComments.h"
#include "core/files/KvFileSystem.h"
#include "core/system/KvFunctionTrace.h"

namespace {

/// Less padding than this will not last, and more than that is a waste: either is worth a rewrite.
constexpr uint32_t kMinUsefulPadding = 256;
constexpr uint32_t kMaxUsefulPadding = 65'536;

}  // namespace

bool CFileInfo::Close() noexcept try {
    const KvFunctionTrace trace(L"CFileInfo::Close");
    if (!changed_)
        return true;
    if (!readerOpen_)
        return false;
    if (!IsLocal())
        return true;
    changed_ = !WriteChanges();
    return !changed_;
} catch (...) {
    return false;
}

bool CFileInfo::WriteChanges() {
    if (!region_ || hasUnparsedComments_ || (identity_.IsKnown() && !identity_.HasKeptItsName()))
        return false;
    for (MetadataBlock* comments : chain_.GetBlocks(FLAC__METADATA_TYPE_VORBIS_COMMENT))
        CorrectCommentBlockLength(*comments);
    const bool usePadding = PreparePadding();
    return chain_.NeedsRewrite(usePadding) ? Rewrite(usePadding) : WriteInPlace(usePadding);
}

bool CFileInfo::PreparePadding() {
    chain_.SortPadding();
    MetadataBlock* padding = chain_.FindLast(FLAC__METADATA_TYPE_PADDING);
    if (!padding)
        return false;
    if (padding->length != 0 && (padding->length < kMinUsefulPadding || padding->length > kMaxUsefulPadding)) {
        padding->length = kDefaultPadding;
        return false;
    }
    return !facts_.paddingAdded;
}

bool CFileInfo::WriteInPlace(bool usePadding) {
    // Left to itself libFLAC would write field by field, and a failure on the way would cut the path to the audio.
    const std::optional<KvByteBuffer> bytes = chain_.Serialize(usePadding);
    return bytes && region_->Overwrite(*reader_, {bytes->GetData(), static_cast<size_t>(bytes->GetSize())});
}

bool CFileInfo::Rewrite(bool usePadding) {
    // Renaming works on a read-only file too, so nothing further on would stop us.
    if (!identity_.IsKnown() || identity_.IsReadOnly() || !region_->MatchesFile(*reader_))
        return false;

    TempFile copy(L"flac", L"tmp");
    if (!WriteCopyTo(copy.GetPath(), usePadding))
        return false;
    // libFLAC now looks for the audio where the copy has it. Whatever becomes of that copy, there can be no other.
    const MetadataRegion region = *std::exchange(region_, std::nullopt);
    // A copy of another length has lost audio, or has a block that is not as long as its header says.
    if (KvFileSystem::GetFileSize(copy.GetPath()) != facts_.fileLength - region.GetLength() + chain_.GetLength())
        return false;
    return ReplaceFileBy(copy, region);
}

bool CFileInfo::WriteCopyTo(const KvString& path, bool usePadding) {
    const KvOwnedPtr<IKvReader> copy = CreateReadWriteReader(path);
    if (!copy || !copy->Create())
        return false;
    const bool written = chain_.WriteCopy(usePadding, *reader_, *copy);
    copy->Close();
    return written;
}

bool CFileInfo::ReplaceFileBy(TempFile& copy, const MetadataRegion& region) {
    CloseReader();
    KvFileIdentity identity = std::exchange(identity_, {});
    const KvString path = identity.GetPath();
    // The file is read by its name this time. That also shows whether the name meant the same to the host as to us.
    return copy.Replace(path, [&] {
        const KvFileIdentity original = std::move(identity);  // Not every drive renames a file that is open.
        KvFile file(KvFilename::Verbatim(path), {KvFileAccess::kRead, KvFileShare::kAll});
        return file.Open() && file.GetSize() == facts_.fileLength && region.MatchesFile(file) &&
               original.HasKeptItsName();
    });
}
