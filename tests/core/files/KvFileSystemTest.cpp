#include "core/files/KvFileSystem.h"

#include "core/files/KvFile.h"
#include "core/text/KvFormat.h"
#include "tests/core/files/LongPaths.h"
#include "tests/support/Testing.h"

TEST(FileSystem, TellsFullyQualifiedPaths) {
    for (const wchar_t* path : {L"c:\\", L"\\\\?\\C:\\x", L"\\\\server\\share", L"\\\\?\\UNC\\server\\share"})
        EXPECT_TRUE(KvFileSystem::IsFullyQualifiedPath(path)) << path;
    for (const wchar_t* path : {L"", L"C:x", L"\\x\\y", L"1:\\", L"\\\\.\\pipe", L"\\\\?\\"})
        EXPECT_FALSE(KvFileSystem::IsFullyQualifiedPath(path)) << path;
}

TEST(FileSystem, MakesFolderTreesAndLogsWhenItCannot) {
    const KvString deep = DeepName(L"a.b;c");
    EXPECT_FALSE(KvFileSystem::FolderExists(SandboxPath(deep)));
    EXPECT_TRUE(KvFileSystem::MakeDirectoryTree(SandboxPath(deep)));
    EXPECT_TRUE(PathExists(PrefixedPath(deep)));
    EXPECT_TRUE(KvFileSystem::FolderExists(SandboxPath(deep)));

    // Also when it is long enough to need the long-path prefix, which would put it below the current folder.
    for (const KvString& relative : {KvString(L"relative"), Letters(140) + L"\\" + Letters(159)}) {
        EXPECT_TRUE(KvFileSystem::MakeDirectoryTree(relative));
        EXPECT_FALSE(PathExists(PrefixedPath(relative)));
    }
    EXPECT_FALSE(KvFileSystem::MakeDirectoryTree(L""));

    const CapturedLog log;
    WriteBytes(L"file", {});
    EXPECT_FALSE(KvFileSystem::MakeDirectoryTree(SandboxPath(L"file\\sub")));
    EXPECT_TRUE(log.Contains("\\file\\sub\\\n"));
    EXPECT_FALSE(KvFileSystem::MakeDirectoryTree(L"Q:\\none"));
    EXPECT_TRUE(log.Contains("KvFileSystem::MakeDirectoryTree: Failed! Path=Q:\\none\\\n"));

    const ToolsOverride noTools(nullptr);
    EXPECT_FALSE(KvFileSystem::MakeDirectoryTree(SandboxPath(L"new")));
}

TEST(FileSystem, KnowsFilesAndTheirSizesWithAndWithoutTheService) {
    WriteBytes(PrefixedPath(DeepName(L"a.flac")), ToBytes("abc"));
    for (const bool allowService : {true, false}) {
        EXPECT_TRUE(KvFileSystem::FileExists(DeepName(L"a.flac;2"), allowService));
        EXPECT_FALSE(KvFileSystem::FileExists(DeepName(L"b.flac"), allowService));
        EXPECT_FALSE(KvFileSystem::FileExists(Letters(140), allowService));
        EXPECT_FALSE(KvFileSystem::FileExists(L"", allowService));
    }
    EXPECT_EQ(KvFileSystem::GetFileSize(DeepName(L"a.flac;2")), 3);
    EXPECT_EQ(KvFileSystem::GetFileSize(DeepName(L"b.flac")), -1);
}

TEST(FileSystem, DeletesReadOnlyFilesAndLogsOnlyThoseThatStay) {
    const CapturedLog log;
    const KvString name = DeepName(L"a.flac");
    WriteBytes(PrefixedPath(name), {});
    SetFileAttributesW(PrefixedPath(name), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(KvFileSystem::DeleteFile(name + L";2"));
    EXPECT_TRUE(KvFileSystem::DeleteFile(name));
    EXPECT_FALSE(PathExists(PrefixedPath(name)));
    EXPECT_EQ(log.Text(), "");

    KvFile held(KvFilename(L"held"), {.disposition = KvFileDisposition::CreateNew});
    ASSERT_TRUE(held.Open());
    EXPECT_FALSE(KvFileSystem::DeleteFile(L"held"));
    EXPECT_EQ(log.Text(), "KvFileSystem::DeleteFile: Error 32 deleting existing file: held\n");
}

TEST(FileSystem, TempNamesCarryTheThreadAndAvoidExistingFiles) {
    const KvString stem =
        SandboxPath(L"Application Data\\Kavrel\\Generic\\Temp\\") + KvFormat(L"flac - %d", GetCurrentThreadId());
    for (const wchar_t* ending : {L".tmp", L" (1).tmp", L" (2).tmp"}) {
        const KvString name = KvFileSystem::GetTempFilename(L"flac", L"tmp");
        EXPECT_EQ(name, stem + ending);
        EXPECT_FALSE(PathExists(name));
        WriteBytes(name, {});
    }
    EXPECT_EQ(KvFileSystem::GetTempFilename(L"a", L"", L"dir"), KvFormat(L"dir\\a - %d", GetCurrentThreadId()));
}

// Wine cannot set a creation time, so this shows only what must not happen to the other times.
TEST(FileSystem, CopyingTheCreationTimeNeedsBothFilesAndLeavesTheWriteTime) {
    constexpr FILETIME kLongAgo{0, 0x01C00000};
    WriteBytes(L"to", {});
    EXPECT_FALSE(KvFileSystem::CopyCreationTime(L"from", L"to"));

    KvFile from(KvFilename(L"from"), {.access = KvFileAccess::kWrite, .disposition = KvFileDisposition::CreateNew});
    ASSERT_TRUE(from.Open() && SetFileTime(from.GetHandle(), &kLongAgo, &kLongAgo, &kLongAgo));
    from.Close();
    EXPECT_TRUE(KvFileSystem::CopyCreationTime(L"from", L"to"));

    WIN32_FILE_ATTRIBUTE_DATA to{};
    GetFileAttributesExW(L"to", GetFileExInfoStandard, &to);
    EXPECT_GT(to.ftLastWriteTime.dwHighDateTime, kLongAgo.dwHighDateTime);
}

TEST(FileSystem, FormatsByteSizes) {
    const struct {
        int64_t bytes;
        const wchar_t* text;
    } cases[] = {
        {1023, L"1023 bytes"}, {-5, L"-5 bytes"},    {1024, L"1 KB"},
        {1536, L"1.5 KB"},     {-2048, L"-2 KB"},    {150 * 1024 + 300, L"150 KB"},
        {1 << 20, L"1 MB"},    {5LL << 40, L"5 TB"}, {INT64_MIN, L"-8192 PB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvFormatByteSize(c.bytes), c.text);
}
