#include <functional>
#include <thread>

#include "core/files/KvFile.h"
#include "core/files/KvFileSystem.h"
#include "core/text/KvFormat.h"
#include "tests/core/files/LongPaths.h"
#include "tests/support/ImportHook.h"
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

/// Runs an action before each move of a file. An answer other than ERROR_SUCCESS is how that move fails.
class InterferingWithMoves {
public:
    using Action = std::function<DWORD(const KvString& from, const KvString& to)>;

    explicit InterferingWithMoves(Action action) { action_ = std::move(action); }

private:
    static BOOL WINAPI Hooked(const wchar_t* from, const wchar_t* to, DWORD flags) {
        const DWORD error = action_(from, to);
        SetLastError(error);
        return error == ERROR_SUCCESS && MoveFileWithProgressW(from, to, nullptr, nullptr, flags);
    }

    static inline Action action_;
    ImportHook hook_{"MoveFileExW", Hooked};
};

bool EndsWith(const KvString& text, std::wstring_view end) {
    return text.View().ends_with(end);
}

KvString Repeated(const wchar_t* text, int count) {
    KvString result;
    while (count-- > 0)
        result += text;
    return result;
}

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

TEST(SafeReplace, TakesEveryNameThatTheFileSystemDoes) {
    const KvString names[] = {
        KvString(L"odd\\") + Letters(199) + L"🎵.flac",
        KvString(L"even\\") + Repeated(L"🎵", 60),
        KvString(L"shifted\\x") + Repeated(L"🎵", 60),
        KvString(L"wide\\") + Repeated(L"音", 83) + L".flac",
        KvString(L"extension\\a.") + Repeated(L"音", 84),
        L"R.E.M.\\song.flac",
        L"A.B.C.\\song.flac",
    };
    // Without the prefix the last dot of a folder's name would be dropped. One of these has a folder of that shorter
    // name beside it, the other none.
    WriteBytes(L"R.E.M\\song.flac", ToBytes("other"));
    for (const KvString& name : names) {
        const int fileStart = name.Find(L"\\") + 1;
        WriteBothVersions(name);
        EXPECT_TRUE(KvFileSystem::SafeReplaceFile(PrefixedPath(name), kNewFile, 1, true)) << name;
        EXPECT_EQ(ListFiles(name.Left(fileStart)), name.Mid(fileStart) + L"=new|");
    }
    EXPECT_EQ(ListFiles(L"R.E.M\\"), L"song.flac=other|");
}

TEST(SafeReplace, TwoAtOnceInOneFolderDoNotMeet) {
    const auto replaceOften = [](const wchar_t* original, const wchar_t* newFile) {
        int failures = 0;
        for (int round = 0; round < 200; ++round) {
            WriteBytes(newFile, ToBytes(std::to_string(round)));
            failures += !KvFileSystem::SafeReplaceFile(original, newFile, 1, true);
        }
        EXPECT_EQ(failures, 0);
    };
    WriteBothVersions(kOriginal, L"music\\song (1).flac");
    {
        const std::jthread other(replaceOften, L"music\\song (1).flac", L"other.tmp");
        replaceOften(kOriginal, kNewFile);
    }
    EXPECT_EQ(ListFiles(), L"song (1).flac=199|song.flac=199|");
}

TEST(SafeReplace, LeavesFilesWithSimilarNamesAlone) {
    WriteBothVersions();
    WriteBytes(L"music\\song (1).flac", ToBytes("1"));
    WriteBytes(L"music\\song (1).flac.tmp", ToBytes("2"));
    CreateDirectoryW(L"music\\song (2).flac", nullptr);
    SetFileAttributesW(kOriginal, FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW(kNewFile, FILE_ATTRIBUTE_READONLY);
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
    const CapturedLog log;
    WriteBothVersions();
    const InterferingWithMoves moves([](const KvString& from, const KvString& to) {
        return EndsWith(from, L".tmp") && EndsWith(to, kOriginal) ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
    });
    EXPECT_FALSE(KvFileSystem::SafeReplaceFile(kOriginal, kNewFile, 1, true));
    EXPECT_EQ(ListFiles(), L"song.flac=old|");
    EXPECT_TRUE(log.Contains("Error moving new file into place of original name"));
}

TEST(SafeReplace, AnOriginalThatCannotBePutBackKeepsItsExtensionAndIsNamedInTheLog) {
    const CapturedLog log;
    const KvString original = KvString(L"music\\") + Letters(230) + L".flac";
    WriteBothVersions(original);
    const InterferingWithMoves moves([&](const KvString&, const KvString& to) {
        return EndsWith(to, original.View()) ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
    });
    EXPECT_FALSE(KvFileSystem::SafeReplaceFile(original, kNewFile, 1, true));
    const KvString left = ListFiles();
    EXPECT_TRUE(EndsWith(left, L".flac=old|")) << left;
    EXPECT_TRUE(log.Contains(KvWideToUtf8(left.Left(left.Find(L"="))).get())) << log.Text();
}

TEST(SafeReplace, FailsWithTheFlushUnlessTheDriveHasNone) {
    static DWORD flushError;
    const auto fail = [](HANDLE) -> BOOL {
        SetLastError(flushError);
        return FALSE;
    };
    const ImportHook hook("FlushFileBuffers", +fail);
    const struct {
        DWORD error;
        bool replaced;
    } cases[] = {{ERROR_DISK_FULL, false},
                 {ERROR_NETNAME_DELETED, false},
                 {ERROR_INVALID_FUNCTION, true},
                 {ERROR_NOT_SUPPORTED, true}};
    for (const auto& c : cases) {
        flushError = c.error;
        WriteBothVersions();
        EXPECT_EQ(KvFileSystem::SafeReplaceFile(kOriginal, kNewFile, 1, true), c.replaced) << c.error;
        EXPECT_EQ(ListFiles(), c.replaced ? L"song.flac=new|" : L"song.flac=old|");
    }
}

TEST(SafeReplace, WaitsBrieflyForAScannerThatKeepsItFromFlushing) {
    static KvFile scanner;
    static bool leaves;
    const auto pause = [](DWORD milliseconds) {
        if (leaves)
            scanner.Close();
        SleepEx(milliseconds, FALSE);
    };
    const ImportHook hook("Sleep", +pause);
    for (const bool scannerLeaves : {true, false}) {
        leaves = scannerLeaves;
        WriteBothVersions();
        scanner = KvFile(KvFilename(kNewFile), {.share = KvFileShare::kRead | KvFileShare::kDelete});
        ASSERT_TRUE(scanner.Open());
        EXPECT_EQ(KvFileSystem::SafeReplaceFile(kOriginal, kNewFile, 1, true), leaves);
        EXPECT_EQ(scanner.IsOpen(), !leaves);
        scanner.Close();
        EXPECT_EQ(ListFiles(), leaves ? L"song.flac=new|" : L"song.flac=old|");
    }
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
