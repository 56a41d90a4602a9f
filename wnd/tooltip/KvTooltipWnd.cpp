#include "wnd/tooltip/KvTooltipWnd.h"

#include <utility>

#include "core/module/KvSharedTools.h"
#include "wnd/tooltip/CTooltipGetInfoThread.h"
#include "wnd/windows/KvWndRelations.h"

namespace {

constexpr RECT kStaySquare = {-60, -60, 60, 60};
constexpr uint32_t kPollIntervalMs = 100;
constexpr uint32_t kFadeInMs = 250;

/// An image that a worker made would not outlive that thread's device contexts.
KvOwnedPtr<IKvImage> CopyImage(IKvImage& image) {
    KvOwnedPtr<IKvImage> copy = KvCreateImage();
    if (copy)
        copy->CopyFrom(&image);
    return copy;
}

}  // namespace

KvTooltipWnd::KvTooltipWnd(const KvWndPtr& owner, const KvTooltipOptions& options) : owner_(owner), options_(options) {}

KvTooltipWnd::~KvTooltipWnd() {
    fetchThread_.reset();
    DestroyWnd();
}

void KvTooltipWnd::SetSource(ITooltipGetInfo& source) {
    if (std::exchange(source_, &source) != &source)
        fetchThread_.reset();
}

bool KvTooltipWnd::PreTranslateMessage(MSG& message) {
    if (message.message == WM_MOUSEMOVE)
        OnCursorMove();
    return false;
}

void KvTooltipWnd::OnCursorMove() {
    const POINT cursor = KvGetCursorPosLogical();
    if (std::exchange(lastCursor_, cursor) != cursor || IsShowing())
        Update(false);
}

void KvTooltipWnd::Update(bool force) {
    const POINT cursor = KvGetCursorPosLogical();
    const KvTooltipKey key = source_->GetKey(cursor);
    const bool changed = key != currentKey_;
    if (!IsShowing() && !fetchThread_) {
        StartWaiting(cursor, key);
    } else if (changed && options_.restartOnContentChange) {
        Hide();
        StartWaiting(cursor, key);
    } else if (!KvContains(staySquare_, cursor)) {
        Hide();
    } else if (force || changed) {
        FetchAndShow();
    }
}

void KvTooltipWnd::StartWaiting(POINT cursor, const KvTooltipKey& key) {
    staySquare_ = kStaySquare + cursor;
    const int sourceDelayMs = source_->GetShowDelay(key);
    const int delayMs = sourceDelayMs > 0 ? sourceDelayMs : options_.showDelayMs;
    KillTimer(KvTooltipTimerShow);
    if (delayMs > 0 && CreateTooltipWindow())
        SetTimer(KvTooltipTimerShow, delayMs);
}

bool KvTooltipWnd::CreateTooltipWindow() {
    return IsWindow() || Create(WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, kKvTooltipWindowClass, L"", WS_POPUP, {}, {});
}

void KvTooltipWnd::OnTimer(uint32_t id) {
    if (!IsWindow())
        return;
    switch (id) {
    case KvTooltipTimerHide:
        Hide();
        break;
    case KvTooltipTimerShow:
        FetchAndShow();
        break;
    case KvTooltipTimerPoll:
        if (IsShowing() && !IsCursorOverOwner())
            Hide();
        break;
    default:
        KvDrawWnd::OnTimer(id);
    }
}

bool KvTooltipWnd::IsCursorOverOwner() {
    const POINT cursor = KvGetCursorPosLogical();
    if (!owner_.IsWindow() || !owner_->IsVisible(false, false) || !KvContains(staySquare_, cursor))
        return false;
    const KvWndPtr under = KvWndPtr::FromPoint(cursor);
    return under && (KvIsDescendantWnd(under, owner_, true) || under->IsKindOf("KvTooltipWnd")) &&
           KvIsPointOverWnd(owner_, cursor);
}

void KvTooltipWnd::FetchAndShow() {
    fetchThread_.reset();
    KillTimer(KvTooltipTimerShow);
    if (!IsCursorOverOwner()) {
        Hide();
        return;
    }

    currentKey_ = source_->GetKey(KvGetCursorPosLogical());
    KvTooltipJob job = MakeJob();
    bool fetchAsync = false;
    source_->GetInfo(job.key, job.text, job.picture, fetchAsync);
    if (fetchAsync)
        fetchThread_ = std::make_unique<CTooltipGetInfoThread>(*this, std::move(job));
    else
        Show(Layout(job), job);
}

KvTooltipJob KvTooltipWnd::MakeJob() {
    KvTooltipJob job;
    job.source = source_;
    job.key = currentKey_;
    job.options = options_;
    job.isVisibleAlready = IsShowing();
    job.otherTooltip = FindOtherTooltip();
    return job;
}

std::optional<RECT> KvTooltipWnd::FindOtherTooltip() {
    const KvWndPtr other = KvWndPtr::FromHandle(FindWindowW(kKvTooltipWindowClass, L""));
    if (!other || other.GetHandle() == GetHWND())
        return {};
    // One that is still waiting lies in the corner of the screen.
    const RECT rect = other->GetWindowRect();
    if (rect.left <= 0 || rect.top <= 0 || rect == GetWindowRect())
        return {};
    return rect;
}

void KvTooltipWnd::Show(bool ok, const KvTooltipJob& job) {
    const RECT rect = job.rect;
    rendered_ = ok ? CopyImage(*job.rendered) : KvOwnedPtr<IKvImage>();
    fetchThread_.reset();
    if (!rendered_ || !IsCursorOverOwner() || !CreateTooltipWindow()) {
        Hide();
        return;
    }

    if (IsShowing())
        StopAnimations();
    else
        FadeIn(rect);
    SetWndPos(rect, KvZOrder::kTopmost | SWP_SHOWWINDOW | SWP_NOACTIVATE, {});
    InvalidateAll();
    SetTimer(KvTooltipTimerPoll, kPollIntervalMs);
    if (options_.autoHideMs > 0)
        SetTimer(KvTooltipTimerHide, options_.autoHideMs);
}

void KvTooltipWnd::FadeIn(const RECT& screenRect) {
    KvOwnedPtr<IKvImage> backdrop = KvCreateImage();
    if (!backdrop || KvIsEmpty(screenRect))
        return;
    backdrop->PrepareSurface(&screenRect, 0, 0);
    GetAnimations().AddAnimation(std::move(backdrop), KvMakeRect(KvSizeOf(screenRect)), kFadeInMs);
}

bool KvTooltipWnd::OnDraw(CGDIBuffer& target, const RECT& rect, POINT) {
    if (rendered_)
        rendered_->DrawTo(target.GetImage(), &rect);
    return true;
}

void KvTooltipWnd::Hide() {
    if (fetchThread_)
        fetchThread_->SetStopFlag(true);
    if (IsShowing())
        KvDrawWnd::Hide();
    StopAnimations();
    rendered_.Reset();
    staySquare_ = {};
    if (fetchThread_ && !fetchThread_->IsRunning())
        fetchThread_.reset();
    DestroyWnd();
}

void KvTooltipWnd::OnExitWnd() {
    for (const uint32_t id : {KvTooltipTimerHide, KvTooltipTimerShow, KvTooltipTimerPoll})
        KillTimer(id);
    KvDrawWnd::OnExitWnd();
}
