/*
 * Keeps a text in a FLAC application block of the file's metadata, and finds the byte range of the
 * audio for a hash. Setting turns the text into a padded UTF-8 payload, wraps that in a block and
 * appends it to the chain. That alone does not write to the file; it sets changed_ to mark the new
 * block as pending. Getting goes the other way, from the chain's application blocks to a decoded
 * text.
 */
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "Plugins/Input/FLAC/tags/CFileInfo.h"
#include "core/system/KvFunctionTrace.h"
#include "core/text/KvTextConversion.h"

namespace {

constexpr uint32_t kIdLength = 4;
constexpr char kUitsId[] = "UITS";
constexpr char kOtherUitsId[] = "UITZ";  ///< Read, but never written.

bool HasId(const MetadataBlock& application, const char* id) {
    return std::memcmp(application.data.application.id, id, kIdLength) == 0;
}

/// Appends the text, each unit encoded on its own, and a terminator.
void EncodeUTF8(KvByteBuffer& buffer, const KvString& text) {
    constexpr int64_t kGrowStep = 16'384;
    const auto size = static_cast<int64_t>(KvGetEncodedUtf8Size(text, text.GetLength()));
    uint8_t* room = buffer.Reserve(size + 1, false, kGrowStep, true);
    if (!room)
        throw std::bad_alloc();
    KvEncodeUtf8(text, reinterpret_cast<char*>(room), text.GetLength());
}

/// Null when the text is too long for a block.
OwnedBlock MakeUitsBlock(const KvString& text) {
    constexpr int64_t kAlignment = 8;
    KvByteBuffer payload;
    EncodeUTF8(payload, text);
    // Rounds up to a multiple of 8: 13 bytes become 16, and 16 stay 16.
    const int64_t length = (payload.GetSize() + kAlignment - 1) / kAlignment * kAlignment;
    payload.SetSize(length, true);
    // The size is compared again because SetSize gives no answer that is checked here. The id
    // counts towards the block's length, so the longest payload that passes is 16,777,208 bytes,
    // which also fits the cast to uint32_t below.
    if (payload.GetSize() != length || kIdLength + length > kMaxBlockLength)
        return nullptr;

    OwnedBlock block = NewBlock(FLAC__METADATA_TYPE_APPLICATION);
    std::memcpy(block->data.application.id, kUitsId, kIdLength);
    // The last argument makes libFLAC copy the bytes, which it must, since the payload is freed on
    // return.
    const bool filled =
        FLAC__metadata_object_application_set_data(block.get(), payload.GetData(), static_cast<uint32_t>(length), true);
    return filled ? std::move(block) : nullptr;
}

KvString DecodePayload(const MetadataBlock& application) {
    const FLAC__byte* data = application.data.application.data;
    KvString text;
    // The block's length includes the id, hence the subtraction. Going through c_str() ends the
    // text at the first zero byte, which drops the padding, and supplies a terminator if the
    // payload has none.
    text.SetUtf8(std::string(data, data + (application.length - kIdLength)).c_str());
    return text;
}

}  // namespace

bool CFileInfo::SetUITSPayload(const KvString& text) {
    // An existing block is never replaced: a second call on the same chain answers false, whatever
    // the text. A block with the other id does not stand in the way.
    if (std::ranges::any_of(chain_.GetBlocks(FLAC__METADATA_TYPE_APPLICATION),
                            [](const MetadataBlock* block) { return HasId(*block, kUitsId); }))
        return false;
    OwnedBlock block = MakeUitsBlock(text);
    if (!block || !chain_.Append(std::move(block)))
        return false;
    changed_ = true;
    return true;
}

KvString CFileInfo::GetUITSBlock() const {
    const KvFunctionTrace trace(L"CFileInfo::GetUITSBlock");
    KvString text;
    for (const MetadataBlock* block : chain_.GetBlocks(FLAC__METADATA_TYPE_APPLICATION)) {
        if (HasId(*block, kUitsId) || HasId(*block, kOtherUitsId)) {
            // The loop goes on after a match, so the last matching block in file order wins.
            // Without a match the text stays empty.
            text = DecodePayload(*block);
            trace.Log(L"uits=%s", text);
        }
    }
    return text;
}

std::optional<AudioByteRange> CFileInfo::GetUITSMediaHashByteRange() {
    // An Ogg file has the native marker in its first packet, which is enough to lead the decoder astray.
    if (!readerOpen_ || !CanSeek() || chain_.IsOgg())
        return std::nullopt;
    return FindAudioByteRange(*reader_);
}
