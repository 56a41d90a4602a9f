#include "tests/wnd/TestWindows.h"

namespace {

/// Types the key and answers who has the focus once it has been handled.
KvWnd* FocusAfter(TestWindow& window, WORD key, WORD modifier = 0) {
    const int presses = window.Count("KeyDown") + (modifier ? 2 : 1);
    TypeKey(key, modifier);
    EXPECT_TRUE(window.Await("KeyDown", presses));
    return KvWndPtr::FromFocusWindow(true).Get();
}

}  // namespace

TEST(Keyboard, TabVisitsTheStopsDepthFirstAndWrapsAround) {
    TestWindow window;
    TestControl& first = AddTabStopTo(window);
    AddTabStopTo(window).EnableWnd(false);
    AddTabStopTo(window).Hide();
    AddTabStopTo(window, {});
    TestControl& container = AddTabStopTo(window);
    TestControl& plainGroup = AddControlTo(window, {0, 0, 10, 10});
    TestControl& last = AddTabStopTo(plainGroup);
    TestControl& contained = AddTabStopTo(container);

    for (const TestControl* expected : {&first, &container, &contained, &last, &first})
        EXPECT_EQ(FocusAfter(window, VK_TAB), expected);
    for (const TestControl* expected : {&last, &contained, &container})
        EXPECT_EQ(FocusAfter(window, VK_TAB, VK_SHIFT), expected);
    EXPECT_EQ(first.Seen({"SetFocus", "KillFocus"}), (Events{"SetFocus", "KillFocus", "SetFocus", "KillFocus"}));

    AddControlTo(container, {0, 0, 10, 10}).SetFocus();
    EXPECT_EQ(FocusAfter(window, VK_TAB), &contained);
}

TEST(Keyboard, TabStaysWhereThereIsNowhereToGoOrTheControlWantsIt) {
    TestWindow window;
    EXPECT_EQ(FocusAfter(window, VK_TAB), &window);

    TestControl& only = AddTabStopTo(window);
    EXPECT_TRUE(window.MoveFocusToNextControl(true));
    EXPECT_FALSE(window.MoveFocusToNextControl(false));

    AddTabStopTo(window);
    only.wantedKey = VK_TAB;
    EXPECT_EQ(FocusAfter(window, VK_TAB), &only);
    EXPECT_EQ(only.Count("KeyDown"), 1);
}

TEST(Keyboard, KeysGoToTheFocusedControlOnce) {
    TestWindow window;
    TestControl& other = AddTabStopTo(window);
    TestControl& focused = AddTabStopTo(AddControlTo(window, {0, 0, 10, 10}));
    focused.SetFocus();
    TypeKey('A');
    ASSERT_TRUE(focused.Await("Char"));
    window.SendMsg(WM_CONTEXTMENU, 0, MAKELPARAM(-1, -1));

    const Events keys = {"KeyDown", "Char", "ContextMenu"};
    EXPECT_EQ(focused.Seen(keys), keys);
    EXPECT_EQ(other.Seen(keys), Events{});
    EXPECT_TRUE(window.HasFocus(true, true));
    EXPECT_FALSE(window.HasFocus(false, true));
}

TEST(Keyboard, AControlGetsTheFocusBackWithItsWindow) {
    TestWindow window;
    TestControl& control = AddTabStopTo(window);
    control.SetFocus();
    TestWindow other({600, 100, 700, 200});
    EXPECT_FALSE(control.HasFocus(false, true));

    window.BringToFront(true);
    EXPECT_TRUE(control.HasFocus(false, true));
    EXPECT_EQ(control.Seen({"SetFocus", "KillFocus"}), (Events{"SetFocus", "KillFocus", "SetFocus"}));
    EXPECT_FALSE(window.GetExStyle() & WS_EX_TOPMOST);
}
