/*
 * Checks that PCM packing writes the right bytes and nothing behind them. The test works
 * backwards: it fixes the packed bytes, derives the samples of each channel from them, and packs
 * these again for comparison.
 */
#include "Plugins/Input/FLAC/decode/CDecoderCommon.h"

#include <algorithm>

#include "tests/support/Testing.h"

// The vector code stores more than it keeps, and hands over to the plain loop at a point that depends on all three.
TEST(PackPcm, FillsExactlyItsBytesForEveryWidthChannelCountAndShortLength) {
    constexpr uint8_t kUntouched = 0xEE;
    constexpr size_t kMargin = 32;
    for (uint32_t width = 1; width <= 3; ++width) {
        for (uint32_t channels = 1; channels <= 8; ++channels) {
            for (uint32_t samples = 1; samples <= 40; ++samples) {
                // The bytes of the result count upwards.
                Bytes expected;
                std::vector<int32_t> source[8];
                for (uint32_t i = 0; i < samples * channels; ++i) {
                    uint32_t container = 0;
                    // The lowest byte comes first: 0x02 and 0x03 make 0x0302. The same step
                    // appends the byte to the expected result.
                    for (uint32_t place = 0; place < width; ++place)
                        container |= expected.emplace_back(static_cast<uint8_t>(expected.size())) << 8 * place;
                    const uint32_t unused = 32 - 8 * width;
                    // One-byte samples are stored unsigned, so 0 stands for -128. Wider ones are
                    // shifted up and back to extend the sign: 0xFFFE becomes -2.
                    source[i % channels].push_back(width == 1 ? static_cast<int32_t>(container) - 128
                                                              : static_cast<int32_t>(container << unused) >> unused);
                }
                const int32_t* arrays[8] = {};
                std::ranges::transform(source, arrays, [](const auto& channel) { return channel.data(); });

                Bytes packed(expected.size() + kMargin, kUntouched);
                ASSERT_EQ(CDecoderCommon::PackPcm(arrays, samples, channels, 8 * width, packed.data()),
                          expected.size());
                // The margin is compared too, so a stray write behind the result fails the test.
                expected.resize(packed.size(), kUntouched);
                ASSERT_EQ(packed, expected) << width << " bytes, " << channels << " channels, " << samples;
            }
        }
    }
}
