/*
 * Builds the readable report on an open file. GetFormatString starts with the stream and padding
 * figures that Open stored in facts_, then adds a section for each kind of block that is present:
 * pictures, seek table, cue sheet, comments. The helpers return finished text, and out is set only
 * once the whole report is built, so an exception while building leaves it untouched.
 */
#include "Plugins/Input/FLAC/tags/CFileInfo.h"
#include "Plugins/Input/FLAC/tags/VorbisComments.h"
#include "core/system/KvFunctionTrace.h"

namespace {

KvString DescribeStream(const FLAC__StreamMetadata_StreamInfo& stream) {
    constexpr float kHertzPerKilohertz = 1000;
    return KvFormat(
        L"Free Lossless Audio Codec (FLAC)\n"
        L"  %.1f kHz Sample Rate\n"
        L"  %d Bits Per Sample\n"
        L"  %d Channels\n\n"
        L"  Min Block Size = %d\n"
        L"  Max Block Size = %d\n"
        L"  Min Frame Size = %d\n"
        L"  Max Frame Size = %d\n",
        double{static_cast<float>(stream.sample_rate) / kHertzPerKilohertz}, stream.bits_per_sample, stream.channels,
        stream.min_blocksize, stream.max_blocksize, stream.min_framesize, stream.max_framesize);
}

// The text before this ends in a single line break, so without padding the bare one adds the blank
// line that closes the stream section.
KvString DescribePadding(uint32_t length) {
    return length == 0 ? KvString(L"\n") : KvFormat(L"  Padding Block = %d bytes\n\n", length);
}

KvString DescribePictures(uint32_t count, const MetadataChain& chain) {
    KvString text = KvFormat(L"# of Pictures = %d\n", count);
    for (const MetadataBlock* picture : chain.GetBlocks(FLAC__METADATA_TYPE_PICTURE))
        text += KvFormat(L"  Type %d (%d bytes)\n", GetPictureType(*picture), picture->data.picture.data_length);
    return text + L"\n";
}

KvString DescribeSeekTable(const MetadataBlock& block) {
    return KvFormat(
        L"SeekTable Block (%d bytes):\n"
        L"  # of points = %d\n\n",
        block.length, block.data.seek_table.num_points);
}

KvString DescribeCueSheet(const MetadataBlock& block) {
    const FLAC__StreamMetadata_CueSheet& sheet = block.data.cue_sheet;
    KvString text = KvFormat(L"Cuesheet Block (%d bytes):\n", block.length);
    if (sheet.media_catalog_number[0] != '\0')
        text += KvFormat(L"  Media Catalog # = %s\n", sheet.media_catalog_number);
    text += KvFormat(L"  CD-DA = %s\n", sheet.is_cd ? L"True" : L"False");
    // The lead-out is counted in num_tracks: a disc of 12 tracks has 13 and shows 12. Widening
    // first makes 0 come out as -1 instead of wrapping round.
    const int64_t tracksWithoutLeadOut = int64_t{sheet.num_tracks} - 1;
    return text + KvFormat(L"  # of Tracks = %d\n\n", tracksWithoutLeadOut);
}

KvString DescribeComments(const MetadataBlock& block) {
    // The limit is on stored bytes, not characters: a value of 50 bytes is shown, one of 51 is
    // replaced by the notice.
    constexpr size_t kMaxShownBytes = 50;
    KvString text = KvFormat(L"Vorbis Comment Block (%d bytes):\n", block.length);
    text += KvFormat(L"  Vendor String = %s\n", GetVendorString(block));
    for (const auto& entry : GetCommentEntries(block)) {
        // An entry that does not parse still gets its line, made from a default Comment.
        const Comment comment = Comment::Parse(entry).value_or(Comment());
        const KvString value =
            comment.value.size() > kMaxShownBytes ? KvString(L"<Too Long To Display>") : comment.GetValue();
        text += KvFormat(L"  %s = %s\n", comment.GetKey(), value);
    }
    return text;
}

}  // namespace

bool CFileInfo::GetFormatString(IKvDllString* out) noexcept try {
    const KvFunctionTrace trace(L"CFileInfo::GetFormatString");
    KvString text = DescribeStream(facts_.stream) + DescribePadding(facts_.paddingLength);
    if (facts_.pictureCount != 0)
        text += DescribePictures(facts_.pictureCount, chain_);
    if (blocks_.seekTable)
        text += DescribeSeekTable(*blocks_.seekTable);
    if (blocks_.cueSheet)
        text += DescribeCueSheet(*blocks_.cueSheet);
    if (blocks_.comments)
        text += DescribeComments(*blocks_.comments);
    out->SetText(text, text.GetLength());
    return true;
} catch (...) {
    return false;
}
