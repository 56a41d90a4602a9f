/*
 * Carries data from the reader to the player through one PCM buffer. Open creates the reader, sets
 * its properties, opens it and allocates the buffer. Read then drains the buffer, and Refill calls
 * the decoder's DecodeMore whenever it is empty. `readOffset_` and `fill_` mark the part that is
 * decoded but not yet delivered, and `ended_` tells a finished stream from one that has nothing at
 * the moment.
 */
#include "Plugins/Input/FLAC/decode/KvAudioInputBase.h"

#include <intrin.h>

#include <algorithm>
#include <new>

#include "Plugins/Input/FLAC/decode/CWrappingReader.h"
#include "core/module/KvSharedTools.h"
#include "core/platform/IKvDllString.h"
#include "core/text/KvNumbers.h"

namespace {

constexpr wchar_t kPlaybackSection[] = L"Playback Engine";
constexpr wchar_t kPlayFromMemorySetting[] = L"Play Files From Memory";

bool IsWebAddress(const KvString& path) {
    return path.StartsWithNoCase(L"http://") || path.StartsWithNoCase(L"https://");
}

}  // namespace

int KvAudioInputBase::Open(const wchar_t* path) noexcept try {
    // Drops PCM left over from an earlier file; the allocation itself is reused.
    ResetBuffer();
    if (!CreateReader(path))
        return kKvAudioFailed;
    reader_->SetProperty(KvReaderProperty::kReadOnly, L"1");
    reader_->SetProperty(KvReaderProperty::kSupportIcyMetadata, supportsIcy_ ? L"1" : L"");
    return reader_->Open() && AllocateBuffer() ? kKvAudioOk : kKvAudioFailed;
} catch (...) {
    return kKvAudioFailed;
}

int KvAudioInputBase::GetInfo(KvAudioInfo code, IKvDllString* out) noexcept try {
    switch (code) {
    case KvAudioInfo::Bitrate:
        return Answer(out, properties_.bitrate);
    case KvAudioInfo::DurationMs:
        return Answer(out, properties_.durationMs);
    case KvAudioInfo::PluginName:
        return Answer(out, L"Unknown input plug-in");
    case KvAudioInfo::SampleRate:
        return Answer(out, properties_.sampleRate);
    case KvAudioInfo::Channels:
        return Answer(out, properties_.channels);
    case KvAudioInfo::BitsPerSample:
        return Answer(out, properties_.bitsPerSample);
    case KvAudioInfo::TotalSamples:
        return Answer(out, properties_.totalSamples);
    case KvAudioInfo::Query24:
        return Answer(out, L"4");
    case KvAudioInfo::Query28:
        return Answer(out, L"0");
    // Position, file types and stream texts end up here, so a decoder that has them answers them
    // in its own override.
    default:
        return kKvAudioFailed;
    }
} catch (...) {
    return kKvAudioFailed;
}

int KvAudioInputBase::SetInfo(KvAudioInfo code, const wchar_t* value) noexcept {
    if (code != KvAudioInfo::ReaderOpenFlags)
        return kKvAudioFailed;
    // Only stored: it takes effect when CreateReader next runs, not on a reader that exists
    // already.
    openFlags_ = KvStringToInt(value);
    return kKvAudioOk;
}

int KvAudioInputBase::Command(KvAudioCommand code) noexcept try {
    // A local file is refused, so this command cannot cut off its playback.
    if (code != KvAudioCommand::CancelTransfer || !reader_ || !reader_->IsRemote())
        return kKvAudioFailed;
    reader_->Close();
    return kKvAudioOk;
} catch (...) {
    return kKvAudioFailed;
}

int KvAudioInputBase::Read(uint8_t* buffer, int bytes) noexcept {
    int copied = 0;
    while (copied < bytes) {
        copied += TakeBuffered(buffer + copied, bytes - copied);
        // An emptied buffer is refilled even when the request has just been met. If that brings
        // nothing, the bytes copied so far are returned, and the next call reports why.
        if (readOffset_ == fill_ && !Refill())
            break;
    }
    if (copied > 0)
        return copied;
    return ended_ ? kKvAudioEnd : kKvAudioNothingYet;
}

void KvAudioInputBase::ResetBuffer() noexcept {
    readOffset_ = 0;
    fill_ = 0;
    ended_ = false;
}

KvOwnedPtr<IKvReader> KvAudioInputBase::MaybeLoadIntoMemory(KvOwnedPtr<IKvReader> reader, const KvString& path) {
    if (IsWebAddress(path))
        return reader;

    IKvTools* tools = KvGetToolsInterface(true);
    // The player's copy stays the player's, hence the wrapper, while `reader` is deleted on
    // return. This copy takes precedence over the user's setting.
    if (IKvReader* playersCopy = tools ? tools->GetMemoryFileReader(path) : nullptr)
        return KvCreateWrappingReader(playersCopy);

    if (KvSettingsPtr(kPlaybackSection).ReadInt(kPlayFromMemorySetting, 0) != 0) {
        if (KvOwnedPtr<IKvReader> copy = KvCreateFromMemoryReader(reader.Get())) {
            // Done only after success. If no copy could be made, `reader` still owns its object
            // and is returned below.
            reader.Detach();  // The reader module has taken it over.
            return copy;
        }
    }
    return reader;
}

int KvAudioInputBase::Answer(IKvDllString* out, const wchar_t* text) {
    out->SetText(text, KvStringLength(text));
    return kKvAudioOk;
}

bool KvAudioInputBase::CreateReader(const wchar_t* path) {
    reader_.AssignOwned(factory_->CreateReader(path, KvReaderMode::Read, openFlags_));
    return static_cast<bool>(reader_);
}

bool KvAudioInputBase::AllocateBuffer() {
    // Not cleared, so that only the pages which frames really reach take up memory.
    if (!buffer_)
        buffer_.reset(new (std::nothrow) uint8_t[capacity_]);
    // The nothrow allocation leaves null when memory runs out, which Open turns into a failure.
    return buffer_ != nullptr;
}

int KvAudioInputBase::TakeBuffered(uint8_t* destination, int wanted) {
    // With 6000 bytes filled, 4000 of them delivered and 4096 wanted, this gives 2000; on an empty
    // buffer it gives 0.
    const int count = std::min(fill_ - readOffset_, wanted);
    // Every sample passes through here, and a C runtime's memmove can cost more than packing them did.
    __movsb(destination, buffer_.get() + readOffset_, count);
    readOffset_ += count;
    return count;
}

bool KvAudioInputBase::Refill() {
    // Both go back to 0 before decoding, so that DecodeMore has the whole capacity to write into.
    readOffset_ = 0;
    fill_ = 0;
    // DecodeMore may succeed without adding PCM. Testing `fill_` makes Read return then, instead
    // of looping until data comes.
    return !ended_ && DecodeMore() == kKvAudioOk && fill_ > 0;
}
