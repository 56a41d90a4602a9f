// The audio input for FLAC and Ogg FLAC of up to 24 bits, from a file, from memory or from a radio stream.
// It allocates its PCM buffer when it is opened, and nothing for each frame.
#pragma once

#include <FLAC++/decoder.h>

#include <cstdint>
#include <optional>

#include "Plugins/Input/FLAC/decode/CDecoderCommon.h"
#include "Plugins/Input/FLAC/decode/COggFlacFilter.h"
#include "Plugins/Input/FLAC/decode/CPeekableSource.h"
#include "Plugins/Input/FLAC/decode/KvAudioInputBase.h"
#include "Plugins/Input/FLAC/options/CConfigDialog.h"

class CIcyReader;

class CFlacDecoder final : public KvAudioInputBase, private FLAC::Decoder::Stream, private CDecoderCommon {
public:
    explicit CFlacDecoder(IKvReaderFactory* factory);
    ~CFlacDecoder() override;

    /// Lets go of whatever was open before.
    int Open(const wchar_t* path) noexcept override;
    int GetInfo(KvAudioInfo code, IKvDllString* out) noexcept override;
    int SetInfo(KvAudioInfo code, const wchar_t* value) noexcept override;
    int Command(KvAudioCommand code) noexcept override;
    int DecodeMore() noexcept override;

private:
    enum class Container { Native, Ogg };
    enum class SeekResult { Landed, Refused, NotFound };

    static constexpr double kMillisecondsPerSecond = 1000;

    /// What one run of libFLAC over the source has found, so that the next run can start afresh.
    struct Progress {
        FLAC__StreamMetadata_StreamInfo streamInfo{};  ///< Zeros until it has arrived.
        uint64_t currentSample = 0;                    ///< The first of the last decoded frame.
        bool isPastTotal = false;                      ///< That frame had the last sample that STREAMINFO knows of.
        uint64_t skipTo = 0;                           ///< Earlier samples are dropped; 0 once it has been reached.
        uint64_t frameStart = 0;                       ///< In bytes; 0 when unknown.
        bool decodeError = false;                      ///< Survives seeks.
        bool seeking = false;
        bool findingFrame = false;  ///< A refused seek has left libFLAC in the middle of a frame.
    };

    // CFlacDecoder.cpp
    void Close();
    void ForgetStream();
    bool OpenSource(const wchar_t* path);
    bool StartDecoding();
    bool ReadMetadataAs(Container container);
    bool CanDecode() const;
    uint64_t GetDecodePosition() const;
    int64_t ToMilliseconds(uint64_t samples) const;

    // CFlacDecoderSeeking.cpp
    bool SeekToTime(const KvString& milliseconds);
    SeekResult SeekToSample(uint64_t sample);
    bool SeekWithinOggPage(uint64_t sample);
    bool Recover();

    // CFlacDecoderCallbacks.cpp
    FLAC__StreamDecoderReadStatus read_callback(FLAC__byte buffer[], size_t* bytes) noexcept override;
    FLAC__StreamDecoderSeekStatus seek_callback(FLAC__uint64 offset) noexcept override;
    FLAC__StreamDecoderTellStatus tell_callback(FLAC__uint64* offset) noexcept override;
    FLAC__StreamDecoderLengthStatus length_callback(FLAC__uint64* length) noexcept override;
    bool eof_callback() noexcept override;
    FLAC__StreamDecoderWriteStatus write_callback(const FLAC__Frame* frame,
                                                  const FLAC__int32* const samples[]) noexcept override;
    void metadata_callback(const FLAC__StreamMetadata* block) noexcept override;
    void error_callback(FLAC__StreamDecoderErrorStatus status) noexcept override;
    bool MustStopAtError() const { return progress_.decodeError && !options_.DecodesThroughErrors(); }
    bool MatchesStreamInfo(const FLAC__FrameHeader& header) const;
    uint64_t GetFirstSample(const FLAC__FrameHeader& header) const;
    void MeasureBitrate(const FLAC__FrameHeader& header);
    bool Store(const FLAC__FrameHeader& header, const FLAC__int32* const samples[], uint32_t skipped);

    CConfigDialog options_;
    CIcyReader* icyReader_ = nullptr;  ///< The reader, when the source is a stream.
    CPeekableSource source_;
    std::optional<COggFlacFilter> ogg_;  ///< Between the source and libFLAC, when the container is Ogg.
    Progress progress_;
};
