// Packing is the only work that the plug-in adds for every sample, and compilers do not vectorise three-byte containers
// or most channel counts by themselves. So the bulk of a frame goes through SSSE3, and a plain loop does the rest.
#include "Plugins/Input/FLAC/decode/CDecoderCommon.h"

#include <tmmintrin.h>

#include <algorithm>
#include <array>
#include <climits>

#include "core/system/KvCpuFeatures.h"

#define SSSE3_CODE __attribute__((target("ssse3")))

namespace {

constexpr uint32_t kLanes = sizeof(__m128i) / sizeof(int32_t);

/// Added to a sample before it is cut to its container.
constexpr int32_t GetBias(uint32_t width) {
    return width == 1 ? 128 : 0;
}

void PackPlainly(const int32_t* const source[], uint32_t first, uint32_t end, uint32_t channels, uint32_t width,
                 uint8_t* out) {
    for (uint32_t sample = first; sample < end; ++sample) {
        for (uint32_t channel = 0; channel < channels; ++channel) {
            const uint32_t value = static_cast<uint32_t>(source[channel][sample]) + GetBias(width);
            for (uint32_t byte = 0; byte < width; ++byte)
                *out++ = static_cast<uint8_t>(value >> (byte * CHAR_BIT));
        }
    }
}

/// Cuts the lanes of a vector to their containers and appends them. It always stores a whole vector, so it leaves
/// rubbish after them, which the next ones overwrite.
class ContainerWriter {
public:
    ContainerWriter(uint32_t width, uint8_t* out) : bias_(_mm_set1_epi32(GetBias(width))), width_(width), out_(out) {
        std::array<uint8_t, sizeof(__m128i)> order{};
        for (uint32_t i = 0; i < kLanes * width; ++i)
            order[i] = static_cast<uint8_t>(i / width * sizeof(int32_t) + i % width);
        keptBytes_ = _mm_loadu_si128(reinterpret_cast<const __m128i*>(order.data()));
    }

    SSSE3_CODE void Append(__m128i values, size_t usedLanes = kLanes) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out_), _mm_shuffle_epi8(_mm_add_epi32(values, bias_), keptBytes_));
        out_ += usedLanes * width_;
    }

private:
    __m128i bias_;
    __m128i keptBytes_;
    size_t width_;
    uint8_t* out_;
};

/// Turns four vectors of one channel each into four of one instant each.
void Transpose(__m128i* rows) {
    const __m128i early01 = _mm_unpacklo_epi32(rows[0], rows[1]);
    const __m128i early23 = _mm_unpacklo_epi32(rows[2], rows[3]);
    const __m128i late01 = _mm_unpackhi_epi32(rows[0], rows[1]);
    const __m128i late23 = _mm_unpackhi_epi32(rows[2], rows[3]);
    rows[0] = _mm_unpacklo_epi64(early01, early23);
    rows[1] = _mm_unpackhi_epi64(early01, early23);
    rows[2] = _mm_unpacklo_epi64(late01, late23);
    rows[3] = _mm_unpackhi_epi64(late01, late23);
}

/// `rows` holds the same four instants of every channel.
template <uint32_t channels>
SSSE3_CODE inline void AppendInterleaved(__m128i* rows, ContainerWriter& writer) {
    if constexpr (channels == 1) {
        writer.Append(rows[0]);
    } else if constexpr (channels == 2) {
        writer.Append(_mm_unpacklo_epi32(rows[0], rows[1]));
        writer.Append(_mm_unpackhi_epi32(rows[0], rows[1]));
    } else {
        Transpose(rows);
        Transpose(rows + kLanes);
        for (uint32_t instant = 0; instant < kLanes; ++instant) {
            writer.Append(rows[instant], std::min(channels, kLanes));
            if constexpr (channels > kLanes)
                writer.Append(rows[kLanes + instant], channels - kLanes);
        }
    }
}

/// Returns how many samples it packed. It leaves enough of them that the writer's rubbish stays inside the frame.
template <uint32_t channels>
SSSE3_CODE uint32_t PackVectors(const int32_t* const source[], uint32_t samples, uint32_t width, uint8_t* out) {
    const size_t spared = sizeof(__m128i) / (channels * width) + 1;
    // A copy that the stores cannot alias, so that it stays in registers.
    std::array<const int32_t*, channels> inputs;
    std::copy_n(source, channels, inputs.begin());

    ContainerWriter writer(width, out);
    uint32_t done = 0;
    for (; done + kLanes + spared <= samples; done += kLanes) {
        __m128i rows[CDecoderCommon::kMaxChannels] = {};
        for (uint32_t channel = 0; channel < channels; ++channel)
            rows[channel] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(inputs[channel] + done));
        AppendInterleaved<channels>(rows, writer);
    }
    return done;
}

constexpr std::array kVectorPackers = {PackVectors<1>, PackVectors<2>, PackVectors<3>, PackVectors<4>,
                                       PackVectors<5>, PackVectors<6>, PackVectors<7>, PackVectors<8>};
static_assert(kVectorPackers.size() == CDecoderCommon::kMaxChannels);

}  // namespace

size_t CDecoderCommon::PackPcm(const int32_t* const source[], uint32_t samples, uint32_t channels,
                               uint32_t bitsPerSample, uint8_t* destination) {
    const size_t size = GetPcmSize(samples, channels, bitsPerSample);
    if (size == 0 || channels > kMaxChannels || bitsPerSample > kMaxBitsPerSample)
        return 0;

    static const bool hasSsse3 = (KvGetCPUFeatures() & KvCpuFeature::kSsse3) != 0;
    const uint32_t width = GetContainerBytes(bitsPerSample);
    const uint32_t done = hasSsse3 ? kVectorPackers[channels - 1](source, samples, width, destination) : 0;
    PackPlainly(source, done, samples, channels, width, destination + GetPcmSize(done, channels, bitsPerSample));
    return size;
}
