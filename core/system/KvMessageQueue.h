#pragma once

#include <climits>

#include "core/platform/IKvWindowServices.h"

constexpr UINT kKvAllMessages = UINT_MAX;

/// Dispatches what is queued for this thread when it is called, up to a message number, for one window or (null) for
/// all, and until the flag, which may be null, is set. Nothing that the handlers post, and no paint or timer message,
/// keeps it going, and a WM_QUIT that comes meanwhile ends it. The WM_QUIT stays queued, for the thread's own loop.
void KvDispatchQueuedMessages(IKvWindowProcService& service, HWND filter, UINT lastMessage, const bool* stop);
