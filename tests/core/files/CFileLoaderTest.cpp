/*
 * Checks the loader that brings a local file or an HTTP resource into a byte buffer or a writer.
 * The FileLoader fixture joins one loader, an HTTP server and a file path; its Load helpers return
 * the bytes, or nothing on failure, and Download writes to the file. Options are changed through a
 * reference into the loader and last from one load to the next within a test, while request
 * headers serve one load only. An observer, a content checker or a cancel state can make a load
 * fail.
 */
#include "core/files/CFileLoader.h"

#include <algorithm>
#include <functional>
#include <future>

#include "core/text/KvFormat.h"
#include "standins/reader/FileReader.h"
#include "tests/support/Gzip.h"
#include "tests/support/HttpServer.h"
#include "tests/support/Testing.h"

namespace {

using Result = std::optional<Bytes>;

constexpr char kGzipHeader[] = "Content-Encoding: GZip";
constexpr char kChunkedHeader[] = "Transfer-Encoding: chunked";

struct Observer final : IKvProgressObserver {
    bool ShouldCancel() override { return shouldCancel(); }
    void OnProgress(float fraction) override { fractions.push_back(fraction); }

    std::function<bool()> shouldCancel = [] { return false; };
    std::vector<float> fractions;
};

class FileLoader : public testing::Test {
protected:
    Result Load(const KvString& source) {
        KvByteBuffer out;
        // Three old bytes show that a successful load replaces the contents and a failed one
        // empties them.
        out.SetSize(3, true);
        if (loader_.Load(KvFilename(source), &out))
            return Bytes(out.GetData(), out.GetData() + out.GetSize());
        EXPECT_EQ(out.GetSize(), 0);
        return std::nullopt;
    }

    Result Load(HttpServer::Answer answer) { return Load(server_.Serve("/a", std::move(answer))); }

    bool Download(HttpServer::Answer answer, double ifModifiedSince = 0) {
        reader::FileReader writer(path_, KvReaderMode::ReadWrite);
        // Set beforehand, so that the loader must clear it itself when it creates no file.
        created_ = true;
        return loader_.Load(KvFilename(server_.Serve("/a", std::move(answer))), nullptr, &writer, KvFilename(path_),
                            &created_, &ifModifiedSince);
    }

    HttpServer server_;
    CFileLoader loader_;
    CFileLoader::Options& options_ = loader_.GetOptions();
    const KvString path_ = SandboxPath(L"local copy.bin");
    const Bytes content_ = PatternBytes(200'000);
    bool created_ = false;
};

}  // namespace

TEST_F(FileLoader, LoadsLocalFilesThroughTheReaderOrDirectly) {
    const KvString folder(std::wstring(150, L'f'));
    const KvString longPath = SandboxPath(KvFormat(L"%s\\%s\\Été 音楽.bin", folder, folder));
    const Bytes large = PatternBytes(2'500'000);
    WriteBytes(KvString(L"\\\\?\\") + longPath, large);
    WriteBytes(path_, {});
    KvString fileUrl = KvString(L"file:///") + SandboxPath(L"local%20copy.bin");
    fileUrl.Replace(L'\\', L'/');

    for (const bool throughReader : {true, false}) {
        options_.localThroughReader = throughReader;
        EXPECT_EQ(Load(longPath), large);
        EXPECT_EQ(Load(fileUrl), Bytes());
        EXPECT_EQ(Load(SandboxPath(L"missing.bin")), std::nullopt);
    }
    KvByteBuffer out;
    EXPECT_TRUE(KvLoadToBuffer(out, KvFilename(longPath)));
    EXPECT_EQ(out.GetSize(), std::ssize(large));
}

TEST_F(FileLoader, OnlyAWholeTransferSucceeds) {
    const Bytes packed = Gzip(content_);
    const Bytes chunks = ToBytes("3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n");
    Bytes damaged = packed;
    damaged[damaged.size() / 2] ^= 1;
    // Bytes() is a success with no content, {} a failure. An empty answer passes only with a
    // length. Without a length, an early end looks like a normal one to HTTP, so the cut gzip body
    // is noticed only because its stream is unfinished.
    const struct {
        const char* name;
        HttpServer::Answer answer;
        Result loaded;
    } cases[] = {
        {"with a length", {.body = content_, .pieceSize = 1000}, content_},
        {"without a length", {.body = content_, .withLength = false, .pieceSize = 1000}, content_},
        {"empty", {}, Bytes()},
        {"empty without a length", {.withLength = false}, {}},
        {"ends early", {.body = content_, .cutAt = 199'999}, {}},
        {"chunked", {.headers = {kChunkedHeader}, .body = chunks, .withLength = false}, ToBytes("abcde")},
        {"not found", {.status = 404, .body = content_}, {}},
        {"absurd length", {.headers = {"Content-Length: 9000000000000000000"}, .withLength = false}, {}},
        {"gzip", {.headers = {kGzipHeader}, .body = packed}, content_},
        {"damaged gzip", {.headers = {kGzipHeader}, .body = damaged}, {}},
        {"gzip ends early", {.headers = {kGzipHeader}, .body = packed, .withLength = false, .cutAt = 150'000}, {}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Load(c.answer) == c.loaded) << c.name;
}

TEST_F(FileLoader, ATimeOutFailsEvenWithoutALength) {
    // Without a length the closing of the connection ends the body, so a time-out must not be
    // taken for that end and the first 1000 bytes for the whole.
    options_.timeoutMs = 500;
    EXPECT_EQ(Load({.body = content_, .withLength = false, .stallAt = 1000}), std::nullopt);
    EXPECT_EQ(Load({.stallBeforeHeaders = true}), std::nullopt);
}

TEST_F(FileLoader, SendsItsHeadersOnceAndKeepsThoseOfTheAnswer) {
    const KvString target = server_.Serve("/b", {.headers = {"X-Kind:  cover "}, .body = ToBytes("abc")});
    loader_.SetRequestHeaders({L"Accept: x", L"", L"accept-encoding: GZIP"});
    ASSERT_TRUE(Load(target));
    // The answer of /a sends the loader on to /b, so location and status afterwards are those of
    // the second answer.
    ASSERT_TRUE(Load({.status = 302, .headers = {"Location: /b"}}));
    EXPECT_EQ(loader_.GetLocation(), target);
    EXPECT_EQ(loader_.GetStatusCode(), L"200");
    EXPECT_EQ(loader_.GetHeaderValue(L"x-kind"), L"cover");

    EXPECT_FALSE(Load(server_.Url("/missing")));
    EXPECT_EQ(loader_.GetStatusCode(), L"404");
    options_.allowInternet = false;
    EXPECT_FALSE(Load(target));

    // /b, /a, /b again after the redirect, and /missing make four; the load with allowInternet off
    // sent nothing.
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 4U);
    EXPECT_EQ(requests[0].Header("Accept"), "x");
    EXPECT_EQ(requests[0].Header("Accept-Encoding"), "GZIP");
    EXPECT_EQ(requests[1].Header("Accept"), "");
    EXPECT_EQ(requests[1].Header("Accept-Encoding"), "gzip");
}

TEST_F(FileLoader, KeepsToTheOffsetAndTheLimit) {
    const Bytes digits = ToBytes("0123456789");
    WriteBytes(path_, digits);
    // The limit is measured against what is left after the offset: 10 - 7 = 3 passes a limit of 3.
    // Without a length the loader cannot tell beforehand that 10 exceeds 4, so it delivers four
    // bytes even with failAboveLimit, and the offsets above 0 fail. With a length, an offset past
    // the end gives an empty success.
    const struct {
        uint64_t offset;
        int64_t limit;
        bool failAboveLimit;
        Result loaded;
        Result loadedWithoutLength;
    } cases[] = {
        {0, 4, false, ToBytes("0123"), ToBytes("0123")},
        {0, 4, true, {}, ToBytes("0123")},
        {0, 10, true, digits, digits},
        {7, 3, true, ToBytes("789"), {}},
        {2, 3, false, ToBytes("234"), {}},
        {UINT64_MAX, 0, false, Bytes(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        options_.startOffset = c.offset;
        options_.byteLimit = c.limit;
        options_.failAboveLimit = c.failAboveLimit;
        options_.localThroughReader = false;
        EXPECT_EQ(Load(path_), c.loaded);
        options_.localThroughReader = true;
        EXPECT_EQ(Load(path_), c.loaded);
        EXPECT_EQ(Load({.body = digits}), c.loaded);
        EXPECT_EQ(Load({.body = digits, .withLength = false}), c.loadedWithoutLength);
    }
}

TEST_F(FileLoader, ChecksTheContentOnceAtTheThresholdOrTheEnd) {
    struct Checker final : IKvContentChecker {
        bool Check(const KvByteBuffer& content, int argument) override {
            sizes.push_back(content.GetSize());
            return argument != 0;
        }
        std::vector<int64_t> sizes;
    } checker;
    options_.check = {.checker = &checker, .argument = 1, .requiredMarker = {}, .threshold = 70'000};
    EXPECT_TRUE(Load({.body = content_}) == content_);
    options_.check.argument = 0;
    EXPECT_FALSE(Load({.body = ToBytes("short")}));
    EXPECT_FALSE(Load({.body = ToBytes("no length"), .withLength = false}));
    options_.check.atEnd = false;
    EXPECT_TRUE(Load({.body = ToBytes("short")}));
    // The long body is checked once 70,000 bytes are in, and not again at its end. The short ones
    // are checked at the end, except the last, where atEnd is off and the refusing argument 0 has
    // no effect.
    EXPECT_EQ(checker.sizes, (std::vector<int64_t>{70'000, 5, 9}));

    options_.check = {.requiredMarker = L"ab"};
    // Pieces of one byte split the marker between reads. The next body holds it as UTF-16, each
    // letter followed by a zero byte, and at an odd offset.
    EXPECT_TRUE(Load({.body = ToBytes("..ab"), .withLength = false, .pieceSize = 1}));
    EXPECT_TRUE(Load({.body = {'.', 'a', 0, 'b', 0}}));
    EXPECT_FALSE(Load({.body = ToBytes("a b")}));
}

TEST_F(FileLoader, WritesToAFileThatItCreatesOnlyOnceTheSourceHasOpened) {
    EXPECT_FALSE(Download({.status = 500}));
    EXPECT_FALSE(created_ || PathExists(path_));

    EXPECT_TRUE(Download({.headers = {kGzipHeader}, .body = Gzip(content_)}) && created_);
    EXPECT_TRUE(ReadBytes(path_) == content_);

    reader::FileReader readOnly(path_);
    ASSERT_TRUE(readOnly.Open());
    EXPECT_FALSE(loader_.Load(KvFilename(server_.Url("/a")), nullptr, &readOnly));
}

TEST_F(FileLoader, ACurrentLocalCopyIsNotDownloadedAgain) {
    constexpr double kModified = 36526.5;
    const HttpServer::Answer answer{.headers = {"Last-Modified: Sat, 01 Jan 2000 12:00:00 GMT"},
                                    .body = ToBytes("new")};
    EXPECT_TRUE(Download(answer, kModified)) << "no local copy";

    // The copy counts as current only if date and size both agree. "long" has 4 bytes where the
    // answer has 3, 0.01 day is 14.4 minutes too early, and 0 gives no date to compare.
    const struct {
        const char* local;
        double since;
        bool downloaded;
    } cases[] = {
        {"old", kModified, false}, {"old", kModified - 0.01, true}, {"old", 0, true}, {"long", kModified, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        WriteBytes(path_, ToBytes(c.local));
        EXPECT_EQ(Download(answer, c.since), c.downloaded);
        // Load returns false for a current copy as well, so status 304 is what tells it from a
        // failure.
        EXPECT_EQ(loader_.GetStatusCode(), c.downloaded ? L"200" : L"304");
        EXPECT_EQ(ReadBytes(path_), ToBytes(c.downloaded ? "new" : c.local));
    }

    // Leaves a 304 behind in the loader, which the refused load below must clear.
    ASSERT_FALSE(Download(answer, kModified));
    options_.allowInternet = false;
    EXPECT_FALSE(Download(answer, kModified));
    EXPECT_EQ(loader_.GetStatusCode() + loader_.GetAllHeaders(), L"") << "a refusal is no \"not modified\"";
}

TEST_F(FileLoader, ReportsProgressSparinglyAndObeysItsObserver) {
    Observer observer;
    options_.progress.observer = &observer;
    int chunks = 0;
    observer.shouldCancel = [&] {
        // The nested load is refused and must not disturb the outer one, which is still running in
        // the same loader.
        EXPECT_FALSE(loader_.Load(KvFilename(path_), nullptr)) << "a load within a load";
        if (++chunks == 5)
            Sleep(600);
        return false;
    };
    WriteBytes(path_, Bytes(16 << 20));
    EXPECT_TRUE(Load(path_));
    // 16 MiB come in 16 chunks of 1 MiB, with one question to the observer for each; the first
    // report is therefore 1/16.
    EXPECT_EQ(chunks, 16);
    EXPECT_EQ(observer.fractions.front(), 1.0F / 16);
    EXPECT_EQ(std::ranges::count(observer.fractions, 6.0F / 16), 1);
    EXPECT_EQ(observer.fractions.back(), 1.0F);
    EXPECT_LT(observer.fractions.size(), 10U);

    observer.shouldCancel = [] { return true; };
    EXPECT_FALSE(Load(path_));
    options_.progress.observer = nullptr;
    EXPECT_TRUE(Load(path_)) << "a cancel holds for one load";
}

TEST_F(FileLoader, ACancelAfterTheLastByteDeliversNothing) {
    struct Canceller final : IKvContentChecker {
        bool Check(const KvByteBuffer&, int) override { return loader->SetCancel(true); }
        CFileLoader* loader = nullptr;
    } canceller;
    canceller.loader = &loader_;
    // The check sees the complete content, so the cancel comes when nothing is left to read, and
    // the load must still fail.
    options_.check.checker = &canceller;
    EXPECT_FALSE(Load({.headers = {kGzipHeader}, .body = Gzip(ToBytes("short"))}));
}

TEST_F(FileLoader, ACancelFromAnotherThreadCutsAStalledTransfer) {
    // Longer than the wait for the result below, so a load that ends within that wait was ended by
    // the cancel and not by its own time-out.
    options_.timeoutMs = 2 * kDeadlineMs;
    const HttpServer::Answer answers[] = {{.body = content_, .stallAt = 100'000},
                                          {.body = content_, .withLength = false, .stallAt = 100'000},
                                          {.stallBeforeHeaders = true}};
    for (const HttpServer::Answer& answer : answers) {
        HttpServer server;
        KvCancelState shared;
        loader_.LinkCancelState(&shared);
        const KvString url = server.Serve("/a", answer);
        // Declared after server and shared, so its destructor, which waits for the thread, runs
        // before theirs.
        auto load = std::async(std::launch::async, [&] { return Load(url); });
        ASSERT_TRUE(WaitUntil([&] { return server.IsStalled(); }));
        EXPECT_EQ(load.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);

        shared.SetCancelled(true);
        ASSERT_EQ(load.wait_for(std::chrono::milliseconds(kDeadlineMs)), std::future_status::ready);
        EXPECT_FALSE(load.get());
        // The linked state still says cancelled, so this load fails before it sends a request; a
        // cancel by the observer, in contrast, holds for one load.
        EXPECT_FALSE(loader_.Load(KvFilename(url), nullptr));
        EXPECT_EQ(server.Requests().size(), 1U) << "a shared state stays cancelled";
    }
}
