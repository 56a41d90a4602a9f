/*
 * Takes the metadata blocks out of a radio stream, so that whoever reads from it gets the audio
 * alone. The constructor reads the headers and works out how far off the first block is. From then
 * on Read counts `audioLeft_` down and, at zero, calls PassBlock, which consumes one block, takes
 * its title and starts the count again. Bytes read too far during construction wait in
 * `readAhead_` and are delivered first.
 */
#include "Plugins/Input/FLAC/decode/CIcyReader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>

#include "Plugins/Input/FLAC/decode/ReadFully.h"
#include "core/platform/IKvDllString.h"

namespace {

constexpr std::string_view kTitleStart = "StreamTitle='";
constexpr std::string_view kTitleEnd = "';";
constexpr std::string_view kUrlStart = "StreamUrl='";
constexpr int kLengthUnit = 16;
constexpr size_t kMaxTitleBytes = 255;
constexpr int kMaxUnprintableBytes = 5;

/// Empty for a title that is never closed.
std::optional<KvString> FindTitle(std::string_view text) {
    const size_t start = text.find(kTitleStart);
    // No title at all differs from an empty one: ReadMetadataBlock keeps the current title for the
    // former and replaces it for the latter.
    if (start == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(start + kTitleStart.size());

    KvString title;
    // The closing mark includes the semicolon, so an apostrophe within a title does not end it:
    // 'Don't Stop'; gives Don't Stop.
    if (const size_t length = text.find(kTitleEnd); length != std::string_view::npos)
        title.SetUtf8(std::string(text.substr(0, std::min(length, kMaxTitleBytes))).c_str());
    return title;
}

bool LooksLikeText(std::string_view bytes) {
    // The parameter is unsigned because isprint is undefined for negative values. An empty block
    // passes.
    return std::ranges::count_if(bytes, [](unsigned char byte) { return !std::isprint(byte); }) <= kMaxUnprintableBytes;
}

}  // namespace

CIcyReader::CIcyReader(KvOwnedPtr<IKvReader> inner) : VForwardingReader(std::move(inner)) {
    const int64_t start = std::max<int64_t>(inner_->GetPosition(), 0);
    ReadResponseHeaders();
    const int headerLength = HasMetadata() ? 0 : ReadInlineHeader();
    const int64_t firstBlock = int64_t{headerLength} + interval_;
    blockPositions_ = {firstBlock};
    // Read delivers the read-ahead bytes without counting them, so they are taken off here. With
    // an interval of 16000, no inline header, a start at 0 and 100 bytes read ahead, 15900 are
    // left.
    audioLeft_ = firstBlock - start - std::ssize(readAhead_);
}

int CIcyReader::Read(void* buffer, int count) {
    if (!readAhead_.empty()) {
        // May deliver less than was asked for, even in mid-stream; the next call goes on with
        // `inner_`.
        const size_t copied = readAhead_.copy(static_cast<char*>(buffer), std::max(count, 0));
        readAhead_.erase(0, copied);
        return static_cast<int>(copied);
    }
    if (!HasMetadata())
        return inner_->Read(buffer, count);

    int delivered = 0;
    while (delivered < count) {
        if (audioLeft_ <= 0)
            PassBlock();
        // Never reads across a block: with 100 bytes of audio left and 4096 wanted, it reads 100,
        // passes the block and then asks for 3996.
        const auto wanted = static_cast<int>(std::min<int64_t>(count - delivered, audioLeft_));
        const int got = inner_->Read(static_cast<uint8_t*>(buffer) + delivered, wanted);
        if (got < 1)
            break;
        audioLeft_ -= got;
        delivered += got;
    }
    return delivered;
}

int CIcyReader::GetStreamInfo(KvAudioInfo code, IKvDllString* out) const {
    KvString text;
    if (code == KvAudioInfo::StreamArtist)
        text = GetArtist();
    else if (code == KvAudioInfo::StreamExtraText)
        text = GetExtraText();
    else if (code == KvAudioInfo::StreamTitle)
        text = GetTitle();

    // The failure makes CFlacDecoder::GetInfo go on to its own answers.
    if (text.IsEmpty())
        return kKvAudioFailed;
    out->SetText(text, text.GetLength());
    return kKvAudioOk;
}

void CIcyReader::PassBlock() {
    // Taken before the block is read, as the position of the length byte is what identifies a
    // block.
    const int64_t position = inner_->GetPosition();
    const Block block = ReadMetadataBlock(position);
    audioLeft_ = interval_;

    // A live stream cannot go back, and a list of its blocks would grow for as long as it plays.
    if (!inner_->IsSeekable())
        return;
    // After a seek backwards known blocks come by again; adding only later ones keeps the list
    // ascending and free of duplicates.
    if (position > blockPositions_.back())
        blockPositions_.push_back(position);
    if (position == blockPositions_.back())
        metadataLength_ = position + block.size - GetAudioBefore(blockPositions_.size() - 1);
    if (!block.plausible)
        Resync(position);
}

CIcyReader::Block CIcyReader::ReadMetadataBlock(int64_t position) {
    uint8_t length = 0;
    // A length byte of 3 stands for 48 bytes of text; 0 or a failed read gives an empty block.
    const int textSize = inner_->Read(&length, 1) == 1 ? length * kLengthUnit : 0;
    // The longest text has 255 * 16 = 4080 bytes, and the extra zero ends the string view made
    // from it below.
    std::array<char, UINT8_MAX * kLengthUnit + 1> bytes{};
    ReadFully(*inner_, bytes.data(), textSize);

    const std::string_view text = bytes.data();
    const std::optional<KvString> title = FindTitle(text);
    if (title)
        SetTitle(position, *title);
    const bool recognised = title || text.find(kUrlStart) != std::string_view::npos;
    return {.size = 1 + textSize,
            .plausible = recognised || LooksLikeText({bytes.data(), static_cast<size_t>(textSize)})};
}

void CIcyReader::SetTitle(int64_t position, const KvString& title) {
    // The current title changes even when an old block is read again, while the history grows only
    // at positions beyond its last entry.
    title_ = title;
    // Some stations repeat the title in every block.
    if (titleHistory_.empty() || (position > titleHistory_.back().position && title != titleHistory_.back().title))
        titleHistory_.push_back({position, title});
}
