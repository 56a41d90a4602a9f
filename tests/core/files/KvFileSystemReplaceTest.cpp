#include <functional>

#include "core/files/KvFile.h"
#include "core/files/KvFileSystem.h"
#include "core/text/KvFormat.h"
#include "tests/core/files/LongPaths.h"
#include "tests/support/ForwardingTools.h"
#include "tests/support/Testing.h"

namespace {

constexpr wchar_t kOriginal[] = L"music\\song.flac";
constexpr wchar_t kNewFile[] = L"music\\new.tmp";

/// Every file of a folder in the sandbox, as "name=contents|".
KvString ListFiles(const KvString& folder = L"music\\") {
    KvString list;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(PrefixedPath(folder) + L"*", &found);
    for (bool more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found)) {
        const Bytes bytes = ReadBytes(PrefixedPath(folder) + found.cFileName);
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            list += KvFormat(L"%s=%s|", found.cFileName, std::string(bytes.begin(), bytes.end()).c_str());
    }
    FindClose(search);
    return list;
}

void WriteBothVersions(const KvString& original = kOriginal, const KvString& newFile = kNewFile) {
    WriteBytes(PrefixedPath(original), ToBytes("old"));
    WriteBytes(PrefixedPath(newFile), ToBytes("new"));
}

/// As a player or a virus scanner would: others may read the file, but not rename it.
KvFile HoldOpen(const KvString& path) {
    KvFile file(KvFilename::Verbatim(path), {.share = KvFileShare::kRead});
    EXPECT_TRUE(file.Open()) << path;
    return file;
}

/// Runs an action whenever the file-system service is asked whether a file exists.
class InterferingTools final : public ForwardingTools, IKvFileSystemService {
public:
    explicit InterferingTools(std::function<void()> action)
        : ForwardingTools(CKvSharedToolsHelper::Get().GetTools()), action_(std::move(action)) {}

private:
    IKvFileSystemService* GetFileSystemService(bool) override { return this; }
    bool IsPathReachable(const wchar_t* path, int) override { return real_->IsPathReachable(path); }
    bool FolderExists(const wchar_t* path, int) override { return real_->FolderExists(path); }
    bool FileExists(const wchar_t* path, int) override {
        action_();
        return real_->FileExists(path);
    }

    IKvFileSystemService* real_ = KvGetFileSystemService();
    std::function<void()> action_;
    ToolsOverride override_{this};
};

}  // namespace

TEST(SafeReplace, ReplacesExactlyTheNamedFile) {
    const struct {
        KvString folder;
        KvString name;
    } cases[] = {
        {L"case\\", L"Sông 音楽.FLAC"}, {L"bare\\", L"song"},      {L"hidden\\", L".flac"},
        {L"odd\\", L"a.b;1 .flac"},     {L"track\\", L"a.b;1"},    {L"x.y;z\\", L"song (9)"},
        {DeepName(L""), L"song.flac"},  {L"full\\", Letters(255)}, {L"percent\\", L"%41 %s.flac"},
    };
    for (const auto& c : cases) {
        const KvString original = c.folder + c.name;
        KvString withSlashes = original;
        withSlashes.Replace(L'\\', L'/');
        for (const KvString& given : {SandboxPath(original), PrefixedPath(original), withSlashes}) {
            WriteBothVersions(original, DeepName(L"temp\\a.b;2"));
            WriteBytes(PrefixedPath(c.folder + L"a.b"), ToBytes("other"));
            EXPECT_TRUE(KvFileSystem::SafeReplaceFile(given, DeepName(L"temp\\a.b;2"), 3, true)) << given;

            const KvString replaced = c.name + L"=new|";
            const KvString files = ListFiles(c.folder);
            EXPECT_TRUE(files == replaced + L"a.b=other|" || files == KvString(L"a.b=other|") + replaced) << files;
            EXPECT_EQ(ListFiles(DeepName(L"temp\\")), L"");
        }
    }
}

TEST(SafeReplace, LeavesWhateverAlreadyHasItsWorkingNames) {
    WriteBothVersions();
    WriteBytes(L"music\\song (1).flac", ToBytes("1"));
    WriteBytes(L"music\\song (1).flac.tmp", ToBytes("2"));
    CreateDirectoryW(L"music\\song (2).flac", nullptr);
    SetFileAttributesW(kOriginal, FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(KvFileSystem::SafeReplaceFile(kOriginal, kNewFile, 0, false));
    EXPECT_EQ(ListFiles(), L"song (1).flac=1|song (1).flac.tmp=2|song.flac=new|");
}

TEST(SafeReplace, TheOriginalNeedNotExist) {
    WriteBytes(kNewFile, {});
    EXPECT_TRUE(KvFileSystem::SafeReplaceFile(kOriginal, kNewFile, 0, true));
    EXPECT_EQ(ListFiles(), L"song.flac=|");
}

TEST(SafeReplace, KeepsTheOriginalWhenTheNewFileIsUnfit) {
    WriteBothVersions();
    CreateDirectoryW(L"folder", nullptr);
    EXPECT_FALSE(KvFileSystem::SafeReplaceFile(kOriginal, kNewFile, 4, true));
    for (const wchar_t* unfit : {L"missing", L"folder", L"music\\*", L"", kOriginal, L"./MUSIC/../music/SONG.flac"}) {
        for (const uint32_t minimumSize : {0, 4})
            EXPECT_FALSE(KvFileSystem::SafeReplaceFile(kOriginal, unfit, minimumSize, true)) << unfit;
    }
    EXPECT_EQ(ListFiles(), L"song.flac=old|");
}

TEST(SafeReplace, KeepsAnOriginalThatIsHeldOpen) {
    const CapturedLog log;
    WriteBothVersions();
    const KvFile held = HoldOpen(kOriginal);
    EXPECT_FALSE(KvFileSystem::SafeReplaceFile(kOriginal, kNewFile, 1, true));
    EXPECT_EQ(ListFiles(), L"song.flac=old|");
    EXPECT_EQ(log.Text(), "KvFileSystem::SafeReplaceFile: Error renaming original file\n");
}

TEST(SafeReplace, KeepsTheOriginalWhenTheNewFileIsHeldOpen) {
    const CapturedLog log;
    WriteBothVersions();
    const KvFile held = HoldOpen(kNewFile);
    EXPECT_FALSE(KvFileSystem::SafeReplaceFile(kOriginal, kNewFile, 1, true));
    EXPECT_EQ(ListFiles(), L"new.tmp=new|song.flac=old|");
    EXPECT_TRUE(log.Contains("KvFileSystem::SafeReplaceFile: Error moving new file into place of original name\n"));
}

TEST(SafeReplace, PutsTheOriginalBackWhenTheLastRenameFails) {
    constexpr wchar_t kStaged[] = L"music\\song (1).flac.tmp";
    const CapturedLog log;
    WriteBothVersions();
    KvFile held;
    const InterferingTools tools([&] {
        if (PathExists(kStaged) && !held.IsOpen())
            held = HoldOpen(kStaged);
    });
    EXPECT_FALSE(KvFileSystem::SafeReplaceFile(kOriginal, kNewFile, 1, true));
    EXPECT_EQ(ListFiles(), L"song (1).flac.tmp=new|song.flac=old|");
    EXPECT_TRUE(log.Contains("Error moving new file into place of original name"));
}

TEST(SafeReplace, TakesTheNewFileFromAnotherDrive) {
    const KvString elsewhere = KvFormat(L"Z:\\dev\\shm\\pavdec %d %d.tmp", GetCurrentProcessId(), GetTickCount());
    if (!KvFileSystem::FolderExists(L"Z:\\dev\\shm"))
        GTEST_SKIP() << "no second file system";
    WriteBytes(kOriginal, ToBytes("old"));
    WriteBytes(elsewhere, ToBytes("new"));
    EXPECT_FALSE(MoveFileExW(elsewhere, L"renamed", 0));

    EXPECT_TRUE(KvFileSystem::SafeReplaceFile(kOriginal, elsewhere, 1, true));
    EXPECT_EQ(ListFiles(), L"song.flac=new|");
    EXPECT_FALSE(DeleteFileW(elsewhere));
}
