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
    if (IsStopRequested())
        return true;
    isLaidOut_ = KvTooltipWnd::Layout(job_);
    isDone_ = true;
    // A send could not be called off when the window's thread deletes this object and waits for us. The thread stays
    // until then, because its images do not outlive it.
    if (PostToMainThread())
        WaitForStopOrHandle(INFINITE, nullptr);
    return true;
}

bool CTooltipGetInfoThread::HandleMainThreadMessage(int /*code*/, int64_t /*value*/) {
    if (isDone_ && !IsStopRequested())
        owner_.Show(isLaidOut_, job_);  // Deletes this object.
    return true;
}
