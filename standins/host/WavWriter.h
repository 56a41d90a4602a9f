// Writes the plug-in's PCM as a WAV file. The file appears under its name only when it is committed, so a failure
// leaves nothing behind and keeps what was there before. Every failure throws an Error.
#pragma once

#include <cstdint>
#include <span>

#include "core/system/KvHandle.h"
#include "core/text/KvString.h"

namespace host {

struct PcmFormat {
    uint32_t GetSampleBytes() const { return (bitsPerSample + 7) / 8; }
    /// One sample of every channel.
    uint32_t GetBlockBytes() const { return GetSampleBytes() * channels; }

    uint32_t sampleRate;
    uint32_t channels;
    uint32_t bitsPerSample;
};

class WavWriter {
public:
    WavWriter(const KvString& path, const PcmFormat& format);
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    ~WavWriter();

    /// Takes whole samples, and may change them in place.
    void Append(std::span<uint8_t> pcm);
    void Commit();

private:
    void Write(std::span<const uint8_t> bytes);
    void Check(bool succeeded) const;

    KvString path_;
    KvString draftPath_;
    PcmFormat format_;
    KvHandle file_;
    uint32_t dataSize_ = 0;
};

}  // namespace host
