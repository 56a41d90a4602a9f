#include "wnd/windows/CBackgroundHelper.h"

#include <utility>

#include "wnd/base/KvWndServices.h"
#include "wnd/windows/KvDrawWnd.h"

namespace {

bool DrawElement(IKvSkinElement* element, CGDIBuffer& buffer, const RECT& rect, int frame) {
    if (element)
        element->Draw(buffer.GetImage(), &rect, frame);
    return element != nullptr;
}

void Fill(CGDIBuffer& buffer, const RECT& rect, KvColor color) {
    // To the image an empty rectangle would mean all of it.
    if (!KvIsEmpty(rect))
        buffer.GetImage()->FillRectangle(&rect, color);
}

}  // namespace

void CBackgroundHelper::Use(Mode mode) {
    Reset();
    mode_ = mode;
}

void CBackgroundHelper::UseColor(KvColor color) {
    Use(Mode::Color);
    color_ = color;
}

void CBackgroundHelper::UseImage(KvOwnedPtr<IKvImage> image) {
    Use(Mode::Image);
    image_ = std::move(image);
}

void CBackgroundHelper::UseSkinElement(const KvString& frame, const KvString& item, int stateIndex) {
    Use(Mode::SkinElement);
    frame_ = frame;
    item_ = item;
    stateIndex_ = stateIndex;
}

bool CBackgroundHelper::Paint(KvWnd* window, CGDIBuffer& buffer, const RECT& rect, const RECT& clip) const {
    switch (mode_) {
    case Mode::Nothing:
        return true;
    case Mode::Color:
        Fill(buffer, KvIsEmpty(clip) ? rect : KvIntersect(clip, rect), color_);
        return true;
    case Mode::Image:
        if (image_)
            image_->DrawTo(buffer.GetImage(), &rect);
        return static_cast<bool>(image_);
    case Mode::SkinElement:
        return DrawElement(KvGetSkinElement(frame_, item_), buffer, rect, stateIndex_);
    case Mode::Dialog:
        return PaintDialogBackground(buffer, rect);
    case Mode::Inherited:
        return PaintInherited(window, buffer, rect);
    }
    return false;
}

bool CBackgroundHelper::PaintInherited(KvWnd* window, CGDIBuffer& buffer, const RECT& rect) {
    if (!window)
        return false;
    // A windowless control is drawn over what its parent has painted already.
    if (!window->IsKindOf("KvSystemWnd"))
        return window->IsKindOf("KvControlWnd");
    return PaintFromAncestors(*window, buffer, rect) || PaintDialogBackground(buffer, rect);
}

bool CBackgroundHelper::PaintDialogBackground(CGDIBuffer& buffer, const RECT& rect) {
    if (!DrawElement(GetDialogElement(), buffer, rect, 0))
        Fill(buffer, rect, KvGetPaletteColor(KvPaletteIndex::DialogBackground));
    return true;
}

IKvSkinElement* CBackgroundHelper::GetDialogElement() {
    return KvGetSkinElement(L"Frame", L"DialogBack");
}

bool CBackgroundHelper::PaintFromAncestors(KvWnd& window, CGDIBuffer& buffer, const RECT& rect) {
    if (!(window.GetStyle() & WS_CHILD))
        return false;
    RECT onScreen = rect;
    window.ClientToScreenRect(onScreen);
    for (KvWndPtr ancestor = window.GetParent(); ancestor; ancestor = ancestor ? ancestor->GetParent() : KvWndPtr()) {
        KvDrawRequest request = {onScreen, nullptr, buffer.GetImage(), KvTopLeft(rect)};
        ancestor->ScreenToClientRect(request.rect);
        if (ancestor->SendMsg(KVWM_DRAWBACKGROUNDTO, reinterpret_cast<WPARAM>(&request), 0))
            return true;
    }
    return false;
}
