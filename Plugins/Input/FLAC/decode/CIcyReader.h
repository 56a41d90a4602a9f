// Takes the ICY metadata out of a radio stream, and keeps the title that it carries.
//
// After every `interval` bytes of audio the server sends a block: one length byte, then 16 times that many bytes of
// text such as "StreamTitle='Artist - Song';", padded with zeros. A stream without an interval passes through.
// Positions and the length are those of the inner reader, so they count the blocks too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Plugins/Input/FLAC/decode/IKvAudioInput.h"
#include "Plugins/Input/FLAC/decode/VForwardingReader.h"
#include "core/containers/KvOwnedPtr.h"

class CIcyReader final : public VForwardingReader {
public:
    /// The inner reader is open already.
    explicit CIcyReader(KvOwnedPtr<IKvReader> inner);

    int Read(void* buffer, int count) override;
    /// Blocks can only be found by reading up to them, so a seek far ahead stops at the last one that is known.
    int64_t Seek(int64_t position, KvSeekOrigin origin) override;
    int Write(const void*, int) override { return 0; }

    /// Of a header at the start of the data, which Read delivers like audio; 0 when there is none.
    int GetHeaderLength() const { return static_cast<int>(blockPositions_.front() - interval_); }

    // For a seekable stream, these count only what Read delivers. The length is too great while blocks are still to
    // come.
    int64_t GetAudioPosition();
    int64_t GetAudioLength();
    /// Refuses what lies beyond the first block that has not been read yet.
    bool SeekToAudio(int64_t position);

    /// Answers the three stream texts as IKvAudioInput::GetInfo does; an empty one has no value.
    int GetStreamInfo(KvAudioInfo code, IKvDllString* out) const;
    KvString GetArtist() const { return artist_; }
    /// The player asks for a third text, which ICY does not have.
    KvString GetExtraText() const { return {}; }
    /// The station's name, until the first title arrives.
    KvString GetTitle() const { return title_; }

private:
    struct Block {
        int size;        ///< With its length byte.
        bool plausible;  ///< False when it looks like audio, which means that we have lost the rhythm.
    };

    struct TitleChange {
        int64_t position;
        KvString title;
    };

    bool HasMetadata() const { return interval_ > 0; }

    // CIcyReaderHeaders.cpp
    void ReadResponseHeaders();
    int ReadInlineHeader();

    // CIcyReader.cpp
    void PassBlock();
    Block ReadMetadataBlock(int64_t position);
    void SetTitle(int64_t position, const KvString& title);

    // CIcyReaderSeeking.cpp
    int64_t GetAudioBefore(size_t block) const {
        return blockPositions_.front() + static_cast<int64_t>(block) * interval_;
    }
    bool MoveTo(int64_t position);
    std::optional<Block> ReadBlockAt(int64_t position);
    int64_t LandAt(int64_t position);
    void RestoreTitle(int64_t position);
    void Resync(int64_t position);
    size_t FindTrustedBlock(int64_t position);
    bool RetraceBlocks(size_t trusted, int64_t position);

    int interval_ = 0;
    std::string readAhead_;       ///< What the search for a header has taken from a stream that cannot go back.
    int64_t metadataLength_ = 0;  ///< Of all blocks up to the furthest that has been read.
    int64_t audioLeft_ = 0;       ///< Until the next block.
    /// Where the blocks start, ascending. The first is known from the outset; only a seekable stream records more.
    std::vector<int64_t> blockPositions_;
    size_t lastRetraced_ = 0;  ///< Up to this index a resync has confirmed the positions.
    KvString title_;
    KvString artist_;
    std::vector<TitleChange> titleHistory_;
};
