#pragma once

#include <climits>

#include "core/platform/IKvWindowServices.h"

constexpr UINT kKvAllMessages = UINT_MAX;

/// Dispatches what is queued for this thread when it is called, up to a message number, for one window or (null) for
/// all, and until the flag, which may be null, is set. Nothing that the handlers post, and no paint or timer message,
/// keeps it going, also when a loop inside a handler dispatches the rest. A WM_QUIT that it takes ends it, and is
/// asked for again with PostQuitMessage, for the thread's own loop. So a quit that PostQuitMessage asked for before it
/// began lets what is queued go first, but a WM_QUIT that was posted as a message ends it where it stands.
void KvDispatchQueuedMessages(IKvWindowProcService& service, HWND filter, UINT lastMessage, const bool* stop);
