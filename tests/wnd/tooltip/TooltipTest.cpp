/*
 * Checks tooltips on two levels: live windows that appear, move and vanish as the cursor does, and
 * the bare layout step that turns text and picture into a rectangle and a rendered image. The live
 * tests move the real cursor and pump messages until a tooltip window can be found or is gone. A
 * source whose fetch waits at a gate lets them stop a background fetch at a chosen point. Expected
 * rectangles are computed from the measured content, so they hold for any font.
 */
#include <atomic>

#include "core/module/KvSharedTools.h"
#include "core/system/KvHandle.h"
#include "tests/support/PlainMessageManager.h"
#include "tests/wnd/TestWindows.h"
#include "wnd/base/KvTextMetrics.h"
#include "wnd/controls/KvStatic.h"
#include "wnd/tooltip/KvTooltipWnd.h"

namespace {

constexpr RECT kOwnerRect = {10, 10, 390, 290};
constexpr POINT kRestingPlace = {250, 200};
constexpr KvColor kRed = RGB(255, 0, 0);

KvOwnedPtr<IKvImage> RedPicture(int width, int height) {
    KvOwnedPtr<IKvImage> picture = KvCreateImage();
    const RECT whole = {};
    picture->Create(width, height);
    picture->FillRectangle(&whole, kRed);
    return picture;
}

HWND FindTooltip() {
    // Finds the topmost window of the class, which matters when two tooltips exist.
    return FindWindowW(L"Kavrel Tooltip Class", nullptr);
}

bool IsShown() {
    return IsWindowVisible(FindTooltip());
}

bool IsGone() {
    // Stricter than not being shown, since a hidden window still counts as existing.
    return !FindTooltip();
}

RECT ShownRect() {
    RECT rect{};
    GetWindowRect(FindTooltip(), &rect);
    return rect;
}

/// Below the default cursor rectangle, with the padding around the content.
RECT RectFor(SIZE content, POINT cursor = kRestingPlace) {
    // The padding is 6 on each side. Content of 60 by 40 at the cursor (250, 200) gives the
    // rectangle from (245, 220) to (317, 272).
    return KvMakeRect(cursor + POINT{-5, 20}, {content.cx + 12, content.cy + 12});
}

RECT RectFor(const wchar_t* text) {
    return RectFor(KvMeasureText(text, nullptr));
}

class PictureControl : public KvControlWnd {
public:
    IKvImage* GetTooltipImage(POINT) override { return picture.Get(); }

    KvOwnedPtr<IKvImage> picture;
};

/// Its fetch waits at a gate.
class SlowSource : public ITooltipGetInfo {
public:
    bool GetInfo(const KvTooltipKey&, KvString&, KvOwnedPtr<IKvImage>&, bool& fetchAsync) override {
        // Returns true and asks for the background fetch in one go.
        return fetchAsync = true;
    }

    bool GetInfoAsync(const KvTooltipKey&, KvString& text, KvOwnedPtr<IKvImage>&) override {
        // Stored before the wait, so a thread id other than 0 tells the test that the fetch has
        // begun and stands at the gate.
        fetchThreadId = GetCurrentThreadId();
        EXPECT_TRUE(WaitUntil([this] { return isGateOpen.load(); }));
        text = L"Fetched";
        return true;
    }

    std::atomic<DWORD> fetchThreadId = 0;
    std::atomic<bool> isGateOpen = false;
};

class Tooltip : public testing::Test {
protected:
    // Keeps the control's own tooltip nearly immediate; a test that measures the delay sets a
    // longer one.
    Tooltip() { control.SetTooltipDelay(1); }

    /// A tooltip of the test's own, whose wait has begun.
    std::unique_ptr<KvTooltipWnd> Hover(ITooltipGetInfo& source, const KvTooltipOptions& options = {.showDelayMs = 1}) {
        auto tooltip = std::make_unique<KvTooltipWnd>(&control, options);
        // The tooltip refers to the source and does not copy it, so tests declare the source first
        // and let it outlive the tooltip.
        tooltip->SetSource(source);
        MoveCursor(kRestingPlace);
        tooltip->OnCursorMove();
        return tooltip;
    }

    std::unique_ptr<KvTooltipWnd> StartFetch(SlowSource& source) {
        auto tooltip = Hover(source);
        EXPECT_TRUE(PumpUntil([&] { return source.fetchThreadId != 0; }));
        return tooltip;
    }

    // Declared before the window, so it is still there while the window and its controls are
    // destroyed.
    PlainMessageManager manager;
    TestWindow window;
    PictureControl& control = AddControlTo<PictureControl>(window, kOwnerRect);
};

class TooltipLayout : public testing::Test {
protected:
    /// Empty when nothing would show.
    RECT LayOut(const wchar_t* text, SIZE picture = {-1, -1}, POINT cursor = kRestingPlace) {
        MoveCursor(cursor);
        job.source = &source;
        job.text = text;
        // A negative width means no picture at all, unlike a width of 0, which makes a picture
        // without pixels.
        job.picture = picture.cx < 0 ? KvOwnedPtr<IKvImage>() : RedPicture(picture.cx, picture.cy);
        return KvTooltipWnd::Layout(job) ? job.rect : RECT{};
    }

    const SIZE screen = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const SIZE twoLines = KvMeasureText(L"One\nTwo", nullptr);
    ITooltipGetInfo source;
    // Kept between calls, so options and the other tooltip's place stay in force for later layouts
    // of the same test.
    KvTooltipJob job;
};

}  // namespace

TEST_F(Tooltip, ShowsAfterTheDelayFollowsItsTextAndGoesWithTheCursor) {
    control.SetTooltipDelay(300);
    control.SetTooltipText(L"Hello");
    const DWORD start = GetTickCount();
    MoveCursor(kRestingPlace);
    ASSERT_TRUE(PumpUntil(IsShown));
    // GetTickCount advances in steps of up to about 16 ms, hence 280 and not the full 300.
    EXPECT_GE(GetTickCount() - start, 280u);
    EXPECT_EQ(ShownRect(), RectFor(L"Hello"));
    // Showing a tooltip must not take the focus away.
    EXPECT_EQ(GetFocus(), window.GetHWND());

    control.SetTooltipText(L"Something longer");
    // No messages are pumped in between: a new text resizes the visible tooltip at once.
    EXPECT_EQ(ShownRect(), RectFor(L"Something longer"));

    const HWND first = FindTooltip();
    // At 59 pixels to the right the tooltip stays, at 60 it goes. The wait after the first move
    // gives it time to vanish if it were going to.
    MoveCursor(kRestingPlace + POINT{59, 0});
    PumpFor(250);
    EXPECT_EQ(FindTooltip(), first);
    MoveCursor(kRestingPlace + POINT{60, 0});
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(first); }));
    // The cursor is still over the control, so another move starts a new tooltip.
    MoveCursor(kRestingPlace + POINT{70, 0});
    ASSERT_TRUE(PumpUntil(IsShown));

    ParkCursor();
    EXPECT_TRUE(PumpUntil(IsGone));
}

TEST_F(Tooltip, NeedsContentAndMayBeAPictureAlone) {
    // One pixel beside the resting place, so that the later move there really is a move.
    MoveCursor(kRestingPlace - POINT{1, 0});
    ASSERT_TRUE(window.Await("MouseMove"));
    EXPECT_TRUE(IsGone());

    control.picture = RedPicture(60, 40);
    MoveCursor(kRestingPlace);
    ASSERT_TRUE(PumpUntil(IsShown));
    EXPECT_EQ(ShownRect(), RectFor({60, 40}));
    // The picture starts at (6, 6), so its centre is at (6 + 30, 6 + 20).
    EXPECT_TRUE(PumpUntil([] { return WindowPixels(FindTooltip()).At({36, 26}) == kRed; }));

    window.RemoveAllControls();
    // Checked without pumping: the tooltip has to go together with its control, not at some later
    // message.
    EXPECT_TRUE(IsGone());
}

TEST_F(Tooltip, GoesWhenItsTimeIsUpOrItsOwnerIsHiddenAndCanWaitAgainForNewContent) {
    ITooltipGetInfo source;
    source.SetText(L"Hello");
    auto tooltip = Hover(source, {.showDelayMs = 1, .autoHideMs = 300});
    ASSERT_TRUE(PumpUntil(IsShown));
    EXPECT_TRUE(PumpUntil(IsGone));

    tooltip = Hover(source, {.showDelayMs = 1, .restartOnContentChange = true});
    ASSERT_TRUE(PumpUntil(IsShown));
    source.SetText(L"Goodbye");
    // The changed text is noticed on this move; the tooltip hides and goes through its delay again
    // before it shows the new content.
    tooltip->OnCursorMove();
    EXPECT_FALSE(IsShown());
    ASSERT_TRUE(PumpUntil(IsShown));
    EXPECT_EQ(ShownRect(), RectFor(L"Goodbye"));

    control.Hide();
    EXPECT_TRUE(PumpUntil(IsGone));
}

TEST_F(Tooltip, ATruncatedLabelShowsItsWholeTextOverItself) {
    const wchar_t* const text = L"A text that needs some room";
    const SIZE size = KvMeasureText(text, nullptr);
    const KvTypedWndPtr<KvStatic> label = window.AddStatic(text, false);
    label->SetStaticStyle(KvStaticStyle::kTooltipWhenTruncated);
    label->SetLineCount(1);
    const auto resize = [&](int width) {
        label->SetWndPos(KvMakeRect({50, 50}, {width, size.cy}), 0, {});
        window.Invalidate(true, nullptr, false);
    };

    resize(size.cx + 1);
    // One pixel to spare means that nothing is cut off, so there is no tooltip text.
    EXPECT_EQ(label->GetTooltipText({5, 5}), L"");
    resize(size.cx / 2);
    MoveCursor(window.OnScreen({55, 55}));
    ASSERT_TRUE(PumpUntil(IsShown));
    // The label is at 50 and the padding is 6, so at x = 44 the full text begins exactly where the
    // label's does.
    EXPECT_EQ(ShownRect(), KvMakeRect(window.OnScreen({44, 45}), {size.cx + 12, size.cy + 12}));

    // The cursor is over the tooltip now, which must not count as having left the label.
    const HWND shown = FindTooltip();
    PumpFor(300);
    EXPECT_TRUE(IsWindowVisible(shown));
}

TEST_F(Tooltip, FetchesSlowContentInTheBackground) {
    SlowSource source;
    const auto tooltip = StartFetch(source);
    // The fetch must run on a thread other than the one that handles the window.
    EXPECT_NE(source.fetchThreadId, GetCurrentThreadId());
    EXPECT_FALSE(IsShown());
    source.isGateOpen = true;
    ASSERT_TRUE(PumpUntil(IsShown));
    EXPECT_EQ(ShownRect(), RectFor(L"Fetched"));
}

TEST_F(Tooltip, HidingDuringAFetchDoesNotWaitAndDropsTheResult) {
    SlowSource source;
    const auto tooltip = StartFetch(source);
    // Opened while the worker stands at the gate, since a thread id may be reused once its thread
    // has ended.
    const KvHandle worker(OpenThread(SYNCHRONIZE, FALSE, source.fetchThreadId));
    // Comes before the gate opens: a Hide that waited for the worker would be stuck until the
    // fetch gave up.
    tooltip->Hide();
    source.isGateOpen = true;
    // Polls with a timeout of 0, so that this thread goes on handling messages while the worker
    // finishes.
    ASSERT_TRUE(PumpUntil([&] { return WaitForSingleObject(worker.Get(), 0) == WAIT_OBJECT_0; }));
    EXPECT_TRUE(IsGone());

    // The dropped result must not block a later attempt. The gate is open by now, so a new fetch
    // can run through.
    EXPECT_TRUE(PumpUntil([&] {
        if (IsGone())
            tooltip->Update(false);
        return IsShown();
    }));
}

TEST_F(Tooltip, MayBeDeletedOrRefreshedAtAnyStageOfAFetch) {
    // Four rounds: the tooltip is deleted either soon after the gate opens or once the result is
    // being delivered, each with and without a refresh just before.
    for (const bool isDelivering : {false, true}) {
        for (const bool refreshFirst : {false, true}) {
            SlowSource source;
            auto tooltip = StartFetch(source);
            // Read before the gate opens, so the worker's delivery cannot slip in uncounted.
            const int before = manager.deliveries;
            source.isGateOpen = true;
            // The worker hands its result to this thread, which does not take it.
            ASSERT_TRUE(!isDelivering || WaitUntil([&] { return manager.deliveries > before; }));
            if (refreshFirst)
                tooltip->Update(true);
            tooltip.reset();
            // Handles whatever the worker left in the queue, which must not bring the deleted
            // tooltip back.
            PumpMessages();
            EXPECT_TRUE(IsGone());
        }
    }
}

TEST_F(Tooltip, KeepsClearOfOneThatIsShowing) {
    ITooltipGetInfo source;
    source.SetText(L"Hello");
    const auto first = Hover(source);
    ASSERT_TRUE(PumpUntil(IsShown));
    const RECT upper = ShownRect();
    const auto second = Hover(source);
    // Both want the same place, so the second moves down by the height of the first. Until it
    // appears, ShownRect still returns the first, hence the wait.
    EXPECT_TRUE(PumpUntil([&] { return ShownRect() == upper + POINT{0, KvHeight(upper)}; }));
}

TEST_F(TooltipLayout, SizesThePictureByTheTextAndTheMonitor) {
    const LONG height = twoLines.cy;
    // The line break at the end adds no third line.
    EXPECT_EQ(LayOut(L"One\nTwo\n"), RectFor(twoLines));
    // At the height of the text, a 400 by 100 picture would be four heights wide, but it is held
    // to two. A gap of 6 separates it from the text.
    EXPECT_EQ(LayOut(L"One\nTwo", {400, 100}), RectFor({2 * height + 6 + twoLines.cx, height}));
    EXPECT_EQ(job.rendered->GetPixel(6, 6), 0xFFFF0000);
    // The picture's last pixel, since it starts at 6 and is 2 * height wide and height tall; the
    // next column is no longer red.
    EXPECT_EQ(job.rendered->GetPixel(5 + 2 * height, 5 + height), 0xFFFF0000);
    EXPECT_NE(job.rendered->GetPixel(6 + 2 * height, 6), 0xFFFF0000);
    // A picture without text is limited by the screen: both sides shrink to a quarter of its
    // width.
    EXPECT_EQ(LayOut(L"", {screen.cx, screen.cx}), RectFor({screen.cx / 4, screen.cx / 4}));

    job.options = {.pictureNotTallerThanText = false, .pictureAboveText = true, .translucentPanel = false};
    EXPECT_EQ(LayOut(L"One\nTwo", {150, 100}), RectFor({150, 100 + 6 + height}));
    // The last pixel of the 150 by 100 picture is at (6 + 149, 6 + 99). The row below belongs to
    // the gap and shows the opaque white panel.
    EXPECT_EQ(job.rendered->GetPixel(155, 105), 0xFFFF0000);
    EXPECT_EQ(job.rendered->GetPixel(155, 106), 0xFFFFFFFF);

    job.options.textWidth = 1000;
    const RECT wrapped = LayOut(KvString(std::wstring(400, L'W')));
    // The long row of letters has to wrap, at about 55% of the screen's width. The tolerance
    // allows for a line that ends on a whole letter.
    EXPECT_NEAR(KvWidth(wrapped), screen.cx * 0.55, 12);
}

TEST_F(TooltipLayout, APictureWithoutPixelsCountsAsNone) {
    for (const SIZE picture : {SIZE{0, 0}, SIZE{0, 10}, SIZE{10, 0}}) {
        EXPECT_EQ(LayOut(L"One\nTwo", picture), RectFor(twoLines));
        // With no text either, nothing is left to show and the layout fails.
        EXPECT_EQ(LayOut(L"", picture), RECT{});
    }
}

TEST_F(TooltipLayout, StaysOnTheMonitorAndGoesAboveAnotherWhenThereIsNoRoomBelow) {
    const SIZE size = KvSizeOf(RectFor(twoLines));
    // Anchored at the far corner, the tooltip would lie outside the screen and is pushed back in
    // until it just fits.
    source.SetAnchor({screen.cx, screen.cy});
    const RECT corner = KvMakeRect({screen.cx - size.cx, screen.cy - size.cy}, size);
    EXPECT_EQ(LayOut(L"One\nTwo"), corner);
    job.otherTooltip = corner - POINT{0, 5};
    // The other tooltip is 5 pixels higher and overlaps. Below it there is no room, so the new one
    // ends where the other begins: 5 plus its own height further up.
    EXPECT_EQ(LayOut(L"One\nTwo"), corner - POINT({0, 5 + size.cy}));
}

TEST(TooltipWithoutImages, ShowsNothing) {
    // The tooltip is rendered into an image, so without the image module even plain text cannot be
    // laid out.
    DeleteFileW(SandboxPath(L"KvImage.dll"));
    ITooltipGetInfo source;
    KvTooltipJob job;
    job.source = &source;
    job.text = L"Hello";
    EXPECT_FALSE(KvTooltipWnd::Layout(job));
}
