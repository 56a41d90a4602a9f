// Properties to comments and back.
#include <clocale>

#include "tests/end-to-end/tagging/TaggingTest.h"

namespace {

using TagReading = TaggingTest;
using TagWriting = TaggingTest;

// 1 January 2009 is day 39814, and 15 May is day 39948.

constexpr struct {
    // ORGANIZATION is the key of Publisher, so the property called ORGANIZATION needs the prefixed
    // key to stay apart from it.
    const wchar_t* name;
    const char* key;
} kKeys[] = {
    {L"Name", "TITLE"},
    {L"Track #", "TRACKNUMBER"},
    {L"Disc #", "DISCNUMBER"},
    {L"ORGANIZATION", "KV_ORGANIZATION"},
    {L"Publisher", "ORGANIZATION"},
    {L"Embedded CUE", "CUESHEET"},
    {L"Initial Key", "INITIALKEY"},
    {L"Original Release Year", "ORIGINALYEAR"},
    {L"Release Medium", "MEDIA"},
    {L"Album Sort", "ALBUMSORT"},
    {L"Album Artist Sort", "ALBUMARTISTSORT"},
    {L"Artist Sort", "ARTISTSORT"},
    {L"title sort", "TITLESORT"},
    {L"Composer Sort", "COMPOSERSORT"},
    {L"Total Tracks", "TOTAL TRACKS"},
};

}  // namespace

TEST_F(TagReading, StreamFacts) {
    // 20,000 samples at 8000 Hz last 2.5 s.
    const FlacLayout layout = FlacLayout::With(
        {Padding(50'000)}, {.bits = 24, .channels = 1, .sampleRate = 8000, .samples = 20'000, .signal = Signal::Noise});
    Open(layout);

    EXPECT_EQ(Get(L"Duration"), L"2.5");
    // Bits divided by 2500 ms give kilobits per second. Only the audio counts: the 50,000 bytes of
    // padding would add 160.
    EXPECT_EQ(Get(L"Bitrate").ToInt64(), layout.audio.size() * 8 / 2500);
    EXPECT_EQ(Get(L"Channels"), L"1");
    EXPECT_EQ(Get(L"sample rate"), L"8000");
    EXPECT_EQ(Get(L"Bit Depth"), L"24");
    EXPECT_EQ(Get(L"Compression"), L"FLAC");
    EXPECT_EQ(Get(L"Support Tag Writing"), L"1");
}

TEST_F(TagReading, CommentsAnswerForProperties) {
    // Repeated artists are joined with "; " in file order, whatever the case of their keys, and
    // only the first equals sign splits a comment, so "ARTIST=B=C" gives "B=C". A CR LF inside an
    // artist also becomes a separator, with the LF kept, but a lone CR does not, and a title keeps
    // both.
    const struct {
        // An entry without an equals sign, one that is not valid UTF-8 and a key that merely
        // starts with TITLE give no answer for Name, whereas "TITLE=" gives an empty one.
        Comments comments;
        // Some properties can come from several keys, and rank decides, not position: ALBUM ARTIST
        // wins although it is stored last, then the prefixed key, then ALBUMARTIST.
        const wchar_t* name;
        // KV_DATE counts only when its year matches DATE. 39948.5 lies in 2009 and is returned
        // whole; 40313 is 15 May 2010, so the answer falls back to 1 January 2009, 39814. Without
        // DATE the answer is empty, not absent.
        const wchar_t* value;
    } cases[] = {
        {{"artist=A", "TITLE=x", "ARTIST=B=C"}, L"Artist", L"A; B=C"},
        {{"ARTIST=A\r\nB"}, L"Artist", L"A; \nB"},
        {{"TITLE=A\r\nB"}, L"Name", L"A\r\nB"},
        {{"ARTIST=A\rB", "ARTIST=C"}, L"Artist", L"A\rB; C"},
        {{"TITLE="}, L"Name", L""},
        {{"TITLE", "TITLE=caf\xE9", "TITLES=x"}, L"Name", kAbsent},
        {{"ALBUMARTIST=3", "OSTRAVEN:ALBUM ARTIST=2", "ALBUM ARTIST=1"}, L"Album Artist", L"1"},
        {{"ALBUMARTIST=3", "OSTRAVEN:ALBUM ARTIST=2"}, L"Album Artist", L"2"},
        {{"ALBUMARTIST=3"}, L"Album Artist", L"3"},
        {{"DISC #=2"}, L"Disc #", L"2"},
        {{"TRACKTOTAL=12"}, L"Total Tracks", L"12"},
        {{"DISCTOTAL=3"}, L"Total Discs", L"3"},
        {{"REPLAYGAIN_TRACK_GAIN=-6.50 dB", "REPLAY GAIN=1"}, L"Replay Gain", L"-6.5"},
        {{"REPLAY GAIN=+3,00 dB"}, L"Replay Gain", L"3"},
        {{"REPLAYGAIN_TRACK_PEAK=0.50", "PEAK LEVEL=1"}, L"Peak Level", L"0.50"},
        {{"PEAK LEVEL=1"}, L"Peak Level", L"1"},
        {{"DATE=2009", "KV_DATE=39948.5"}, L"Date", L"39948.5"},
        {{"DATE=2009", "KV_DATE=40313"}, L"Date", L"39814"},
        {{"KV_DATE=39948"}, L"Date", L""},
        {{"UITS APPLICATION BLOCK=x"}, L"uits application block", L"x"},
    };
    for (const auto& c : cases) {
        OpenWith(c.comments);
        // The first comment labels a failure, so a case needs at least one.
        EXPECT_EQ(Get(c.name), KvString(c.value)) << c.comments[0];
    }
}

TEST_F(TagReading, DescriptionListsTheBlocks) {
    Bytes cueSheet = ToBytes("1234567890123");
    // The fixed part of a cue sheet block takes 396 bytes and a track without index points 36,
    // which makes the 504 bytes in the expected text. The lead-out is stored as a track but not
    // counted in the description.
    cueSheet.resize(396 + 3 * 36);
    cueSheet[136] = 0x80;  // It is a CD,
    cueSheet[395] = 3;     // with two tracks and the lead-out.
    // Fifty characters are still shown in full; the extra x in front of B's value makes 51, which
    // is too long.
    const std::string longest(50, 'x');
    const FlacLayout layout =
        FlacLayout::With({Padding(10),
                          Picture(0xFFFF, "", Bytes(7)),
                          Picture(3, "", Bytes(9)),
                          Padding(20),
                          {FLAC__METADATA_TYPE_SEEKTABLE, Bytes(36)},
                          {FLAC__METADATA_TYPE_CUESHEET, cueSheet},
                          CommentBlock({"Title=\xC3\xA9", "A=" + longest, "B=x" + longest, "illegal"})},
                         {.sampleRate = 22'050, .live = true});
    Open(layout);

    // The two padding blocks are reported as one: 10 + 20 bytes, plus 4 for the block header that
    // merging frees, make 34. A seek point takes 18 bytes, so 36 hold two. The comment block has
    // 12 bytes for vendor and count, then 12, 56, 57 and 11 for the entries with their length
    // fields, 148 in all. The entry without an equals sign is listed with an empty name and value.
    EXPECT_EQ(Describe(), KvString(L"Free Lossless Audio Codec (FLAC)\n"
                                   L"  22.0 kHz Sample Rate\n  16 Bits Per Sample\n  2 Channels\n\n"
                                   L"  Min Block Size = 4096\n  Max Block Size = 4096\n"
                                   L"  Min Frame Size = 0\n  Max Frame Size = 0\n"
                                   L"  Padding Block = 34 bytes\n\n"
                                   L"# of Pictures = 2\n  Type 65535 (7 bytes)\n  Type 3 (9 bytes)\n\n"
                                   L"SeekTable Block (36 bytes):\n  # of points = 2\n\n"
                                   L"Cuesheet Block (504 bytes):\n  Media Catalog # = 1234567890123\n"
                                   L"  CD-DA = True\n  # of Tracks = 2\n\n"
                                   L"Vorbis Comment Block (148 bytes):\n  Vendor String = test\n"
                                   L"  Title = \u00E9\n  A = ") +
                              Repeat(L'x', 50) + L"\n  B = <Too Long To Display>\n   = \n");
}

TEST_F(TagWriting, NamesMapToTheSameKeysBothWays) {
    OpenWith({});
    Comments expected;
    for (const auto& [name, key] : kKeys) {
        // Each name doubles as its value, so a value that ends up under the wrong key is noticed.
        EXPECT_TRUE(Set(name, name));
        expected.push_back(std::string(key) + "=" + KvWideToUtf8(name).get());
    }
    EXPECT_EQ(CommentsAfterClose(), expected);

    // A new object has to find the values in the file, not in what Set left in memory.
    Reopen();
    for (const auto& [name, key] : kKeys)
        EXPECT_EQ(Get(name), KvString(name));
}

TEST_F(TagWriting, ValuesReplaceTheirComments) {
    // Setting a property removes its old comments and appends the new ones, while the others keep
    // their order, even an entry without an equals sign. "A ; B" becomes two trimmed ARTIST
    // comments, but a Comment is stored unsplit.
    const struct {
        // Old keys of the same property go too: "DISC #" gives way to DISCNUMBER, and PUBLISHER to
        // ORGANIZATION. Album Artist is written under two keys.
        Comments before;
        const wchar_t* name;
        // A gain is stored with a sign, two decimals and "dB", a peak with six decimals. For a
        // date, DATE holds the year, and KV_DATE is added when the year alone does not say it:
        // 39948 needs both, 39814 only DATE. 39813.99999995 is about 4 ms short of midnight and
        // counts as 1 January 2009.
        const wchar_t* value;
        Comments after;
        // False does not mean that nothing changed. A gain of "0" or "abc" and a peak of "n/a"
        // answer false and still delete the old comments, whereas an overflowing "1e999" or an
        // unreadable date leaves them alone.
        bool answer = true;
    } cases[] = {
        {{"artist=1", "illegal", "A=2", "ARTIST=3"}, L"Artist", L"A ; B", {"illegal", "A=2", "ARTIST=A", "ARTIST=B"}},
        {{}, L"Comment", L"A; B", {"COMMENT=A; B"}},
        {{"TITLE=1", "TITLE=2"}, L"Name", L"", {}},
        {{"YEAR=1"}, L"year", L"2009", {"YEAR=1"}, false},
        {{"ALBUM ARTIST=1"}, L"Album Artist", L"A", {"ALBUMARTIST=A", "ALBUM ARTIST=A"}},
        {{"DISC #=1"}, L"Disc #", L"2", {"DISCNUMBER=2"}},
        {{"PUBLISHER=1", "ORGANIZATION=2"}, L"Publisher", L"X", {"ORGANIZATION=X"}},
        {{"REPLAY GAIN=1"}, L"Replay Gain", L"3.2", {"REPLAYGAIN_TRACK_GAIN=+3.20 dB"}},
        {{}, L"Replay Gain", L"-6,5", {"REPLAYGAIN_TRACK_GAIN=-6.50 dB"}},
        {{"REPLAY GAIN=1", "replaygain_track_gain=2"}, L"Replay Gain", L"0", {}, false},
        {{"PEAK LEVEL=1"}, L"Peak Level", L"0.98854", {"REPLAYGAIN_TRACK_PEAK=0.988540"}},
        {{"REPLAYGAIN_TRACK_PEAK=1"}, L"Peak Level", L"", {}, false},
        {{"YEAR=1", "DATE=2"}, L"Date", L"39948", {"DATE=2009", "KV_DATE=39948"}},
        {{"YEAR=1", "KV_DATE=2"}, L"Date", L"39814", {"DATE=2009"}},
        {{}, L"Date", L"39814.5", {"DATE=2009", "KV_DATE=39814.5"}},
        {{}, L"Date", L"39814.00000116", {"DATE=2009", "KV_DATE=39814.00000116"}},  // 0.1 s
        {{}, L"Date", L"39814.00000579", {"DATE=2009"}},                            // 0.5 s
        {{}, L"Date", L"39813.99999995", {"DATE=2009"}},
        {{"DATE=1", "KV_DATE=2"}, L"Date", L"", {}},
        {{"DATE=1", "KV_DATE=2"}, L"Date", L"0", {"KV_DATE=0"}},
        {{"DATE=1"}, L"Date", L"abc", {"DATE=1"}, false},
        {{"DATE=1"}, L"Date", L"1e9", {"DATE=1"}, false},
        {{"DATE=1"}, L"Date", L"2009-05-15", {"DATE=1"}, false},
        {{"REPLAY GAIN=1"}, L"Replay Gain", L"+.5 dB", {"REPLAYGAIN_TRACK_GAIN=+0.50 dB"}},
        {{"REPLAY GAIN=1"}, L"Replay Gain", L"1e999", {"REPLAY GAIN=1"}, false},
        {{"REPLAY GAIN=1"}, L"Replay Gain", L"-1e999", {"REPLAY GAIN=1"}, false},
        {{"PEAK LEVEL=1"}, L"Peak Level", L"1e999", {"PEAK LEVEL=1"}, false},
        {{"REPLAY GAIN=1", "REPLAYGAIN_TRACK_GAIN=2"}, L"Replay Gain", L"abc", {}, false},
        {{"REPLAY GAIN=1"}, L"Replay Gain", L"-inf", {}, false},
        {{"PEAK LEVEL=1", "REPLAYGAIN_TRACK_PEAK=2"}, L"Peak Level", L"n/a", {}, false},
        {{}, L"", L"x", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(KvString(c.name) + L"=" + c.value);
        OpenWith(c.before);
        EXPECT_EQ(Set(c.name, c.value), c.answer);
        EXPECT_EQ(CommentsAfterClose(), c.after);
    }
}

TEST_F(TagWriting, LevelsAreStoredWithAPointInEveryLocale) {
    // The German locale writes a decimal comma; without it the test would prove nothing, so it
    // stops here.
    ASSERT_TRUE(std::setlocale(LC_ALL, "German"));
    OpenWith({});
    EXPECT_TRUE(Set(L"Replay Gain", L"-6,5"));
    // The answer follows the locale, but the file below must not.
    EXPECT_EQ(Get(L"Replay Gain"), L"-6,5");
    EXPECT_EQ(CommentsAfterClose(), Comments{"REPLAYGAIN_TRACK_GAIN=-6.50 dB"});
}

TEST_F(TagWriting, CharactersBeyondTheBasicPlaneComeBackWhole) {
    OpenWith({});
    // The last character is a surrogate pair in UTF-16 and must become one sequence of four bytes
    // in UTF-8, not two of three.
    EXPECT_TRUE(Set(L"Name", L"\u00E9\u4E2D\U0001D11E"));
    EXPECT_EQ(CommentsAfterClose(), Comments{"TITLE=\xC3\xA9\xE4\xB8\xAD\xF0\x9D\x84\x9E"});
    Reopen();
    EXPECT_EQ(Get(L"Name"), L"\u00E9\u4E2D\U0001D11E");
}

TEST_F(TagWriting, WhatFlacCannotStoreIsRefusedBeforeAnythingIsDeleted) {
    // There is a comment for each property refused below and for its alternative keys, so that a
    // deletion made too early shows up.
    Comments comments = {"ARTIST=1", "ALBUMARTIST=2", "ALBUM ARTIST=3", "PUBLISHER=4", "DISC #=5", "YEAR=6", "DATE=7"};
    const struct {
        const wchar_t* name;
        // D834 and DD1E are halves of a surrogate pair and invalid alone, even after a good first
        // artist. Names must be ASCII without an equals sign. A block holds at most 2^24 - 1
        // bytes, so the long artist would fit by itself but not beside the other comments.
        KvString value;
    } cases[] = {
        {L"Artist", L"fine; half \xD834"},
        {L"Artist", L"\xFFFF"},
        {L"Publisher", L"\xDD1E"},
        {L"Disc #", L"\xD834"},
        {L"Date", L"39948 \xD834"},
        {L"K\u00FCnstler", L"x"},
        {L"\u0416anr", L"x"},
        {L"A=B", L"x"},
        {L"Artist", Repeat(L'x', (1 << 24) - 50)},
        {L"Album Artist", Repeat(L'x', 1 << 23)},  // Fits once, but is stored twice.
    };
    OpenWith(comments);
    for (const auto& c : cases)
        EXPECT_FALSE(Set(c.name, c.value)) << KvString(c.name);

    // An accepted change after all the refusals shows that the object still works and that nothing
    // else reaches the file.
    EXPECT_TRUE(Set(L"Name", L"kept"));
    comments.push_back("TITLE=kept");
    EXPECT_EQ(CommentsAfterClose(), comments);
}

TEST_F(TagWriting, ATrackReferenceHasKeysOfItsOwn) {
    const KvString upperCase = SandboxPath(L"music\\song.FLAC;4");
    const KvString wrapped = KvFormat(L"<XMLFN version=\"1.0\"><Item Name=\"Filename\">%s;4</Item></XMLFN>", path);
    for (const KvString& name : {path + L";4", upperCase, wrapped}) {
        SCOPED_TRACE(name);
        OpenWith({"TITLE=whole", "ARTIST=all", "TITLE[4]=old", "ALBUM=old"});
        // The same object is opened a second time, now for track 4 instead of the whole file.
        ASSERT_TRUE(info->Open(name));
        EXPECT_EQ(Get(L"Name"), L"old");
        // The whole file's artist does not stand in for a missing ARTIST[4]. Album, in contrast,
        // has one plain key that is read and replaced for every track.
        EXPECT_EQ(Get(L"Artist"), kAbsent);

        EXPECT_TRUE(Set(L"Name", L"new") && Set(L"Artist", L"A") && Set(L"Album", L"new"));
        EXPECT_EQ(CommentsAfterClose(),
                  (Comments{"TITLE=whole", "ARTIST=all", "TITLE[4]=new", "ARTIST[4]=A", "ALBUM=new"}));
    }

    // Removing all tags is for the whole file, whichever track it was opened for.
    OpenWith({"TITLE=whole", "TITLE[2]=other", "TITLE[4]=old"}, L";4");
    // Makes sure that the object really is on track 4 before everything goes.
    ASSERT_EQ(Get(L"Name"), L"old");
    EXPECT_EQ(info->TagControl(TAG_CONTROL_REMOVE_ALL), 0);
    EXPECT_EQ(CommentsAfterClose(), Comments());
}

TEST_F(TagWriting, AccessToPhcIsLogged) {
    OpenWith({});
    // Capturing starts before the first Get, which must log a miss; the second one, after Set,
    // logs the value.
    const CapturedLog log;
    Get(L"phc");
    Set(L"PHC", L"7");
    Get(L"phc");
    for (const char* line :
         {"GetAttribute: getting phc in file ", "phc not found", "setting phc to 7 in file", "phc=7"})
        EXPECT_TRUE(log.Contains(line)) << line;
}

TEST_F(TagWriting, RemovingAllTagsTakesThePicturesOnlyWhenTheSettingSaysSo) {
    const FlacLayout layout = FlacLayout::With({Picture(3, "image/png", Bytes(100)), CommentBlock({"A=1", "illegal"}),
                                                Picture(4, "image/png", Bytes(100)), Padding(1000)});
    for (const bool removesPictures : {false, true}) {
        WriteSetting(L"Plugins\\Input\\FLAC", L"Remove Image Block", removesPictures ? L"1" : nullptr);
        Open(layout);
        EXPECT_EQ(info->TagControl(TAG_CONTROL_REMOVE_ALL), 0);
        EXPECT_EQ(Get(L"Image File") == kAbsent, removesPictures);
        // The description still counts two pictures after their removal but lists none, so the
        // blank line directly follows the count only then.
        EXPECT_EQ(Describe().Find(L"# of Pictures = 2\n\n") > 0, removesPictures);

        EXPECT_TRUE(info->Close());
        // The comment block itself stays, emptied.
        EXPECT_EQ(Stored().Find(FLAC__METADATA_TYPE_VORBIS_COMMENT), std::vector{CommentBlock({})});
        EXPECT_EQ(Stored().Find(FLAC__METADATA_TYPE_PICTURE).size(), removesPictures ? 0 : 2);
        // The length must not change, even when both pictures go.
        EXPECT_EQ(ReadBytes(path).size(), layout.Join().size());
    }
    // The last object still answers after Close, and it reports tags although its comment block is
    // now empty. The code 7 gets -1.
    EXPECT_EQ(info->TagControl(TAG_CONTROL_CODE_1), 0);
    EXPECT_EQ(info->TagControl(TAG_CONTROL_HAS_TAGS), 1);
    EXPECT_EQ(info->TagControl(TAG_CONTROL_CODE_3), 1);
    EXPECT_EQ(info->TagControl(7), -1);
}
