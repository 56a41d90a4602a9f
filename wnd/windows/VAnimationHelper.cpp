#include "wnd/windows/VAnimationHelper.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/module/KvSharedTools.h"

namespace {

constexpr uint32_t kFrameIntervalMs = 30;

}  // namespace

int VAnimationHelper::VAnimationHelperInfo::GetAlpha() const {
    const float elapsed = static_cast<float>(GetTickCount() - startTick) / static_cast<float>(std::max(duration, 1U));
    return static_cast<int>(kKvOpaque - kKvOpaque * std::min(std::sqrt(elapsed), 1.0F));
}

VAnimationHelper::~VAnimationHelper() {
    if (window_)
        window_->KillTimer(KvTimerAnimation);
}

bool VAnimationHelper::AnimateRect(CGDIBuffer& buffer, const RECT& rect, uint32_t milliseconds) {
    if (!window_.IsWindow() || milliseconds == 0 || KvIsEmpty(rect) || !buffer.IsReady())
        return false;
    KvOwnedPtr<IKvImage> snapshot = KvCreateImage();
    if (!snapshot || !snapshot->Create(KvWidth(rect), KvHeight(rect)))
        return false;
    buffer.CopyTo(snapshot.Get(), KvMakeRect(KvSizeOf(rect)), rect);
    return AddAnimation(std::move(snapshot), rect, milliseconds);
}

bool VAnimationHelper::AddAnimation(KvOwnedPtr<IKvImage> snapshot, const RECT& rect, uint32_t milliseconds) {
    if (!snapshot || !window_)
        return false;
    VAnimationHelperInfo fade = {rect, std::move(snapshot), GetTickCount(), milliseconds};
    auto* const same = std::ranges::find(fades_, rect, &VAnimationHelperInfo::rect);
    if (same == fades_.end())
        fades_.Add(new VAnimationHelperInfo(std::move(fade)));
    else
        **same = std::move(fade);
    window_->SetTimer(KvTimerAnimation, kFrameIntervalMs);
    return true;
}

void VAnimationHelper::Paint(CGDIBuffer& buffer) {
    IKvImage& image = *buffer.GetImage();
    RECT clip{};
    image.GetClipRect(&clip);
    for (const VAnimationHelperInfo* fade : fades_) {
        if (KvIsEmpty(KvIntersect(fade->rect, clip)))
            continue;
        const KvScopedImageMode blend(image, KvImageMode::Blend);
        fade->snapshot->SetAlpha(fade->GetAlpha());
        fade->snapshot->DrawTo(&image, &fade->rect);
    }
}

bool VAnimationHelper::OnTimer(uint32_t id) {
    if (id != KvTimerAnimation || !window_)
        return false;
    for (int i = fades_.GetCount() - 1; i >= 0; --i) {
        window_->Invalidate(false, &fades_[i]->rect, false);
        if (fades_[i]->IsFinished())
            fades_.RemoveAt(i);
    }
    if (fades_.IsEmpty())
        window_->KillTimer(KvTimerAnimation);
    return true;
}
