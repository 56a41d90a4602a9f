// A window that paints without flicker: OnDraw fills a back buffer, and only the result reaches the screen. The buffer
// is kept between paints and freed when the window has been idle for a while.
#pragma once

#include <memory>

#include "wnd/windows/CGDIBuffer.h"
#include "wnd/windows/KvSystemWnd.h"
#include "wnd/windows/VAnimationHelper.h"

/// Asks a window to paint part of itself elsewhere. The layout is binary interface.
struct KvDrawRequest {
    /// In the receiver's client coordinates.
    RECT rect;
    /// Used when there is no image.
    HDC dc;
    IKvImage* image;
    /// Where the rectangle goes on the target.
    POINT origin;
};

static_assert(sizeof(KvDrawRequest) == 40);

class KvDrawWnd : public KvSystemWnd {
public:
    void OnTimer(uint32_t id) override;
    void OnPaint(HDC dc, const RECT& deviceRect) override;

    const char* GetRuntimeClassName() override { return "KvDrawWnd"; }
    bool IsKindOf(const char* name) override { return IsSameName(name, "KvDrawWnd") || KvSystemWnd::IsKindOf(name); }
    void OnExitWnd() override;
    bool AnimateRect(uint32_t milliseconds, const RECT& rect) override;
    void StopAnimations() override { animations_.reset(); }
    KvFontRef GetFont() override { return {font_.Get(), false}; }
    /// The font stays the caller's.
    void SetFont(IKvFont* font, bool redraw) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnEraseBkgnd(HDC) override { return true; }

    /// The skin's dialog background, rendered once for each size.
    virtual void DrawBackground(CGDIBuffer& buffer, const RECT& rect, POINT cursor);
    /// Borrows the pixels behind a child window from its ancestors; true when one of them gave them.
    virtual bool DrawChildBackgrounds(CGDIBuffer& buffer, const RECT& rect, bool fallBack);
    virtual void DrawThemedElement(CGDIBuffer& buffer, const RECT& rect, const KvString& frame, const KvString& item,
                                   int frameIndex);

    /// Paints the clip rectangle, or everything when it is empty, and copies it to the device context if there is one.
    bool PaintToBuffer(HDC dc, const RECT& clip);

protected:
    /// Made on first use; good until StopAnimations.
    VAnimationHelper& GetAnimations();

private:
    bool AnswerDrawRequest(const KvDrawRequest& request);
    void ReleaseBuffers();

    KvFontRef font_;
    /// Shared with a running paint, which outlives a window that is destroyed from OnDraw.
    std::shared_ptr<CGDIBuffer> buffer_;
    std::unique_ptr<VAnimationHelper> animations_;
    KvOwnedPtr<IKvImage> background_;
};
