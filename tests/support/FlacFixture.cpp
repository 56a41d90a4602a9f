/*
 * Synthesizes PCM and has libFLAC encode it in memory, keeping both sides for comparison. MakeFlac
 * takes the samples in chunks from the synthesizer and hands each chunk to AppendPcm and to the
 * encoder, whose callbacks write into the fixture's file. The random generator starts from its
 * default seed, which makes the result repeatable. The fixture is complete only after the encoder
 * has finished.
 */
#include "tests/support/FlacFixture.h"

#include <FLAC++/encoder.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <stdexcept>

namespace {

/// Yields one sample of every channel at a time.
class Synthesizer {
public:
    explicit Synthesizer(const FlacOptions& options) : options_(options) {}

    void AppendNext(std::vector<int32_t>& samples) {
        if (options_.signal == Signal::Music)
            AdvanceVoices();
        // Samples are made at 32 bits and cut to the wanted depth, keeping the sign: at 16 bits,
        // 0x12345678 becomes 0x1234.
        for (uint32_t channel = 0; channel < options_.channels; ++channel)
            samples.push_back(FullScaleSample(channel) >> (32 - options_.bits));
    }

private:
    // A decaying sine: each multiplication by the step turns the phase by one sample and shrinks
    // it by kDecay.
    struct Voice {
        std::complex<double> phase;
        std::complex<double> step;
    };

    static constexpr uint32_t kVoices = 6;
    static constexpr uint32_t kSamplesPerNote = 5000;
    static constexpr double kDecay = 0.9999;
    static constexpr int kHissDivisor = 400;

    void AdvanceVoices() {
        // Every 5000 samples a new note replaces the oldest voice, so the seventh, at 30000, takes
        // slot 0 again. Notes lie on semitones from 110 Hz up. Each voice starts at a seventh of
        // full scale, so that six of them and the hiss cannot overflow an int32_t.
        if (time_ % kSamplesPerNote == 0) {
            const double hertz = 110 * std::exp2(static_cast<double>(random_() % 60) / 12);
            voices_[time_ / kSamplesPerNote % kVoices] = {INT32_MAX / (kVoices + 1),
                                                          std::polar(kDecay, 2 * std::numbers::pi * hertz / 44'100)};
        }
        for (Voice& voice : voices_)
            voice.phase *= voice.step;
        ++time_;
    }

    int32_t FullScaleSample(uint32_t channel) {
        if (options_.signal == Signal::Silence)
            return 0;
        const auto noise = static_cast<int32_t>(random_());
        if (options_.signal == Signal::Noise)
            return noise;
        double sum = 0;
        // The divisor, from 1 to 4, shifts with the channel so that channels differ: voice 0
        // counts whole in channel 0 and half in channel 1.
        for (uint32_t voice = 0; voice < kVoices; ++voice)
            sum += voices_[voice].phase.imag() / (1 + (voice + channel) % 4);
        return static_cast<int32_t>(sum) + noise / kHissDivisor;
    }

    const FlacOptions& options_;
    std::mt19937 random_;
    std::array<Voice, kVoices> voices_{};
    uint32_t time_ = 0;
};

class MemoryEncoder final : public FLAC::Encoder::Stream {
public:
    MemoryEncoder(const FlacOptions& options, FlacFixture& fixture)
        : live_(options.live), fixture_(fixture), metadata_(options.metadata) {
        set_streamable_subset(false);
        set_compression_level(5);
        set_bits_per_sample(options.bits);
        set_channels(options.channels);
        set_sample_rate(options.sampleRate);
        set_blocksize(options.blockSize);
        set_ogg_serial_number(options.oggSerialNumber);
        set_metadata(metadata_.data(), static_cast<uint32_t>(metadata_.size()));
        // Initializing already writes the stream's header through the callbacks, so the members
        // they use must be set up by now.
        if ((options.ogg ? init_ogg() : init()) != FLAC__STREAM_ENCODER_INIT_STATUS_OK)
            throw std::runtime_error("the encoder refused the options");
    }

private:
    FLAC__StreamEncoderWriteStatus write_callback(const FLAC__byte data[], size_t size, uint32_t samples,
                                                  uint32_t) override {
        // Metadata comes with a sample count of 0, so only audio frames are noted, before the
        // position moves past them.
        if (samples > 0)
            fixture_.frameOffsets.push_back(position_);
        // After a seek back this overwrites instead of appending: 34 bytes at position 8 of a
        // 1000-byte file leave its size at 1000.
        fixture_.file.resize(std::max(fixture_.file.size(), position_ + size));
        std::copy_n(data, size, fixture_.file.data() + position_);
        position_ += size;
        return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
    }

    // Ogg output needs this, as the encoder reads back pages that it has written in order to
    // update them.
    FLAC__StreamEncoderReadStatus read_callback(FLAC__byte data[], size_t* size) override {
        *size = std::min(*size, fixture_.file.size() - position_);
        std::copy_n(fixture_.file.data() + position_, *size, data);
        position_ += *size;
        return FLAC__STREAM_ENCODER_READ_STATUS_CONTINUE;
    }

    FLAC__StreamEncoderSeekStatus seek_callback(FLAC__uint64 position) override {
        // Without seeking the encoder cannot return to fill in STREAMINFO at the end.
        if (live_)
            return FLAC__STREAM_ENCODER_SEEK_STATUS_UNSUPPORTED;
        position_ = position;
        return FLAC__STREAM_ENCODER_SEEK_STATUS_OK;
    }

    FLAC__StreamEncoderTellStatus tell_callback(FLAC__uint64* position) override {
        *position = position_;
        return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
    }

    bool live_;
    FlacFixture& fixture_;
    std::vector<FLAC__StreamMetadata*> metadata_;
    size_t position_ = 0;
};

void AppendPcm(Bytes& pcm, const std::vector<int32_t>& samples, uint32_t bits) {
    for (const int32_t sample : samples) {
        // PCM of up to 8 bits is unsigned, so silence is 128; deeper samples stay signed.
        const int32_t value = bits <= 8 ? sample + 128 : sample;
        // Little-endian, in whole bytes: a 20-bit sample takes three, which agrees with
        // blockBytes.
        for (uint32_t shift = 0; shift < bits; shift += 8)
            pcm.push_back(static_cast<uint8_t>(value >> shift));
    }
}

}  // namespace

Bytes FlacFixture::PcmFrom(size_t first, size_t count) const {
    // Both ends are clamped to the PCM: of 10000 samples, PcmFrom(9990, 100) returns the last ten.
    const auto at = [&](size_t sample) { return pcm.data() + std::min(sample * blockBytes, pcm.size()); };
    return {at(first), at(first + count)};
}

FlacFixture MakeFlac(const FlacOptions& options) {
    constexpr uint32_t kSamplesPerCall = 4096;

    FlacFixture fixture;
    fixture.blockBytes = size_t{(options.bits + 7) / 8} * options.channels;
    MemoryEncoder encoder(options, fixture);
    Synthesizer synthesizer(options);
    std::vector<int32_t> samples;
    for (uint32_t done = 0; done < options.samples; done += kSamplesPerCall) {
        const uint32_t count = std::min(kSamplesPerCall, options.samples - done);
        samples.clear();
        for (uint32_t i = 0; i < count; ++i)
            synthesizer.AppendNext(samples);
        AppendPcm(fixture.pcm, samples, options.bits);
        if (!encoder.process_interleaved(samples.data(), count))
            throw std::runtime_error("encoding failed");
    }
    // Flushes the last, perhaps shorter block and updates the header, all through callbacks into
    // the fixture, so it must come before the return.
    encoder.finish();
    return fixture;
}

KvString WriteFlac(const Bytes& file, const wchar_t* name) {
    const KvString path = SandboxPath(name);
    WriteBytes(path, file);
    return path;
}
