// Working real windows as a user would. Points are on the screen. Input is only queued, so follow it with PumpUntil, or
// with WaitUntil when the window belongs to another thread.
#pragma once

#include <vector>

#include "core/platform/Win32.h"
#include "tests/support/Waiting.h"

/// Dispatches what is queued for this thread, through the tools module's pump as the player does.
void PumpMessages();

/// Dispatches messages until the condition holds; false when the deadline passed first.
template <class Condition>
[[nodiscard]] bool PumpUntil(Condition condition) {
    return WaitUntil([&condition] {
        PumpMessages();
        return condition();
    });
}

enum class Button { Left, Middle, Right };

void MoveCursor(POINT point);
/// Moves the cursor to a corner where tests put no window. It would otherwise stay where the last test left it.
void ParkCursor();
void PressButton(Button button = Button::Left);
void ReleaseButton(Button button = Button::Left);
void Click(POINT point, Button button = Button::Left);

/// Presses and releases a key, with another one (VK_SHIFT, say) held meanwhile if that is given.
void TypeKey(WORD key, WORD modifier = 0);

POINT ScreenPoint(HWND window, POINT clientPoint);

/// What the client area of a window shows.
class WindowPixels {
public:
    explicit WindowPixels(HWND window);

    SIZE Size() const { return size_; }
    /// CLR_INVALID outside the client area.
    COLORREF At(POINT point) const;
    bool operator==(const WindowPixels& other) const { return pixels_ == other.pixels_; }

private:
    SIZE size_{};
    std::vector<DWORD> pixels_;
};
