// What the fuzzer feeds. A target throws when it sees a wrong result; crashes, hangs and heap damage are the driver's
// to notice.
#pragma once

#include <functional>
#include <random>
#include <stdexcept>
#include <vector>

#include "tests/support/Sandbox.h"

using Random = std::mt19937_64;

struct Target {
    const char* name;
    /// 2 for text, whose units a mutation should move whole.
    size_t unitSize;
    std::vector<Bytes> seeds;
    /// Its choices come from `random`, which is seeded from the input, so the input alone repeats a run.
    std::function<void(const Bytes& input, Random& random)> run;
};

/// FLAC and Ogg files through both exports, radio streams and cue sheets.
std::vector<Target> MakePluginTargets();
/// XML, file names, counted tokens and numbers.
std::vector<Target> MakeTextTargets();

inline void Require(bool holds, const char* what) {
    if (!holds)
        throw std::runtime_error(what);
}

/// A number from 0 up to, not including, the bound.
inline size_t Below(Random& random, size_t bound) {
    return bound == 0 ? 0 : random() % bound;
}

inline Bytes ToUtf16(std::wstring_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    return {bytes, bytes + text.size() * sizeof(wchar_t)};
}
