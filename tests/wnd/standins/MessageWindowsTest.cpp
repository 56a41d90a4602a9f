/*
 * Watches real message windows from outside, finding them by caption and text as another program
 * would. The call that opens a window blocks until it is closed, so it runs on a second thread
 * while the test thread looks for the window and then posts the click or close that ends it.
 */
#include <future>

#include "core/files/CFileLoader.h"
#include "core/module/KvSharedTools.h"
#include "core/platform/KvMessageRequest.h"
#include "tests/support/HttpServer.h"
#include "tests/support/Testing.h"

namespace {

/// The visible window with the caption, once one of its controls has the text; else null.
HWND WaitForWindow(const wchar_t* caption, const wchar_t* text) {
    HWND window = nullptr;
    const bool found = WaitUntil([&] {
        window = FindWindowW(nullptr, caption);
        // IsWindowVisible is false for null, which keeps FindWindowExW from searching the whole
        // desktop when there is no window yet.
        return IsWindowVisible(window) && FindWindowExW(window, nullptr, nullptr, text);
    });
    return found ? window : nullptr;
}

}  // namespace

TEST(MessageWindows, TheLoadersWaitWindowShowsProgressAndCancels) {
    const struct {
        bool withLength;
        const wchar_t* title;
        bool titleOnly;
        const wchar_t* text;
    } cases[] = {
        {true, L"", false, L"Downloading 'Internet resource'  (64 KB of 256 KB)\n\n25%"},
        {false, L"Cover", true, L"Cover  (64 KB)\n\n0%"},
    };
    for (const auto& c : cases) {
        HttpServer server;
        // The server stalls after 70,000 bytes, a little past 64 KB, so the progress stands still
        // at 64 of 256 KB, or 25%. Without a length there is no total, and it stays at 0%.
        const KvFilename url(
            server.Serve("/a", {.body = Bytes(256 << 10), .withLength = c.withLength, .stallAt = 70'000}));
        CFileLoader loader;
        // Longer than the waits below, so that cancelling and not the timeout ends the load.
        loader.GetOptions().timeoutMs = 3 * kDeadlineMs;
        loader.GetOptions().progress = {
            .showWaitWindow = true, .waitDelayMs = 0, .title = c.title, .titleOnly = c.titleOnly};
        KvByteBuffer out;
        // Declared last, so its destructor waits for the thread before the buffer, loader and
        // server it uses are destroyed.
        auto load = std::async(std::launch::async, [&] { return loader.Load(url, &out); });

        HWND window = WaitForWindow(L"Please wait", c.text);
        ASSERT_TRUE(window);
        PostMessageW(GetDlgItem(window, IDCANCEL), BM_CLICK, 0, 0);
        ASSERT_EQ(load.wait_for(std::chrono::milliseconds(kDeadlineMs)), std::future_status::ready);
        EXPECT_FALSE(load.get());
        EXPECT_FALSE(IsWindow(window));
    }
}

TEST(MessageWindows, AMessageShowsItsTextAndDetail) {
    KvMessageRequest request;
    request.caption.SetText(L"Caption");
    request.text.SetText(L"Text");
    request.detail.SetText(L"Detail");
    IKvMessageService* messages = KvGetService(&IKvTools::GetMessageService, true);
    const auto shown = std::async(std::launch::async, [&] { messages->ShowMessage(&request); });
    EXPECT_TRUE(WaitForWindow(L"Caption", L"Text\n\nDetail"));
    // Needed for the test to end: the future's destructor waits until ShowMessage returns.
    PostMessageW(FindWindowW(nullptr, L"Caption"), WM_CLOSE, 0, 0);
}
