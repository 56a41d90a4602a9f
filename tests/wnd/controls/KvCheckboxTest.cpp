/*
 * Drives a checkbox with simulated mouse and keyboard input and reads back its check state, its
 * painted frames and the size it asks for. Each test places one control in the fixture's window,
 * and the fixture's list of fired events keeps growing through a test, so expected counts cover
 * everything since its start. Painting is compared as a list of skin drawings, not as pixels.
 */
#include "wnd/controls/KvCheckbox.h"

#include "tests/wnd/controls/ControlsTest.h"
#include "wnd/base/KvTextMetrics.h"

using Checkbox = ControlsTest;

TEST_F(Checkbox, TogglesWhereItIsPaintedAndLeavesTheIndeterminateStateChecked) {
    KvCheckbox& box = Place(window.AddCheckbox(L"Short", KvCheckState::Indeterminate));
    const POINT left = {box.GetWindowRect().left, Middle(box).y};
    const int paintedWidth = box.GetLayoutSize({}).cx;

    // The painted width is exclusive: a click at x = paintedWidth misses, one a pixel further left
    // hits.
    ClickAt(left + POINT{paintedWidth, 0});
    EXPECT_EQ(box.GetCheckState(), KvCheckState::Indeterminate);
    ClickAt(left + POINT{paintedWidth - 1, 0});
    EXPECT_EQ(box.GetCheckState(), KvCheckState::Checked);
    ClickAt(left);
    EXPECT_EQ(box.GetCheckState(), KvCheckState::Unchecked);
    EXPECT_EQ(fired, Fired(2, KvEventClicked));

    // The callback removes the checkbox from inside its own click event, so only the window is
    // asked afterwards.
    box.AddCallback(&window, KvEventClicked, [](auto* host) { host->RemoveControl(0, true); });
    Type(VK_SPACE);
    EXPECT_EQ(window.GetControlCount(), 0);
}

TEST_F(Checkbox, AReleaseWithoutAPressOnItIsNoClick) {
    KvCheckbox& box = Place(window.AddCheckbox(L"Short", KvCheckState::Unchecked));
    const POINT onBox = {box.GetWindowRect().left + 5, Middle(box).y};
    ClickAt(onBox);
    Release();
    MoveCursor(window.OnScreen({300, 200}));
    // Pressed beside the box and released on it: neither this nor the lone release above adds an
    // event.
    PressButton();
    MoveCursor(onBox);
    Release();
    EXPECT_EQ(fired, Fired{KvEventClicked});
}

TEST_F(Checkbox, DrawsTheFrameOfItsStateBesideTheFirstLine) {
    KvCheckbox& box = Place(window.AddCheckbox(L"Short", KvCheckState::Indeterminate), {0, 0, 200, 100});
    RecordingSkin skin(8);
    // The 10 pixel box is centred in a height of 100: (100 - 10) / 2 = 45.
    const RECT centered = {0, 45, 10, 55};
    EXPECT_EQ(skin.Paint(box), (Drawing{{0, 255, centered}, {1, 128, centered}}));
    box.SetCheckState(KvCheckState::Checked);
    box.SetForcedPressedLook(true);
    EXPECT_EQ(skin.Paint(box), (Drawing{{5, 255, centered}}));

    box.SetCheckState(KvCheckState::Unchecked);
    box.EnableWnd(false);
    box.SetText(L"Two\nlines");
    // Two centred lines start one line height above the middle, and the box sits 2 pixels below
    // that. With a line height of 16 it would span 36 to 46.
    const int top = 50 - KvGetLineHeight(nullptr) + 2;
    EXPECT_EQ(skin.Paint(box), (Drawing{{6, 255, {0, top, 10, top + 10}}}));
}

TEST_F(Checkbox, WrapsItsCaptionBesideTheBoxEvenWithoutASkinElement) {
    KvCheckbox& box = Place(window.AddCheckbox(L"Several words", KvCheckState::Unchecked));
    const RecordingSkin noElement(0);
    const SIZE text = KvMeasureText(L"Several words", nullptr);
    const SIZE oneLine = {20 + text.cx, std::max(text.cy, 16L) + 4};
    EXPECT_EQ(box.GetLayoutSize({.width = oneLine.cx}), oneLine);
    // One pixel too little wraps the caption onto a second line.
    EXPECT_EQ(box.GetLayoutSize({.width = oneLine.cx - 1}).cy, 2 * text.cy + 4);
}
