// The two properties that live in blocks of their own.
#include "core/files/KvFolders.h"
#include "core/module/KvSharedTools.h"
#include "core/platform/IKvImage.h"
#include "tests/end-to-end/tagging/TaggingTest.h"

using namespace std::string_literals;

namespace {

// The picture type numbers that FLAC shares with ID3v2.
constexpr uint32_t kFront = 3;
constexpr uint32_t kBack = 4;

/// Black, and 30 by 20 like the JPEG.
const Bytes kPng = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
                    0x52, 0x00, 0x00, 0x00, 0x1E, 0x00, 0x00, 0x00, 0x14, 0x08, 0x00, 0x00, 0x00, 0x00, 0xBF,
                    0xC0, 0xD2, 0x18, 0x00, 0x00, 0x00, 0x0F, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0x60,
                    0x18, 0x05, 0xA3, 0x80, 0x3E, 0x00, 0x00, 0x02, 0x6C, 0x00, 0x01, 0x02, 0x8E, 0xC6, 0x90,
                    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

Bytes MakeJpeg() {
    const KvString path = SandboxPath(L"image.jpg");
    const KvOwnedPtr<IKvImage> image = KvCreateImage();
    // EXPECT rather than ASSERT, since ASSERT returns without a value and so cannot be used in a
    // function that returns one.
    EXPECT_TRUE(image->Create(30, 20) && image->Save(path, 95));
    Bytes jpeg = ReadBytes(path);
    jpeg.push_back(0);  // After the end of the image, where no conversion would keep it.
    return jpeg;
}

// The cover property deals in file paths, not in bytes: setting it names a picture to take in, and
// getting it names a file that holds the picture. These helpers turn both into bytes.
class Covers : public TaggingTest {
protected:
    // The result tells only whether the picture was accepted; the tests close the file before they
    // look at what was stored.
    bool Import(const wchar_t* name, const Bytes& contents) {
        WriteBytes(SandboxPath(name), contents);
        return Set(L"Image File", SandboxPath(name));
    }
    Bytes Export() { return ReadBytes(Get(L"Image File")); }
};

using Uits = TaggingTest;

}  // namespace

TEST_F(Covers, TheFrontCoverIsExportedUnderTheExtensionOfItsType) {
    const Bytes data = PatternBytes(500);
    const struct {
        const char* mimeType;
        const wchar_t* extension;
    } cases[] = {{"image/jpeg", L".jpg"}, {"IMAGE/JPG", L".jpg"}, {"image/png", L".png"}, {"image/gif", L".gif"}};
    for (const auto& c : cases) {
        // The back cover comes second and has other contents, so taking simply the last picture
        // would be noticed.
        Open(FlacLayout::With({Picture(kFront, c.mimeType, data), Picture(kBack, "image/png", Bytes(5))}));
        const KvString exported = Get(L"Image File");
        EXPECT_EQ(exported.Right(4), KvString(c.extension));
        EXPECT_EQ(ReadBytes(exported), data);
    }
    // A type without a known extension, one that lacks the "image/" part, and a file with only a
    // back cover: none of them offers a picture.
    for (const Block& picture :
         {Picture(kFront, "image/bmp", data), Picture(kFront, "jpeg", data), Picture(kBack, "image/png", data)}) {
        Open(FlacLayout::With({picture}));
        EXPECT_EQ(Get(L"Image File"), kAbsent);
    }
}

TEST_F(Covers, OnlyAFileThatIsJpegInNameAndContentsIsStoredAsItIs) {
    const Bytes jpeg = MakeJpeg();
    const struct {
        const wchar_t* name;
        const Bytes& contents;
        // Whether the stored bytes must differ from the file. The name and the contents both have
        // to be JPEG for it to stay as it is, so even real JPEG data named d.png is encoded anew.
        bool converted;
    } cases[] = {{L"a.JPG", jpeg, false}, {L"b.png", kPng, true}, {L"c.jpg", kPng, true}, {L"d.png", jpeg, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(KvString(c.name));
        OpenWith({});
        ASSERT_TRUE(Import(c.name, c.contents) && info->Close());
        // Converting must not leave its intermediate files behind.
        EXPECT_TRUE(ListFiles(KvGetTempFolder()).empty());

        const LibFlacBlock block = ReadWithLibFlac(FLAC__METADATA_TYPE_PICTURE);
        const FLAC__StreamMetadata_Picture& picture = block->data.picture;
        EXPECT_EQ(picture.type, kFront);
        EXPECT_STREQ(picture.mime_type, "image/jpeg");
        EXPECT_EQ(std::tuple(picture.width, picture.height, picture.depth), std::tuple(30, 20, 24));
        EXPECT_EQ(Bytes(picture.data, picture.data + 2), (Bytes{0xFF, 0xD8}));
        // The byte that MakeJpeg appends makes this work for d.png: without it, an encoder might
        // turn JPEG data into the very same bytes.
        EXPECT_EQ(Bytes(picture.data, picture.data + picture.data_length) != c.contents, c.converted);
    }
}

TEST_F(Covers, ARefusedPictureCostsNeitherTheOldOneNorOtherChanges) {
    const Block old = Picture(kFront, "image/png", PatternBytes(10));
    Bytes tooLarge = MakeJpeg();
    // A block's length has 24 bits, so at most 16,777,215. The fields are 32 bytes of numbers and
    // lengths plus the 10 of "image/jpeg"; together with this data they come to 16,777,216, one
    // too many.
    tooLarge.resize((1 << 24) - 42);  // The block's other fields take 42 bytes.
    Open(FlacLayout::With({old}));

    // This change is pending while the three pictures are refused, and must still be written on
    // closing.
    EXPECT_TRUE(Set(L"Name", L"kept"));
    EXPECT_FALSE(Import(L"large.jpg", tooLarge));
    EXPECT_FALSE(Import(L"text.jpg", ToBytes("no picture")));
    EXPECT_FALSE(Set(L"Image File", SandboxPath(L"missing.jpg")));
    EXPECT_EQ(CommentsAfterClose(), Comments{"TITLE=kept"});
    EXPECT_EQ(Stored().Find(FLAC__METADATA_TYPE_PICTURE), std::vector{old});
}

TEST_F(Covers, OfTwoFrontCoversTheLastIsOfferedAndTheFirstIsChanged) {
    const Bytes jpeg = MakeJpeg();
    const Block back = Picture(kBack, "image/png", {0});
    const Block second = Picture(kFront, "image/png", {2});
    const FlacLayout layout = FlacLayout::With({back, Picture(kFront, "image/png", {1}), second, Padding(5000)});

    Open(layout);
    EXPECT_EQ(Export(), Bytes{2});
    // Clearing takes away the first front cover, {1}, so the second is still offered afterwards.
    // Only clearing again after closing removes that one too, and the back cover stays.
    EXPECT_TRUE(Set(L"Image File", L"") && info->Close());
    EXPECT_EQ(Export(), Bytes{2});
    EXPECT_TRUE(Set(L"Image File", L"") && info->Close());
    EXPECT_EQ(Get(L"Image File"), kAbsent);
    EXPECT_EQ(Stored().Find(FLAC__METADATA_TYPE_PICTURE), std::vector{back});

    Open(layout);
    EXPECT_TRUE(Import(L"new.jpg", jpeg));
    EXPECT_EQ(Export(), jpeg);
    EXPECT_TRUE(Set(L"Image File", L"") && Set(L"Image File", L"") && info->Close());
    EXPECT_EQ(Get(L"Image File"), kAbsent);
    EXPECT_EQ(Stored().Find(FLAC__METADATA_TYPE_PICTURE), (std::vector{back, second}));
}

TEST_F(Uits, ThePayloadIsTerminatedAndFilledToEightBytes) {
    // The text and its terminator are filled up with zeros to a multiple of eight, not counting
    // the four letters of the ID: "abc" gets five zeros, while "1234567" needs only its
    // terminator. The last text is a surrogate pair, and each half is encoded by itself in three
    // bytes, giving six plus two zeros. The s suffix keeps the zeros in the expected strings.
    const struct {
        const wchar_t* text;
        std::string stored;
    } cases[] = {
        {L"abc", "UITSabc\0\0\0\0\0"s},
        {L"1234567", "UITS1234567\0"s},
        {L"\U0001D11E", "UITS\xED\xA0\xB4\xED\xB4\x9E\0\0"s},
    };
    for (const auto& c : cases) {
        OpenWith({});
        EXPECT_TRUE(Set(L"UITS Payload", c.text) && info->Close());
        EXPECT_EQ(Stored().Find(FLAC__METADATA_TYPE_APPLICATION), std::vector{Application(c.stored)});
        Reopen();
        EXPECT_EQ(Get(L"UITS Application Block"), KvString(c.text));
    }
}

TEST_F(Uits, TheLastPayloadIsReadAndNoneIsReplaced) {
    // Both IDs, UITS and UITZ, count as payloads, and the last of them is read even though it
    // lacks a terminator. The block with a foreign ID after it is passed over.
    Open(FlacLayout::With({Application("UITS"), Application("UITZunterminated"), Application("ABCDother")}));
    EXPECT_FALSE(Set(L"UITS Payload", L"new"));
    EXPECT_EQ(Get(L"UITS Application Block"), L"unterminated");

    Open(FlacLayout::With({Application("UITZold")}));
    // The length is a multiple of eight, so the terminator adds a whole group of eight and brings
    // it to 2^24, which no longer fits a 24-bit block length. The refusal must not stand in the
    // way of the next attempt.
    EXPECT_FALSE(Set(L"UITS Payload", Repeat(L'x', (1 << 24) - 8)));
    EXPECT_TRUE(Set(L"UITS Payload", L"new") && info->Close());
    EXPECT_EQ(Get(L"UITS Application Block"), L"new");
    // The old UITZ block is still there; the new payload was added beside it.
    EXPECT_EQ(Stored().Find(FLAC__METADATA_TYPE_APPLICATION).size(), 2);
}

TEST_F(Uits, TheByteRangeIsThatOfTheFrames) {
    FlacLayout layout = FlacLayout::With({CommentBlock({}), Padding(1000)});
    layout.prefix = Id3Tag(100);
    const size_t size = layout.Join().size();
    Open(layout);
    // The offsets count from the start of the file, so the ID3 tag in front of the FLAC data is
    // included. The range starts where the metadata ends, and its second number is the file size.
    EXPECT_EQ(Get(L"UITS Media Hash Byte Range"), KvFormat(L"%d-%d", size - layout.audio.size(), size));

    // The reader now stands at the end of the file.
    EXPECT_TRUE(Set(L"Name", L"x"));
    EXPECT_EQ(CommentsAfterClose(), Comments{"TITLE=x"});

    // Without seeking the range cannot be determined, and the answer is an empty range rather than
    // an absent property.
    factory.isSeekable = false;
    EXPECT_EQ(Get(L"UITS Media Hash Byte Range"), L"0-0");
}
