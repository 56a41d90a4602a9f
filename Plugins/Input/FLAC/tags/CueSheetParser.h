// Makes a CUESHEET block from the lines of a cue sheet. Commands that the block has no place for are ignored;
// anything malformed, or too large for the block's fields, fails the whole sheet.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Plugins/Input/FLAC/tags/MetadataBlock.h"
#include "core/text/KvString.h"

/// "mm:ss:ff", at 75 frames a second, as a number of samples; nothing when it is malformed.
std::optional<int64_t> ParseCueTime(const KvString& text, uint32_t sampleRate);

class CueSheetParser {
public:
    /// A stream that could have come from an audio CD is held to the stricter rules of one.
    explicit CueSheetParser(const FLAC__StreamMetadata_StreamInfo& stream);

    /// After a false answer the parser is of no further use.
    bool ParseLine(KvString line);
    /// The block with its lead-out track; null when the sheet is incomplete.
    OwnedBlock Finish() const;

private:
    class Words;

    struct IndexPoint {
        int number;
        int64_t position;  ///< From the start of the stream.
    };

    struct Track {
        int number = 0;
        bool isAudio = true;
        bool hasFlags = false;
        bool preEmphasis = false;
        KvString isrc;
        std::vector<IndexPoint> indexPoints;
    };

    bool ParseCatalog(Words& words);
    bool ParseFile(Words& words);
    bool ParseTrack(Words& words);
    bool ParseFlags(Words& words);
    bool ParseIsrc(Words& words);
    bool ParseIndex(Words& words);
    bool ParseRemark(Words& words);
    bool ParseLeadIn(Words& words);
    bool ParseLeadOut(Words& words);

    bool IsLastTrackComplete() const;
    /// The last track, as long as it has no index point; else null.
    Track* GetTrackBeforeItsIndexPoints();
    std::optional<int64_t> ParsePosition(const KvString& text) const;
    bool FollowsLastIndexPoint(int64_t position) const;
    static bool AppendTrack(MetadataBlock& block, const Track& track, uint64_t offset);

    FLAC__StreamMetadata_StreamInfo stream_;
    bool isCd_;
    int64_t leadIn_;
    KvString catalog_;
    bool hasFile_ = false;
    std::optional<int> leadOutNumber_;
    std::vector<Track> tracks_;
};
