// Questions about windows that hold alike for those with a handle and those without, and the few Win32 chores that
// go with them.
#pragma once

#include "wnd/base/KvWnd.h"

/// A window counts as its own descendant. Without `stopAtTopLevel` a popup counts as one of its owner.
bool KvIsDescendantWnd(KvWndPtr child, const KvWndPtr& ancestor, bool stopAtTopLevel);
bool KvIsWndInForegroundProcess(const KvWndPtr& window);

/// Whether the point (kKvNoPoint: the cursor) hovers over the window: nothing but a tooltip covers it there, its
/// top-level window has the focus in the foreground process, and no menu has taken over.
bool KvIsPointOverWnd(const KvWndPtr& window, POINT screenPoint);

/// In the window's client coordinates, or on the screen when there is no window.
POINT KvGetCursorPosLogical(const KvWndPtr& window = {});

/// Whether one of the tools module's menus is open.
bool KvIsMenuOpen();

/// Answers the class to create the window with, which is "STATIC" when the registration fails.
KvString KvRegisterToolkitWndClass(const KvString& className, WNDPROC windowProc);
KvString KvGetWndClassName(HWND window);
/// For a list box, the selected item.
KvString KvGetWndText(HWND window);
