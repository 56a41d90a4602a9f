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

constexpr wchar_t kFileTypes[] =
    L"FLAC;Free Lossless Audio Codec (*.flac);"
    L"FLAC16;Free Lossless Audio Codec (*.flac16);"
    L"FLAC24;Free Lossless Audio Codec (*.flac24)";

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
        // Without STREAMINFO every frame is refused, and in a live stream of another format the search would never end.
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
    source_ = CPeekableSource(*reader_);
    return true;
}

bool CFlacDecoder::StartDecoding() {
    // The native decoder must not see Ogg: it finds "fLaC" in the first page, and may take the rest for damaged audio.
    if (source_.GetSignature() == kOggSignature)
        return ReadMetadataAs(Container::Ogg);
    return ReadMetadataAs(Container::Native) || (source_.Seek(0) && ReadMetadataAs(Container::Ogg));
}

bool CFlacDecoder::ReadMetadataAs(Container container) {
    ForgetStream();
    progress_.container = container;
    const FLAC__StreamDecoderInitStatus status = container == Container::Ogg ? init_ogg() : init();
    return status == FLAC__STREAM_DECODER_INIT_STATUS_OK && process_until_end_of_metadata();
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
