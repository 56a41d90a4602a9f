#pragma once

#include <climits>

#include "core/platform/IKvWindowServices.h"

constexpr UINT kKvAllMessages = UINT_MAX;

/// Dispatches what is queued for this thread, up to a message number, for one window or (null) for all, and until the
/// flag, which may be null, is set. WM_QUIT passes every filter; it is posted again, for the thread's own loop.
void KvDispatchQueuedMessages(IKvWindowProcService& service, HWND filter, UINT lastMessage, const bool* stop);
