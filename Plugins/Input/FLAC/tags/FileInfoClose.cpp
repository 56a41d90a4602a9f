#include <utility>

#include "Plugins/Input/FLAC/tags/CFileInfo.h"
#include "Plugins/Input/FLAC/tags/TempFile.h"
#include "Plugins/Input/FLAC/tags/VorbisComments.h"
#include "core/files/KvFileSystem.h"
#include "core/system/KvFunctionTrace.h"
#include "core/system/KvLog.h"

namespace {

/// Less padding than this will not last, and more than that is a waste: either is worth a rewrite.
constexpr uint32_t kMinUsefulPadding = 256;
constexpr uint32_t kMaxUsefulPadding = 65'536;

/// Why a file is left alone. These are the answers to "my tags were not saved".
namespace Refusal {
constexpr wchar_t kReplaced[] = L"it has been renamed or replaced since it was opened";
constexpr wchar_t kUnknownName[] = L"Windows does not know it by that name";
constexpr wchar_t kChanged[] = L"its metadata has changed since it was read, or cannot be read again";
constexpr wchar_t kDamagedComments[] = L"its comment block is damaged; remove all tags to write it";
constexpr wchar_t kRewritten[] = L"it has been rewritten; open it again to write it";
constexpr wchar_t kReadOnly[] = L"it is read-only";
}  // namespace Refusal

bool Refuse(const KvString& path, const wchar_t* reason) {
    KvLog(L"CFileInfo::Close", L"Not writing %s: %s", path, reason);
    return false;
}

}  // namespace

bool CFileInfo::Close() noexcept try {
    const KvFunctionTrace trace(L"CFileInfo::Close");
    if (!changed_)
        return true;
    if (isRewritten_)
        return Refuse(path_, Refusal::kRewritten);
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
    if (hasUnparsedComments_)
        return Refuse(path_, Refusal::kDamagedComments);
    if (identity_.IsKnown() && !identity_.HasKeptItsName())
        return Refuse(path_, Refusal::kReplaced);
    // Renaming works on a read-only file too, so a rewrite would not be stopped by it.
    if (identity_.IsReadOnly())
        return Refuse(path_, Refusal::kReadOnly);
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
    if (!bytes)
        return false;
    if (region_->Overwrite(*reader_, {bytes->GetData(), static_cast<size_t>(bytes->GetSize())}))
        return true;
    // After a write that failed the file still matches, with either its old bytes or ours.
    return region_->MatchesFile(*reader_) ? false : Refuse(path_, Refusal::kChanged);
}

bool CFileInfo::Rewrite(bool usePadding) {
    if (!identity_.IsKnown())
        return Refuse(path_, Refusal::kUnknownName);
    if (!region_->MatchesFile(*reader_))
        return Refuse(path_, Refusal::kChanged);

    TempFile copy(L"flac", L"tmp");
    if (!WriteCopyTo(copy.GetPath(), usePadding))
        return false;
    // libFLAC now looks for the audio where the copy has it. Whatever becomes of that copy, there can be no other.
    const MetadataRegion region = *std::exchange(region_, std::nullopt);
    isRewritten_ = true;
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
        const bool isAsRead = file.Open() && file.GetSize() == facts_.fileLength && region.MatchesFile(file);
        if (!original.HasKeptItsName())
            return Refuse(path_, Refusal::kReplaced);
        return isAsRead || Refuse(path_, Refusal::kChanged);
    });
}
