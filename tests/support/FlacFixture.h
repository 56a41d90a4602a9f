// FLAC files made on the spot by libFLAC's encoder, together with the PCM that went into them.
#pragma once

#include <FLAC/metadata.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "tests/support/Sandbox.h"

using LibFlacBlock = std::unique_ptr<FLAC__StreamMetadata, decltype(&FLAC__metadata_object_delete)>;

enum class Signal {
    Music,  ///< Plucked notes over a little hiss; compresses about as well as a recording.
    Noise,  ///< Full scale, and does not compress.
    Silence,
};

struct FlacOptions {
    uint32_t bits = 16;
    uint32_t channels = 2;
    uint32_t sampleRate = 44'100;
    uint32_t samples = 10'000;  ///< Of each channel.
    uint32_t blockSize = 4096;
    Signal signal = Signal::Music;
    bool ogg = false;
    int oggSerialNumber = 1;
    /// As from a radio station: STREAMINFO has no total, no frame sizes and no MD5.
    bool live = false;
    /// Follow STREAMINFO, and stay the caller's. The encoder adds a comment block when there is none among them.
    std::vector<FLAC__StreamMetadata*> metadata = {};
};

struct FlacFixture {
    /// The PCM of `count` samples from `first` on, or as many as there are.
    Bytes PcmFrom(size_t first, size_t count = UINT32_MAX) const;

    Bytes file;
    Bytes pcm;                         ///< As the plug-in should deliver it.
    size_t blockBytes = 0;             ///< One sample of every channel.
    std::vector<size_t> frameOffsets;  ///< Where each frame starts in the file; native FLAC only.
};

/// The same options always give the same bytes. Throws when the encoder refuses them.
FlacFixture MakeFlac(const FlacOptions& options = {});

/// Writes the bytes to a file in the sandbox, and returns its full path.
KvString WriteFlac(const Bytes& file, const wchar_t* name = L"test.flac");
