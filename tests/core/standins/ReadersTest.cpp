#include "standins/reader/Readers.h"

#include <future>

#include "core/containers/KvBstr.h"
#include "core/module/KvSharedTools.h"
#include "standins/tools/MemoryFiles.h"
#include "tests/support/HttpServer.h"
#include "tests/support/Testing.h"

namespace {

Bytes Read(IKvReader& source, int count) {
    Bytes bytes(count);
    // A failed read returns -1, which becomes an empty result here. Use ReadResult where the end
    // and a failure must be told apart.
    bytes.resize(std::max(source.Read(bytes.data(), count), 0));
    return bytes;
}

int ReadResult(IKvReader& source) {
    uint8_t byte = 0;
    return source.Read(&byte, 1);
}

KvString Info(IKvReader& source, const wchar_t* key) {
    // GetInfo hands over a string that the caller has to free, and the adopting object does so.
    return KvBstr::Adopt(source.GetInfo(key)).GetText();
}

}  // namespace

TEST(StandInReaders, AFileIsSharedAndOpensEvenWhenItMayNotBeWritten) {
    const KvString path = SandboxPath(L"a.flac");
    KvOwnedPtr<IKvReader> writer(reader::CreateReader(path, KvReaderMode::ReadWrite));
    // ReadWrite mode alone does not create a missing file; that takes Create.
    EXPECT_FALSE(writer->Open());
    ASSERT_TRUE(writer->Create());
    EXPECT_EQ(writer->Write("abc", 3), 3);

    const auto second = KvCreateGenericReader(path + L";2");
    // A generic reader may only read, so it cannot create the file, yet it opens it while the
    // writer still has it open.
    EXPECT_FALSE(second->Create());
    ASSERT_TRUE(second->Open());
    EXPECT_EQ(Read(*second, 10), ToBytes("abc"));

    writer->Close();
    SetFileAttributesW(path, FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(writer->Open());
    // The file was opened without write access, so writing stores 0 bytes while reading works as
    // before.
    EXPECT_EQ(writer->Write("x", 1), 0);
    EXPECT_EQ(Read(*writer, 10), ToBytes("abc"));
}

TEST(StandInReaders, AnAnswerWithALengthReadsAndSeeksLikeAFile) {
    const Bytes body = PatternBytes(600'000);
    // Without range support the server sends the whole body again, and the reader still has to
    // deliver the bytes at the requested offset.
    for (const bool withRanges : {true, false}) {
        HttpServer server;
        const auto source =
            KvCreateGenericReader(server.Serve("/a?b=1", {.body = body, .withRanges = withRanges, .pieceSize = 999}));
        ASSERT_TRUE(source->Open());
        EXPECT_TRUE(source->IsRemote() && source->IsSeekable() && !source->IsStream());
        EXPECT_EQ(source->GetLength(), 600'000);
        // The offsets jump far ahead, back and ahead again, so the reader cannot get by with
        // reading on from where it is.
        for (const int offset : {0, 500'000, 100, 40'000}) {
            ASSERT_EQ(source->Seek(offset, KvSeekOrigin::Start), offset);
            EXPECT_EQ(Read(*source, 20'000), Bytes(&body[offset], &body[offset + 20'000])) << offset;
        }
        // Request 0 came from Open and served offset 0, so request 1 belongs to the jump to
        // 500'000.
        EXPECT_EQ(server.Requests().at(1).Header("Range"), "bytes=500000-");

        EXPECT_FALSE(source->IsComplete());
        source->Seek(-3, KvSeekOrigin::End);
        // Ten bytes are asked for but three are left. The end shows only in the next read, which
        // returns 0.
        EXPECT_EQ(Read(*source, 10), Bytes(body.end() - 3, body.end()));
        EXPECT_EQ(ReadResult(*source), 0);
        EXPECT_TRUE(source->IsComplete());
    }
}

TEST(StandInReaders, AnAnswerWithoutALengthIsAStreamThatHandsOverWhatHasArrived) {
    HttpServer server;
    const auto source = KvCreateGenericReader(server.Serve(
        "/radio", {.headers = {"Icy-MetaInt: 16"}, .body = ToBytes("abcdef"), .withLength = false, .stallAt = 4}));
    // This has to be set before Open, because it becomes a header of the request.
    source->SetProperty(KvReaderProperty::kSupportIcyMetadata, L"1");
    ASSERT_TRUE(source->Open());
    EXPECT_EQ(server.Requests().at(0).Header("Icy-MetaData"), "1");
    EXPECT_EQ(Info(*source, L"ResponseHeader:icy-metaint"), L"16");
    EXPECT_TRUE(source->IsStream() && !source->IsSeekable());

    // The server stalls after four bytes. The read returns those instead of waiting for the 100
    // that were asked for.
    EXPECT_EQ(Read(*source, 100), ToBytes("abcd"));
    EXPECT_EQ(source->Seek(0, KvSeekOrigin::Start), -1);
    server.Release();
    EXPECT_EQ(Read(*source, 100), ToBytes("ef"));
    EXPECT_EQ(source->GetPosition(), 6);
    EXPECT_EQ(ReadResult(*source), 0);
    EXPECT_TRUE(source->IsComplete());
}

TEST(StandInReaders, ATransferThatIsCutOrClosedFails) {
    HttpServer server;
    const auto cut = KvCreateGenericReader(server.Serve("/cut", {.body = ToBytes("abcdef"), .cutAt = 2}));
    ASSERT_TRUE(cut->Open());
    EXPECT_EQ(Read(*cut, 6), ToBytes("ab"));
    // The two bytes that arrived are handed out first. Then -1 reports the failure, where 0 would
    // pass for a normal end.
    EXPECT_EQ(ReadResult(*cut), -1);
    EXPECT_FALSE(cut->IsComplete());

    const auto closed = KvCreateGenericReader(server.Serve("/stalled", {.withLength = false, .stallAt = 0}));
    // The timeout is twice the deadline below, so a read that ends in time was ended by Close and
    // not by the timeout.
    closed->SetTimeout(2 * kDeadlineMs);
    ASSERT_TRUE(closed->Open());
    auto read = std::async(std::launch::async, [&] { return ReadResult(*closed); });
    // Still waiting after 100 ms means that the read is really blocked when Close is called.
    EXPECT_EQ(read.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    closed->Close();
    ASSERT_EQ(read.wait_for(std::chrono::milliseconds(kDeadlineMs)), std::future_status::ready);
    EXPECT_EQ(read.get(), -1);
}

TEST(StandInReaders, TheModuleStaysLoadedUntilAnAbandonedRequestHasEnded) {
    HttpServer server;
    auto source = KvCreateGenericReader(server.Serve("/a", {.stallBeforeHeaders = true}));
    source->SetProperty(KvReaderProperty::kRequestType, L"HEAD");
    auto opened = std::async(std::launch::async, [&] { return source->Open(); });
    ASSERT_TRUE(WaitUntil([&] { return server.IsStalled(); }));
    EXPECT_EQ(server.Requests().at(0).method, "HEAD");
    // The server still holds back its headers, so only this call can make Open return.
    source->Close();
    EXPECT_FALSE(opened.get());

    // The reader's code lies in the module, so the reader has to go before the loader lets the
    // module go.
    source.Reset();
    CKvSharedToolsHelper::Get().UnloadReaderModule();
    server.Release();
    // The request may still be running code of the module, so the module leaves only after the
    // server has released it.
    EXPECT_TRUE(WaitUntil([] { return !GetModuleHandleW(L"KvReader.dll"); }));
}

TEST(StandInReaders, AMemoryCopyTakesItsSourceOverOnlyWhenItHoldsAllOfIt) {
    const KvString path = SandboxPath(L"a.bin");
    WriteBytes(path, ToBytes("abcdef"));
    auto file = KvCreateGenericReader(path);
    ASSERT_TRUE(file->Open());
    // Detach passes the reader on, as the copy takes ownership when it succeeds. The copy holds
    // the bytes itself and so outlives the file.
    const auto copy = KvCreateFromMemoryReader(file.Detach());
    EXPECT_TRUE(DeleteFileW(path));
    EXPECT_EQ(Read(*copy, 10), ToBytes("abcdef"));

    HttpServer server;
    const auto cut = KvCreateGenericReader(server.Serve("/cut", {.body = ToBytes("abcdef"), .cutAt = 2}));
    ASSERT_TRUE(cut->Open());
    // Get keeps the ownership here, because a failed copy leaves the source with its caller. The
    // source must still deliver the bytes that arrived.
    EXPECT_FALSE(KvCreateFromMemoryReader(cut.Get()));
    EXPECT_EQ(Read(*cut, 2), ToBytes("ab"));
}

TEST(StandInReaders, TheToolsModuleHoldsOnlyTheFilesThatATestGaveIt) {
    IKvTools* module = KvGetToolsInterface(false);
    ASSERT_TRUE(tools::HoldMemoryFile(L"C:\\a.flac", ToBytes("abc")));
    // A path without a held file gives null, so callers have to check before they read.
    EXPECT_EQ(module->GetMemoryFileReader(L"C:\\b.flac"), nullptr);
    EXPECT_EQ(Read(*module->GetMemoryFileReader(L"C:\\a.flac"), 10), ToBytes("abc"));
}
