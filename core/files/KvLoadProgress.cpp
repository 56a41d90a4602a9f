/*
 * Passes the progress of a load on to a wait window and an observer, both optional. The
 * constructor opens the window and fixes its subject line; Report then updates the window on each
 * call, but the observer only when the change is worth it. Its result is false once the observer
 * wants to cancel.
 */
#include "core/files/KvLoadProgress.h"

#include <cmath>

#include "core/files/KvFileSystem.h"
#include "core/module/KvSharedTools.h"
#include "core/text/KvFormat.h"

namespace {

constexpr float kSmallestReportedStep = 0.005F;
constexpr double kShortestReportIntervalMs = 500;

KvString DescribeLoad(const KvLoadProgress::Options& options, bool isUrl) {
    const KvString title =
        options.title.IsEmpty() ? KvTranslate(isUrl ? L"Internet resource" : L"Local resource") : options.title;
    return options.titleOnly ? title : KvFormat(L"%s '%s'", KvTranslate(isUrl ? L"Downloading" : L"Reading"), title);
}

}  // namespace

KvLoadProgress::KvLoadProgress(const Options& options, bool isUrl, IKvWaitMessageCallback* cancelButton)
    : observer_(options.observer) {
    IKvMessageService* messages = options.showWaitWindow ? KvGetService(&IKvTools::GetMessageService, true) : nullptr;
    if (!messages)
        return;
    subject_ = DescribeLoad(options, isUrl);
    waitWindow_.AssignOwned(
        messages->CreateWaitMessage(options.waitText, options.waitDelayMs, 0, options.waitOption, 0, 0, cancelButton));
}

bool KvLoadProgress::Report(int64_t done, int64_t total, bool totalKnown) {
    if (waitWindow_)
        UpdateWaitWindow(done, totalKnown ? total : 0);
    if (!observer_)
        return true;

    // A total of 0 or less gives 0, which avoids the division.
    const auto fraction = static_cast<float>(total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 0);
    if (IsWorthReporting(fraction)) {
        reported_ = fraction;
        sinceReport_.Start();
        observer_->OnProgress(fraction);
    }
    return !observer_->ShouldCancel();
}

void KvLoadProgress::UpdateWaitWindow(int64_t done, int64_t knownTotal) {
    KvString text = KvFormat(L"%s  (%s", subject_, KvFormatByteSize(done));
    int percent = 0;
    if (knownTotal > 0) {
        text += KvFormat(L" %s %s", KvTranslate(L"of"), KvFormatByteSize(knownTotal));
        // Multiplying first keeps the integer division from giving 0: 512 of 2048 is 25.
        percent = static_cast<int>(done * 100 / knownTotal);
    }
    waitWindow_->Update(text + L")", L"", percent);
}

bool KvLoadProgress::IsWorthReporting(float fraction) {
    if (!reported_)
        return true;
    // Start and end skip the step and the interval, so that the end is not lost, but neither is
    // sent twice running.
    if (fraction == 0 || fraction == 1)
        return fraction != *reported_;
    // Both must hold: after 0.5, 0.502 is too small a step, and 0.51 still waits until 500 ms have
    // passed.
    return std::abs(fraction - *reported_) >= kSmallestReportedStep &&
           sinceReport_.GetElapsed() > kShortestReportIntervalMs;
}
