#include "Plugins/Input/FLAC/decode/CFlacDecoder.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "Plugins/Input/FLAC/decode/CIcyReader.h"
#include "core/files/KvFilename.h"
#include "core/system/KvFunctionTrace.h"

namespace {

/// The largest frame that the format allows, even at a depth which we refuse.
constexpr auto kBufferCapacity =
    static_cast<int>(CDecoderCommon::GetPcmSize(FLAC__MAX_BLOCK_SIZE, FLAC__MAX_CHANNELS, FLAC__MAX_BITS_PER_SAMPLE));

constexpr std::string_view kOggSignature = "OggS";
/// Comes before the "fLaC" in an Ogg page, so it gives that page away even when its start is lost.
constexpr std::string_view kOggPacketSignature = "\177FLA";
constexpr std::string_view kId3Signature = "ID3";
/// The last two start a frame, which means that no STREAMINFO is to come.
constexpr std::string_view kSignatures[] = {"fLaC",        kOggSignature, kOggPacketSignature,
                                            kId3Signature, "\xFF\xF8",    "\xFF\xF9"};
constexpr size_t kLongestSignature = 4;

constexpr wchar_t kFileTypes[] =
    L"FLAC;Free Lossless Audio Codec (*.flac);"
    L"FLAC16;Free Lossless Audio Codec (*.flac16);"
    L"FLAC24;Free Lossless Audio Codec (*.flac24)";

bool StartsWithSignature(std::string_view bytes) {
    return std::ranges::any_of(kSignatures,
                               [bytes](std::string_view signature) { return bytes.starts_with(signature); });
}

/// Passes over a stream's header and any stray bytes, which libFLAC would take for damage. Empty when nothing follows.
std::string_view FindSignature(CPeekableSource& source, size_t headerLength) {
    constexpr size_t kSearchStep = 4096;
    if (const std::string_view start = source.Peek(kLongestSignature); StartsWithSignature(start))
        return start;
    source.Peek(headerLength);
    source.Skip(headerLength);
    for (std::string_view bytes; (bytes = source.Peek(kSearchStep)).size() >= kLongestSignature;) {
        size_t stray = 0;
        while (stray + kLongestSignature <= bytes.size() && !StartsWithSignature(bytes.substr(stray)))
            ++stray;
        const bool found = stray + kLongestSignature <= bytes.size();
        source.Skip(stray);
        if (found)
            return source.Peek(kLongestSignature);
    }
    return {};
}

}  // namespace

CFlacDecoder::CFlacDecoder(IKvReaderFactory* factory) : KvAudioInputBase(factory, kBufferCapacity) {
    const KvFunctionTrace trace(L"CFlacDecoder::CFlacDecoder");
    ForgetStream();
}

CFlacDecoder::~CFlacDecoder() {
    const KvFunctionTrace trace(L"CFlacDecoder::~CFlacDecoder");
    Close();
}

int CFlacDecoder::Open(const wchar_t* path) noexcept try {
    Close();
    return is_valid() && OpenSource(path) && AllocateBuffer() && StartDecoding() ? kKvAudioOk : kKvAudioFailed;
} catch (...) {
    return kKvAudioFailed;
}

int CFlacDecoder::GetInfo(KvAudioInfo code, IKvDllString* out) noexcept try {
    if (icyReader_ && icyReader_->GetStreamInfo(code, out) == kKvAudioOk)
        return kKvAudioOk;

    switch (code) {
    case KvAudioInfo::PluginName:
        return Answer(out, L"FLAC input plug-in");
    case KvAudioInfo::PositionMs:
        if (progress_.streamInfo.sample_rate == 0)
            return kKvAudioFailed;
        return Answer(out, std::min<int64_t>(ToMilliseconds(progress_.currentSample), INT32_MAX));
    case KvAudioInfo::FileTypes:
        return Answer(out, kFileTypes);
    case KvAudioInfo::Query16:
        return kKvAudioOk;
    case KvAudioInfo::Query27:
        return Answer(out, L"1");
    default:
        return KvAudioInputBase::GetInfo(code, out);
    }
} catch (...) {
    return kKvAudioFailed;
}

int CFlacDecoder::SetInfo(KvAudioInfo code, const wchar_t* value) noexcept try {
    if (code != KvAudioInfo::PositionMs)
        return KvAudioInputBase::SetInfo(code, value);
    return SeekToTime(value) ? kKvAudioOk : kKvAudioFailed;
} catch (...) {
    return kKvAudioFailed;
}

int CFlacDecoder::Command(KvAudioCommand code) noexcept try {
    switch (code) {
    case KvAudioCommand::About: {
        KvString text;  // The player offers no way to show it.
        BuildAboutText(text);
        return kKvAudioOk;
    }
    case KvAudioCommand::ShowOptions:
        options_.DoModal();
        return kKvAudioOk;
    case KvAudioCommand::Query3:
    case KvAudioCommand::Query4:
        return 1;
    default:
        return KvAudioInputBase::Command(code);
    }
} catch (...) {
    return kKvAudioFailed;
}

int CFlacDecoder::DecodeMore() noexcept {
    if (ended_)
        return kKvAudioOk;
    if (!is_valid() || get_state() == FLAC__STREAM_DECODER_UNINITIALIZED)
        return kKvAudioFailed;

    const FLAC__StreamMetadata_StreamInfo& info = progress_.streamInfo;
    if (info.channels == 0) {
        // Open has failed. In a live stream of another format the search for a frame would never end.
        ended_ = true;
        return kKvAudioOk;
    }
    if (GetUnusedBuffer().size() < GetPcmSize(info.max_blocksize, info.channels, info.bits_per_sample))
        return kKvAudioOk;

    progress_.frameStart = GetDecodePosition();
    const bool decoded = process_single();
    ended_ = !CanDecode();
    // What arrived before an abort is still to be heard.
    return decoded || ended_ ? kKvAudioOk : kKvAudioFailed;
}

void CFlacDecoder::Close() {
    ForgetStream();
    source_ = {};
    icyReader_ = nullptr;
    reader_.Reset();
}

void CFlacDecoder::ForgetStream() {
    if (is_valid())
        finish();
    ResetBuffer();
    ogg_.reset();
    progress_ = {};
    properties_ = {.bitrate = 0, .sampleRate = 0, .bitsPerSample = 0, .channels = 0};
}

bool CFlacDecoder::OpenSource(const wchar_t* path) {
    const KvFilename name{path};
    if (!CreateReader(name.ToXMLFN()))
        return false;
    reader_->SetProperty(KvReaderProperty::kSupportIcyMetadata, L"1");
    if (!reader_->Open())
        return false;

    reader_ = MaybeLoadIntoMemory(std::move(reader_), KvGetSystemFilename(name.GetText()));
    if (reader_->IsStream()) {
        icyReader_ = new CIcyReader(std::move(reader_));
        reader_.AssignOwned(icyReader_);
    }
    source_ = icyReader_ ? CPeekableSource(*icyReader_) : CPeekableSource(*reader_);
    return true;
}

bool CFlacDecoder::StartDecoding() {
    const std::string_view signature = FindSignature(source_, icyReader_ ? icyReader_->GetHeaderLength() : 0);
    // The native decoder must not see Ogg: it finds "fLaC" in the first page, and may take the rest for damaged audio.
    if (signature.starts_with(kOggSignature) || signature.starts_with(kOggPacketSignature))
        return ReadMetadataAs(Container::Ogg);
    // After an ID3 tag it gives up on anything but "fLaC".
    const bool mayBeOgg = signature.starts_with(kId3Signature);
    return ReadMetadataAs(Container::Native) || (mayBeOgg && source_.Seek(0) && ReadMetadataAs(Container::Ogg));
}

bool CFlacDecoder::ReadMetadataAs(Container container) {
    ForgetStream();
    if (container == Container::Ogg)
        ogg_.emplace(source_);
    const FLAC__StreamDecoderInitStatus status = ogg_ ? init_ogg() : init();
    // libFLAC is content with anything that looks like the start of a frame, but the player divides by the rate.
    return status == FLAC__STREAM_DECODER_INIT_STATUS_OK && process_until_end_of_metadata() &&
           progress_.streamInfo.sample_rate != 0;
}

bool CFlacDecoder::CanDecode() const {
    switch (get_state()) {
    case FLAC__STREAM_DECODER_SEARCH_FOR_METADATA:
    case FLAC__STREAM_DECODER_READ_METADATA:
    case FLAC__STREAM_DECODER_SEARCH_FOR_FRAME_SYNC:
    case FLAC__STREAM_DECODER_READ_FRAME:
        return true;
    default:
        return false;
    }
}

/// 0 when libFLAC cannot tell, as in Ogg and in a source that is not seekable.
uint64_t CFlacDecoder::GetDecodePosition() const {
    FLAC__uint64 position = 0;
    return get_decode_position(&position) ? position : 0;
}

int64_t CFlacDecoder::ToMilliseconds(uint64_t samples) const {
    const uint32_t rate = progress_.streamInfo.sample_rate;
    return rate == 0 ? 0 : static_cast<int64_t>(static_cast<double>(samples) / rate * kMillisecondsPerSecond);
}
