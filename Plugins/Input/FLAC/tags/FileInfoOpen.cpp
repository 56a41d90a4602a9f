/*
 * Loads a file's metadata into memory and works out the facts that other methods answer from. Open
 * clears the old state, and Load then splits off a track number, opens the reader, reads the block
 * chain and notes where the important blocks are. A local file is also given a comment block and
 * padding if it lacks them, ready for tag changes. A failed load clears everything again. blocks_
 * points into chain_, so it is filled only after the chain has been read and sorted.
 */
#include <algorithm>
#include <vector>

#include "Plugins/Input/FLAC/decode/CFlacDecoder.h"
#include "Plugins/Input/FLAC/tags/CFileInfo.h"
#include "Plugins/Input/FLAC/tags/VorbisComments.h"
#include "core/files/KvFilename.h"

namespace {

constexpr double kMillisecondsPerSecond = 1000;
constexpr double kBitsPerByte = 8;

/// For a file whose STREAMINFO does not tell. Nothing when the file cannot be opened for decoding.
std::optional<uint64_t> CountSamples(IKvReaderFactory* factory, const KvString& path,
                                     const FLAC__StreamMetadata_StreamInfo& stream) {
    constexpr size_t kSamplesPerRead = 16'384;
    // Each damaged frame may cost one empty read; only a decoder that is stuck gives this many in a row.
    constexpr int kMaxEmptyReads = 100'000;

    CFlacDecoder decoder(factory);
    if (decoder.Open(path) != kKvAudioOk)
        return std::nullopt;

    // The size of one sample across all channels. If that is 4 bytes, the buffer takes 65,536
    // bytes, and 400,000 decoded bytes count as 100,000 samples.
    const size_t frameBytes = CDecoderCommon::GetPcmSize(1, stream.channels, stream.bits_per_sample);
    std::vector<uint8_t> pcm(frameBytes * kSamplesPerRead);
    uint64_t bytes = 0;
    for (int emptyReads = 0; emptyReads < kMaxEmptyReads;) {
        const int read = decoder.Read(pcm.data(), static_cast<int>(pcm.size()));
        if (read == kKvAudioEnd)
            break;
        // A negative answer other than the end is an empty read: it adds no bytes, and the next
        // good read starts the count afresh.
        emptyReads = read < 0 ? emptyReads + 1 : 0;
        bytes += static_cast<uint64_t>(std::max(read, 0));
    }
    return bytes / frameBytes;
}

/// The chain is as it was read from the region.
bool WasParsedInPart(const MetadataChain& chain, const MetadataRegion& region) {
    // rest moves through the raw bytes in step with the chain, so that it starts at the header of
    // the current block.
    std::span rest = region.GetBlocks();
    for (const MetadataBlock* block : chain.GetBlocks()) {
        const std::span stored = rest.subspan(kBlockHeaderLength, block->length);
        if (block->type == FLAC__METADATA_TYPE_VORBIS_COMMENT && HasUnparsedComments(*block, stored))
            return true;
        rest = rest.subspan(kBlockHeaderLength + block->length);
    }
    return false;
}

}  // namespace

bool CFileInfo::Open(const wchar_t* path) noexcept try {
    ForgetFile();
    const bool loaded = Load(KvFilename(path));
    if (!loaded)
        ForgetFile();
    // What Load adds to the chain is not worth a write by itself.
    changed_ = false;
    return loaded;
} catch (...) {
    ForgetFile();
    return false;
}

bool CFileInfo::Load(const KvFilename& name) {
    ParseTrackReference(name);
    if (!OpenReader() || !ReadChain())
        return false;
    SurveyBlocks();
    // Close does not write a remote file, so it gets no new blocks; without a comment block of its
    // own, SetComments refuses changes to it.
    if (IsLocal() && !(AddCommentBlock() && AddPadding()))
        return false;
    // The answer is ignored: a bad or missing cue sheet does not keep the track from opening.
    if (track_)
        ImportSidecarCueSheet();
    return true;
}

void CFileInfo::ParseTrackReference(const KvFilename& name) {
    constexpr std::wstring_view kMarker = L".flac;";
    path_ = name.GetText();
    if (const int marker = path_.Find(kMarker.data()); marker >= 0) {
        // "a.flac;12" has its marker at 1, so the number starts at 7: the track is 12 and the path
        // "a.flac".
        const int number = marker + static_cast<int>(kMarker.size());
        track_ = path_.Mid(number).ToInt();
        path_ = path_.Left(number - 1);
    } else if (const KvString number = name.GetProperty(KvFilenameItem::kPostExtensionData, L""); !number.IsEmpty()) {
        track_ = number.ToInt();
    }
}

bool CFileInfo::OpenReader() {
    // First, so that a file which is replaced in between counts as gone and not as ours.
    identity_ = KvFileIdentity(path_);
    reader_ = CreateReadWriteReader(path_);
    readerOpen_ = reader_ && reader_->Open();
    if (readerOpen_)
        facts_.fileLength = reader_->GetLength();
    return readerOpen_;
}

bool CFileInfo::ReadChain() {
    std::vector<uint8_t> head;
    if (!chain_.Read(*reader_, IsLocal() ? &head : nullptr))
        return false;
    const int64_t audioStart = reader_->GetPosition();
    region_ = MetadataRegion::Find(std::move(head), chain_.GetLength());
    // Has to come before SortPadding, since WasParsedInPart relies on the chain being in file
    // order.
    hasUnparsedComments_ = region_ && WasParsedInPart(chain_, *region_);
    chain_.SortPadding();

    const MetadataBlock* streamInfo = chain_.FindLast(FLAC__METADATA_TYPE_STREAMINFO);
    if (!streamInfo || !ReadStreamInfo(*streamInfo))
        return false;
    if (facts_.durationMs != 0 && facts_.fileLength > audioStart) {
        const double audioBits = static_cast<double>(facts_.fileLength - audioStart) * kBitsPerByte;
        // Bits per millisecond are kilobits per second: 30,000,000 bytes over 240,000 ms give
        // 1000.
        facts_.bitrate = static_cast<int64_t>(audioBits / static_cast<double>(facts_.durationMs));
    }
    return true;
}

bool CFileInfo::ReadStreamInfo(const MetadataBlock& block) {
    FLAC__StreamMetadata_StreamInfo& stream = facts_.stream;
    stream = block.data.stream_info;
    // A URL is not decoded just to count samples; its total stays 0, so the duration is 0 and no
    // bitrate is worked out.
    if (stream.total_samples == 0 && !KvIsURL(path_)) {
        const std::optional<uint64_t> counted = CountSamples(GetFactory(), path_, stream);
        if (!counted)
            return false;
        stream.total_samples = *counted;
    }
    facts_.durationMs = static_cast<int64_t>(GetSeconds() * kMillisecondsPerSecond);
    return true;
}

double CFileInfo::GetSeconds() const {
    const FLAC__StreamMetadata_StreamInfo& stream = facts_.stream;
    return stream.sample_rate == 0 ? 0 : static_cast<double>(stream.total_samples) / stream.sample_rate;
}

void CFileInfo::SurveyBlocks() {
    blocks_.comments = chain_.FindLast(FLAC__METADATA_TYPE_VORBIS_COMMENT);
    blocks_.cueSheet = chain_.FindLast(FLAC__METADATA_TYPE_CUESHEET);
    blocks_.seekTable = chain_.FindLast(FLAC__METADATA_TYPE_SEEKTABLE);
    for (MetadataBlock* picture : chain_.GetBlocks(FLAC__METADATA_TYPE_PICTURE)) {
        ++facts_.pictureCount;
        if (IsFrontCover(*picture))
            blocks_.frontCover = picture;
    }
    if (const MetadataBlock* padding = chain_.FindLast(FLAC__METADATA_TYPE_PADDING))
        facts_.paddingLength = padding->length;
}

bool CFileInfo::AddCommentBlock() {
    if (!blocks_.comments) {
        blocks_.comments = chain_.Append(NewBlock(FLAC__METADATA_TYPE_VORBIS_COMMENT));
        // The new block was appended behind any padding.
        chain_.SortPadding();
    }
    return blocks_.comments != nullptr;
}

bool CFileInfo::AddPadding() {
    if (chain_.FindLast(FLAC__METADATA_TYPE_PADDING))
        return true;
    OwnedBlock padding = NewBlock(FLAC__METADATA_TYPE_PADDING);
    padding->length = kDefaultPadding;
    facts_.paddingLength = kDefaultPadding;
    // Tells PreparePadding that this padding is not in the file yet.
    facts_.paddingAdded = true;
    return chain_.Append(std::move(padding)) != nullptr;
}
