#include "wnd/windows/KvDrawWnd.h"

#include "core/module/KvSharedTools.h"
#include "wnd/base/KvWndServices.h"
#include "wnd/windows/CBackgroundHelper.h"
#include "wnd/windows/KvWndRelations.h"

namespace {

constexpr uint32_t kBufferIdleLifeMs = 2500;

/// Empty when no image of that size can be had.
KvOwnedPtr<IKvImage> RenderOpaque(IKvSkinElement& element, SIZE size) {
    KvOwnedPtr<IKvImage> image = KvCreateImage();
    if (!image || !image->Create(size.cx, size.cy))
        return {};
    const RECT whole = KvMakeRect(size);
    element.Draw(image.Get(), &whole, 0);
    image->SetMode(KvImageMode::Opaque);
    return image;
}

bool HasSize(const KvOwnedPtr<IKvImage>& image, SIZE wanted) {
    SIZE size{};
    return image && *image->GetSize(&size) == wanted;
}

}  // namespace

void KvDrawWnd::OnTimer(uint32_t id) {
    if (animations_ && animations_->OnTimer(id))
        return;
    if (id == KvTimerReleaseBuffers) {
        KillTimer(id);
        ReleaseBuffers();
    } else {
        KvSystemWnd::OnTimer(id);
    }
}

void KvDrawWnd::OnExitWnd() {
    animations_.reset();
    ReleaseBuffers();
    KvSystemWnd::OnExitWnd();
}

void KvDrawWnd::ReleaseBuffers() {
    buffer_.reset();
    background_.Reset();
}

void KvDrawWnd::OnPaint(HDC dc, const RECT& deviceRect) {
    if (GetWndState() != KvWndStateAlive)
        return;
    const KvWndDeleteProbe probe(this);
    OnUpdateHotState(KvGetCursorPosLogical(this));
    if (!probe.HasSurvived())
        return;
    // Whatever a new hot state has just invalidated in here, this very paint takes care of.
    ValidateRect(GetHWND(), &deviceRect);
    PaintToBuffer(dc, KvToLogical(deviceRect, KvRectSpace::Client));
}

bool KvDrawWnd::PaintToBuffer(HDC dc, const RECT& clip) {
    const RECT client = GetClientRect();
    if (!buffer_)
        buffer_ = std::make_shared<CGDIBuffer>();
    const std::shared_ptr<CGDIBuffer> buffer = buffer_;
    if (!buffer->Create(KvWidth(client), KvHeight(client), dc))
        return false;

    IKvImage& image = *buffer->GetImage();
    const RECT area = KvIsEmpty(clip) ? client : clip;
    const KvWndDeleteProbe probe(this);
    buffer->SaveDC();
    image.SetClipRect(&area);
    if (OnDraw(*buffer, client, KvGetCursorPosLogical(this)) && probe.HasSurvived()) {
        if (animations_)
            animations_->Paint(*buffer);
        if (dc)
            image.DrawToDc(dc, &area, &area, true);
    }
    buffer->RestoreDC();
    constexpr RECT kNoClip = {};
    image.SetClipRect(&kNoClip);

    if (!probe.HasSurvived() || buffer_ != buffer)
        return false;
    SetTimer(KvTimerReleaseBuffers, kBufferIdleLifeMs);
    return true;
}

bool KvDrawWnd::AnimateRect(uint32_t milliseconds, const RECT& rect) {
    const RECT area = KvIsEmpty(rect) ? GetClientRect() : rect;
    if (PaintToBuffer(nullptr, area))
        GetAnimations().AnimateRect(*buffer_, area, milliseconds);
    return true;
}

VAnimationHelper& KvDrawWnd::GetAnimations() {
    if (!animations_)
        animations_ = std::make_unique<VAnimationHelper>(this);
    return *animations_;
}

void KvDrawWnd::SetFont(IKvFont* font, bool redraw) {
    font_.Assign(font, false);
    if (redraw)
        InvalidateAll();
    KvSystemWnd::SetFont(font, redraw);
}

LRESULT KvDrawWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == KVWM_DRAWTO || message == KVWM_DRAWBACKGROUNDTO)
        return wParam != 0 && AnswerDrawRequest(*reinterpret_cast<const KvDrawRequest*>(wParam));
    if (message == WM_ENABLE)
        InvalidateAll();
    return KvSystemWnd::WindowProc(message, wParam, lParam);
}

bool KvDrawWnd::AnswerDrawRequest(const KvDrawRequest& request) {
    if (!PaintToBuffer(nullptr, request.rect))
        return false;
    const RECT destination = KvMakeRect(request.origin, KvSizeOf(request.rect));
    if (request.image)
        buffer_->CopyTo(request.image, destination, request.rect);
    else
        buffer_->GetImage()->DrawToDc(request.dc, &destination, &request.rect, false);
    return true;
}

void KvDrawWnd::DrawBackground(CGDIBuffer& buffer, const RECT& rect, POINT /*cursor*/) {
    IKvSkinElement* element = CBackgroundHelper::GetDialogElement();
    if (element && !HasSize(background_, KvSizeOf(rect)))
        background_ = RenderOpaque(*element, KvSizeOf(rect));
    if (element && background_)
        background_->DrawTo(buffer.GetImage(), &rect);
    else
        CBackgroundHelper::PaintDialogBackground(buffer, rect);
}

bool KvDrawWnd::DrawChildBackgrounds(CGDIBuffer& buffer, const RECT& rect, bool fallBack) {
    const KvWndDeleteProbe probe(this);
    const bool painted = CBackgroundHelper::PaintFromAncestors(*this, buffer, rect);
    if (!painted && fallBack && probe.HasSurvived())
        DrawBackground(buffer, rect, kKvNoPoint);
    return painted;
}

void KvDrawWnd::DrawThemedElement(CGDIBuffer& buffer, const RECT& rect, const KvString& frame, const KvString& item,
                                  int frameIndex) {
    IKvSkinElement* element = KvGetSkinElement(frame, item, false);
    if (!element || element->NeedsBackground())
        DrawChildBackgrounds(buffer, rect, true);
    if (element)
        element->Draw(buffer.GetImage(), &rect, frameIndex);
}
