#include "Plugins/Input/FLAC/tags/CFileInfo.h"
#include "Plugins/Input/FLAC/tags/TempFile.h"
#include "Plugins/Input/FLAC/tags/VorbisComments.h"
#include "core/files/KvFileSystem.h"
#include "core/system/KvFunctionTrace.h"

namespace {

/// Less padding than this will not last, and more than that is a waste: either is worth a rewrite.
constexpr uint32_t kMinUsefulPadding = 256;
constexpr uint32_t kMaxUsefulPadding = 65'536;

bool IsReadOnly(const KvString& path) {
    const DWORD attributes = GetFileAttributesW(KvGetWin32Path(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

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
    if (!region_)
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
    if (IsReadOnly(path_) || !region_->MatchesFile(*reader_))
        return false;

    TempFile copy(L"flac", L"tmp");
    if (!WriteCopyTo(copy.GetPath(), usePadding))
        return false;
    // A copy of another length has lost audio, or has a block that is not as long as its header says.
    if (KvFileSystem::GetFileSize(copy.GetPath()) != facts_.fileLength - region_->GetLength() + chain_.GetLength())
        return false;
    CloseReader();
    return copy.Replace(path_);
}

bool CFileInfo::WriteCopyTo(const KvString& path, bool usePadding) {
    const KvOwnedPtr<IKvReader> copy = CreateReadWriteReader(path);
    if (!copy || !copy->Create())
        return false;
    const bool written = chain_.WriteCopy(usePadding, *reader_, *copy);
    copy->Close();
    return written;
}
