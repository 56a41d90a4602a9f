// Windows and controls that note the events they get, and let a test act from inside their handlers.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/Desktop.h"
#include "tests/support/Testing.h"
#include "wnd/controls/KvControlWnd.h"
#include "wnd/windows/KvPopupWnd.h"

inline void PrintTo(const POINT& point, std::ostream* out) {
    *out << '(' << point.x << ", " << point.y << ')';
}

inline void PrintTo(const SIZE& size, std::ostream* out) {
    *out << size.cx << " x " << size.cy;
}

inline void PrintTo(const RECT& rect, std::ostream* out) {
    *out << '(' << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ')';
}

using Events = std::vector<std::string>;

/// Overrides an event so that it is noted, and then handled as usual if the window is still there.
#define NOTED(event, parameters, ...)     \
    void On##event parameters override {  \
        if (Note(#event))                 \
            Base::On##event(__VA_ARGS__); \
    }

template <class Base>
class Noting : public Base {
public:
    int Count(const std::string& event) const { return static_cast<int>(std::ranges::count(events, event)); }

    /// Those of the given events that came, in the order in which they did.
    Events Seen(const Events& wanted) const {
        Events seen = events;
        std::erase_if(seen, [&wanted](const std::string& event) { return !std::ranges::count(wanted, event); });
        return seen;
    }

    [[nodiscard]] bool Await(const std::string& event, int count = 1) const {
        return PumpUntil([&] { return Count(event) >= count; });
    }

    POINT OnScreen(POINT point) {
        this->ClientToScreenPoint(point);
        return point;
    }

    NOTED(InitWnd, ())
    NOTED(ExitWnd, ())
    NOTED(Layout, (CLayoutHelper & layout), layout)
    NOTED(UpdateHotState, (POINT point), point)
    NOTED(ShowWindow, (bool show, uint32_t status), show, status)
    NOTED(MouseMove, (POINT point), lastPoint = point)
    NOTED(MouseEnter, (POINT point), point)
    NOTED(MouseLeave, ())
    NOTED(LButtonDown, (POINT point), lastPoint = point)
    NOTED(LButtonUp, (POINT point), lastPoint = point)
    NOTED(LClick, (POINT point), point)
    NOTED(LButtonDblClk, (POINT point), point)
    NOTED(LTripleClick, (POINT point), point)
    NOTED(MClick, (POINT point), point)
    NOTED(RClick, (POINT point), point)
    NOTED(MouseWheel, (uint16_t delta, POINT point, uint32_t keys), delta, lastPoint = point, keys)
    NOTED(CaptureChanged, (const KvWndPtr& other), other)
    NOTED(KeyDown, (uint32_t key, uint32_t repeat, uint32_t flags), key, repeat, flags)
    NOTED(Char, (uint32_t unit, uint32_t repeat, uint32_t flags), unit, repeat, flags)
    NOTED(SetFocus, (const KvWndPtr& other), other)
    NOTED(KillFocus, (const KvWndPtr& other), other)

    void OnTimer(uint32_t id) override {
        if (Note("Timer " + std::to_string(id)))
            Base::OnTimer(id);
    }

    void OnTouchScroll(int delta) override { Note("TouchScroll " + std::to_string(delta)); }

    bool OnContextMenu(const KvWndPtr& window, POINT point) override {
        return Note("ContextMenu") && Base::OnContextMenu(window, point);
    }

    bool OnDraw(CGDIBuffer& buffer, const RECT& client, POINT cursor) override {
        if (color != kKvDefaultColor) {
            // Far too large, so that a missing clip shows.
            const RECT everything = KvInflate(client, {500, 500, 500, 500});
            buffer.GetImage()->FillRectangle(&everything, color);
        }
        if (!Note("Draw"))
            return true;
        if (color == kKvDefaultColor)
            return Base::OnDraw(buffer, client, cursor);
        this->PaintControls(buffer, client, cursor);
        return true;
    }

    Events events;
    /// Each runs once, inside the next handler of its event.
    std::map<std::string, std::function<void()>> once;
    POINT lastPoint = kKvNoPoint;
    KvColor color = kKvDefaultColor;

protected:
    /// False when the test's action deleted the window.
    bool Note(const std::string& event) {
        const KvWndDeleteProbe probe(this);
        events.push_back(event);
        if (const auto action = once.extract(event))
            action.mapped()();
        return !probe.IsDeleted();
    }
};

#undef NOTED

class TestControl : public Noting<KvControlWnd> {
public:
    using KvControlWnd::SetTabStop;

    SIZE GetLayoutSize(const KvSizeConstraint&) override { return wantedSize; }
    bool WantsKey(uint32_t key) override { return key == wantedKey; }
    uint32_t GetCursorAt(POINT) override { return KvCursorId::kHand; }

    SIZE wantedSize = {kKvAnyLength, kKvAnyLength};
    uint32_t wantedKey = 0;
};

/// The parent owns the control.
template <class Control = TestControl>
Control& AddControlTo(KvCompositeWnd& parent, const RECT& rect) {
    auto* control = new Control;
    control->Create(&parent);
    control->SetWndPos(rect, 0, {});
    parent.AddControl(control, true);
    return *control;
}

inline TestControl& AddTabStopTo(KvCompositeWnd& parent, const RECT& rect = {0, 0, 10, 10}) {
    TestControl& control = AddControlTo(parent, rect);
    control.SetTabStop(true);
    return control;
}

constexpr wchar_t kTestWindowClass[] = L"Test Window";
constexpr RECT kTestWindowRect = {100, 100, 500, 400};

/// Opens a frameless window in the foreground, with the cursor elsewhere.
inline void Open(KvSystemWnd& window, const RECT& rect = kTestWindowRect) {
    ParkCursor();
    ASSERT_TRUE(window.Create(0, kTestWindowClass, L"Test", WS_POPUP | WS_CLIPCHILDREN, rect, {}));
    window.ShowWnd(SW_SHOW);
    window.BringToFront(false);
    PumpMessages();
}

/// Open for as long as it exists.
class TestWindow : public Noting<KvControlsWnd> {
public:
    explicit TestWindow(const RECT& rect = kTestWindowRect) { Open(*this, rect); }
    TestWindow(KvWnd& parent, const RECT& rect) {
        Create(0, kTestWindowClass, L"", WS_CHILD, {}, &parent);
        SetWndPos(rect, SWP_SHOWWINDOW | SWP_NOACTIVATE, {});
    }
    ~TestWindow() override { DestroyWnd(); }

    using KvControlsWnd::GetBackgroundPainter;
    using KvControlsWnd::SuppressPainting;
};

/// A window that the toolkit knows nothing of.
class ForeignWindow {
public:
    explicit ForeignWindow(const wchar_t* className, const wchar_t* text = L"", DWORD style = WS_POPUP,
                           const RECT& rect = {600, 100, 700, 200})
        : handle_(CreateWindowExW(0, className, text, style, rect.left, rect.top, KvWidth(rect), KvHeight(rect),
                                  nullptr, nullptr, nullptr, nullptr)) {}
    ~ForeignWindow() { DestroyWindow(handle_); }

    operator HWND() const { return handle_; }
    KvWndPtr Ptr() const { return KvWndPtr::FromHandle(handle_); }

private:
    HWND handle_;
};

/// Lets timers fire that are due within the time. For showing that something does not happen.
inline void PumpFor(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    ASSERT_TRUE(PumpUntil([=] { return GetTickCount() - start >= milliseconds; }));
    PumpMessages();
}
