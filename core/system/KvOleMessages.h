#pragma once

/// Dispatches what COM has queued for this thread's apartment, so that a thread that waits does not block calls into
/// it. Needs the tools module.
void KvPumpOleMainThreadMessages();
