// The tooltip of a control: its content, and the window that is made when there is first something to show.
#pragma once

#include <memory>

#include "wnd/tooltip/KvTooltipJob.h"

class KvTooltipWnd;
class KvWnd;

class CTooltipHelper {
public:
    CTooltipHelper();
    ~CTooltipHelper();

    const KvString& GetText() const { return text_; }
    /// The picture stays the caller's, and must last until the content changes or the window is deleted.
    void SetContent(const KvString& text, IKvImage* picture);
    /// Counts from the next window.
    void SetShowDelay(int milliseconds) { options_.showDelayMs = milliseconds; }
    void SetAnchor(POINT anchor) { anchor_ = anchor; }

    /// To be called whenever the cursor moves over the owner.
    void Update(KvWnd* owner);
    void DeleteWindow();

private:
    void PassContentOn();

    KvString text_;
    IKvImage* picture_ = nullptr;
    KvTooltipOptions options_;
    POINT anchor_ = kKvNoPoint;
    std::unique_ptr<KvTooltipWnd> window_;
};
