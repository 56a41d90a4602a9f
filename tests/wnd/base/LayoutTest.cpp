#include "tests/wnd/TestWindows.h"

TEST(Layout, CenteredRects) {
    const struct {
        SIZE size;
        bool mayOverflow;
        bool keepAspect;
        RECT expected;
    } cases[] = {
        {{21, 10}, false, false, {40, 45, 61, 55}},    {{-1, 10}, false, false, {0, 45, 100, 55}},
        {{200, 100}, false, true, {0, 25, 100, 75}},   {{300, 101}, false, true, {0, 33, 100, 67}},
        {{200, 50}, false, false, {0, 25, 100, 75}},   {{200, 0}, false, true, {0, 50, 100, 50}},
        {{200, 100}, true, false, {-50, 0, 150, 100}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLayoutHelper({0, 0, 100, 100}).GetCenteredRect(c.size, c.mayOverflow, c.keepAspect), c.expected);
}

TEST(Layout, ControlsAreTakenFromTheEdgesOfTheFreeRectangle) {
    WriteSetting(L"Display", L"Scale Percent", L"150");
    TestWindow window;
    TestControl& control = AddControlTo(window, {});
    CLayoutHelper layout({0, 0, 400, 300}, 5);
    control.Hide();

    control.wantedSize = {50, 20};
    {
        const KvUndoLayoutIndent indent(layout, {16, 0, 0, 0});
        window.LayoutFullWidth(&control, layout);
    }
    EXPECT_EQ(control.GetRectInParent(), (RECT{16, 0, 400, 20}));
    EXPECT_TRUE(control.IsVisible(true, true));
    EXPECT_EQ(layout.TakeBottom(163, kKvHelperGap).freeRect, (RECT{0, 137, 400, 300}));

    window.LayoutFromLeft(&control, layout);
    EXPECT_EQ(control.GetRectInParent(), (RECT{0, 32, 50, 132}));
    window.LayoutFromLeft(&control, layout, kKvHelperGap, KvVerticalAlign::Center);
    EXPECT_EQ(control.GetRectInParent(), (RECT{62, 72, 112, 92}));
    window.LayoutFromLeft(&control, layout, 0, KvVerticalAlign::Top);
    EXPECT_EQ(control.GetRectInParent(), (RECT{117, 32, 167, 52}));
    window.LayoutFromRight(&control, layout);
    EXPECT_EQ(control.GetRectInParent(), (RECT{350, 32, 400, 132}));

    const RECT rest = {167, 32, 338, 132};
    control.wantedSize = {kKvAnyLength, 0};
    window.LayoutFullWidth(&control, layout);
    EXPECT_EQ(control.GetRectInParent(), RECT{});
    EXPECT_EQ(layout.freeRect, rest);
    window.LayoutFromRight(&control, layout);
    EXPECT_EQ(control.GetRectInParent(), rest);
    EXPECT_EQ(window.GetControlHeight({}, 100), KvLayoutWnd::GetDefaultButtonHeight());
}

TEST(Layout, APassRunsWhenTheSizeChangesOrAControlIsDirty) {
    TestWindow window({100, 100, 100, 400});
    EXPECT_EQ(window.GetLayoutCount(), 0);
    window.SetWndPos(kTestWindowRect, 0, {});
    window.SetWndPos(kTestWindowRect + POINT{10, 10}, 0, {});
    EXPECT_EQ(window.GetLayoutCount(), 1);
    EXPECT_EQ(window.GetMoveCount(), 2);

    const RECT rect = {0, 0, 50, 50};
    TestControl& group = AddControlTo(window, rect);
    TestControl& inner = AddControlTo(group, rect);
    group.SetWndPos(rect, 0, {});
    EXPECT_EQ(group.Count("Layout"), 1);
    inner.SetLayoutDirty();
    group.SetWndPos(rect, 0, {});
    EXPECT_EQ(group.Count("Layout"), 2);

    inner.SetWndPos({}, 0, {});
    EXPECT_EQ(inner.GetLayoutCount(), 2);
    EXPECT_FALSE(group.IsLayoutDirty());
    inner.DestroyWnd();
    inner.Relayout();
    EXPECT_EQ(inner.GetLayoutCount(), 2);
}

TEST(Layout, AFixedColumnGivesTheWindowItsSize) {
    TestWindow window;
    window.ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
    EXPECT_EQ(window.GetNonClientMargins(), (RECT{1, 1, 1, 1}));
    window.SetLayoutSize(window.CalcIdealSize({}, true, false));

    TestControl& control = AddControlTo(window, {});
    control.wantedSize = {kKvAnyLength, 20};
    {
        KvControlsWndFixedSizeLayout column(&window, window.InitFixedWidthColumn(200));
        window.LayoutFullWidth(&control, column);
        window.LayoutFullWidth(&control, column);
    }
    EXPECT_EQ(control.GetRectInParent(), (RECT{8, 36, 208, 56}));
    EXPECT_EQ(window.GetLayoutSize({}), (SIZE{1 + 8 + 200 + 8 + 1, 1 + 56 + 8 + 1}));
}
