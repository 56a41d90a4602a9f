// Fetches and lays out slow tooltip content in the background, and hands it to the window on the window's thread.
// The worker touches only its own job and the source. It starts at once, and may be deleted at any time.
#pragma once

#include <atomic>

#include "core/system/KvThread.h"
#include "wnd/tooltip/KvTooltipJob.h"

class KvTooltipWnd;

class CTooltipGetInfoThread final : public KvThread {
public:
    CTooltipGetInfoThread(KvTooltipWnd& owner, KvTooltipJob job);
    ~CTooltipGetInfoThread() override { Stop(); }

private:
    bool Run() override;
    bool HandleMainThreadMessage(int code, int64_t value) override;

    KvTooltipWnd& owner_;
    KvTooltipJob job_;
    bool isLaidOut_ = false;
    std::atomic<bool> isDone_ = false;  ///< The worker no longer touches the two above.
};
