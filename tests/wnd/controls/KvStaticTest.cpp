/*
 * Checks a static text in its roles as plain label, clickable link and hyperlink, along with its
 * drawing and its layout size. Clicks and keys go through the fixture's window and come back as
 * fired events, or, for a hyperlink, as a target handed to the shell. The shell call and the
 * message service are both replaced here, so that opened targets and error messages end up in
 * strings. Drawing is judged by the longest horizontal run of one colour in the window's pixels.
 */
#include "wnd/controls/KvStatic.h"

#include <shellapi.h>

#include <cmath>

#include "core/platform/KvMessageRequest.h"
#include "tests/wnd/controls/ControlsTest.h"
#include "wnd/base/KvTextMetrics.h"
#include "wnd/windows/KvShowMessage.h"

namespace {

KvString openedByShell;

BOOL WINAPI PretendToOpen(SHELLEXECUTEINFOW* request) {
    openedByShell = request->lpFile;
    // Every target containing "broken" fails, which lets a test choose the outcome by its link.
    const bool succeeds = openedByShell.Find(L"broken") < 0;
    // The shell reports success as a value above 32 and an error code at or below it.
    request->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(succeeds ? 42 : SE_ERR_NOASSOC));
    return succeeds;
}

/// While it lives, messages are written down in place of being shown.
class RecordingMessages final : public ForwardingTools, IKvMessageService {
public:
    RecordingMessages() : ForwardingTools(KvGetToolsInterface(false)) {}

    KvString shown;

private:
    IKvMessageService* GetMessageService(bool) override { return this; }

    // Leaves a mark in the detail, so the recorded text shows whether a message went through this
    // step or brought a detail of its own.
    void PrepareMessage(KvMessageRequest* request, void*, bool, bool) override { request->detail.SetText(L"default"); }
    void ShowMessage(KvMessageRequest* request, bool) override {
        shown +=
            KvString(request->caption.GetText()) + L"|" + request->text.GetText() + L"|" + request->detail.GetText();
    }
    IKvWaitMessage* CreateWaitMessage(const wchar_t*, int, int, bool, int, int, IKvWaitMessageCallback*, int,
                                      int) override {
        return nullptr;
    }

    // As the last member it is set up after the string and torn down before it, so no message can
    // reach a string that is gone.
    ToolsOverride override_{this};
};

class Static : public ControlsTest {
protected:
    POINT OnText() { return KvTopLeft(label.GetWindowRect()) + POINT{3, 3}; }

    /// The most pixels of the colour that stand side by side in the window, after a fresh paint.
    int LongestRun(KvColor color) {
        Repaint();
        // The first paint may start a transition to a new look. Stopping it and painting again
        // measures the final state.
        window.StopAnimations();
        Repaint();
        const WindowPixels pixels(window.GetHWND());
        int longest = 0;
        // The run grows with each matching pixel and falls back to 0 at any other, and starts anew
        // in each row. Matches in the pattern yes, yes, no, yes give 1, 2, 0, 1, so the longest is
        // 2.
        for (int y = 0; y < pixels.Size().cy; ++y) {
            for (int x = 0, run = 0; x < pixels.Size().cx; ++x)
                longest = std::max(longest, run = pixels.At({x, y}) == color ? run + 1 : 0);
        }
        return longest;
    }

    KvStatic& label = Place(window.AddStatic(L"Some text", false));
    const SIZE text = KvMeasureText(L"Some text", nullptr);
};

}  // namespace

// Takes the place of the import, so that nothing in this test program can start a browser.
extern "C" {
// Calls to an imported function go through a pointer of this name, and C linkage keeps the name
// unmangled so that the linker finds it here.
auto* __imp_ShellExecuteExW = PretendToOpen;  // NOLINT(bugprone-reserved-identifier)
}

TEST_F(Static, OnlyALinkIsAButtonAndOnlyOnItsText) {
    ClickAt(OnText());
    EXPECT_FALSE(label.IsTabStop() || label.WantsKey(VK_RETURN));
    EXPECT_EQ(label.GetCursorAt({}), KvCursorId::kArrow);
    EXPECT_EQ(label.GetVisualState(), KvVisualState::Normal);

    label.SetLink(KvLinkMode::Clickable);
    // The text is at the left of a 200 pixel wide label, so the middle is beside it and misses.
    ClickAt(Middle(label));
    EXPECT_EQ(fired, Fired{});
    ClickAt(OnText());
    EXPECT_EQ(label.GetCursorAt({}), KvCursorId::kHand);
    Type(VK_RETURN);
    label.SetStaticStyle(KvStaticStyle::kHitAnywhere);
    ClickAt(Middle(label));
    // The click on the text, the Return key and, with kHitAnywhere, the click in the middle.
    EXPECT_EQ(fired, Fired(3, KvEventClicked));
}

TEST_F(Static, CentresItsTextOnlyWhereNoSecondLineFits) {
    // The limit is 1.9 text heights. With a text height of 16 it is 30: there the text is centred
    // from 7 to 23, so y = 0 misses and y = 16 hits. At 31 it sits at the top, and the two swap.
    const int highest = std::lround(text.cy * 1.9);
    for (const int height : {highest, highest + 1}) {
        label.SetWndPos({0, 0, 200, height}, 0, {});
        Repaint();
        EXPECT_EQ(label.HitTestClient({0, 0}, KvInputKind::Move), height > highest);
        EXPECT_EQ(label.HitTestClient({0, text.cy}, KvInputKind::Move), height == highest);
    }
}

TEST_F(Static, AHyperlinkGoesToTheShellAndAFailureIsShown) {
    const struct {
        const wchar_t* target;
        const wchar_t* opened;
        const wchar_t* message;
    } cases[] = {
        {L"example.org/a", L"http://example.org/a", L""},
        {L"FTP://example.org", L"FTP://example.org", L""},
        {L"", L"http://", L""},
        {L"broken.example", L"http://broken.example", L"Information|Can't open link:\r\n\r\nbroken.example|default"},
    };
    for (const auto& c : cases) {
        // A new recorder for each case starts with an empty string.
        const RecordingMessages messages;
        label.SetLink(KvLinkMode::Hyperlink, c.target);
        label.SetFocus();
        Type(VK_SPACE);
        EXPECT_EQ(openedByShell, c.opened);
        EXPECT_EQ(messages.shown, c.message);
    }
    // A hyperlink opens its target in place of firing a click event.
    EXPECT_EQ(fired, Fired{});

    const RecordingMessages messages;
    KvShowMessage(L"text", L"caption", L"detail");
    EXPECT_EQ(messages.shown, L"caption|text|detail");
}

TEST_F(Static, DrawsItsUnderlineSeparatorFrameAndArrow) {
    const KvColor ink = RGB(200, 0, 0);
    const KvColor edge = KvGetPaletteColor(KvPaletteIndex::EdgeShadow);
    label.SetColors(ink);
    label.SetLink(KvLinkMode::Clickable);
    // The underline is the one unbroken line of ink as wide as the text; without it only the short
    // strokes of the letters remain.
    EXPECT_EQ(LongestRun(ink), text.cx);
    label.SetStaticStyle(KvStaticStyle::kNoUnderlineAtRest | KvStaticStyle::kSeparator);
    EXPECT_LT(LongestRun(ink), text.cx / 2);
    // The separator takes the width that the text leaves over, less 8 pixels.
    EXPECT_EQ(LongestRun(edge), 200 - text.cx - 8);
    label.SetForcedOverLook(true);
    EXPECT_EQ(LongestRun(KvGetPaletteColor(KvPaletteIndex::HoverText)), text.cx);

    label.SetLink(KvLinkMode::None);
    // With no text, the arrow is the only thing drawn in ink, and its widest row has 5 pixels.
    label.SetText(L"");
    label.SetStaticStyle(KvStaticStyle::kFrame | KvStaticStyle::kDropArrow);
    EXPECT_EQ(LongestRun(edge), 200);
    EXPECT_EQ(LongestRun(ink), 5);
}

TEST_F(Static, AsksForRoomForItsTextAndTrimmings) {
    using namespace KvStaticStyle;
    WriteSetting(L"Translations", L"Some text", L"Other words");
    // A frame adds 6 both ways and the arrow another 13 to the width, so together 19. A minimum
    // width applies to the content before the frame: 300 + 6. A fixed line count sets the height,
    // and the width then follows the limit, or is INT_MAX for several lines without one.
    const struct {
        uint32_t style;
        int lineCount;
        int minWidth;
        int widthLimit;
        SIZE expected;
    } cases[] = {
        {0, -1, 0, 0, text},
        {kFrame | kDropArrow, -1, 0, 0, {text.cx + 19, text.cy + 6}},
        {kFrame, -1, 300, 0, {306, text.cy + 6}},
        {0, 3, 0, 150, {150, 3 * text.cy}},
        {kFrame | kDropArrow, 2, 0, 0, {INT_MAX, 2 * text.cy + 6}},
        {0, 1, 0, 30, {30, text.cy}},
        {kTranslate, 1, 0, 0, KvMeasureText(L"Other words", nullptr)},
    };
    for (const auto& c : cases) {
        label.SetStaticStyle(c.style);
        label.SetLineCount(c.lineCount);
        label.SetMinWidth(c.minWidth);
        EXPECT_EQ(label.GetLayoutSize({.width = c.widthLimit}), c.expected);
    }
    EXPECT_EQ(window.AddEmptyStatic()->GetLayoutSize({}), (SIZE{-1, 2}));
    EXPECT_GT(window.AddHeading(L"Some text", true)->GetLayoutSize({}).cx, text.cx);
}
