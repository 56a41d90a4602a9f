// The functions around the window classes: loops, searches, monitors and resources.
#include <optional>

#include "core/files/KvFolders.h"
#include "core/module/KvProcessInfo.h"
#include "tests/support/BusyWindow.h"
#include "tests/support/ImportHook.h"
#include "tests/wnd/TestWindows.h"
#include "wnd/windows/KvEnumWindows.h"
#include "wnd/windows/KvMessageLoops.h"
#include "wnd/windows/KvMonitor.h"
#include "wnd/windows/KvResourceLocator.h"
#include "wnd/windows/KvWndRelations.h"

TEST(MessageLoops, AStopLeavesTheQueueAloneAndADestroyedWindowDrainsIt) {
    TestWindow watched;
    TestWindow other;
    bool stop = false;
    other.once["Char"] = [&] { stop = true; };
    other.PostMsg(WM_CHAR, 'a', 0);
    watched.Close();
    // Queued in this order: 'a', whose handler sets stop, then the close, then 'b'. The first loop
    // ends after 'a' and leaves the other two.
    other.PostMsg(WM_CHAR, 'b', 0);

    EXPECT_TRUE(KvRunModalLoop(&stop, &watched));
    EXPECT_TRUE(KvRunModalLoop(&stop, {}));
    KvDrainMessages(other.GetHWND(), WM_KEYUP, nullptr);
    EXPECT_EQ(other.Count("Char"), 1);
    EXPECT_TRUE(watched.IsWindow());

    stop = false;
    // Now the close is handled, the loop ends with false because its window is gone, and on the
    // way out 'b' is drained as well.
    EXPECT_FALSE(KvRunModalLoop(&stop, &watched));
    EXPECT_EQ(other.Count("Char"), 2);
}

TEST(MessageLoops, TheDrainTakesWhatWasQueuedAndNotWhatTheThreadKeepsMaking) {
    for (const auto way : {BusyWindow::Way::Timer, BusyWindow::Way::Painting, BusyWindow::Way::Posting}) {
        TestWindow other;
        BusyWindow busy(way);
        busy.StartPosting();
        ASSERT_TRUE(busy.AwaitWork());
        other.PostMsg(WM_CHAR, 'a', 0);
        busy.CountAfter(nullptr);
        // The busy window keeps producing work, so waiting for an empty queue would not end; the
        // drain has to know where the messages queued before it stop.
        KvDrainMessages(nullptr, kKvAllMessages, nullptr);
        EXPECT_EQ(other.Count("Char"), 1);
        // What was posted before the drain began is still for it.
        EXPECT_EQ(busy.LateMessages(), way == BusyWindow::Way::Posting ? 1 : 0) << static_cast<int>(way);
    }
}

TEST(MessageLoops, AQuitEndsTheDrainAndStaysQueued) {
    // Removes a waiting WM_QUIT and returns its exit code, or -1 if there is none, so that a lost
    // quit cannot pass for code 0.
    const auto takeQuit = [] {
        MSG message{};
        return PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) ? static_cast<int>(message.wParam) : -1;
    };
    TestWindow other;
    BusyWindow busy(BusyWindow::Way::Posting, true);
    busy.StartPosting();
    busy.CountAfter(nullptr);
    KvDrainMessages(nullptr, kKvAllMessages, nullptr);
    EXPECT_EQ(busy.LateMessages(), 1);
    EXPECT_EQ(takeQuit(), BusyWindow::kExitCode);

    // A quit that came before does not keep what is queued from its handlers.
    PostQuitMessage(3);
    // PostQuitMessage only sets a flag on the thread, and Windows hands out WM_QUIT once no posted
    // message is left, so 'a' comes first.
    other.PostMsg(WM_CHAR, 'a', 0);
    KvDrainMessages(nullptr, kKvAllMessages, nullptr);
    EXPECT_EQ(other.Count("Char"), 1);
    EXPECT_EQ(takeQuit(), 3);

    // One posted as a message ends it where it stands, and what comes behind it waits.
    PostThreadMessageW(GetCurrentThreadId(), WM_QUIT, 4, 0);
    // PostThreadMessageW puts the quit into the queue like any other message, so it is ahead of
    // 'b'. Once takeQuit has removed it, the next drain reaches 'b'.
    other.PostMsg(WM_CHAR, 'b', 0);
    KvDrainMessages(nullptr, kKvAllMessages, nullptr);
    EXPECT_EQ(other.Count("Char"), 1);
    EXPECT_EQ(takeQuit(), 4);
    KvDrainMessages(nullptr, kKvAllMessages, nullptr);
    EXPECT_EQ(other.Count("Char"), 2);
}

TEST(MessageLoops, TheDrainEndsWhenALoopInsideAHandlerTakesWhatItPostedBehindTheQueue) {
    enum class Inner { Drain, ModalLoop, Popup };
    constexpr SIZE kSize = {200, 100};
    for (const auto way : {BusyWindow::Way::Timer, BusyWindow::Way::Painting}) {
        for (const auto inner : {Inner::Drain, Inner::ModalLoop, Inner::Popup}) {
            SCOPED_TRACE(testing::Message() << "way " << static_cast<int>(way) << ", loop " << static_cast<int>(inner));
            TestWindow window;
            TestWindow watched;
            Noting<KvPopupWnd> first;
            Noting<KvPopupWnd> second;
            BusyWindow busy(way);
            ASSERT_TRUE(busy.AwaitWork());
            const auto postChars = [&] {
                for (const wchar_t unit : {L'a', L'b', L'c'})
                    window.PostMsg(WM_CHAR, unit, 0);
            };
            // The first character runs a loop of its own, which takes the other two and also the
            // mark that the outer drain posted behind them. The outer drain must end even so,
            // although the timer or the painting keeps the queue supplied.
            window.once["Char"] = [&] {
                bool never = false;
                if (inner == Inner::Drain) {
                    KvDrainMessages(nullptr, kKvAllMessages, nullptr);
                } else if (inner == Inner::ModalLoop) {
                    watched.Close();
                    EXPECT_FALSE(KvRunModalLoop(&never, &watched));
                } else {
                    EXPECT_EQ(second.DoModal({}, kSize), 2);
                }
            };
            // A popup that ends as soon as its loop runs, and has the next one opened from the drain after it.
            first.once["InitWnd"] = [&] {
                // The end comes ahead of the characters, so the modal loop finishes with result 1
                // and leaves them to the drain that follows it in DoModal.
                first.PostMsg(KVWM_ENDPOPUP, 1, 0);
                postChars();
            };
            second.once["InitWnd"] = [&] { second.PostMsg(KVWM_ENDPOPUP, 2, 0); };

            busy.CountAfter(nullptr);
            if (inner == Inner::Popup) {
                EXPECT_EQ(first.DoModal({}, kSize), 1);
            } else {
                postChars();
                KvDrainMessages(nullptr, kKvAllMessages, nullptr);
            }
            EXPECT_EQ(window.Count("Char"), 3);
            // A small bound, not zero: it shows that no drain runs on after new timer messages or
            // repaints, with some room for the nested loop.
            EXPECT_LE(busy.LateMessages(), 2);
        }
    }
}

TEST(MessageLoops, AQueueTooFullForTheMarkIsDrainedAllTheSame) {
    // The real function is looked up by address, because a call by name could go through the
    // hooked import and come back here.
    static const auto post = reinterpret_cast<decltype(&PostMessageW)>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "PostMessageW")));
    static int refusals = 0;
    const auto refuseNulls = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (message != WM_NULL || refusals == 0)
            return post(window, message, wParam, lParam);
        // A count of 1 refuses once and then lets the mark through; -1 only moves further away
        // from 0, so the mark is refused each time.
        --refusals;
        SetLastError(ERROR_NOT_ENOUGH_QUOTA);
        return false;
    };
    // Once, as when the first message taken makes room, behind a window that keeps painting; and always, so that only
    // the end of the queue can end it.
    for (const int refused : {1, -1}) {
        SCOPED_TRACE(refused);
        TestWindow window;
        std::optional<BusyWindow> busy;
        if (refused > 0) {
            busy.emplace(BusyWindow::Way::Painting);
            ASSERT_TRUE(busy->AwaitWork());
            busy->CountAfter(nullptr);
        }
        for (const wchar_t unit : {L'a', L'b', L'c'})
            window.PostMsg(WM_CHAR, unit, 0);
        {
            const ImportHook hook("PostMessageW", +refuseNulls);
            refusals = refused;
            KvDrainMessages(nullptr, kKvAllMessages, nullptr);
        }
        EXPECT_EQ(window.Count("Char"), 3);
        EXPECT_EQ(busy ? busy->LateMessages() : 0, 0);
    }
}

TEST(WindowSearch, EveryCriterionMustHold) {
    using namespace KvEnumWindowFlag;
    const ForeignWindow hidden(L"STATIC", L"Some Title");
    // A title must match in full, regardless of case, unless kSubstring is set. A class pattern
    // takes precedence: "static" passes although the title differs, and "Edit" fails although the
    // title matches.
    const struct {
        KvEnumWindowCriteria criteria;
        bool passes;
    } cases[] = {
        {{}, true},
        {{.titlePattern = L"some title", .flags = kThisThread}, true},
        {{.titlePattern = L"title"}, false},
        {{.titlePattern = L"title", .flags = kSubstring}, true},
        {{.classPattern = L"static", .titlePattern = L"other"}, true},
        {{.classPattern = L"Edit", .titlePattern = L"Some Title"}, false},
        {{.flags = kVisible}, false},
        {{.flags = kThisProcess, .processPattern = L"WND_TESTS"}, true},
        {{.processPattern = L"wnd_t~1"}, false},
    };
    for (auto c : cases) {
        // As with an EnumWindows callback, false stops the search on a match and true goes on to
        // the next window.
        EXPECT_EQ(KvMatchEnumWindow(hidden, reinterpret_cast<LPARAM>(&c.criteria)), !c.passes);
        EXPECT_EQ(c.criteria.found == hidden, c.passes);
    }
    KvEnumWindowCriteria ours = {.flags = kThisProcess};
    EXPECT_TRUE(KvMatchEnumWindow(GetDesktopWindow(), reinterpret_cast<LPARAM>(&ours)));
}

TEST(WindowRelations, APointIsOverAWindowOnlyWhileItIsUncoveredAndActive) {
    TestWindow window;
    TestControl& control = AddControlTo(window, {0, 0, 50, 50});
    const POINT inside = window.OnScreen({10, 10});
    EXPECT_TRUE(KvIsPointOverWnd(&window, inside) && KvIsPointOverWnd(&control, inside));
    EXPECT_FALSE(KvIsPointOverWnd(&control, window.OnScreen({60, 60})) || KvIsPointOverWnd(&window, kKvNoPoint));

    KvPopupWnd popup;
    popup.Create(&window, {100, 100}, false, true);
    EXPECT_FALSE(KvIsPointOverWnd(&control, inside));
    EXPECT_TRUE(KvIsDescendantWnd(&popup, &window, false));
    // The popup has the window as its owner and is no child of it, so it counts only while the
    // last argument is false.
    EXPECT_FALSE(KvIsDescendantWnd(&popup, &window, true));
    popup.OnOK();
}

TEST(KvMonitor, PlacesARectangleBesideItsAnchorAndOnTheMonitor) {
    KvMonitor monitors;
    ASSERT_EQ(monitors.GetMonitorRect(KvMonitor::kPrimary), (RECT{0, 0, 1280, 1024}));
    // The rectangle goes below the anchor if it fits (130 + 300 = 430), otherwise above it (924 +
    // 300 passes 1024, so 894 - 300 = 594). When neither side has room, it ends at the bottom
    // edge; 80 percent limits its height to 819, hence 1024 - 819 = 205. It starts at the anchor's
    // left edge, or ends at its right edge when it would leave the screen: 1210 - 200 = 1010.
    // Larger sizes shrink to the monitor, and a negative left edge becomes 0.
    const struct {
        RECT anchor;
        SIZE size;
        int percent;
        RECT expected;
    } cases[] = {
        {{100, 100, 110, 130}, {200, 300}, 0, {100, 130, 300, 430}},
        {{100, 894, 110, 924}, {200, 300}, 0, {100, 594, 300, 894}},
        {{100, 300, 110, 330}, {200, 1000}, 80, {100, 205, 300, 1024}},
        {{1200, 100, 1210, 130}, {200, 2000}, 0, {1010, 0, 1210, 1024}},
        {{500, 100, 510, 130}, {2000, 10}, 0, {0, 130, 1280, 140}},
        {{-50, 100, -40, 130}, {200, 10}, 0, {0, 130, 200, 140}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(monitors.PlaceRect(c.anchor, c.size.cx, c.size.cy, c.percent), c.expected);
}

TEST(KvMonitor, LogsAMonitorThatCannotBeRead) {
    const CapturedLog log;
    MONITORINFOEXW info;
    EXPECT_FALSE(KvMonitor::GetMonitorInfo(reinterpret_cast<HMONITOR>(999), &info));
    EXPECT_TRUE(
        log.Contains("KvMonitor::GetMonitorInfo: Failed to get monitor info for monitor 999 (GetLastError() is"));
}

TEST(ResourceLocator, PrefersCustomArtThenTheFormatThenTheLanguage) {
    const KvString data = KvGetDataFolder();
    for (const wchar_t* file :
         {L"Custom Art\\A.ico", L"Default Art\\A.ico", L"Default Art\\Logo - German.jpg", L"Default Art\\Logo.png",
          L"Default Art\\Flag - German.gif", L"Default Art\\Flag.gif", L"Default Webpages\\German\\a.html",
          L"Default Webpages\\English\\b.html", L"Custom Webpages\\English\\a.html"})
        WriteBytes(data + file, {});
    WriteSetting(L"Properties", L"Language", L"German");

    // Logo exists as a German .jpg and a plain .png, and there the format outweighs the language;
    // Flag exists twice as .gif, so the language decides. The prefix is matched with its case.
    // b.html exists only in English and is not found among the default pages, while the custom
    // a.html is found in the English folder even under a German setting.
    const struct {
        const wchar_t* name;
        KvResourceKind kind;
        const wchar_t* found;
    } cases[] = {
        {L"A.ico", KvResourceKind::Art, L"Custom Art\\A.ico"},
        {L"image:Logo", KvResourceKind::Art, L"Default Art\\Logo.png"},
        {L"image:Flag", KvResourceKind::Art, L"Default Art\\Flag - German.gif"},
        {L"IMAGE:Logo", KvResourceKind::Art, nullptr},
        {L"a.html", KvResourceKind::DefaultWebPages, L"Default Webpages\\German\\a.html"},
        {L"b.html", KvResourceKind::DefaultWebPages, nullptr},
        {L"a.html", KvResourceKind::CustomWebPages, L"Custom Webpages\\English\\a.html"},
        {L"A.ico", KvResourceKind{5}, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvLocateResourceFile(c.name, c.kind), c.found ? data + c.found : KvString());
}

TEST(ResourceLocator, WithoutAnInstallationFindsNothingInTheCurrentFolder) {
    KvProcessInfo::Get()->SetInstallPath({}, true, false);
    WriteBytes(L"Custom Art\\A.ico", {});
    WriteBytes(L"Custom Webpages\\English\\a.html", {});
    // Both files exist relative to the current folder, so a path put together without an
    // installation folder in front would find them.
    EXPECT_EQ(KvLocateResourceFile(L"A.ico", KvResourceKind::Art), L"");
    EXPECT_EQ(KvLocateResourceFile(L"a.html", KvResourceKind::CustomWebPages), L"");
}
