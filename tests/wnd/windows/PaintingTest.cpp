/*
 * Paints real windows and reads their pixels back, to check drawing order, clipping, buffering,
 * backgrounds, themed elements and cross-fades. A test control fills itself with its `color`, and
 * setting that field repaints nothing by itself. Repainted therefore forces a full redraw before
 * it reads, while Shown reads what is there already; the tests use the pair to tell fresh pixels
 * from stale ones.
 */
#include <cmath>

#include "core/module/KvSharedTools.h"
#include "tests/support/ForwardingTools.h"
#include "tests/wnd/TestWindows.h"

namespace {

constexpr KvColor kRed = RGB(255, 0, 0);
constexpr KvColor kGreen = RGB(0, 255, 0);
constexpr KvColor kBlue = RGB(0, 0, 255);
constexpr KvColor kDialogColor = RGB(246, 247, 249);

WindowPixels Repainted(KvWnd& window) {
    window.Invalidate(true, nullptr, true);
    return WindowPixels(window.GetHWND());
}

KvColor Shown(KvWnd& window, POINT point) {
    return WindowPixels(window.GetHWND()).At(point);
}

TestControl& AddPatch(KvCompositeWnd& parent, const RECT& rect, KvColor color) {
    TestControl& control = AddControlTo(parent, rect);
    control.color = color;
    return control;
}

}  // namespace

TEST(Painting, ControlsAreDrawnInOrderEachWithinAllOfItsAncestors) {
    TestWindow window;
    TestControl& group = AddPatch(window, {10, 10, 100, 100}, kRed);
    // Each rectangle is relative to its parent: green starts at 10 + 50 = 60 and blue at 60 + 20 =
    // 80, and both are cut off at 100, where the red group ends.
    AddPatch(AddPatch(group, {50, 50, 200, 200}, kGreen), {20, 20, 200, 200}, kBlue);
    AddPatch(window, {0, 0, 20, 20}, kGreen);
    AddPatch(window, {0, 0, 400, 300}, kBlue).Hide();

    const WindowPixels pixels = Repainted(window);
    const std::pair<POINT, KvColor> expected[] = {
        {{19, 19}, kGreen}, {{20, 20}, kRed},  {{59, 59}, kRed},        {{60, 60}, kGreen},        {{79, 79}, kGreen},
        {{80, 80}, kBlue},  {{99, 99}, kBlue}, {{9, 50}, kDialogColor}, {{100, 99}, kDialogColor},
    };
    for (const auto& [point, color] : expected)
        EXPECT_EQ(pixels.At(point), color) << testing::PrintToString(point);
}

TEST(Painting, OnlyTheFinishedInvalidPartReachesTheScreen) {
    TestWindow window;
    window.color = kRed;
    TestControl& control = AddPatch(window, {0, 0, 50, 50}, kRed);
    const TestControl& elsewhere = AddPatch(window, {100, 0, 150, 50}, kRed);
    Repainted(window);

    window.color = kGreen;
    control.color = kBlue;
    // While the control draws, the screen still shows the old red, so drawing must go to a buffer
    // that is copied out afterwards.
    control.once["Draw"] = [&] { EXPECT_EQ(Shown(window, {5, 5}), kRed); };
    const int draws = elsewhere.Count("Draw");
    control.Invalidate(true, nullptr, false);
    EXPECT_EQ(Shown(window, {5, 5}), kBlue);
    // The window is green by now, but this point lies just outside the invalid control and keeps
    // its old pixel.
    EXPECT_EQ(Shown(window, {50, 50}), kRed);
    EXPECT_EQ(elsewhere.Count("Draw"), draws);

    window.SuppressPainting(true);
    EXPECT_EQ(Repainted(window).At({50, 50}), kRed);
}

TEST(Painting, TheBufferIsFreedWhenIdleAndMadeAgain) {
    TestWindow window;
    const auto bufferBitmap = [&] {
        // The handle of the bitmap selected into the buffer's device context tells one buffer from
        // another.
        struct Spy : KvControlWnd {
            bool OnDraw(CGDIBuffer& buffer, const RECT&, POINT) override {
                bitmap = GetCurrentObject(buffer.GetImage()->GetHdc(), OBJ_BITMAP);
                return true;
            }
            HGDIOBJ bitmap = nullptr;
        };
        const Spy& spy = AddControlTo<Spy>(window, {0, 0, 1, 1});
        Repainted(window);
        return spy.bitmap;
    };
    const HGDIOBJ bitmap = bufferBitmap();
    EXPECT_EQ(bufferBitmap(), bitmap);
    ASSERT_TRUE(window.Await("Timer 5002"));
    // A freed handle value can be given out again, so the bitmap's type is asked before the next
    // paint, and the new one is not compared with the old.
    EXPECT_EQ(GetObjectType(bitmap), 0U);
    EXPECT_EQ(GetObjectType(bufferBitmap()), DWORD{OBJ_BITMAP});
}

TEST(Painting, AChildWindowShowsWhatItsAncestorsPaintBehindIt) {
    TestWindow window;
    window.color = kRed;
    TestControl& group = AddPatch(window, {50, 50, 200, 200}, kGreen);
    AddPatch(group, {20, 20, 30, 30}, kBlue);
    TestWindow child(group, {10, 10, 60, 60});
    const WindowPixels pixels = Repainted(child);
    EXPECT_EQ(pixels.At({9, 9}), kGreen);
    // The child starts at 10 in the group, so the patch from 20 to 30 shows in it from 10 to 20.
    EXPECT_EQ(pixels.At({10, 10}), kBlue);
    EXPECT_EQ(pixels.At({20, 20}), kGreen);

    const ForeignWindow foreign(L"STATIC", L"", WS_POPUP | WS_VISIBLE);
    TestWindow stranger(*foreign.Ptr().Get(), {0, 0, 20, 20});
    EXPECT_EQ(Repainted(stranger).At({5, 5}), kDialogColor);
}

TEST(Painting, ADrawRequestPaintsIntoADeviceContext) {
    TestWindow window;
    AddPatch(window, {10, 10, 20, 20}, kBlue);
    CGDIBuffer target;
    ASSERT_TRUE(target.Create(50, 50, nullptr));
    const HDC dc = target.GetImage()->GetHdc();
    KvDrawRequest request = {{10, 10, 30, 30}, dc, nullptr, {5, 5}};
    EXPECT_EQ(window.SendMsg(0x8835, reinterpret_cast<WPARAM>(&request), 0), 1);
    // Point {10, 10} of the window lands on {5, 5} of the target, so the patch that ends at 20
    // ends here at 20 - 10 + 5 = 15.
    EXPECT_EQ(GetPixel(dc, 14, 14), kBlue);
    EXPECT_EQ(GetPixel(dc, 15, 15), kDialogColor);
    EXPECT_EQ(window.SendMsg(0x8835, 0, 0), 0);
}

TEST(Painting, BackgroundsOfEveryKind) {
    TestWindow window;
    CBackgroundHelper& background = window.GetBackgroundPainter();
    const POINT middle = {200, 150};
    background.UseColor(kRed);
    EXPECT_EQ(Repainted(window).At(middle), kRed);

    KvOwnedPtr<IKvImage> picture = KvCreateImage();
    const RECT whole = {0, 0, 4, 4};
    picture->Create(4, 4);
    picture->FillRectangle(&whole, kGreen);
    background.UseImage(std::move(picture));
    EXPECT_EQ(Repainted(window).At(middle), kGreen);

    background.UseSkinElement(L"Frame", L"Button", 0);
    EXPECT_EQ(Repainted(window).At(middle), RGB(255, 255, 255));

    // Without a skin the dialog background falls back to a fixed color. These tools stay installed
    // until `tools` leaves its scope.
    struct WithoutSkin : ForwardingTools {
        using ForwardingTools::ForwardingTools;
        IKvSkin* GetSkin(bool) override { return nullptr; }
    } withoutSkin(KvGetToolsInterface(false));
    const ToolsOverride tools(&withoutSkin);
    background.UseDialogBackground();
    EXPECT_EQ(Repainted(window).At(middle), kDialogColor);
}

TEST(Painting, AThemedElementLiesOverTheBorrowedBackground) {
    struct Themed : TestWindow {
        using TestWindow::TestWindow;
        bool OnDraw(CGDIBuffer& buffer, const RECT& client, POINT) override {
            DrawThemedElement(buffer, client, L"Frame", item, 0);
            return true;
        }
        KvString item = L"Button";
    };
    TestWindow window;
    window.color = kRed;
    Themed child(window, {10, 10, 90, 40});
    EXPECT_EQ(Repainted(child).At({0, 0}), kRed);
    EXPECT_EQ(Shown(child, {40, 15}), RGB(255, 255, 255));
    // An unknown element draws nothing, and the parent's red stays visible although OnDraw returns
    // true.
    child.item = L"No such item";
    EXPECT_EQ(Repainted(child).At({40, 15}), kRed);
}

TEST(CrossFade, OldPixelsFadeOutAlongASquareRoot) {
    constexpr DWORD kDurationMs = 10'000;
    TestWindow window;
    TestControl& control = AddPatch(window, {10, 10, 50, 50}, kRed);
    // The exact start is unknown, so it is bracketed by one reading before the call and one after;
    // the end is treated the same way around the repaint.
    const DWORD before = GetTickCount();
    control.AnimateRect(kDurationMs, {});
    const DWORD started = GetTickCount();
    control.color = kBlue;
    // Blue must pass 50, and 255 * sqrt(400 / 10000) = 51, so this takes about 400 ms.
    ASSERT_TRUE(PumpUntil([&] { return GetBValue(Shown(window, {20, 20})) > 50; }));

    const double atLeast = GetTickCount() - started;
    const KvColor blend = Repainted(window).At({20, 20});
    const double atMost = GetTickCount() - before;
    EXPECT_GE(GetBValue(blend), 255 * std::sqrt(atLeast / kDurationMs) - 2);
    EXPECT_LE(GetBValue(blend), 255 * std::sqrt(atMost / kDurationMs) + 2);
    EXPECT_NEAR(GetRValue(blend) + GetBValue(blend), 255, 2);

    control.StopAnimations();
    EXPECT_EQ(Repainted(window).At({20, 20}), kBlue);
    EXPECT_FALSE(window.KillTimer(KvTimerAnimation));
}

TEST(CrossFade, ANewOneReplacesThatOfTheSameRectangleAndEndsWithoutATrace) {
    TestWindow window;
    TestControl& control = AddPatch(window, {10, 10, 50, 50}, kRed);
    control.AnimateRect(0, {});
    EXPECT_FALSE(window.KillTimer(KvTimerAnimation));

    // The long fade would keep red in the mix for many minutes; pure green soon afterwards shows
    // that the second call replaced it.
    control.AnimateRect(1'000'000, {});
    control.AnimateRect(100, {});
    control.color = kGreen;
    EXPECT_TRUE(PumpUntil([&] { return Shown(window, {20, 20}) == kGreen; }));
    // Gives the timer another tick in which to notice the end and remove itself.
    PumpFor(60);
    EXPECT_FALSE(window.KillTimer(KvTimerAnimation));
}
