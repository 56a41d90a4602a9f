#include <thread>

#include "core/files/KvFolders.h"
#include "core/module/KvDllString.h"
#include "core/module/KvSharedTools.h"
#include "tests/support/Heap.h"
#include "tests/wnd/TestWindows.h"

namespace {

constexpr SIZE kSize = {200, 100};
constexpr char kShown[] = "Timer 5006";

class Popup : public Noting<KvPopupWnd> {
public:
    ~Popup() override { DestroyWnd(); }

    KvSizingMode GetSizingMode() override { return mode; }
    KvString GetPlacementKey() override { return placementKey; }

    /// Runs modally, and acts once the popup is up.
    int Run(const std::function<void()>& action, const KvWndPtr& parent = {}) {
        once[kShown] = action;
        return DoModal(parent, kSize);
    }

    RECT OpenedAt(const KvWndPtr& parent, SIZE size = kSize) {
        DestroyWnd();
        EXPECT_TRUE(Create(parent, size, false, true));
        EXPECT_TRUE(IsWindowVisible(GetHWND()));
        return GetWindowRect();
    }

    KvSizingMode mode = KvSizingMode::Fixed;
    KvString placementKey;
};

int PopupCount() {
    return KvGetToolsInterface(false)->GetPopupWindowList()->GetCount();
}

WINDOWPLACEMENT StoredPlacement() {
    KvByteBuffer bytes;
    KvDllBuffer lent(bytes);
    KvSettingsPtr(L"Properties")->ReadBinary(L"Place", &lent);
    EXPECT_EQ(bytes.GetSize(), 44);
    return *reinterpret_cast<WINDOWPLACEMENT*>(bytes.GetData());
}

void StorePlacement(const RECT& rect, UINT flags, int size = 44) {
    const WINDOWPLACEMENT twice[2] = {{44, flags, SW_SHOWNORMAL, {}, {}, rect}, {}};
    KvSettingsPtr(L"Properties")->WriteBinary(L"Place", twice, size);
}

RECT CenteredOnScreen(SIZE size) {
    return KvMakeRect({(GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2, (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2},
                      size);
}

/// One black pixel.
void WriteApplicationIcon() {
    Bytes icon = {0, 0, 1, 0,  1, 0, 1, 1, 0, 0, 1, 0, 32, 0, 48, 0, 0, 0,  22,
                  0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 2, 0,  0, 0,  1, 0, 32, 0};
    icon.resize(22 + 48);
    WriteBytes(KvGetDataFolder() + L"Default Art\\Application.ico", icon);
}

int CountWindows() {
    int count = 0;
    const auto countOne = [](HWND, LPARAM counter) -> BOOL { return ++*reinterpret_cast<int*>(counter); };
    EnumThreadWindows(GetCurrentThreadId(), countOne, reinterpret_cast<LPARAM>(&count));
    return count;
}

/// Wine answers 0 to GetGuiResources, so every slot of the handle table is tried.
int CountGdiObjects() {
    int count = 0;
    for (uintptr_t slot = 1; slot <= 0xFFFF; ++slot)
        count += GetObjectType(reinterpret_cast<HGDIOBJ>(slot)) != 0;
    return count;
}

}  // namespace

TEST(ModalPopup, EveryWayOutGivesItsResultAndTheOwnerItsInputBack) {
    TestWindow owner;
    TestControl& focused = AddTabStopTo(owner);
    Popup popup;
    const struct {
        const char* way;
        std::function<void()> action;
        int result;
    } cases[] = {
        {"Enter", [] { TypeKey(VK_RETURN); }, 1},
        {"Escape", [] { TypeKey(VK_ESCAPE); }, -1},
        {"message", [&] { popup.PostMsg(0x889A, 7, 0); }, 7},
        {"caption", [&] { popup.PostMsg(WM_SYSCOMMAND, SC_CLOSE, 0); }, -1},
        {"destroyed", [&] { DestroyWindow(popup.GetHWND()); }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        focused.SetFocus();
        const int result = popup.Run([&] {
            EXPECT_FALSE(owner.IsEnabled(false));
            EXPECT_EQ(PopupCount(), 1);
            c.action();
        });
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(owner.IsEnabled(false) && focused.HasFocus(false, true));
        EXPECT_FALSE(popup.IsWindow());
        EXPECT_EQ(PopupCount(), 0);
    }
    EXPECT_EQ(popup.RunModal(), -1);
}

TEST(ModalPopup, EndsWhenAnotherThreadClosesItAndNoFurtherMessageComes) {
    Popup popup;
    std::jthread other;
    EXPECT_EQ(popup.Run([&] { other = std::jthread(SendMessageW, popup.GetHWND(), KVWM_ENDPOPUP, 8, 0); }), 8);
}

TEST(ModalPopup, AQuitEndsNestedPopupsAndStillReachesTheHost) {
    TestWindow owner;
    Popup outer;
    Popup inner;
    const auto quit = [&] {
        EXPECT_EQ(inner.GetParent().Get(), &outer);
        PostQuitMessage(3);
    };
    EXPECT_EQ(outer.Run([&] { EXPECT_EQ(inner.Run(quit, &owner), -1); }), -1);
    EXPECT_TRUE(owner.IsEnabled(false));
    EXPECT_FALSE(outer.IsWindow() || inner.IsWindow());

    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) && message.message != WM_QUIT)
        DispatchMessageW(&message);
    EXPECT_EQ(message.message, UINT{WM_QUIT});
    EXPECT_EQ(message.wParam, 3U);
}

TEST(ModalPopup, DeletingTheObjectEndsTheLoop) {
    TestWindow owner;
    auto popup = std::make_unique<Noting<KvPopupWnd>>();
    popup->once[kShown] = [&] { popup.reset(); };
    EXPECT_EQ(popup->DoModal(&owner, kSize), -1);
    EXPECT_TRUE(owner.IsEnabled(false));
    EXPECT_EQ(PopupCount(), 0);
}

TEST(ModalPopup, AnOwnerThatWasDisabledStaysSo) {
    TestWindow owner;
    owner.EnableWnd(false);
    Popup popup;
    EXPECT_EQ(popup.Run([&] { popup.OnOK(); }, &owner), 1);
    EXPECT_FALSE(owner.IsEnabled(false));
}

TEST(ModalPopup, AClickOnTheOwnerBringsThePopupForward) {
    TestWindow owner;
    Popup popup;
    const auto clickOwner = [&] {
        TestWindow bystander({600, 100, 700, 200});
        owner.SendMsg(WM_SETCURSOR, 0, MAKELPARAM(HTERROR, WM_LBUTTONDOWN));
        EXPECT_EQ(GetForegroundWindow(), popup.GetHWND());
        popup.OnOK();
    };
    popup.Run(clickOwner, &owner);
}

TEST(KvPopupWnd, DialogKeysAreLeftToAControlThatWantsThemAndToMenus) {
    Popup popup;
    TestControl* control = nullptr;
    popup.once["InitWnd"] = [&] { (control = &AddTabStopTo(popup))->SetFocus(); };
    popup.OpenedAt({});
    ASSERT_TRUE(popup.Await(kShown));
    int presses = 0;
    const auto reachesControl = [&](WORD key) {
        TypeKey(key);
        return control->Await("KeyDown", ++presses);
    };

    for (const WORD key : {WORD{VK_RETURN}, WORD{VK_ESCAPE}}) {
        control->wantedKey = key;
        EXPECT_TRUE(reachesControl(key));
    }
    control->wantedKey = 0;
    KvSystemWnd menu;
    menu.Create(0, L"Kavrel Menu Class", L"", WS_POPUP, {}, {});
    EXPECT_TRUE(reachesControl(VK_RETURN) && reachesControl(VK_ESCAPE));
    menu.DestroyWnd();

    TestWindow child(popup, {0, 0, 10, 10});
    child.SetFocus();
    TypeKey(VK_RETURN);
    EXPECT_TRUE(popup.Await("ExitWnd"));
}

TEST(KvPopupWnd, TheOwnerIsATopLevelWindowOfThisThreadOrElseTheDesktop) {
    EXPECT_EQ(KvPopupWnd::FindOwner({}).GetHandle(), GetDesktopWindow());
    Popup popup;
    EXPECT_EQ(popup.Run([&] { popup.OnOK(); }), 1);
    EXPECT_TRUE(IsWindowEnabled(GetDesktopWindow()));

    KvSystemWnd inactive;
    inactive.Create(WS_EX_NOACTIVATE, kTestWindowClass, L"", WS_POPUP, kTestWindowRect, {});
    inactive.Show(true);
    EXPECT_EQ(KvPopupWnd::FindOwner({}).Get(), &inactive);

    TestWindow window;
    TestWindow child(window, {0, 0, 10, 10});
    EXPECT_EQ(KvPopupWnd::FindOwner({}).Get(), &window);
    EXPECT_EQ(KvPopupWnd::FindOwner(&AddControlTo(child, {})).Get(), &window);
    std::jthread([&] { EXPECT_EQ(KvPopupWnd::FindOwner(&window).GetHandle(), GetDesktopWindow()); }).join();

    popup.Create(&window, kSize, true, false);
    EXPECT_FALSE(popup.GetParent());
    inactive.DestroyWnd();
}

TEST(KvPopupWnd, OpensCentredOverItsOwnerAndOnTheScreen) {
    struct Owner : TestWindow {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            return message == 0x036B ? reinterpret_cast<LRESULT>(center)
                                     : TestWindow::WindowProc(message, wParam, lParam);
        }
        HWND center = nullptr;
    } owner;
    Popup popup;
    EXPECT_EQ(popup.OpenedAt(&owner), (RECT{200, 200, 400, 300}));
    EXPECT_EQ(popup.GetSystemClassName(), L"Kavrel Popup Class");
    EXPECT_EQ(popup.Count("Layout"), 1);
    EXPECT_EQ(popup.OpenedAt(&owner, {0, 50}), (RECT{140, 160, 460, 340}));

    const ForeignWindow named(L"STATIC");
    owner.center = named;
    EXPECT_EQ(popup.OpenedAt(&owner), (RECT{550, 100, 750, 200}));
    owner.center = nullptr;

    owner.SetWndPos({-50, -20, 100, 40}, 0, {});
    EXPECT_EQ(popup.OpenedAt(&owner), (RECT{0, 0, 200, 100}));
    owner.SetWndPos({-900, 100, -500, 400}, 0, {});
    EXPECT_EQ(popup.OpenedAt(&owner), CenteredOnScreen(kSize));
}

TEST(KvPopupWnd, TheSizingModeDecidesTheFrameAndWhatCanBeResized) {
    const struct {
        KvSizingMode mode;
        uint32_t frame;
        POINT pinned;
        const wchar_t* cornerCursor;
    } cases[] = {
        {KvSizingMode::Fixed, WS_BORDER, {0, 0}, nullptr},
        {KvSizingMode::Free, WS_BORDER | WS_THICKFRAME, {0, 0}, IDC_SIZENWSE},
        {KvSizingMode::HeightOnly, WS_BORDER | WS_THICKFRAME, {200, 0}, IDC_SIZENS},
        {KvSizingMode::WidthOnly, WS_BORDER | WS_THICKFRAME, {0, 100}, IDC_SIZEWE},
        {KvSizingMode::Frameless, 0, {0, 0}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Popup popup;
        popup.mode = c.mode;
        EXPECT_EQ(KvSizeOf(popup.OpenedAt({})), kSize);
        EXPECT_EQ(popup.GetStyle() & (WS_BORDER | WS_THICKFRAME), c.frame);
        MINMAXINFO limits{};
        popup.SendMsg(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        EXPECT_EQ(limits.ptMaxTrackSize, c.pinned);
        if (c.cornerCursor) {
            popup.SendMsg(WM_SETCURSOR, reinterpret_cast<WPARAM>(popup.GetHWND()), MAKELPARAM(HTTOPLEFT, WM_MOUSEMOVE));
            EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, c.cornerCursor));
        }
        popup.SetWndPos({100, 100, 400, 300}, 0, {});
        EXPECT_EQ(KvSizeOf(popup.GetWindowRect()), (SIZE{300, 200}));
    }
}

TEST(PopupPlacement, IsStoredUnscaledAndRestoredAtTheScaleOfTheDay) {
    Popup popup;
    popup.mode = KvSizingMode::Free;
    popup.placementKey = L"Place";
    WriteSetting(L"Display", L"Scale Percent", L"150");
    popup.Run([&] {
        popup.SetWndPos({150, 150, 750, 600}, 0, {});
        popup.OnOK();
    });
    EXPECT_EQ(StoredPlacement().rcNormalPosition, (RECT{100, 100, 500, 400}));
    EXPECT_TRUE(StoredPlacement().flags & 0x100);
    EXPECT_EQ(popup.OpenedAt({}), (RECT{150, 150, 750, 600}));
    StorePlacement({100, 100, 500, 400}, 0);
    EXPECT_EQ(popup.OpenedAt({}), (RECT{100, 100, 500, 400}));

    WriteSetting(L"Display", L"Scale Percent", L"100");
    StorePlacement({110, 100, 500, 400}, 0x100);
    EXPECT_EQ(popup.OpenedAt({}), (RECT{110, 100, 500, 400}));
    popup.mode = KvSizingMode::Fixed;
    EXPECT_EQ(popup.OpenedAt({}), (RECT{110, 100, 310, 200}));
    popup.OnClose();
    EXPECT_EQ(StoredPlacement().rcNormalPosition, (RECT{110, 100, 310, 200}));
}

TEST(PopupPlacement, OneThatIsOfNoUseEndsOverTheOwner) {
    TestWindow owner;
    Popup popup;
    popup.mode = KvSizingMode::Free;
    popup.placementKey = L"Place";
    const struct {
        RECT rect;
        int size;
    } cases[] = {
        {{9000, 9000, 9200, 9100}, 44}, {{10, 10, 25, 300}, 44},  {{INT_MIN, 0, INT_MAX, 100}, 44},
        {{10, 10, 310, 310}, 45},       {{10, 10, 310, 310}, 20},
    };
    for (const auto& c : cases) {
        StorePlacement(c.rect, 0x100, c.size);
        EXPECT_EQ(popup.OpenedAt(&owner), (RECT{200, 200, 400, 300})) << c.rect.left << ", " << c.size;
    }
}

TEST(KvPopupWnd, TwoHundredRunsLeaveNoMoreBehindThanOne) {
    WriteApplicationIcon();
    StorePlacement(kTestWindowRect, 0);
    TestWindow owner;
    const auto runOnce = [&] {
        Popup popup;
        popup.placementKey = L"Place";
        popup.once["InitWnd"] = [&] {
            TestControl& control = AddTabStopTo(popup);
            control.SetFontSpec(100, 175, false);
            control.SetTimer(1, 1000);
            control.SetFocus();
        };
        popup.once["Draw"] = [&] { popup.PostMsg(KVWM_ENDPOPUP, 5, 0); };
        popup.Create(&owner, kSize, false, true);
        EXPECT_NE(popup.SendMsg(WM_GETICON, ICON_BIG, 0), 0);
        popup.AnimateRect(1000, {});
        popup.UpdateWnd();
        EXPECT_EQ(popup.DoModal(), 5);
        owner.events.clear();
        owner.OnTimer(KvTimerReleaseBuffers);
    };
    owner.events.reserve(1000);
    runOnce();
    const int windows = CountWindows();
    const int gdiObjects = CountGdiObjects();
    const int heapBlocks = CountHeapBlocks();
    ASSERT_GT(gdiObjects, 0);
    for (int i = 0; i < 200; ++i)
        runOnce();
    EXPECT_LE(CountHeapBlocks(), heapBlocks);
    EXPECT_LE(CountGdiObjects(), gdiObjects);
    EXPECT_EQ(CountWindows(), windows);
}
