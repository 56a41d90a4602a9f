#include "tests/wnd/TestWindows.h"
#include "wnd/windows/KvFixedSizeOkCancelPopupWnd.h"

namespace {

class Dialog : public KvFixedSizeOkCancelPopupWnd {
public:
    ~Dialog() override { DestroyWnd(); }

    void AddControls(KvControlsWndFixedSizeLayout& layout) override { layout.TakeTop(100, 8); }
    bool HasApplyButton() override { return hasEveryButton; }
    bool HasHelpButton() override { return hasEveryButton; }
    bool HasLeftButton() override { return hasEveryButton; }
    bool HasSeparator() override { return hasSeparator; }
    void OnApply() override { events.push_back("Apply"); }
    void OnHelp() override { events.push_back("Help"); }
    void OnLeftButton() override { events.push_back("Left"); }

    bool Open() { return Create({}, {}, false, true); }

    KvWndPtr Find(const wchar_t* text) {
        for (int i = 0; i < GetControlCount(); ++i) {
            if (GetControl(i)->GetText() == text)
                return GetControl(i);
        }
        return {};
    }

    bool hasEveryButton = false;
    bool hasSeparator = true;
    Events events;
};

}  // namespace

TEST(OkCancelPopup, LinesItsButtonsUpFromTheRightAndRoutesTheirClicks) {
    WriteSetting(L"Translations", L"OK", L"Very well, then");
    WriteSetting(L"Translations", L"Own label", L"never used");
    Dialog dialog;
    dialog.hasEveryButton = true;
    dialog.SetButtonLabel(KvButtonId::kApply, L"Own label");
    ASSERT_TRUE(dialog.Open());

    const RECT client = dialog.GetClientRect();
    const SIZE size = dialog.Find(L"Very well, then")->GetLayoutSize({});
    ASSERT_GT(size.cx, 75);
    EXPECT_EQ(KvSizeOf(client), (SIZE{416, 100 + 42 + size.cy}));
    RECT expected = KvMakeRect({client.right - 8 - size.cx, client.bottom - 8 - size.cy}, size);
    for (const wchar_t* label : {L"Help", L"Own label", L"Cancel", L"Very well, then"}) {
        EXPECT_EQ(dialog.Find(label)->GetRectInParent(), expected);
        expected = expected - POINT{size.cx + 8, 0};
    }
    EXPECT_EQ(KvTopLeft(dialog.Find(L"Left")->GetRectInParent()), (POINT{8, expected.top}));
    EXPECT_EQ(dialog.Find(L"")->GetRectInParent(), (RECT{8, expected.top - 10, 408, expected.top - 8}));

    for (const wchar_t* label : {L"Left", L"Own label", L"Help"})
        dialog.Find(label)->OnLClick({});
    EXPECT_EQ(dialog.events, (Events{"Left", "Apply", "Help"}));

    dialog.DestroyWnd();
    dialog.hasSeparator = false;
    dialog.SetNoOK(true);
    ASSERT_TRUE(dialog.Open());
    EXPECT_FALSE(dialog.Find(L"") || dialog.Find(L"Very well, then"));
    EXPECT_EQ(dialog.GetClientRect().bottom, client.bottom - 18);
}

TEST(OkCancelPopup, EndsWithTheResultThatAMessageStandsFor) {
    const struct {
        bool doneMode;
        UINT message;
        int result;
    } cases[] = {
        {false, KVWM_POPUPOK, 1}, {false, KVWM_POPUPCANCEL, 2}, {false, KVWM_ENDPOPUP, 7},
        {false, WM_CLOSE, 2},     {true, WM_CLOSE, 1},
    };
    Dialog dialog;
    for (const auto& c : cases) {
        dialog.SetDoneMode(c.doneMode);
        ASSERT_TRUE(dialog.Open());
        EXPECT_TRUE(dialog.Find(c.doneMode ? L"Done" : L"OK"));
        EXPECT_EQ(!dialog.Find(L"Cancel"), c.doneMode);
        dialog.PostMsg(c.message, 7, 0);
        EXPECT_EQ(dialog.DoModal(), c.result) << c.message;
    }
}
