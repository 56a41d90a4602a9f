// Running the calling thread's message queue from inside a call. Any handler of the thread may run meanwhile. A WM_QUIT
// that these loops take from the queue is posted again, so that it still ends the loops around them.
#pragma once

#include "core/system/KvMessageQueue.h"
#include "wnd/base/KvWndPtr.h"

/// Dispatches until the flag is set (true), or until the window is destroyed or the thread told to quit (false), and
/// then dispatches what is queued at that moment. A window pointer that is or becomes null does not end the loop.
bool KvRunModalLoop(const bool* stop, const KvWndPtr& window);

/// Dispatches what is queued when it is called, up to a message number, for one window or (null) for all; see
/// KvDispatchQueuedMessages. The flag may be null.
void KvDrainMessages(HWND filter, UINT lastMessage, const bool* stop);
