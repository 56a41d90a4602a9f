/*
 * Builds FLAC, Ogg, radio and cue sheet seeds in memory and runs the plug-in on mutants of them.
 * Playing opens the input, then reads, queries and seeks; tagging decodes a file, edits its tags
 * and decodes it again to compare the sound. Both release the plug-in's object first and then
 * count the readers that are left. That the plug-in refuses damaged input is no fault; a leaked
 * reader, changed audio or a file altered by a refused write is.
 */
#include <FLAC++/metadata.h>

#include <memory>

#include "Plugins/Input/FLAC/tags/IKvAudioFileInfo.h"
#include "core/module/KvDllString.h"
#include "tests/fuzz/Targets.h"
#include "tests/support/FlacFixture.h"
#include "tests/support/OggPages.h"
#include "tests/support/Player.h"

namespace {

/// A damaged sample number makes libFLAC fill hours with silence, which is slow but no hang.
constexpr size_t kMaxPcm = 1 << 20;
// In blocks of 192 this makes nine full blocks and a tenth of 36 samples. The second cue sheet
// seed puts its lead-out at the same number, so change them together.
constexpr uint32_t kSamples = 1764;
constexpr uint32_t kBlockSize = 192;
// The last radio seed repeats this number in its own icy-metaint line.
constexpr int kIcyInterval = 100;

constexpr const wchar_t* kProperties[] = {
    L"Bitrate",
    L"Duration",
    L"Channels",
    L"Sample Rate",
    L"Bit Depth",
    L"Date",
    L"Name",
    L"Artist",
    L"Album Artist",
    L"Embedded CUE",
    L"Disc #",
    L"Replay Gain",
    L"Peak Level",
    L"UITS Application Block",
    L"UITS Media Hash Byte Range",
};

/// A file with a metadata block of every kind.
Bytes MakeTaggedFile(bool ogg) {
    using namespace FLAC::Metadata;
    VorbisComment comments;
    for (const char* comment : {"TITLE=T\xC3\xA9", "ARTIST=a\rb", "DATE=2009", "KV_DATE=39948.5", "REPLAY GAIN=-7 dB"})
        comments.append_comment(VorbisComment::Entry(comment));
    Picture cover;
    cover.set_type(FLAC__STREAM_METADATA_PICTURE_TYPE_FRONT_COVER);
    cover.set_mime_type("image/png");
    cover.set_data(reinterpret_cast<const FLAC__byte*>("picture"), 7);
    Application uits;
    uits.set_id(reinterpret_cast<const FLAC__byte*>("UITS"));
    // Eight bytes, so the terminator of the text is part of the block.
    uits.set_data(reinterpret_cast<const FLAC__byte*>("payload"), 8);
    SeekTable seekTable;
    seekTable.template_append_spaced_points(3, kSamples);
    CueSheet cueSheet;
    CueSheet::Track leadOut;
    leadOut.set_number(1);
    cueSheet.insert_track(0, leadOut);
    const Padding padding(300);

    FlacOptions options{.samples = kSamples, .blockSize = kBlockSize, .ogg = ogg};
    // The options hold mere pointers to the blocks, which therefore must live until MakeFlac has
    // returned.
    for (const Prototype* block :
         std::initializer_list<const Prototype*>{&comments, &cover, &uits, &cueSheet, &padding})
        options.metadata.push_back(const_cast<FLAC__StreamMetadata*>(static_cast<const FLAC__StreamMetadata*>(*block)));
    if (!ogg)
        options.metadata.push_back(
            const_cast<FLAC__StreamMetadata*>(static_cast<const FLAC__StreamMetadata*>(seekTable)));
    return MakeFlac(options).file;
}

/// Three songs, the first of which lacks its end-of-stream page.
Bytes MakeChain() {
    const auto song = [](int serialNumber) {
        return MakeFlac({.samples = kSamples, .blockSize = kBlockSize, .ogg = true, .oggSerialNumber = serialNumber})
            .file;
    };
    // The last song reuses the serial number of the first, which never announced its end, so the
    // number alone does not tell the songs apart.
    return Join({WithoutEndOfStream(song(1)), song(2), song(1)});
}

std::vector<Bytes> MakeFiles() {
    // A ten-byte ID3 header whose size field says 2, and the two bytes it announces. The length of
    // 12 is spelled out because the text has zeros in it.
    Bytes behindId3 = ToBytes(std::string_view("ID3\4\0\0\0\0\0\2ab", 12));
    std::ranges::copy(MakeTaggedFile(false), std::back_inserter(behindId3));
    return {
        MakeTaggedFile(false),
        MakeTaggedFile(true),
        behindId3,
        MakeChain(),
        MakeFlac({.bits = 8, .channels = 1, .samples = kSamples, .blockSize = kBlockSize, .live = true}).file,
        MakeFlac({.bits = 20, .channels = 6, .samples = 300, .blockSize = 16}).file,
        MakeFlac({.bits = 24, .samples = kSamples, .blockSize = kBlockSize, .ogg = true, .live = true}).file,
    };
}

Bytes MakeIcyStream(std::string_view inlineHeader, bool ogg) {
    // The first byte of a block counts units of 16 bytes: a 2 stands before 32 bytes of text and
    // padding, which makes 33 in all. The explicit lengths keep the zeros.
    constexpr std::string_view kBlocks[] = {
        {"\0", 1}, {"\2StreamTitle='A - B';\0\0\0\0\0\0\0\0\0\0\0\0", 33}, {"\1StreamUrl='ab';\0", 17}};
    const Bytes audio = MakeFlac({.samples = kSamples, .blockSize = kBlockSize, .ogg = ogg}).file;
    Bytes stream = ToBytes(inlineHeader);
    for (size_t i = 0; i < audio.size(); ++i) {
        // The blocks take turns: the title at offset 100, the URL at 200, the empty block at 300,
        // and round again.
        if (i > 0 && i % kIcyInterval == 0)
            std::ranges::copy(kBlocks[i / kIcyInterval % std::size(kBlocks)], std::back_inserter(stream));
        stream.push_back(audio[i]);
    }
    return stream;
}

void PlayAndSeek(Player& player, const Bytes& contents, Random& random) {
    constexpr int kLastInfoCode = 34;
    constexpr size_t kSeekRangeMs = 50;
    // About half of the runs get their data in pieces of at most 500 bytes, so that headers and
    // frames arrive split.
    player.factory.maxReadSize = Below(random, 2) ? INT_MAX : static_cast<int>(1 + Below(random, 500));
    player.Open(contents);
    for (int round = 0; round < 3; ++round) {
        player.Read(round == 0 ? Below(random, 5000) : kMaxPcm);
        for (int code = 0; code <= kLastInfoCode; ++code)
            player.Info(static_cast<KvAudioInfo>(code));
        // At 44.1 kHz, 1764 samples last 40 ms, so some of these seeks aim past the end.
        player.Seek(KvString(static_cast<int>(Below(random, kSeekRangeMs))));
    }
    // The input has to go before the readers are counted, since it may hold one for as long as it
    // lives.
    player.input.Reset();
    Require(player.factory.liveReaders == 0, "a reader was leaked");
}

void PlayFile(const Bytes& input, Random& random) {
    SetDecodeThroughErrors(Below(random, 2));
    Player player;
    player.factory.isSeekable = Below(random, 4) != 0;
    PlayAndSeek(player, input, random);
}

void PlayRadio(const Bytes& input, Random& random) {
    Player player;
    player.factory.isStream = true;
    player.factory.isSeekable = Below(random, 2) != 0;
    // The true interval and 0 are listed twice to be drawn more often; the others are mismatches
    // and extremes.
    const int64_t intervals[] = {kIcyInterval, kIcyInterval, 0, 0, 1, -1, INT64_MAX};
    player.factory.info[L"ResponseHeader:icy-metaint"] = KvString(intervals[Below(random, std::size(intervals))]);
    PlayAndSeek(player, input, random);
}

void ReadEverything(IKvAudioFileInfo& info) {
    KvString text;
    KvDllString out(text);
    for (const wchar_t* name : kProperties)
        info.GetAttribute(name, &out);
    // On success `text` is the path of a file, which is deleted so that such files do not pile up
    // over the runs.
    if (info.GetAttribute(L"Image File", &out))
        DeleteFileW(text);
    info.GetFormatString(&out);
}

Bytes Decode(const KvString& path) {
    Player player;
    return player.Open(path) ? player.Read(kMaxPcm) : Bytes();
}

/// However damaged the file is, tagging must not change how it sounds, nor touch it when it reports failure.
void Retag(const Bytes& file, const wchar_t* suffix, Random& random) {
    SetDecodeThroughErrors(false);
    const KvString path = WriteFlac(file);
    // Empty if the file cannot be opened; the comparison at the end then holds whatever the second
    // decoding gives.
    const Bytes pcm = Decode(path);
    const host::Plugin plugin;
    RecordingFactory factory;
    KvOwnedPtr<IKvAudioFileInfo> info = plugin.CreateFileInfo(factory);
    const bool opened = info->Open(path + suffix);
    ReadEverything(*info);
    if (Below(random, 4) == 0)
        info->TagControl(TAG_CONTROL_REMOVE_ALL);
    if (Below(random, 2) == 0)
        info->SetAttribute(L"Image File", L"");
    info->SetAttribute(L"UITS Payload", L"payload");
    // Between 1 and 600 characters, so the new tag may fit into the 300 bytes of padding in the
    // tagged seeds or outgrow them.
    info->SetAttribute(L"Artist", std::wstring(1 + Below(random, 600), L'x').c_str());
    // Close stands first in the condition so that it runs even when opening has failed.
    const bool written = info->Close() && opened;
    ReadEverything(*info);
    info.Reset();

    Require(factory.liveReaders == 0, "a reader was leaked");
    Require(written || ReadBytes(path) == file, "a file was changed though the write was refused");
    const Bytes after = Decode(path);
    // More audio than before is accepted, but what was there must come back byte for byte.
    Require(after.size() >= pcm.size() && std::equal(pcm.begin(), pcm.end(), after.begin()),
            "tagging changed the audio");
}

void ImportCueSheet(const Bytes& input, Random& random) {
    static const Bytes files[] = {MakeTaggedFile(false), MakeFlac({.sampleRate = 96'000, .samples = kSamples}).file};
    WriteBytes(SandboxPath(L"test.cue"), input);
    Retag(files[Below(random, std::size(files))], L";1", random);
}

}  // namespace

std::vector<Target> MakePluginTargets() {
    static const host::Plugin keepLoaded;
    const std::vector<Bytes> files = MakeFiles();
    const std::vector<Bytes> streams = {
        MakeIcyStream("", false), MakeIcyStream("", true), MakeChain(),
        MakeIcyStream("Song-Name: s\r\nArtist-Name: a\r\nicy-metaint:100\r\n\r\n", false)};
    const std::vector<Bytes> cueSheets = {
        ToUtf16(L"\xFEFFREM x\r\nCATALOG \"1234567890123\"\r\nFILE \"a\" WAVE\r\nTRACK 01 AUDIO\r\nFLAGS PRE\r\n"
                L"ISRC US-ABC-12-34567\r\nINDEX 01 00:00:00\r\nTRACK 02 DATA\r\nINDEX 00 00:00:01\r\nINDEX 01 "
                L"00:00:02\r\n"),
        ToUtf16(L"REM FLAC__lead-in 588\nTRACK 1 AUDIO\nINDEX 1 0\nINDEX 2 999\nREM FLAC__lead-out 255 1764\n"),
    };
    return {
        {"play", 1, files, PlayFile},
        {"radio", 1, streams, PlayRadio},
        {"tags", 1, files, [](const Bytes& input, Random& random) { Retag(input, L"", random); }},
        {"cue", sizeof(wchar_t), cueSheets, ImportCueSheet},
    };
}
