/*
 * Checks how windowless controls live inside a real window: where they are placed, what they
 * repaint, how real child windows inside them are clipped and hidden, and how controls and their
 * timers move between windows. The test window's client area starts at (100, 100) on the screen,
 * and nested rectangles are relative to the parent, so the expected positions are sums along the
 * chain of ancestors. Timer tests read the log of received timer ids, both on the control and on
 * the window that runs the timers for it.
 */
#include "tests/wnd/TestWindows.h"

namespace {

constexpr uint32_t kNeverMs = 1'000'000;

/// What the window has been told to repaint since the last call.
RECT TakeInvalidRect(KvWnd& window) {
    RECT rect{};
    GetUpdateRect(window.GetHWND(), &rect, FALSE);
    // Validating the whole window empties the update region, so the next call reports only what
    // was invalidated in between.
    ValidateRect(window.GetHWND(), nullptr);
    return rect;
}

}  // namespace

TEST(KvControlWnd, PlaceAndStateFollowFromItsAncestors) {
    TestWindow window;
    TestControl& group = AddControlTo(window, {10, 20, 200, 200});
    TestControl& control = AddControlTo(group, {1, 2, 31, 42});
    // The group's origin (10, 20) plus the control's (1, 2) gives (11, 22), and the window's (100,
    // 100) on top of that gives the screen position.
    EXPECT_EQ(control.GetRectInHost(), (RECT{11, 22, 41, 62}));
    EXPECT_EQ(control.GetWindowRect(), (RECT{111, 122, 141, 162}));
    EXPECT_EQ(control.GetHostWnd(true).Get(), &window);
    EXPECT_EQ(control.GetTopLevelWnd().Get(), &window);
    EXPECT_TRUE(group.IsDirectChildOfHost() && !control.IsDirectChildOfHost());
    EXPECT_TRUE(window.IsAncestorOf(&control) && group.IsAncestorOf(&group) && !control.IsAncestorOf(&group));
    EXPECT_TRUE(control.IsKindOfOrParent("KvDrawWnd", true) && !control.IsKindOfOrParent("KvDrawWnd", false));
    EXPECT_TRUE(control.IsAlive(true) && control.IsOwnedByThisModule() && control.IsCurrentThread());
    EXPECT_TRUE(control.AcceptsInput(KvInputKind::Click, true));

    window.EnableWnd(false);
    // The control's own flag stays set; only the question that includes the ancestors sees the
    // disabled window.
    EXPECT_TRUE(control.IsEnabled(false) && !control.IsEnabled(true));
    EXPECT_FALSE(control.AcceptsInput(KvInputKind::Click, true));
    group.Hide();
    EXPECT_TRUE(control.IsVisible(false, false) && !control.IsVisible(true, false));
    // KvInputKind::Any is accepted even by a hidden group in a disabled window.
    EXPECT_TRUE(group.AcceptsInput(KvInputKind::Any, true));
}

TEST(KvControlWnd, InvalidatesItsOwnPartOfTheHostOnly) {
    TestWindow window;
    TestControl& control = AddControlTo(AddControlTo(window, {10, 10, 100, 100}), {10, 10, 50, 50});
    TakeInvalidRect(window);

    // Given in the control's own coordinates. The control covers 20 to 60 in the window, so 30 to
    // 90 becomes 50 to 110 and is cut off at 60.
    const RECT overhanging = {30, 30, 90, 90};
    control.Invalidate(false, &overhanging, false);
    EXPECT_EQ(TakeInvalidRect(window), (RECT{50, 50, 60, 60}));
    const RECT outside = {50, 50, 90, 90};
    control.Invalidate(false, &outside, false);
    control.ShowWnd(SW_MINIMIZE);
    EXPECT_EQ(TakeInvalidRect(window), RECT{});

    control.Hide();
    // Hiding has to repaint the place the control leaves; once hidden, it has nothing left to
    // invalidate.
    EXPECT_EQ(TakeInvalidRect(window), (RECT{20, 20, 60, 60}));
    control.InvalidateAll();
    EXPECT_EQ(TakeInvalidRect(window), RECT{});
}

TEST(KvControlWnd, ARealWindowInsideIsPlacedClippedAndHiddenWithIt) {
    TestWindow window;
    TestControl& group = AddControlTo(window, {10, 20, 110, 120});
    TestWindow child(group, {80, 10, 130, 40});
    group.AddControl(&child, false);
    EXPECT_EQ(GetParent(child.GetHWND()), window.GetHWND());
    EXPECT_EQ(child.GetWindowRect(), (RECT{190, 130, 240, 160}));

    RECT region{};
    GetWindowRgnBox(child.GetHWND(), &region);
    // The group is 100 wide and the child starts at 80, so only the first 20 of its 50 pixels stay
    // visible.
    EXPECT_EQ(region, (RECT{0, 0, 20, 30}));
    child.SetWndPos({10, 10, 60, 40}, SWP_NOACTIVATE, {});
    // ERROR means that the window has no region: a child that fits entirely has its clipping
    // removed.
    EXPECT_EQ(GetWindowRgnBox(child.GetHWND(), &region), ERROR);
    // A window region counts from the window's outer corner, not from its client area, so a border
    // must not shift the clipping.
    child.ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
    child.SetWndPos({80, 10, 130, 40}, SWP_NOACTIVATE, {});
    GetWindowRgnBox(child.GetHWND(), &region);
    EXPECT_EQ(region, (RECT{0, 0, 20, 30})) << "with a border";

    group.Hide();
    // Showing the child cannot override its hidden group, but the wish is remembered until the
    // group is shown.
    child.ShowWnd(SW_SHOW);
    EXPECT_FALSE(IsWindowVisible(child.GetHWND()));
    group.Show(true);
    EXPECT_TRUE(IsWindowVisible(child.GetHWND()));
}

TEST(KvControlWnd, MovesToAnotherWindowWithItsOwnershipAndTheRealWindowsInside) {
    TestWindow source;
    TestWindow target({600, 100, 800, 300});
    const KvTypedWndPtr<TestControl> control = &AddControlTo(source, {0, 0, 50, 50});
    TestWindow child(*control.Get(), {0, 0, 10, 10});
    control->AddControl(&child, false);

    // The child belongs to the control and not to the target, so the target has nothing to move.
    EXPECT_FALSE(target.MoveControl(&child, &source));
    ASSERT_TRUE(source.MoveControl(control, &target));
    EXPECT_EQ(source.FindControl(control), -1);
    EXPECT_EQ(GetParent(child.GetHWND()), target.GetHWND());
    // Destroying the former owner first proves that ownership went along; the control dies only
    // with the target, which also empties the typed pointer.
    source.DestroyWnd();
    EXPECT_TRUE(control.IsWindow());
    target.DestroyWnd();
    EXPECT_FALSE(control);
}

TEST(ControlTimers, EachControlGetsItsOwnIdBackThroughAnyNesting) {
    TestWindow window;
    TestControl& group = AddControlTo(window, {});
    TestControl& inner = AddControlTo(group, {});
    group.SetTimer(1, 10);
    inner.SetTimer(1, kNeverMs);
    // Setting the same id again replaces the interval and adds no second timer, so one KillTimer
    // is enough and the next one fails.
    inner.SetTimer(1, 10);
    ASSERT_TRUE(group.Await("Timer 1") && inner.Await("Timer 1"));
    // The window runs control timers under ids of its own from 6000 up. The group's took 6000 and
    // the inner one's 6001, though both controls call theirs 1.
    EXPECT_GT(window.Count("Timer 6001"), 0);

    EXPECT_TRUE(inner.KillTimer(1));
    EXPECT_FALSE(inner.KillTimer(1));
    const int ticks = inner.Count("Timer 1");
    // Three more ticks of the group's equally fast timer give a surviving inner timer time to show
    // itself.
    ASSERT_TRUE(group.Await("Timer 1", group.Count("Timer 1") + 3));
    EXPECT_EQ(inner.Count("Timer 1"), ticks);
}

TEST(ControlTimers, FollowTheControlToANewParentAndEndWithIt) {
    TestWindow oldParent;
    TestWindow newParent;
    auto control = std::make_unique<TestControl>();
    control->Create(&oldParent);
    control->SetTimer(7, 10);
    control->SetParent(&newParent);
    EXPECT_FALSE(oldParent.KillTimer(KvTimerControlFirst));
    ASSERT_TRUE(control->Await("Timer 7"));

    control.reset();
    // The window's timer is still running when the control is gone. Its next tick finds no owner
    // and ends it, so there is nothing left to kill.
    ASSERT_TRUE(newParent.Await("Timer 6000", newParent.Count("Timer 6000") + 1));
    EXPECT_FALSE(newParent.KillTimer(KvTimerControlFirst));
}

TEST(ControlTimers, AThousandAtOnceIsTheLimit) {
    TestWindow window;
    TestControl& control = AddControlTo(window, {});
    // These are 1001 requests for 1000 places, so the last one, id 1000, is refused.
    for (uint32_t id = 0; id <= 1000; ++id)
        control.SetTimer(id, kNeverMs);
    EXPECT_FALSE(control.KillTimer(1000));
    EXPECT_TRUE(control.KillTimer(500));
    control.SetTimer(1000, 10);
    // Killing id 500 freed its place, and the new timer takes it over: 6000 + 500.
    EXPECT_TRUE(window.Await("Timer 6500"));

    window.RemoveControl(0, true);
    EXPECT_FALSE(window.KillTimer(KvTimerControlLast));
}
