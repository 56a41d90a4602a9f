// What every audio input shares: the reader, a buffer of decoded PCM that Read hands out in pieces of any size, and
// the answers that do not depend on the format. A decoder adds DecodeMore.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "Plugins/Input/FLAC/decode/IKvAudioInput.h"
#include "core/containers/KvOwnedPtr.h"
#include "core/platform/IKvReader.h"
#include "core/text/KvString.h"

class KvAudioInputBase : public IKvAudioInput {
public:
    static constexpr int kDefaultCapacity = 65'536;

    explicit KvAudioInputBase(IKvReaderFactory* factory, int capacity = kDefaultCapacity)
        : factory_(factory), capacity_(capacity) {}

    void* Destroy(unsigned flags) noexcept override { return KvDestroy(this, flags); }
    int Open(const wchar_t* path) noexcept override;
    int GetInfo(KvAudioInfo code, IKvDllString* out) noexcept override;
    int SetInfo(KvAudioInfo code, const wchar_t* value) noexcept override;
    int Command(KvAudioCommand code) noexcept override;
    int Read(uint8_t* buffer, int bytes) noexcept override;

    /// Adds some PCM to the buffer, or ends the stream. It may succeed without doing either.
    virtual int DecodeMore() noexcept { return kKvAudioFailed; }
    /// Discards the buffered PCM, and forgets that the stream had ended.
    virtual void ResetBuffer() noexcept;
    virtual ~KvAudioInputBase() = default;

    /// The reader to play from: a copy in memory, when the player has one or the user asks for one, else `reader`.
    static KvOwnedPtr<IKvReader> MaybeLoadIntoMemory(KvOwnedPtr<IKvReader> reader, const KvString& path);

protected:
    /// -1 stands for not known yet.
    struct Properties {
        int bitrate = -1;
        int sampleRate = -1;
        int bitsPerSample = -1;
        int channels = -1;
        int64_t totalSamples = -1;
        int64_t durationMs = -1;
    };

    /// These write an answer of GetInfo and return its result.
    static int Answer(IKvDllString* out, const wchar_t* text);
    static int Answer(IKvDllString* out, int64_t number) { return Answer(out, KvString(number)); }

    /// Replaces the reader by one from the factory, which has yet to be opened.
    bool CreateReader(const wchar_t* path);
    bool AllocateBuffer();

    /// The part of the buffer after the decoded PCM. What is written there counts once it is committed.
    std::span<uint8_t> GetUnusedBuffer() { return {buffer_.get() + fill_, static_cast<size_t>(capacity_ - fill_)}; }
    void Commit(size_t bytes) { fill_ += static_cast<int>(bytes); }

    KvOwnedPtr<IKvReader> reader_;
    Properties properties_;
    bool supportsIcy_ = false;
    bool ended_ = false;

private:
    int TakeBuffered(uint8_t* destination, int wanted);
    bool Refill();

    IKvReaderFactory* factory_;
    int openFlags_ = kKvDefaultOpenFlags;
    std::unique_ptr<uint8_t[]> buffer_;
    int capacity_;
    int fill_ = 0;
    int readOffset_ = 0;
};
