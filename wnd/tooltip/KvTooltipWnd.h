// The tooltip window. It shows once the cursor has rested on its owner, follows the content while the cursor stays
// near, and hides when the cursor leaves or the time is up. It has a handle only while it waits or shows.
#pragma once

#include <memory>

#include "wnd/tooltip/KvTooltipJob.h"
#include "wnd/windows/KvDrawWnd.h"

class CTooltipGetInfoThread;

constexpr wchar_t kKvTooltipWindowClass[] = L"Kavrel Tooltip Class";

class KvTooltipWnd final : private KvDrawWnd {
public:
    KvTooltipWnd(const KvWndPtr& owner, const KvTooltipOptions& options);
    /// Waits for a fetch that is under way.
    ~KvTooltipWnd() override;

    ITooltipGetInfo& GetDefaultSource() { return defaultSource_; }
    /// The source stays the caller's. Once this returns, the previous one is no longer used.
    void SetSource(ITooltipGetInfo& source);

    void OnCursorMove();
    /// Starts the wait, or refreshes or hides the tooltip. With `force` even unchanged content is fetched again.
    void Update(bool force);
    /// Does not wait for a fetch that is under way.
    void Hide() override;

    /// Fills in the job's rectangle and image, on any thread. False when there is no content, no image to be had, or no
    /// word of the monitor.
    static bool Layout(KvTooltipJob& job);

private:
    friend class CTooltipGetInfoThread;

    static constexpr uint32_t KvTooltipTimerHide = 1;
    static constexpr uint32_t KvTooltipTimerShow = 2;
    static constexpr uint32_t KvTooltipTimerPoll = 3;

    bool PreTranslateMessage(MSG& message) override;
    void OnTimer(uint32_t id) override;
    bool OnDraw(CGDIBuffer& target, const RECT& rect, POINT cursor) override;
    const char* GetRuntimeClassName() override { return "KvTooltipWnd"; }
    bool IsKindOf(const char* name) override { return IsSameName(name, "KvTooltipWnd") || KvDrawWnd::IsKindOf(name); }
    void OnExitWnd() override;
    bool AllowsActivation() override { return false; }

    bool IsShowing() { return IsWindow() && IsVisible(false, false); }
    bool IsCursorOverOwner();
    bool CreateTooltipWindow();
    void StartWaiting(POINT cursor, const KvTooltipKey& key);
    void FetchAndShow();
    KvTooltipJob MakeJob();
    std::optional<RECT> FindOtherTooltip();
    using KvDrawWnd::Show;
    /// Hides instead unless the layout was `ok`. The job may belong to the fetch thread, which is deleted here.
    void Show(bool ok, const KvTooltipJob& job);
    void FadeIn(const RECT& screenRect);

    static KvOwnedPtr<IKvImage> Render(const KvTooltipJob& job, SIZE textSize, const RECT& margins);

    KvWndPtr owner_;
    KvTooltipOptions options_;
    ITooltipGetInfo defaultSource_;
    ITooltipGetInfo* source_ = &defaultSource_;
    KvTooltipKey currentKey_;
    POINT lastCursor_{};
    /// Around the place where the wait began. The tooltip lasts only while the cursor stays inside.
    RECT staySquare_{};
    KvOwnedPtr<IKvImage> rendered_;
    std::unique_ptr<CTooltipGetInfoThread> fetchThread_;
};
