#include "wnd/controls/KvButton.h"

#include <cstring>

#include "core/module/KvSharedMemory.h"
#include "core/text/KvFormat.h"
#include "tests/wnd/controls/ControlsTest.h"
#include "wnd/base/KvTextMetrics.h"

namespace {

class PushButton : public ControlsTest {
protected:
    KvButton& button = Place(window.AddButton(L"Go"));
};

/// As another module of the process would.
void SetSpaceKeyValue(uint64_t value) {
    KvSharedMemory block;
    ASSERT_TRUE(block.Open(KvFormat(L"Kavrel Process v26 (%d)", GetCurrentProcessId())));
    std::memcpy(static_cast<uint8_t*>(block.GetView()) + 3168, &value, sizeof value);
}

}  // namespace

TEST_F(PushButton, ClicksOnlyWhenReleasedInsideAndASecondQuickClickIsADoubleClick) {
    const POINT edge = {button.GetWindowRect().left + 1, Middle(button).y};
    MoveCursor(edge);
    ASSERT_TRUE(AwaitState(button, KvVisualState::Over));
    PressButton();
    ASSERT_TRUE(AwaitState(button, KvVisualState::Pressed));
    MoveCursor(edge - POINT{4, 0});  // Outside, yet near enough for a click.
    Repaint();
    EXPECT_EQ(button.GetVisualState(), KvVisualState::Pressed);
    Release();
    EXPECT_EQ(fired, Fired{});
    EXPECT_EQ(GetCapture(), nullptr);

    SetDoubleClickTime(5000);
    ClickAt(Middle(button));
    ClickAt(Middle(button));
    SetDoubleClickTime(0);
    EXPECT_EQ(fired, (Fired{KvEventClicked, KvEventDoubleClick}));
}

TEST_F(PushButton, LosingTheCaptureEndsThePressWithoutAClick) {
    KvButton& other = Place(window.AddButton(L"Other"), {20, 100, 220, 130});
    const ForeignWindow thief(L"STATIC");
    const std::function<void()> thefts[] = {
        [&] { SetCapture(thief), ReleaseCapture(); },
        [&] { window.SendMsg(WM_CANCELMODE, 0, 0); },
        [&] { other.SetCapture(), other.ReleaseCapture(); },
    };
    button.SetRepeatTimes(60'000, 0);
    for (const auto& steal : thefts) {
        SCOPED_TRACE(&steal - thefts);
        fired.clear();
        MoveCursor(Middle(button));
        PressButton();
        ASSERT_TRUE(AwaitState(button, KvVisualState::Pressed));
        steal();
        Repaint();
        EXPECT_NE(button.GetVisualState(), KvVisualState::Pressed);
        EXPECT_FALSE(button.KillTimer(KvTimerAutoRepeat));

        // A release that another window has got never arrives here.
        if (&steal != thefts)
            Release();
        ClickAt(Middle(other));
        EXPECT_EQ(fired, Fired{KvEventClicked});
        EXPECT_TRUE(other.HasFocus(false, true));
    }
}

TEST_F(PushButton, EachStateHasALookOfItsOwn) {
    const auto showsFace = [&](KvColor color) {
        return PumpUntil([&] { return WindowPixels(window.GetHWND()).At({30, 35}) == color; });
    };
    EXPECT_TRUE(showsFace(RGB(255, 255, 255)));
    button.SetFocus();
    EXPECT_TRUE(showsFace(RGB(226, 239, 252)));
    button.SetForcedPressedLook(true);
    EXPECT_TRUE(showsFace(RGB(0, 103, 192)));
    button.EnableWnd(false);
    EXPECT_TRUE(showsFace(RGB(240, 241, 243)));

    ClickAt(Middle(button));
    EXPECT_EQ(fired, Fired{});
}

TEST_F(PushButton, RepeatsWhileHeldAndOnceMoreOnReleaseWithoutAClick) {
    button.SetRepeatTimes(20, 10);
    MoveCursor(Middle(button));
    PressButton();
    ASSERT_TRUE(PumpUntil([&] { return fired.size() >= 3; }));
    Release();
    const size_t steps = fired.size();
    PumpFor(100);
    EXPECT_EQ(fired, Fired(steps, KvEventRepeat));

    fired.clear();
    button.SetRepeatTimes(20, 0);
    PressButton();
    ASSERT_TRUE(PumpUntil([&] { return !fired.empty(); }));
    PumpFor(100);
    Release();
    EXPECT_EQ(fired, Fired(2, KvEventRepeat));
}

TEST_F(PushButton, StopsRepeatingWhenTheReleaseComesWhileAHandlerPumpsMessages) {
    button.SetRepeatTimes(20, 10);
    button.AddCallback(&window, KvEventRepeat, [this](auto*) {
        if (fired.size() == 1)
            Release();
    });
    MoveCursor(Middle(button));
    PressButton();
    ASSERT_TRUE(window.Await("LButtonUp", 1));
    PumpFor(100);
    EXPECT_EQ(fired, Fired(2, KvEventRepeat));
}

TEST_F(PushButton, EnterAlwaysClicksAndSpaceUnlessAnotherModuleHasClaimedIt) {
    button.SetFocus();
    Type('A');
    Type(VK_SPACE);
    EXPECT_EQ(fired.size(), 1u);
    SetSpaceKeyValue(9999);
    Type(VK_SPACE);
    EXPECT_EQ(fired.size(), 1u);
    Type(VK_RETURN);
    SetSpaceKeyValue(10'000);
    Type(VK_SPACE);
    EXPECT_EQ(fired, Fired(3, KvEventClicked));
}

TEST_F(PushButton, TakesTheMouseOnlyWhereItsMaskIsOpaque) {
    // The skin's button has round corners.
    ClickAt(KvTopLeft(button.GetWindowRect()));
    EXPECT_EQ(fired, Fired{});
    ClickAt(KvTopLeft(button.GetWindowRect()) + POINT{20, 0});
    EXPECT_EQ(fired, Fired{KvEventClicked});

    const RecordingSkin withoutMask(4);
    EXPECT_TRUE(button.HitTestClient({0, 0}, KvInputKind::Click));
}

TEST_F(PushButton, APopupButtonShowsItsPopupInPlaceOfAClick) {
    button.SetPopupButton(true);
    ClickAt(Middle(button));
    ASSERT_TRUE(PumpUntil([&] { return !fired.empty(); }));
    EXPECT_EQ(fired, Fired(fired.size(), KvEventHoverPopup));
}

TEST_F(PushButton, MayBeDeletedByWhoeverHearsOfIt) {
    const struct {
        uint32_t event;
        int repeatDelayMs;
        WORD key;
    } cases[] = {{KvEventClicked, 0, 0}, {KvEventClicked, 0, VK_RETURN}, {KvEventRepeat, 1, 0}};
    for (const auto& c : cases) {
        window.RemoveAllControls();
        const KvTypedWndPtr<KvButton> doomed = window.AddButton(L"Go");
        Place(doomed).SetRepeatTimes(c.repeatDelayMs, 10);
        doomed->AddCallback(&window, c.event, [](auto* host) { host->RemoveControl(0, true); });
        doomed->SetFocus();
        if (c.key) {
            Type(c.key);
        } else {
            MoveCursor(Middle(*doomed.Get()));
            PressButton();
            ASSERT_TRUE(c.repeatDelayMs == 0 || PumpUntil([&] { return !doomed; }));
            Release();
        }
        EXPECT_FALSE(doomed);
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST_F(PushButton, FadesAFrameThatStandsInForAMissingOne) {
    RecordingSkin skin(2);
    const RECT whole = {0, 0, 200, 30};
    button.SetForcedOverLook(true);
    EXPECT_EQ(skin.Paint(button), (Drawing{{1, 255, whole}}));
    button.SetForcedPressedLook(true);
    EXPECT_EQ(skin.Paint(button), (Drawing{{1, 100, whole}}));
    button.EnableWnd(false);
    button.SetStretch(false);
    EXPECT_EQ(skin.Paint(button), (Drawing{{0, 100, {95, -5, 105, 35}}}));
}

TEST_F(PushButton, AsksForRoomForItsCaptionAndItsOwnSkin) {
    const wchar_t* const longCaption = L"A caption that outgrows the standard size";
    const SIZE text = KvMeasureText(longCaption, nullptr);
    const LONG height = std::max(23L, text.cy + 8);
    const RecordingSkin skin(4);
    EXPECT_EQ(button.GetLayoutSize({}), (SIZE{75, height}));
    button.SetText(L"Go");
    EXPECT_FALSE(button.IsLayoutDirty());
    button.SetText(longCaption);
    EXPECT_TRUE(button.IsLayoutDirty());
    EXPECT_EQ(button.GetLayoutSize({}), (SIZE{text.cx + 20, height}));

    button.SetText(nullptr);
    button.SetStandardSize(false);
    EXPECT_EQ(button.GetLayoutSize({}), SIZE{});
    button.SetSkinNames({}, L"Play");
    EXPECT_EQ(button.GetLayoutSize({}), RecordingSkin::kFrameSize);

    WriteSetting(L"Translations", L"Go", longCaption);
    EXPECT_EQ(CalcButtonSize(L"Go", L"Frame", L"Play"), (SIZE{text.cx + 20, 40}));
}
