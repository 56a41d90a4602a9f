#include <sstream>

#include "tests/wnd/TestWindows.h"
#include "wnd/windows/CTouchScroller.h"

namespace {

constexpr LRESULT kHandlerAnswer = 77;
constexpr LRESULT kDefaultAnswer = 55;

void Describe(std::ostream& out, const auto& value) {
    out << value;
}

void Describe(std::ostream& out, POINT point) {
    out << point.x << ',' << point.y;
}

void Describe(std::ostream& out, const KvWndPtr& window) {
    out << (window.GetHandle() == GetDesktopWindow() ? "desktop" : "none");
}

template <class T>
void Describe(std::ostream& out, T* pointer) {
    out << reinterpret_cast<uintptr_t>(pointer);
}

#define EVENT(name, parameters, ...)              \
    void name parameters override {               \
        Record(#name __VA_OPT__(, ) __VA_ARGS__); \
    }
#define QUESTION(type, name, parameters, ...)     \
    type name parameters override {               \
        Record(#name __VA_OPT__(, ) __VA_ARGS__); \
        return static_cast<type>(answer);         \
    }

/// Writes down the events that a message raises, with their arguments, and does nothing about them.
class Recorder : public KvSystemWnd {
public:
    Recorder() { Open(*this); }
    ~Recorder() override { DestroyWnd(); }

    /// The events, then what the message was answered with.
    std::string Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
        log_.str("");
        recording_ = true;
        const LRESULT result = WindowProc(message, wParam, lParam);
        recording_ = false;
        return log_.str() + "= " + std::to_string(result);
    }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CREATE)
            SetWndState(KvWndStateAlive);
        return DefWindowProcW(GetHWND(), message, wParam, lParam);
    }

    LRESULT Default() override {
        Record("Default");
        return kDefaultAnswer;
    }

    void OnGetMinMaxInfo(MINMAXINFO* info) override { Record("OnGetMinMaxInfo", info->ptMinTrackSize); }
    SIZE GetMinTrackSize() override { return {kKvAnyLength, 90}; }
    void OnPaint(HDC, const RECT& rect) override { Record("OnPaint", KvTopLeft(rect), KvWidth(rect)); }

    void OnNotify(uint32_t id, uint32_t code, NMHDR*, LRESULT& result) override {
        Record("OnNotify", id, code);
        result = answer;
    }

    QUESTION(bool, OnCreate, (CREATESTRUCTW * a), a)
    EVENT(OnDestroy, ())
    EVENT(OnClose, ())
    EVENT(OnNcDestroy, ())
    EVENT(OnNcCalcSize, (bool a, LPARAM b), a, b)
    EVENT(OnShowWindow, (bool a, uint32_t b), a, b)
    EVENT(OnEnable, (bool a), a)
    EVENT(OnWindowPosChanging, (WINDOWPOS * a), a)
    EVENT(OnWindowPosChanged, (WINDOWPOS * a), a)
    EVENT(OnTimer, (uint32_t a), a)
    EVENT(OnSize, (uint32_t a, int b, int c), a, b, c)
    EVENT(OnSizing, (uint32_t a, RECT* b), a, b)
    EVENT(OnMoving, (RECT * a), a)
    EVENT(OnMouseMove, (POINT a), a)
    EVENT(OnLButtonDown, (POINT a), a)
    EVENT(OnLButtonUp, (POINT a), a)
    EVENT(OnLButtonDblClk, (POINT a), a)
    EVENT(OnMButtonDown, (POINT a), a)
    EVENT(OnMButtonUp, (POINT a), a)
    EVENT(OnRButtonDown, (POINT a), a)
    EVENT(OnRButtonUp, (POINT a), a)
    EVENT(OnXButtonDown, (POINT a, uint32_t b), a, b)
    EVENT(OnXButtonUp, (POINT a, uint32_t b), a, b)
    EVENT(OnMouseWheel, (uint16_t a, POINT b, uint32_t c), a, b, c)
    EVENT(OnMouseHWheel, (uint16_t a, POINT b), a, b)
    EVENT(OnCaptureChanged, (const KvWndPtr& a), a)
    QUESTION(LRESULT, OnNcHitTest, (POINT a), a)
    EVENT(OnNcMouseMove, (POINT a), a)
    EVENT(OnKeyDown, (uint32_t a, uint32_t b, uint32_t c), a, b, c)
    EVENT(OnKeyUp, (uint32_t a, uint32_t b, uint32_t c), a, b, c)
    EVENT(OnChar, (uint32_t a, uint32_t b, uint32_t c), a, b, c)
    EVENT(OnFlick, (POINT a, uint32_t b), a, b)
    EVENT(OnVScroll, (uint32_t a, uint32_t b, const KvWndPtr& c), a, b, c)
    EVENT(OnHScroll, (uint32_t a, uint32_t b, const KvWndPtr& c), a, b, c)
    QUESTION(bool, OnContextMenu, (const KvWndPtr& a, POINT b), a, b)
    EVENT(OnSetFocus, (const KvWndPtr& a), a)
    EVENT(OnKillFocus, (const KvWndPtr& a), a)
    EVENT(OnActivateApp, (bool a, uint32_t b), a, b)
    EVENT(OnActivate, (uint32_t a, const KvWndPtr& b, bool c), a, b, c)
    QUESTION(bool, OnNcActivate, (bool a), a)
    QUESTION(LRESULT, OnGetFont, (WPARAM))
    QUESTION(LRESULT, OnGetDlgCode, (WPARAM a), a)
    EVENT(OnDrawClipboard, ())
    EVENT(OnChangeCbChain, (const KvWndPtr& a, const KvWndPtr& b), a, b)
    QUESTION(bool, OnQueryEndSession, ())
    EVENT(OnEndSession, (bool a), a)
    QUESTION(LRESULT, OnPowerBroadcast, (WPARAM a), a)
    QUESTION(LRESULT, OnDeviceChange, (uint32_t a, LPARAM b), a, b)
    EVENT(OnDisplayChange, (uint32_t a, uint32_t b, uint32_t c), a, b, c)
    EVENT(OnSysColorChange, ())
    EVENT(OnHotKey, (WPARAM a, LPARAM b), a, b)
    QUESTION(LRESULT, OnAppCommand, (WPARAM a, LPARAM b), a, b)
    QUESTION(LRESULT, OnSysCommand, (WPARAM a, LPARAM b), a, b)
    QUESTION(LRESULT, OnPrivateMessage, (WPARAM a, LPARAM b), a, b)
    EVENT(OnCommand, (uint32_t a, uint32_t b), a, b)
    EVENT(OnToolkitCommand, (uint32_t a), a)
    QUESTION(bool, OnEraseBkgnd, (HDC a), a)
    QUESTION(bool, OnSetCursor, (const KvWndPtr& a, int b, UINT c), a, b, c)

    using KvSystemWnd::SetWndState;

    LRESULT answer = kHandlerAnswer;

private:
    void Record(const char* name, const auto&... arguments) {
        if (!recording_)
            return;
        log_ << name << ' ';
        ((Describe(log_, arguments), log_ << ' '), ...);
    }

    std::ostringstream log_;
    bool recording_ = false;
};

struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    const char* expected;
};

void ExpectAll(Recorder& window, std::initializer_list<Case> cases) {
    for (const Case& c : cases)
        EXPECT_EQ(window.Dispatch(c.message, c.wParam, c.lParam), c.expected) << "message " << c.message;
}

}  // namespace

TEST(Dispatcher, EveryMessageReachesItsEvent) {
    Recorder window;
    const auto desktop = reinterpret_cast<intptr_t>(GetDesktopWindow());
    const auto desktopW = static_cast<WPARAM>(desktop);
    const LPARAM point = MAKELPARAM(-3, 4);
    const WPARAM words = MAKEWPARAM(1, 2);
    const LPARAM keyData = MAKELPARAM(2, 0xC01E);
    MINMAXINFO limits = {.ptReserved{}, .ptMaxSize{}, .ptMaxPosition{}, .ptMinTrackSize{5, 6}, .ptMaxTrackSize{}};
    NMHDR header = {nullptr, 8, 9};
    const RECT invalid = {1, 2, 31, 40};
    InvalidateRect(window.GetHWND(), &invalid, FALSE);

    ExpectAll(window, {
                          {WM_PAINT, 0, 0, "OnPaint 1,2 30 = 0"},
                          {WM_CREATE, 0, 8, "OnCreate 8 Default = 55"},
                          {WM_DESTROY, 0, 0, "OnDestroy = 0"},
                          {WM_SIZE, 2, point, "OnSize 2 -3 4 = 0"},
                          {WM_ACTIVATE, words, desktop, "OnActivate 1 desktop 1 = 0"},
                          {WM_SETFOCUS, desktopW, 0, "OnSetFocus desktop Default = 55"},
                          {WM_KILLFOCUS, 0, 0, "OnKillFocus none Default = 55"},
                          {WM_ENABLE, 2, 0, "OnEnable 1 = 0"},
                          {WM_CLOSE, 0, 0, "OnClose = 0"},
                          {WM_QUERYENDSESSION, 0, 0, "OnQueryEndSession = 1"},
                          {WM_ERASEBKGND, 8, 0, "OnEraseBkgnd 8 = 1"},
                          {WM_SYSCOLORCHANGE, 0, 0, "OnSysColorChange = 0"},
                          {WM_ENDSESSION, 1, 0, "OnEndSession 1 = 0"},
                          {WM_SHOWWINDOW, 1, 3, "OnShowWindow 1 3 = 0"},
                          {WM_ACTIVATEAPP, 0, 3, "OnActivateApp 0 3 = 0"},
                          {WM_SETCURSOR, desktopW, MAKELPARAM(HTERROR, WM_MOUSEMOVE), "OnSetCursor desktop -2 512 = 1"},
                          {WM_SETCURSOR, desktopW, MAKELPARAM(HTERROR, WM_RBUTTONDOWN), "= 0"},
                          {WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits), "OnGetMinMaxInfo 5,90 = 0"},
                          {WM_GETFONT, 0, 0, "OnGetFont = 77"},
                          {WM_WINDOWPOSCHANGING, 0, 8, "OnWindowPosChanging 8 = 0"},
                          {WM_WINDOWPOSCHANGED, 0, 8, "OnWindowPosChanged 8 = 0"},
                          {WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header), "OnNotify 8 9 = 77"},
                          {WM_NOTIFY, 0, 0, "= 0"},
                          {WM_CONTEXTMENU, desktopW, point, "OnContextMenu desktop -3,4 = 0"},
                          {WM_DISPLAYCHANGE, 32, MAKELPARAM(40000, 4), "OnDisplayChange 32 40000 4 = 0"},
                          {WM_NCDESTROY, 0, 0, "OnNcDestroy = 0"},
                          {WM_NCCALCSIZE, 1, 8, "OnNcCalcSize 1 8 = 0"},
                          {WM_NCHITTEST, 0, point, "OnNcHitTest -3,4 = 77"},
                          {WM_NCACTIVATE, 0, 0, "OnNcActivate 0 = 1"},
                          {WM_GETDLGCODE, 9, 0, "OnGetDlgCode 9 = 77"},
                          {WM_NCMOUSEMOVE, 0, point, "OnNcMouseMove -3,4 = 0"},
                          {WM_KEYDOWN, 65, keyData, "OnKeyDown 65 2 49182 = 0"},
                          {WM_KEYUP, 65, keyData, "OnKeyUp 65 2 49182 = 0"},
                          {WM_CHAR, 97, keyData, "OnChar 97 2 49182 = 0"},
                          {WM_COMMAND, words, 0, "OnCommand 1 2 = 0"},
                          {WM_COMMAND, MAKEWPARAM(1, 0x1800), 0, "OnToolkitCommand 1 = 0"},
                          {WM_SYSCOMMAND, 1, 2, "OnSysCommand 1 2 = 77"},
                          {WM_TIMER, 3, 0, "OnTimer 3 = 0"},
                          {WM_HSCROLL, words, desktop, "OnHScroll 1 2 desktop = 0"},
                          {WM_VSCROLL, words, 0, "OnVScroll 1 2 none = 0"},
                          {WM_GESTURE, 0, 0, "Default = 55"},
                          {WM_MOUSEMOVE, 0, point, "OnMouseMove -3,4 = 0"},
                          {WM_LBUTTONDOWN, 0, point, "OnLButtonDown -3,4 = 0"},
                          {WM_LBUTTONUP, 0, point, "OnLButtonUp -3,4 = 0"},
                          {WM_LBUTTONDBLCLK, 0, point, "OnLButtonDblClk -3,4 = 0"},
                          {WM_RBUTTONDOWN, 0, point, "OnRButtonDown -3,4 = 0"},
                          {WM_RBUTTONUP, 0, point, "OnRButtonUp -3,4 = 0"},
                          {WM_MBUTTONDOWN, 0, point, "OnMButtonDown -3,4 = 0"},
                          {WM_MBUTTONUP, 0, point, "OnMButtonUp -3,4 = 0"},
                          {WM_MOUSEWHEEL, MAKEWPARAM(4, -120), point, "OnMouseWheel 65416 -103,-96 4 = 0"},
                          {WM_XBUTTONDOWN, words, point, "OnXButtonDown -3,4 2 = 0"},
                          {WM_XBUTTONUP, words, point, "OnXButtonUp -3,4 2 = 0"},
                          {WM_MOUSEHWHEEL, words, point, "OnMouseHWheel 2 -103,-96 = 0"},
                          {WM_SIZING, 3, 8, "OnSizing 3 8 = 0"},
                          {WM_CAPTURECHANGED, 0, desktop, "OnCaptureChanged desktop = 0"},
                          {WM_MOVING, 0, 8, "OnMoving 8 = 0"},
                          {WM_POWERBROADCAST, 4, 0, "OnPowerBroadcast 4 = 77"},
                          {WM_DEVICECHANGE, 7, 8, "OnDeviceChange 7 8 = 77"},
                          {WM_TOUCH, 1, 0, "= 0"},
                          {0x02CB, 0x1BF, point, "OnFlick -3,4 5 = 1"},
                          {WM_DRAWCLIPBOARD, 0, 0, "OnDrawClipboard = 0"},
                          {WM_CHANGECBCHAIN, desktopW, 0, "OnChangeCbChain desktop none = 0"},
                          {WM_HOTKEY, 1, 2, "OnHotKey 1 2 = 0"},
                          {WM_APPCOMMAND, 1, 2, "OnAppCommand 1 2 = 77"},
                          {0x83E8, 1, 2, "OnPrivateMessage 1 2 = 77"},
                          {WM_USER, 0, 0, "Default = 55"},
                      });
    EXPECT_EQ(window.WindowProc(0x8898, 0, 0), reinterpret_cast<LRESULT>(static_cast<KvWnd*>(&window)));

    window.answer = 0;
    ExpectAll(window,
              {
                  {WM_CREATE, 0, 8, "OnCreate 8 = -1"},
                  {WM_CONTEXTMENU, 0, point, "OnContextMenu none -3,4 Default = 55"},
                  {WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN), "OnSetCursor none 1 513 Default = 55"},
              });
    window.SetWndState(KvWndStateClosing);
    ExpectAll(window, {{WM_TIMER, 3, 0, "= 0"}, {WM_COMMAND, words, 0, "= 0"}});
    window.SetWndState(KvWndStateForeign);
    ExpectAll(window, {{WM_TIMER, 3, 0, "OnTimer 3 = 0"}, {WM_COMMAND, words, 0, "Default = 55"}});
}

TEST(Dispatcher, TouchesScrollByTheirDistanceFromARecentAnchor) {
    TestWindow window;
    const TestControl& control = AddControlTo(window, {0, 0, 200, 200});
    const Events expected = {"TouchScroll -10", "TouchScroll -25"};
    // On a busy machine the anchor may expire between two touches, which spoils that attempt.
    EXPECT_TRUE(PumpUntil([&] {
        const auto before = static_cast<ptrdiff_t>(control.events.size());
        CTouchScroller scroller;
        for (const int y : {50, 60, 75})
            scroller.OnTouch(window.OnScreen({50, y}));
        Sleep(120);
        scroller.OnTouch(window.OnScreen({50, 150}));
        return Events(control.events.begin() + before, control.events.end()) == expected;
    }));
}
