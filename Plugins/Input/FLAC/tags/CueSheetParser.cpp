/*
 * Builds a CUESHEET metadata block from the text of a cue sheet, fed in line by line. ParseLine
 * hands each line to the function for its keyword, which checks it against what came before and
 * adds it to the gathered tracks; Finish then turns those and a lead-out into the block. Whether
 * the stream is CD audio is decided once, in the constructor, and brings stricter rules. A refused
 * line may already have changed the state, and Finish does not check for that, so the caller must
 * stop at the first false.
 */
#include "Plugins/Input/FLAC/tags/CueSheetParser.h"

#include <algorithm>
#include <utility>

#include "core/system/KvFunctionTrace.h"

namespace {

constexpr int64_t kSecondsPerMinute = 60;
constexpr int64_t kFramesPerSecond = 75;
/// Far beyond any recording, and small enough not to overflow at any sample rate.
constexpr int64_t kMaxMinutes = INT32_MAX;

constexpr uint32_t kCdSampleRate = 44'100;
constexpr uint32_t kCdBitsPerSample = 16;
constexpr uint32_t kCdMaxChannels = 2;
// 44,100 / 75 = 588 samples.
constexpr int64_t kCdSamplesPerFrame = kCdSampleRate / kFramesPerSecond;
// Two seconds, or 88,200 samples.
constexpr int64_t kCdLeadIn = int64_t{2} * kCdSampleRate;
constexpr int kCdMaxNumber = 99;
constexpr int kCdLeadOutNumber = 170;

/// Numbers and counts of tracks and index points are stored in one byte each.
constexpr int kMaxStoredNumber = UINT8_MAX;

constexpr int kCatalogLength = 13;
constexpr int kIsrcLength = 12;
constexpr int kIsrcOwnerLength = 5;
constexpr wchar_t kDigits[] = L"0123456789";
constexpr wchar_t kCapitalsAndDigits[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

/// How many units at the start of the text are in the set.
int tcsspn_Replacement(const KvString& text, const wchar_t* set) {
    const KvFunctionTrace trace(L"CFileInfo::tcsspn_Replacement");
    // When each unit is in the set the search gives npos, and min turns that into the length:
    // "123" with the digits gives 3.
    return static_cast<int>(std::min(text.View().find_first_not_of(set), text.View().size()));
}

bool ConsistsOf(const KvString& text, int length, const wchar_t* set) {
    return text.GetLength() == length && tcsspn_Replacement(text, set) == length;
}

bool IsWithin(int64_t value, int64_t lowest, int64_t highest) {
    return value >= lowest && value <= highest;
}

/// The text is ASCII, and the field zeroed; its last byte stays so.
template <size_t size>
void CopyToField(const KvString& text, char (&field)[size]) {
    std::ranges::transform(text.View().substr(0, size - 1), field,
                           [](wchar_t unit) { return static_cast<char>(unit); });
}

}  // namespace

// Takes minutes, seconds and frames: "03:25:30" at 44,100 Hz is 205 * 44,100 + 30 * 44,100 / 75 =
// 9,058,140 samples. Without a colon the seconds are empty and nothing is returned, which lets
// ParsePosition try the text as a plain number.
std::optional<int64_t> ParseCueTime(const KvString& text, uint32_t sampleRate) {
    int position = 0;
    const int64_t minutes = text.Tokenize(L":", &position).ToInt64();
    const KvString secondsText = text.Tokenize(L":", &position);
    const int64_t seconds = secondsText.ToInt64();
    const int64_t frames = text.Tokenize(L":", &position).ToInt64();
    if (secondsText.IsEmpty() || !IsWithin(minutes, 0, kMaxMinutes) || !IsWithin(seconds, 0, kSecondsPerMinute) ||
        !IsWithin(frames, 0, kFramesPerSecond))
        return std::nullopt;
    // Multiplying before dividing keeps the fraction: 30 frames at 32,000 Hz give 12,800 samples,
    // where 30 * (32,000 / 75) would give 12,780.
    return (minutes * kSecondsPerMinute + seconds) * sampleRate + frames * sampleRate / kFramesPerSecond;
}

/// What is left of a line.
class CueSheetParser::Words {
public:
    explicit Words(const KvString& line) : line_(line) {}

    /// Empty at the end of the line.
    KvString Next(const wchar_t* delimiters = L" ") { return line_.Tokenize(delimiters, &position_); }

    /// Nothing when the word is missing, or its number not between the limits.
    std::optional<int64_t> NextNumber(int64_t lowest, int64_t highest) {
        const KvString word = Next();
        const int64_t number = word.ToInt64();
        return !word.IsEmpty() && IsWithin(number, lowest, highest) ? std::optional(number) : std::nullopt;
    }

private:
    KvString line_;
    int position_ = 0;
};

// CD audio here means 44,100 Hz, 16 bits and at most two channels. Its lead-in is 88,200 samples,
// that of other streams 0, until a remark sets another.
CueSheetParser::CueSheetParser(const FLAC__StreamMetadata_StreamInfo& stream)
    : stream_(stream),
      isCd_(stream.sample_rate == kCdSampleRate && stream.bits_per_sample == kCdBitsPerSample &&
            stream.channels <= kCdMaxChannels),
      leadIn_(isCd_ ? kCdLeadIn : 0) {}

bool CueSheetParser::ParseLine(KvString line) {
    static constexpr struct {
        const wchar_t* keyword;
        bool (CueSheetParser::*parse)(Words&);
    } kCommands[] = {
        {L"CATALOG", &CueSheetParser::ParseCatalog}, {L"FILE", &CueSheetParser::ParseFile},
        {L"TRACK", &CueSheetParser::ParseTrack},     {L"FLAGS", &CueSheetParser::ParseFlags},
        {L"ISRC", &CueSheetParser::ParseIsrc},       {L"INDEX", &CueSheetParser::ParseIndex},
        {L"REM", &CueSheetParser::ParseRemark},
    };

    line.Trim();
    Words words(line);
    const KvString keyword = words.Next();
    for (const auto& command : kCommands) {
        if (KvStringEqualNoCase(keyword, command.keyword))
            return (this->*command.parse)(words);
    }
    // Keywords outside the table, such as TITLE, are accepted without effect; an empty line is
    // refused.
    return !line.IsEmpty();
}

// The last track is checked here because ParseTrack checks a track when the next one begins. The
// lead-out goes in last, at the end of the audio.
OwnedBlock CueSheetParser::Finish() const {
    if (tracks_.empty() || !IsLastTrackComplete())
        return nullptr;

    OwnedBlock block = NewBlock(FLAC__METADATA_TYPE_CUESHEET);
    FLAC__StreamMetadata_CueSheet& sheet = block->data.cue_sheet;
    CopyToField(catalog_, sheet.media_catalog_number);
    sheet.lead_in = static_cast<uint64_t>(leadIn_);
    sheet.is_cd = isCd_;
    for (const Track& track : tracks_) {
        if (!AppendTrack(*block, track, static_cast<uint64_t>(track.indexPoints.front().position)))
            return nullptr;
    }

    Track leadOut;
    leadOut.number = leadOutNumber_.value_or(isCd_ ? kCdLeadOutNumber : static_cast<int>(tracks_.size()));
    return AppendTrack(*block, leadOut, stream_.total_samples) ? std::move(block) : nullptr;
}

bool CueSheetParser::ParseCatalog(Words& words) {
    if (!catalog_.IsEmpty())
        return false;
    // With the quotation mark as a delimiter, a quoted number is read like a bare one.
    catalog_ = words.Next(L"\" ");
    return ConsistsOf(catalog_, kCatalogLength, kDigits);
}

// The name is not looked at, but a second FILE is refused, since the block describes a single
// stream.
bool CueSheetParser::ParseFile(Words& /*words*/) {
    return !std::exchange(hasFile_, true);
}

bool CueSheetParser::ParseTrack(Words& words) {
    const std::optional<int64_t> number = words.NextNumber(1, isCd_ ? kCdMaxNumber : kMaxStoredNumber);
    const KvString type = words.Next();
    // So 254 tracks pass, and a 255th is refused.
    const bool hasRoom = std::ssize(tracks_) + 1 < kMaxStoredNumber;  // The lead-out is counted too.
    if (!number || type.IsEmpty() || !hasRoom)
        return false;
    // CD tracks must run on without gaps, though the first may have any number in range: 5, 6, 7
    // passes, 5, 7 does not.
    if (!tracks_.empty() && (!IsLastTrackComplete() || (isCd_ && *number != tracks_.back().number + 1)))
        return false;

    Track& track = tracks_.emplace_back();
    track.number = static_cast<int>(*number);
    track.isAudio = KvStringEqualNoCase(type, L"AUDIO");
    return true;
}

bool CueSheetParser::ParseFlags(Words& words) {
    Track* track = GetTrackBeforeItsIndexPoints();
    if (!track || std::exchange(track->hasFlags, true))
        return false;
    for (KvString flag = words.Next(); !flag.IsEmpty(); flag = words.Next())
        track->preEmphasis |= KvStringEqualNoCase(flag, L"PRE");
    return true;
}

bool CueSheetParser::ParseIsrc(Words& words) {
    Track* track = GetTrackBeforeItsIndexPoints();
    if (!track || !track->isrc.IsEmpty())
        return false;
    track->isrc = words.Next();
    track->isrc.Remove(L'-');
    // "US-S1Z-99-00001" has become "USS1Z9900001": the first 5 may mix capitals and digits, the
    // other 7 must be digits. Small letters are refused.
    return ConsistsOf(track->isrc.Left(kIsrcOwnerLength), kIsrcOwnerLength, kCapitalsAndDigits) &&
           ConsistsOf(track->isrc.Mid(kIsrcOwnerLength), kIsrcLength - kIsrcOwnerLength, kDigits);
}

bool CueSheetParser::ParseIndex(Words& words) {
    if (tracks_.empty())
        return false;
    std::vector<IndexPoint>& points = tracks_.back().indexPoints;
    const std::optional<int64_t> number = words.NextNumber(0, isCd_ ? kCdMaxNumber : kMaxStoredNumber);
    const std::optional<int64_t> position = ParsePosition(words.Next());
    if (!number || !position || std::ssize(points) == kMaxStoredNumber)
        return false;
    // Numbers start at 0 or 1 and rise by one: 0, 1, 2 passes, 0, 2 does not.
    if (points.empty() ? *number > 1 : *number != points.back().number + 1)
        return false;
    // A CD's index points must also rise in time across tracks; elsewhere they are compared within
    // their own track.
    if (isCd_ && !FollowsLastIndexPoint(*position))
        return false;
    // The block stores the distance from the track's first index point, without a sign.
    if (!points.empty() && *position < points.front().position)
        return false;

    points.push_back({static_cast<int>(*number), *position});
    return true;
}

bool CueSheetParser::ParseRemark(Words& words) {
    const KvString name = words.Next();
    if (KvStringEqualNoCase(name, L"FLAC__lead-in"))
        return ParseLeadIn(words);
    if (KvStringEqualNoCase(name, L"FLAC__lead-out"))
        return ParseLeadOut(words);
    return !name.IsEmpty();
}

bool CueSheetParser::ParseLeadIn(Words& words) {
    const std::optional<int64_t> samples = words.NextNumber(0, INT64_MAX);
    // On a CD the lead-in must be whole frames: 88,200 is 150 * 588. A later remark replaces an
    // earlier one.
    if (!samples || (isCd_ && *samples % kCdSamplesPerFrame != 0))
        return false;
    leadIn_ = *samples;
    return true;
}

bool CueSheetParser::ParseLeadOut(Words& words) {
    const std::optional<int64_t> number = words.NextNumber(0, kMaxStoredNumber);
    // The position has to equal the stream's own length. A plain != would turn a negative number
    // into a huge unsigned one before comparing.
    if (leadOutNumber_ || !number || std::cmp_not_equal(words.Next().ToInt64(), stream_.total_samples))
        return false;
    leadOutNumber_ = static_cast<int>(*number);
    return true;
}

bool CueSheetParser::IsLastTrackComplete() const {
    // The numbers run on from 0 or 1, and a CD needs the 1.
    const std::vector<IndexPoint>& points = tracks_.back().indexPoints;
    return !points.empty() && (!isCd_ || points.back().number >= 1);
}

// FLAGS and ISRC belong between TRACK and its first INDEX; null makes their parsers refuse the
// line elsewhere.
CueSheetParser::Track* CueSheetParser::GetTrackBeforeItsIndexPoints() {
    return !tracks_.empty() && tracks_.back().indexPoints.empty() ? &tracks_.back() : nullptr;
}

std::optional<int64_t> CueSheetParser::ParsePosition(const KvString& text) const {
    const std::optional<int64_t> time = ParseCueTime(text, stream_.sample_rate);
    // Outside CD audio, a plain number such as 44100 is taken as a sample position.
    return time || isCd_ ? time : Words(text).NextNumber(0, INT64_MAX);
}

bool CueSheetParser::FollowsLastIndexPoint(int64_t position) const {
    // The current track may have no index points yet, so the search goes back to the latest track
    // that has.
    for (auto track = tracks_.rbegin(); track != tracks_.rend(); ++track) {
        if (!track->indexPoints.empty())
            return position > track->indexPoints.back().position;
    }
    // The first index point of a CD must be at 0.
    return position == 0;
}

bool CueSheetParser::AppendTrack(MetadataBlock& block, const Track& track, uint64_t offset) {
    FLAC__StreamMetadata_CueSheet_Track stored{};
    stored.offset = offset;
    stored.number = static_cast<FLAC__byte>(track.number);
    stored.type = !track.isAudio;
    stored.pre_emphasis = track.preEmphasis;
    CopyToField(track.isrc, stored.isrc);

    const uint32_t trackIndex = block.data.cue_sheet.num_tracks;
    if (!FLAC__metadata_object_cuesheet_insert_track(&block, trackIndex, &stored, true))
        return false;
    uint32_t count = 0;
    for (const IndexPoint& point : track.indexPoints) {
        // With points at 1,000 and 45,100 the track's offset is 1,000, and the stored distances
        // are 0 and 44,100. ParseIndex refuses a point before the first, so the subtraction does
        // not wrap.
        const FLAC__StreamMetadata_CueSheet_Index index = {static_cast<uint64_t>(point.position) - offset,
                                                           static_cast<FLAC__byte>(point.number)};
        if (!FLAC__metadata_object_cuesheet_track_insert_index(&block, trackIndex, count++, index))
            return false;
    }
    return true;
}
