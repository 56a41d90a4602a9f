// The numbers that windows share with each other and with the tools module.
#pragma once

#include <cstdint>

#include "core/platform/Win32.h"

enum KvWndState : uint32_t {
    KvWndStateNone = 0,
    KvWndStateCreating = 1,  ///< OnInitWnd is running.
    KvWndStateAlive = 2,
    KvWndStateClosing = 3,  ///< OnExitWnd is running.
    KvWndStateClosed = 4,
    KvWndStateAdapter = 5,  ///< Wraps a handle that belongs to no toolkit object.
    KvWndStateForeign = 6,  ///< Has subclassed a window that was created elsewhere.
};

enum class KvMouseButton : uint32_t { None = 0, Left = 1, Middle = 2, Right = 3 };

/// What a hit test is for. Only `Any` finds a window that is hidden or disabled.
enum class KvInputKind : uint32_t { Any = 0, Hover = 1, Move = 2, Click = 3 };

// The toolkit's timer ids. Application code keeps clear of them.
constexpr uint32_t KvTimerMouseLeave = 5000;
constexpr uint32_t KvTimerAnimation = 5001;
constexpr uint32_t KvTimerReleaseBuffers = 5002;
constexpr uint32_t KvTimerHoverPopupShow = 5003;
constexpr uint32_t KvTimerHoverPopupWatch = 5004;
constexpr uint32_t KvTimerAutoRepeat = 5005;
constexpr uint32_t KvTimerPopupActivate = 5006;
constexpr uint32_t KvTimerDeferredUpdate = 5007;
constexpr uint32_t KvTimerControlFirst = 6000;
constexpr uint32_t KvTimerControlLast = 6999;

/// Goes to OnPrivateMessage; the parameters are the receiving class's to define.
constexpr UINT KVWM_PRIVATE = WM_APP + 1000;
/// wParam points to a KvDrawRequest. Answered with non-zero when the window painted.
constexpr UINT KVWM_DRAWTO = 0x8835;
constexpr UINT KVWM_DRAWBACKGROUNDTO = 0x8899;
/// Answered with the address of the KvWnd that handles the window's messages.
constexpr UINT KVWM_QUERYWNDOBJECT = 0x8898;
/// Ends a popup with wParam as its result.
constexpr UINT KVWM_ENDPOPUP = 0x889A;
constexpr UINT KVWM_POPUPOK = 0x889B;
constexpr UINT KVWM_POPUPCANCEL = 0x889C;
/// lParam points to a window rectangle. A window that turns it into the client rectangle answers with the ACK.
constexpr UINT KVWM_GETFRAMEMARGINS = 0x8BB8;
constexpr LRESULT KVWM_FRAMEMARGINS_ACK = 0x18FB2;
/// Sent to a popup's owner, which may answer with the handle of another window to centre the popup over.
constexpr UINT KVWM_QUERYCENTERWND = 0x036B;

/// The notification code of a WM_COMMAND that goes to OnToolkitCommand.
constexpr uint32_t kKvToolkitCommandCode = 0x1800;

/// Added to the SWP_ flags of SetWndPos to choose the z-order. The highest one given wins.
namespace KvZOrder {
constexpr uint32_t kTop = 1 << 24;
constexpr uint32_t kTopmost = 1 << 25;
constexpr uint32_t kNotTopmost = 1 << 26;
constexpr uint32_t kBottom = 1 << 27;
}  // namespace KvZOrder

/// The answers of GetCursorAt: the numbers of Windows' stock cursors.
namespace KvCursorId {
constexpr uint32_t kNone = 0;
constexpr uint32_t kArrow = 32512;
constexpr uint32_t kSizeWestEast = 32644;
constexpr uint32_t kSizeNorthSouth = 32645;
constexpr uint32_t kHand = 32649;
}  // namespace KvCursorId

/// Menus belong to the tools module. We know them only by their window class and their IsKindOf name.
constexpr wchar_t kKvMenuWindowClass[] = L"Kavrel Menu Class";
constexpr char kKvMenuKindName[] = "KvMenuWnd";
