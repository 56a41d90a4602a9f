#include "tests/wnd/TestWindows.h"

namespace {

const Events kClicks = {"LClick", "LButtonDblClk", "LTripleClick", "MClick", "RClick"};

/// Windows keeps this for the whole session, so it is put back.
class DoubleClickTime {
public:
    explicit DoubleClickTime(UINT milliseconds) { SetDoubleClickTime(milliseconds); }
    ~DoubleClickTime() { SetDoubleClickTime(saved_); }

private:
    UINT saved_ = GetDoubleClickTime();
};

/// The click events that left clicks at these points give in a fresh window.
Events ClicksAt(const std::vector<POINT>& points) {
    TestWindow window;
    for (const POINT point : points) {
        const int releases = window.Count("LButtonUp");
        Click(window.OnScreen(point));
        EXPECT_TRUE(window.Await("LButtonUp", releases + 1));
    }
    return window.Seen(kClicks);
}

}  // namespace

TEST(Mouse, ClicksCloseToTheFirstPressCountUpToThree) {
    const DoubleClickTime patient(5000);
    const POINT at = {50, 50};
    EXPECT_EQ(ClicksAt({at, at, at, at}), (Events{"LClick", "LButtonDblClk", "LTripleClick"}));
    EXPECT_EQ(ClicksAt({at, {58, 50}}), (Events{"LClick", "LButtonDblClk"}));
    EXPECT_EQ(ClicksAt({at, {56, 56}}), (Events{"LClick", "LClick"}));
    EXPECT_EQ(ClicksAt({at, {55, 50}, {60, 50}}), (Events{"LClick", "LButtonDblClk", "LClick"}));

    WriteSetting(L"Display", L"Scale Percent", L"150");
    EXPECT_EQ(ClicksAt({at, {62, 50}}), (Events{"LClick", "LButtonDblClk"}));
}

TEST(Mouse, APauseStartsANewSequence) {
    const DoubleClickTime hasty(20);
    TestWindow window;
    Click(window.OnScreen({50, 50}));
    ASSERT_TRUE(window.Await("LClick"));
    PumpFor(100);
    Click(window.OnScreen({50, 50}));
    ASSERT_TRUE(window.Await("LButtonUp", 2));
    EXPECT_EQ(window.Seen(kClicks), (Events{"LClick", "LClick"}));
}

TEST(Mouse, OnlyAReleaseOfTheSameButtonNearThePressIsAClick) {
    TestWindow window;
    MoveCursor(window.OnScreen({50, 50}));
    PressButton();
    MoveCursor(window.OnScreen({70, 50}));
    ReleaseButton();

    PressButton();
    ReleaseButton(Button::Right);
    ReleaseButton();

    Click(window.OnScreen({50, 50}), Button::Middle);
    Click(window.OnScreen({50, 50}), Button::Right);
    ASSERT_TRUE(window.Await("RClick"));
    EXPECT_EQ(window.Seen(kClicks), (Events{"MClick", "RClick"}));
}

TEST(Mouse, ThePumpMayTakeADoubleClickAway) {
    struct Window : TestWindow {
        bool PreTranslateMessage(MSG& message) override { return message.message == WM_LBUTTONDBLCLK && Note("Taken"); }
    } window;
    const DoubleClickTime patient(5000);
    Click(window.OnScreen({50, 50}));
    Click(window.OnScreen({50, 50}));
    ASSERT_TRUE(window.Await("Taken"));
    EXPECT_EQ(window.Seen(kClicks), Events{"LClick"});
}

TEST(Mouse, EnterAndLeaveComeOnceForEachVisit) {
    TestWindow window;
    TestControl& control = AddControlTo(window, {20, 20, 60, 60});
    for (const POINT point : {POINT{5, 5}, POINT{6, 6}}) {
        MoveCursor(control.OnScreen(point));
        ASSERT_TRUE(PumpUntil([&] { return control.lastPoint == point; }));
    }
    MoveCursor(window.OnScreen({100, 100}));
    ASSERT_TRUE(control.Await("MouseLeave"));
    EXPECT_EQ(window.Count("MouseLeave"), 0);

    MoveCursor(control.OnScreen({6, 6}));
    ASSERT_TRUE(control.Await("MouseEnter", 2));
    ParkCursor();
    ASSERT_TRUE(control.Await("MouseLeave", 2) && window.Await("MouseLeave"));
    PumpFor(120);
    const Events crossings = {"MouseEnter", "MouseLeave"};
    EXPECT_EQ(control.Seen(crossings), (Events{"MouseEnter", "MouseLeave", "MouseEnter", "MouseLeave"}));
    EXPECT_EQ(window.Seen(crossings), crossings);
}

TEST(Mouse, AWindowThatClosedUnderTheCursorIsEnteredAgainWhenItReopens) {
    TestWindow window;
    MoveCursor(window.OnScreen({50, 50}));
    ASSERT_TRUE(window.Await("MouseEnter"));
    window.DestroyWnd();
    Open(window);
    MoveCursor(window.OnScreen({50, 50}));
    EXPECT_TRUE(window.Await("MouseEnter", 2));
}

TEST(Mouse, TheTopmostControlThatAcceptsInputGetsTheEventInItsOwnCoordinates) {
    TestWindow window;
    TestControl& group = AddControlTo(window, {10, 10, 200, 200});
    TestControl& lower = AddControlTo(group, {10, 10, 100, 100});
    TestControl& upper = AddControlTo(group, {30, 30, 100, 100});
    const POINT at = window.OnScreen({50, 60});

    Click(at);
    ASSERT_TRUE(upper.Await("LClick"));
    EXPECT_EQ(upper.lastPoint, (POINT{10, 20}));
    EXPECT_EQ(window.lastPoint, (POINT{50, 60}));
    EXPECT_EQ(lower.Count("LButtonDown") + group.Count("LClick") + window.Count("LClick"), 0);
    EXPECT_EQ(KvWndPtr::FromPoint(at).Get(), &upper);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));

    upper.EnableWnd(false);
    Click(at);
    ASSERT_TRUE(lower.Await("LClick"));
    window.SendMsg(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(at.x + 1, at.y));
    EXPECT_EQ(lower.lastPoint, (POINT{31, 40}));
    window.SendMsg(WM_CONTEXTMENU, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(lower.Count("ContextMenu"), 1);

    lower.Hide();
    Click(at);
    EXPECT_TRUE(group.Await("LClick"));
}

TEST(Mouse, APressThatWasReleasedElsewhereMakesNoLaterReleaseAClick) {
    TestWindow window;
    TestControl& control = AddControlTo(AddControlTo(window, {10, 10, 100, 100}), {0, 0, 50, 50});
    const POINT inside = {12, 12};
    const POINT outside = {8, 12};
    for (const auto& [from, to] : {std::pair(inside, outside), std::pair(outside, inside)}) {
        window.OnLButtonDown(from);
        window.OnLButtonUp(to);
    }
    EXPECT_EQ(control.Seen(kClicks), Events{});
}

TEST(Mouse, AControlWithTheCaptureGetsEverythingAndIsNotLeft) {
    TestWindow window;
    TestControl& group = AddControlTo(window, {10, 10, 200, 200});
    TestControl& control = AddControlTo(group, {10, 10, 50, 50});
    control.once["LButtonDown"] = [&] { control.SetCapture(); };
    MoveCursor(control.OnScreen({5, 5}));
    PressButton();
    ASSERT_TRUE(control.Await("LButtonDown"));
    EXPECT_TRUE(control.HasCapture() && group.HasCapture() && window.HasCapture());

    MoveCursor(control.OnScreen({600, 5}));
    ReleaseButton();
    ASSERT_TRUE(control.Await("LButtonUp") && control.Await("Timer 5000", control.Count("Timer 5000") + 2));
    EXPECT_EQ(control.lastPoint, (POINT{600, 5}));
    EXPECT_EQ(control.Count("MouseLeave"), 0);

    control.ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(control.Await("MouseLeave"));
}

TEST(Mouse, TheCaptureEndsWithTheControlThatHeldIt) {
    TestWindow window;
    AddControlTo(window, {0, 0, 10, 10}).SetCapture();
    window.RemoveControl(0, true);
    EXPECT_EQ(GetCapture(), nullptr);

    TestControl* control = &AddControlTo(window, {0, 0, 10, 10});
    control->SetCapture();
    delete control;
    EXPECT_EQ(GetCapture(), nullptr);
    Click(window.OnScreen({5, 5}));
    EXPECT_TRUE(window.Await("LClick"));
}
