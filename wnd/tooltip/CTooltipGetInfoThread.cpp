#include "wnd/tooltip/CTooltipGetInfoThread.h"

#include <utility>

#include "wnd/tooltip/KvTooltipWnd.h"

CTooltipGetInfoThread::CTooltipGetInfoThread(KvTooltipWnd& owner, KvTooltipJob job)
    : owner_(owner), job_(std::move(job)) {
    SetUsesMainThreadMessages(true);
    SetFlushOnStop(false);
    Start(THREAD_PRIORITY_LOWEST);
}

bool CTooltipGetInfoThread::Run() {
    job_.source->GetInfoAsync(job_.key, job_.text, job_.picture);
    if (!IsStopRequested())
        SendToMainThread(0, KvTooltipWnd::Layout(job_));
    return true;
}

bool CTooltipGetInfoThread::HandleMainThreadMessage(int code, int64_t value) {
    if (code == kSentMessageCode && !IsStopRequested())
        owner_.Show(value != 0, job_);  // Deletes this object.
    return true;
}
