#include "wnd/windows/CGDIBuffer.h"

#include <utility>

#include "core/module/KvSharedTools.h"

bool CGDIBuffer::Create(int width, int height, HDC compatibleDc) {
    if (!image_) {
        image_ = KvCreateImage().Detach();
        if (!image_)
            return false;
        image_->EnablePaintTarget();
    }
    if (!image_->Create(width, height, compatibleDc))
        Release();
    return image_ != nullptr;
}

void CGDIBuffer::Release() {
    IKvImage* image = std::exchange(image_, nullptr);
    const Disposal disposal = std::exchange(disposal_, Disposal::Delete);
    savedDcs_.RemoveAll();
    if (!image || disposal == Disposal::Keep)
        return;
    if (IKvImageRecycler* recycler = disposal == Disposal::Recycle ? KvGetImageRecycler() : nullptr)
        recycler->ReleaseImage(image);
    else
        delete image;
}

bool CGDIBuffer::SaveDC() {
    if (!IsReady())
        return false;
    savedDcs_.Add(::SaveDC(image_->GetHdc()));
    return true;
}

bool CGDIBuffer::RestoreDC() {
    if (!IsReady())
        return false;
    if (!savedDcs_.IsEmpty()) {
        ::RestoreDC(image_->GetHdc(), savedDcs_.GetLast());
        savedDcs_.RemoveAt(savedDcs_.GetCount() - 1);
    }
    return true;
}

void CGDIBuffer::DrawLine(int x1, int y1, int x2, int y2, KvColor color) {
    if (IsReady())
        image_->DrawLine(x1, y1, x2, y2, color);
}

void CGDIBuffer::CopyTo(IKvImage* target, const RECT& destination, const RECT& source) {
    if (!IsReady())
        return;
    const KvScopedImageMode opaque(*image_, KvImageMode::Opaque);
    image_->CopyRectTo(target, &destination, &source);
}
