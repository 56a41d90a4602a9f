#include "core/files/KvFile.h"

#include "core/files/KvFindData.h"
#include "tests/core/files/LongPaths.h"
#include "tests/support/Testing.h"

namespace {

constexpr uint32_t kReadWrite = KvFileAccess::kRead | KvFileAccess::kWrite;

}  // namespace

TEST(File, EachDispositionTreatsMissingAndExistingFilesInItsOwnWay) {
    using enum KvFileDisposition;
    const struct {
        KvFileDisposition disposition;
        int64_t sizeIfMissing;  // -1: it does not open
        int64_t sizeIfExisting;
    } cases[] = {
        {CreateAlways, 0, 0},  {CreateNew, 0, -1},        {OpenAlways, 0, 3},
        {OpenExisting, -1, 3}, {TruncateExisting, -1, 0}, {KvFileDisposition{7}, -1, 3},
    };
    for (const auto& c : cases) {
        const auto openedSize = [&] {
            KvFile file(KvFilename(L"a.bin"), {.access = kReadWrite, .disposition = c.disposition});
            return file.Open() ? file.GetSize() : -1;
        };
        DeleteFileW(L"a.bin");
        EXPECT_EQ(openedSize(), c.sizeIfMissing);
        WriteBytes(L"a.bin", ToBytes("abc"));
        EXPECT_EQ(openedSize(), c.sizeIfExisting);
    }
}

TEST(File, ReadsWritesAndSeeksOnlyWhileOpen) {
    const KvString name = DeepName(L"é.bin");
    WriteBytes(PrefixedPath(name), ToBytes("abcdef"));
    KvFile file(KvFilename(SandboxPath(name)), {.access = kReadWrite, .deleteOnClose = true});
    Bytes bytes(8);
    EXPECT_EQ(file.GetSize(), 6);
    EXPECT_EQ(file.GetPosition(), -1);
    EXPECT_EQ(file.Read(bytes.data(), 1), -1);

    ASSERT_TRUE(file.Open());
    EXPECT_EQ(file.Seek(-1, KvSeekOrigin::End), 5);
    EXPECT_EQ(file.Write("XY", 2), 2);
    EXPECT_EQ(file.Seek(-4, KvSeekOrigin::Current), 3);
    bytes.resize(file.Read(bytes.data(), 8));
    EXPECT_EQ(bytes, ToBytes("deXY"));
    EXPECT_EQ(file.Seek(int64_t{5} << 30, KvSeekOrigin::Start), int64_t{5} << 30);
    EXPECT_EQ(file.GetPosition(), int64_t{5} << 30);

    EXPECT_FALSE(KvFile(KvFilename(name), {.share = KvFileShare::kAll}).Open());
    EXPECT_EQ(GetLastError(), DWORD{ERROR_SHARING_VIOLATION});
    file.Close();
    EXPECT_FALSE(PathExists(PrefixedPath(name)));
}

TEST(File, ALineEndsAtALineFeedOrAZeroUnit) {
    const std::wstring text = L"ab\r\n\n" + std::wstring(600, L'n') + L'\0' + L"\u010A音";
    const auto* units = reinterpret_cast<const uint8_t*>(text.c_str());
    WriteBytes(L"a.cue", Bytes(units, units + 2 * text.size() + 1));  // With half a unit at the end.

    KvFile file(KvFilename(L"a.cue"));
    ASSERT_TRUE(file.Open());
    EXPECT_EQ(file.ReadLine(), L"ab\r");
    EXPECT_EQ(file.GetPosition(), 8);
    for (const KvString& line : {KvString(), Letters(600), KvString(L"\u010A音"), KvString()})
        EXPECT_EQ(file.ReadLine(), line);
    EXPECT_EQ(file.GetPosition(), file.GetSize());
}

TEST(File, WritingABufferMakesTheFoldersAndReportsFailure) {
    const KvString name = DeepName(L"cover.jpg");
    const KvFilename file(SandboxPath(name));
    EXPECT_TRUE(KvWriteBufferToFile(file, "abc", 3));
    EXPECT_EQ(ReadBytes(PrefixedPath(name)), ToBytes("abc"));
    KvString slashed = SandboxPath(L"made\\with slashes\\cover.jpg");
    slashed.Replace(L'\\', L'/');
    EXPECT_TRUE(KvWriteBufferToFile(KvFilename(slashed), "abc", 3));

    EXPECT_FALSE(KvWriteBufferToFile(KvFilename(file.GetText() + L"\\below a file"), "abc", 3));
    // A relative folder is not made, however long.
    EXPECT_FALSE(KvWriteBufferToFile(KvFilename(Letters(150) + L"\\" + Letters(140) + L"\\cover.jpg"), "abc", 3));
    EXPECT_FALSE(PathExists(PrefixedPath(Letters(150))));
    EXPECT_FALSE(KvWriteBufferToFile(file, "abc", (int64_t{1} << 32) + 3));
    EXPECT_FALSE(KvWriteBufferToFile(file, "", 0));
}

TEST(FindData, DescribesFilesAndFolders) {
    WriteBytes(SandboxPath(L"dir\\a.FLAC"), ToBytes("abc"));
    KvFindData found;
    ASSERT_TRUE(found.Load(KvFilename(L"dir/a.FLAC;2")));
    EXPECT_EQ(found.GetSize(), 3);
    EXPECT_EQ(found.GetFilename().GetFileType(), L"FLAC");

    ASSERT_TRUE(found.Load(KvFilename(L"dir")));
    EXPECT_EQ(found.GetFilename().GetText(), L"dir\\");

    EXPECT_FALSE(found.Load(KvFilename(L"dir\\missing")));
    EXPECT_EQ(found.GetFilename().GetText(), L"");
    EXPECT_FALSE(found.IsFolder());

    WIN32_FIND_DATAW known{};
    known.nFileSizeHigh = 1;
    known.nFileSizeLow = 0x80000000;
    EXPECT_TRUE(found.Load(KvFilename(L"missing"), &known));
    EXPECT_EQ(found.GetSize(), 0x180000000);
}
