// The cue file beside an album, which opening one of its tracks imports.
#include <span>
#include <sstream>

#include "tests/end-to-end/tagging/TaggingTest.h"

namespace {

// At this rate the tests expect a CD sheet. The other two rates, 96,000 and 32,000, expect a sheet
// that is not one, with looser rules.
constexpr uint32_t kCd = 44'100;
constexpr uint32_t kStudio = 96'000;
// Needs 33 bits: 6,000,000,000 is 2^32 + 1,705,032,704, so a count cut to 32 bits would show up as
// a wrong lead-out offset.
constexpr uint64_t kTotal = 6'000'000'000;

// One track whose index point lies at the very start. It ends with a newline, so a case can put
// lines before or after it.
const std::wstring kFirstTrack = L"TRACK 01 AUDIO\nINDEX 01 00:00:00\n";

/// Claims more samples than 32 bits hold; nothing here decodes them.
FlacLayout MakeAlbum(uint32_t sampleRate) {
    FlacLayout album = FlacLayout::With({Padding(20'000)}, {.sampleRate = sampleRate, .samples = 100});
    Bytes& streamInfo = album.blocks[0].data;
    // STREAMINFO keeps the count in 36 bits: the low half of byte 13, then bytes 14 to 17. The
    // encoder was given 100 samples, so that half is still zero, and OR-ing in 1 leaves the sample
    // size in the upper half alone. The loop then fills bytes 17 down to 14, least significant
    // first.
    streamInfo[13] |= kTotal >> 32;
    for (int i = 0; i < 4; ++i)
        streamInfo[17 - i] = static_cast<uint8_t>(kTotal >> 8 * i);
    return album;
}

// Both ends are included, so 1 to 255 gives 255 entries. The format must take exactly one int.
std::wstring Numbered(const wchar_t* format, int first, int last) {
    std::wstring lines;
    for (int number = first; number <= last; ++number)
        lines += KvFormat(format, number).View();
    return lines;
}

class CueSheets : public TaggingTest {
protected:
    // Stores the characters as they lie in memory, which on Windows is UTF-16. No byte order mark
    // is added; a text that wants one starts with it.
    void WriteCueFile(const std::wstring& text) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
        WriteBytes(SandboxPath(L"music\\song.cue"), {bytes, bytes + text.size() * sizeof(wchar_t)});
    }

    /// Saves, and spells out what libFLAC finds: for each track "number@offset", then its index points.
    std::string SaveAndSummarize() {
        // An import alone gives Close nothing to store, so another attribute is changed along with
        // it.
        EXPECT_TRUE(Set(L"Album", L"any change") && info->Close());
        const LibFlacBlock block = ReadWithLibFlac(FLAC__METADATA_TYPE_CUESHEET);
        if (!block)
            return "none";
        const FLAC__StreamMetadata_CueSheet& sheet = block->data.cue_sheet;
        std::ostringstream text;
        text << (sheet.is_cd ? "CD " : "") << sheet.lead_in << " '" << sheet.media_catalog_number << "'";
        for (const auto& track : std::span(sheet.tracks, sheet.num_tracks)) {
            // The numbers are bytes, which a stream would print as characters, hence the int. An
            // index offset counts from its track's offset, not from the start of the audio.
            text << "; " << int{track.number} << '@' << track.offset << (track.type ? " data" : "")
                 << (track.pre_emphasis ? " pre" : "") << (*track.isrc ? " " : "") << track.isrc;
            for (const auto& index : std::span(track.indices, track.num_indices))
                text << ' ' << int{index.number} << '+' << index.offset;
        }
        return text.str();
    }
};

}  // namespace

TEST_F(CueSheets, ASheetBecomesABlock) {
    // A CD second has 75 frames of 588 samples: 02:59:74 is (179 * 75 + 74) * 588 = 7,937,412, and
    // 02:60:75 lies 76 frames or 44,688 samples later. At 32,000 Hz, 00:01:74 is 149 * 32,000 /
    // 75, cut to 63,573. Where the text names no lead-out, the sheet gets track 170 on a CD and
    // otherwise the lowest free number: 2 beside tracks 1 and 3.
    const struct {
        uint32_t sampleRate;
        std::wstring text;
        const char* stored;
    } cases[] = {
        {kCd,
         L"\uFEFFREM GENRE Rock\r\nCATALOG \"1234567890123\"\r\nFILE \"song.flac\" WAVE\r\n"
         L"  TRACK 01 AUDIO\r\n    TITLE \"One\"\r\n    FLAGS DCP pre\r\n    ISRC AB-C12-34-56789\r\n"
         L"    INDEX 01 00:00:00\r\n"
         L"  track  02 MODE1/2352\r\n    index 00 02:59:74\r\n    INDEX 01 02:60:75",
         "CD 88200 '1234567890123'; 1@0 pre ABC123456789 1+0; 2@7937412 data 0+0 1+44688; 170@6000000000"},
        {kCd, L"REM FLAC__lead-in 588\nREM FLAC__lead-out 99 6000000000\n" + kFirstTrack,
         "CD 588 ''; 1@0 1+0; 99@6000000000"},
        {kStudio, kFirstTrack + L"TRACK 03 AUDIO\nINDEX 00 03:00:15\nINDEX 01 5000000000\n",
         "0 ''; 1@0 1+0; 3@17299200 0+0 1+4982700800; 2@6000000000"},
        {32'000, L"TRACK 255 AUDIO\nINDEX 0 00:01:74\n", "0 ''; 255@63573 0+0; 1@6000000000"},
    };
    for (const auto& c : cases) {
        // Opening does the import, so the cue file has to be there first.
        WriteCueFile(c.text);
        Open(MakeAlbum(c.sampleRate), L";1");
        // The text comes back as written, byte order mark included, with a final newline added if
        // it had none.
        EXPECT_EQ(Get(L"Embedded CUE").View(), c.text + (c.text.ends_with(L'\n') ? L"" : L"\n"));
        EXPECT_EQ(SaveAndSummarize(), c.stored);
    }
}

TEST_F(CueSheets, AFaultAnywhereFailsTheWholeImport) {
    const std::wstring track = L"TRACK 01 AUDIO\n";
    const std::wstring index = L"INDEX 01 00:00:00\n";
    // Several rows fail only because of the CD rate: a jump from track 1 to 3 and a plain sample
    // number as offset are both accepted at 96,000 Hz. Two of the last rows hit byte-sized limits:
    // 255 tracks leave no number for the lead-out, and index points 0 to 255 are 256, one more
    // than their count can hold.
    const struct {
        uint32_t sampleRate;
        std::wstring text;
    } cases[] = {
        {kCd, L"REM nothing\n"},
        {kCd, track + L"\n" + index},
        {kCd, L"REM\n" + kFirstTrack},
        {kCd, L"FILE a\nFILE b\n" + kFirstTrack},
        {kCd, L"CATALOG 123456789012\n" + kFirstTrack},
        {kCd, L"CATALOG 1234567890123\nCATALOG 1234567890123\n" + kFirstTrack},
        {kCd, L"REM FLAC__lead-in 100\n" + kFirstTrack},
        {kCd, L"REM FLAC__lead-out 170 1705032704\n" + kFirstTrack},  // The total's low 32 bits.
        {kCd, index + kFirstTrack},
        {kCd, L"TRACK 01\n" + index},
        {kCd, L"TRACK 100 AUDIO\n" + index},
        {kCd, kFirstTrack + L"TRACK 03 AUDIO\nINDEX 01 01:00:00\n"},
        {kCd, kFirstTrack + L"TRACK 02 AUDIO\n" + index},
        {kCd, kFirstTrack + L"FLAGS PRE\n"},
        {kCd, kFirstTrack + L"INDEX 03 01:00:00\n"},
        {kCd, kFirstTrack + L"INDEX 02 00:61:00\n"},
        {kCd, kFirstTrack + L"INDEX 02 588\n"},
        {kCd, kFirstTrack + L"INDEX 02 9223372036854775807:00:00\n"},
        {kCd, track + L"INDEX 01 00:00:01\n"},
        {kCd, track + L"INDEX 00 00:00:00\n"},
        {kCd, track + L"ISRC abC123456789\n" + index},
        {kCd, track + L"ISRC ABC1234567890\n" + index},
        {kStudio, track + kFirstTrack},
        {kStudio, kFirstTrack + track},
        {kStudio, track + L"INDEX 02 0\n"},
        {kStudio, track + L"INDEX 00 100\nINDEX 01 99\n"},
        {kStudio, L"TRACK 256 AUDIO\n" + index},
        {kStudio, L"REM FLAC__lead-out 256 6000000000\n" + kFirstTrack},
        {kStudio, Numbered(L"TRACK %d AUDIO\nINDEX 01 0\n", 1, 255)},
        {kStudio, track + Numbered(L"INDEX %d 0\n", 0, 255)},
    };
    for (const auto& c : cases) {
        WriteCueFile(c.text);
        Open(MakeAlbum(c.sampleRate), L";1");
        EXPECT_EQ(Get(L"Embedded CUE"), kAbsent);
        EXPECT_EQ(Describe().Find(L"Cuesheet Block"), -1) << KvString(c.text);
    }
}

TEST_F(CueSheets, OnlyATrackReferenceImportsAndOnlyAChangeStoresIt) {
    const FlacLayout album = MakeAlbum(kCd);
    WriteCueFile(kFirstTrack);
    Open(album, L";1");
    // Destroys the object, which is its last chance to write. The imported sheet must not count as
    // a change.
    info.Reset();
    EXPECT_TRUE(ReadBytes(path) == album.Join());
    Reopen();
    EXPECT_EQ(SaveAndSummarize(), "none");

    Reopen(L";1");
    EXPECT_EQ(SaveAndSummarize(), "CD 88200 ''; 1@0 1+0; 170@6000000000");
    WriteCueFile(kFirstTrack + L"INDEX 02 00:01:00\n");
    // The file already has a block from the save before, and the extension is now in capitals. The
    // sheet imported anew must take the place of the stored one, not join it.
    ASSERT_TRUE(info->Open(SandboxPath(L"music\\song.FLAC;1")));
    EXPECT_EQ(SaveAndSummarize(), "CD 88200 ''; 1@0 1+0 2+44100; 170@6000000000");
    EXPECT_EQ(Stored().Find(FLAC__METADATA_TYPE_CUESHEET).size(), 1);
}
