#include "tests/wnd/TestWindows.h"
#include "wnd/windows/KvMessageLoops.h"

namespace {

constexpr POINT kOnFirstItem = {25, 10};
constexpr POINT kOnSecondItem = {75, 10};
constexpr POINT kOnNoItem = {200, 200};
constexpr RECT kMenuRect = {600, 100, 700, 200};

/// Like the tools module's menus, it closes when it loses the focus.
class Menu : public KvSystemWnd {
public:
    bool IsKindOf(const char* name) override { return IsSameName(name, "KvMenuWnd") || KvSystemWnd::IsKindOf(name); }
    void OnKillFocus(const KvWndPtr&) override { Close(); }
};

/// Two items side by side along the top edge.
class MenuBar : public TestWindow {
public:
    KvHoverItem GetHoverItemAt(POINT point) override {
        return KvContains({0, 0, 100, 20}, point) ? 1 + point.x / 50 : kKvNoHoverItem;
    }

    bool ShowHoverPopup(KvHoverItem item) override {
        Menu menu;
        menu.Create(0, L"Kavrel Menu Class", L"", WS_POPUP | WS_VISIBLE, kMenuRect, this);
        menu.SetFocus();
        const std::string name = std::to_string(item);
        if (Note("Open " + name)) {
            const bool never = false;
            KvRunModalLoop(&never, &menu);
            Note("Closed " + name);
        }
        menu.DestroyWnd();
        return true;
    }

    Events Popups() const { return Seen({"Open 1", "Closed 1", "Open 2", "Closed 2"}); }
};

}  // namespace

TEST(HoverPopup, OpensOnRestSwitchesBetweenItemsAndClosesAfterAnAbsence) {
    MenuBar bar;
    bar.once["Open 1"] = [&] { MoveCursor(bar.OnScreen(kOnSecondItem)); };
    bar.once["Open 2"] = [&] { MoveCursor(bar.OnScreen(kOnNoItem)); };
    bar.once["Timer 5003"] = [&, start = GetTickCount()] { EXPECT_GE(GetTickCount() - start, 180U); };
    MoveCursor(bar.OnScreen(kOnFirstItem));
    ASSERT_TRUE(bar.Await("Closed 2"));
    EXPECT_EQ(bar.Popups(), (Events{"Open 1", "Closed 1", "Open 2", "Closed 2"}));
}

TEST(HoverPopup, PassingOverAnItemOpensNothing) {
    MenuBar bar;
    bar.once["MouseEnter"] = [&] { MoveCursor(bar.OnScreen(kOnNoItem)); };
    MoveCursor(bar.OnScreen(kOnFirstItem));
    ASSERT_TRUE(bar.Await("Timer 5003"));
    EXPECT_EQ(bar.Popups(), Events{});
}

TEST(HoverPopup, StaysOpenWhileTheCursorIsOnTheMenu) {
    MenuBar bar;
    DWORD lastSeenAt = 0;
    bar.once["Open 1"] = [&] {
        MoveCursor(KvCenter(kMenuRect));
        PumpFor(1000);
        EXPECT_NE(FindWindowW(L"Kavrel Menu Class", nullptr), nullptr);
        lastSeenAt = GetTickCount();
        bar.OnTimer(KvTimerHoverPopupWatch);
        MoveCursor(bar.OnScreen(kOnNoItem));
    };
    MoveCursor(bar.OnScreen(kOnFirstItem));
    ASSERT_TRUE(bar.Await("Closed 1"));
    EXPECT_GT(GetTickCount() - lastSeenAt, 750U);
}

TEST(HoverPopup, WhereOneWasDismissedOnlyAPressOpensItAgain) {
    MenuBar bar;
    const auto dismiss = [&] { bar.SetFocus(); };
    bar.once["Open 1"] = dismiss;
    MoveCursor(bar.OnScreen(kOnFirstItem));
    ASSERT_TRUE(bar.Await("Closed 1"));

    EXPECT_FALSE(bar.KillTimer(KvTimerHoverPopupWatch));
    bar.OnMouseHover(kOnFirstItem);
    EXPECT_FALSE(bar.KillTimer(KvTimerHoverPopupShow));

    bar.once["Open 1"] = dismiss;
    Click(bar.OnScreen(kOnFirstItem));
    EXPECT_TRUE(bar.Await("Closed 1", 2));
}

TEST(HoverPopup, MayDeleteItsWindow) {
    auto bar = std::make_unique<MenuBar>();
    bar->once["Open 1"] = [&] { bar.reset(); };
    MoveCursor(bar->OnScreen(kOnFirstItem));
    EXPECT_TRUE(PumpUntil([&] { return !bar; }));
}
