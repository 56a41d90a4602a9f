// The PCM format that the player receives, and the packing of decoded samples into it.
#pragma once

#include <cstddef>
#include <cstdint>

class CDecoderCommon {
public:
    static constexpr uint32_t kMaxChannels = 8;
    static constexpr uint32_t kMaxBitsPerSample = 24;

    /// The whole bytes that hold one sample.
    static constexpr uint32_t GetContainerBytes(uint32_t bitsPerSample) { return (bitsPerSample + 7) / 8; }

    static constexpr size_t GetPcmSize(uint32_t samples, uint32_t channels, uint32_t bitsPerSample) {
        return size_t{samples} * channels * GetContainerBytes(bitsPerSample);
    }

    /// Interleaves one array of `samples` values for each channel into little-endian containers, of which only the
    /// one-byte kind is unsigned. Writes GetPcmSize bytes and returns that number, or 0 for a format beyond the limits.
    static size_t PackPcm(const int32_t* const source[], uint32_t samples, uint32_t channels, uint32_t bitsPerSample,
                          uint8_t* destination);
};
