// With a scaler whose logical unit is not the pixel, as the stand-in's is.
#include "core/module/KvSharedTools.h"
#include "core/platform/IKvWindowServices.h"
#include "tests/support/ForwardingTools.h"
#include "tests/wnd/TestWindows.h"
#include "wnd/windows/CTouchScroller.h"
#include "wnd/windows/KvWndRelations.h"

namespace {

/// While it lives, a logical unit is two pixels.
class DoublingScaler final : public ForwardingTools, IKvWindowServices, IKvDpiScaler {
public:
    DoublingScaler() : ForwardingTools(KvGetToolsInterface(false)) {}

private:
    IKvWindowServices* GetWindowServices(bool) override { return this; }

    // These pass straight on to the real services; only the scaler is replaced.
    IKvWindowProcService* GetWindowProcService(bool create) override { return real_->GetWindowProcService(create); }
    IKvFocusService* GetFocusService(bool create) override { return real_->GetFocusService(create); }
    IKvWindowMap* GetWindowMap(bool create) override { return real_->GetWindowMap(create); }
    void Reserved() override {}
    IKvDpiScaler* GetDpiScaler(bool) override { return this; }

    double GetScaleFactor() override { return 2; }
    int Scale(int length, bool) override { return length; }
    void PointToLogical(POINT* out, const POINT* in, KvPointSpace) override { *out = {in->x / 2, in->y / 2}; }
    void RectToLogical(RECT* out, const RECT* in, KvRectSpace) override {
        *out = {in->left / 2, in->top / 2, in->right / 2, in->bottom / 2};
    }
    void RectToDevice(RECT* out, const RECT* in, KvRectSpace) override {
        *out = {in->left * 2, in->top * 2, in->right * 2, in->bottom * 2};
    }

    // Must be fetched before override_ takes effect, and members are initialized in the order of
    // their declaration. Fetched afterwards, it would be this very object, and the forwarding
    // methods above would call themselves without end.
    IKvWindowServices* real_ = KvGetService(&IKvTools::GetWindowServices, true);
    ToolsOverride override_{this};
};

class Scaling : public testing::Test {
protected:
    /// In pixels on the screen. Halved, it lies outside the window.
    static constexpr POINT kOnControl = {140, 140};

    // Declared first, so that the window is created with the scaler in place and is destroyed
    // before it goes.
    DoublingScaler scaler;
    TestWindow window;
    TestControl& control = AddControlTo(window, {10, 10, 30, 30});
};

}  // namespace

TEST_F(Scaling, TheControlUnderTheCursorIsFound) {
    MoveCursor(kOnControl);
    // The logical position is {70, 70}, which FromPoint has to turn back into pixels before it can
    // ask Windows what lies there.
    EXPECT_EQ(KvWndPtr::FromPoint(KvGetCursorPosLogical()).Get(), &control);
}

TEST_F(Scaling, TheControlUnderTheCursorGetsTheContextMenu) {
    window.SendMsg(WM_CONTEXTMENU, 0, MAKELPARAM(kOnControl.x, kOnControl.y));
    EXPECT_EQ(control.Count("ContextMenu"), 1);
}

TEST_F(Scaling, ATouchScrollsTheControlUnderTheFingerByLogicalUnits) {
    const POINT middle = KvCenter(control.GetWindowRect());
    // Touches come in pixels: a finger 4 logical units further up has moved 8 pixels, and the
    // control must be told 4.
    const auto inPixels = [&](int up) { return POINT{2 * middle.x, 2 * (middle.y - up)}; };
    // On a busy machine the anchor may expire between the two touches, which spoils that attempt.
    EXPECT_TRUE(PumpUntil([&] {
        control.events.clear();
        // A new scroller for each attempt forgets the anchor of a spoiled one.
        CTouchScroller scroller;
        scroller.OnTouch(inPixels(0));
        scroller.OnTouch(inPixels(4));
        return control.events == Events{"TouchScroll 4"};
    }));
}

TEST_F(Scaling, WindowsIsToldTheMinimumSizeInPixels) {
    struct Limited : TestWindow {
        SIZE GetMinTrackSize() override { return {150, kKvAnyLength}; }
    } limited;
    MINMAXINFO info{};
    limited.SendMsg(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // 150 logical units make 300 pixels; the height without a limit arrives as 0.
    EXPECT_EQ(info.ptMinTrackSize, (POINT{300, 0}));
}
