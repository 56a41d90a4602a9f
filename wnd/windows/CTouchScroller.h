// Turns touches into vertical scrolling of the window under the finger.
#pragma once

#include <optional>

#include "core/platform/Win32.h"
#include "core/system/KvTimer.h"

class CTouchScroller {
public:
    /// Feeds the touches of a WM_TOUCH to the one scroller that all windows share.
    static void HandleTouchMessage(WPARAM wParam, LPARAM lParam);

    /// Scrolls by the distance from the anchor. A touch that finds no recent anchor becomes the anchor. The point is in
    /// pixels on the screen, as a touch gives it; the distance is in logical units.
    void OnTouch(POINT pixels);

private:
    std::optional<int> anchorY_;
    KvTimer anchorAge_;
};
