#include "wnd/controls/KvButtonBase.h"

#include <utility>

#include "core/module/KvProcessInfo.h"
#include "wnd/base/KvTextMetrics.h"
#include "wnd/base/KvWndServices.h"
#include "wnd/windows/CGDIBuffer.h"
#include "wnd/windows/KvWndRelations.h"

namespace {

constexpr uint32_t kFadeInMs = 150;
constexpr uint32_t kFadeOutMs = 250;

/// Another module of the process can claim the space bar, by putting a small number in the shared block.
bool IsSpaceBarFree() {
    constexpr uint64_t kHighestClaim = 9999;
    return KvProcessInfo::Get()->GetSpaceKeyValue() > kHighestClaim;
}

const wchar_t* GetTextColorName(KvVisualState state) {
    constexpr const wchar_t* kNames[] = {L"TextColor", L"OverTextColor", L"PressedTextColor", L"DisabledTextColor"};
    return kNames[static_cast<size_t>(state)];
}

}  // namespace

bool KvButtonBase::Create(const KvWndPtr& parent, const KvString& caption) {
    SetTabStop(true);
    caption_ = caption;
    SetFont(KvGetDefaultFont(), false, false);
    return KvControlWnd::Create(parent);
}

void KvButtonBase::SetText(const wchar_t* text) {
    if (caption_ == text)
        return;
    caption_ = text;
    SetLayoutDirty();
    InvalidateAll();
}

void KvButtonBase::SetRepeatTimes(int delayMs, int intervalMs) {
    repeatDelayMs_ = delayMs;
    repeatIntervalMs_ = intervalMs;
}

void KvButtonBase::SetForcedPressedLook(bool forced) {
    forcedPressedLook_ = forced;
    InvalidateIfInteractive();
}

void KvButtonBase::SetForcedOverLook(bool forced) {
    forcedOverLook_ = forced;
    InvalidateIfInteractive();
}

void KvButtonBase::InvalidateIfInteractive() {
    if (IsInteractive())
        InvalidateAll();
}

void KvButtonBase::OnUpdateHotState(POINT cursor) {
    const KvVisualState state = CalcVisualState(cursor);
    if (state == visualState_)
        return;
    // The fade starts from a fresh paint, which has to show the old state.
    const KvWndDeleteProbe probe(this);
    AnimateRect(state == KvVisualState::Normal ? kFadeOutMs : kFadeInMs, {});
    if (!probe.IsDeleted())
        visualState_ = state;
}

KvVisualState KvButtonBase::CalcVisualState(POINT cursor) {
    if (!IsEnabled(false))
        return KvVisualState::Disabled;
    if (!IsInteractive())
        return KvVisualState::Normal;
    if (forcedPressedLook_ || pressed_)
        return KvVisualState::Pressed;
    if (forcedOverLook_ || HasFocus(false, true) || HitTestClient(cursor, KvInputKind::Click))
        return KvVisualState::Over;
    return KvVisualState::Normal;
}

void KvButtonBase::OnMouseLeave() {
    DestroyTooltip();
    InvalidateIfInteractive();
}

uint32_t KvButtonBase::GetCursorAt(POINT) {
    const bool isHand = HitTestClient(KvGetCursorPosLogical(this), KvInputKind::Move) && UseHandCursor();
    return isHand ? KvCursorId::kHand : KvCursorId::kArrow;
}

void KvButtonBase::OnLButtonDown(POINT point) {
    const KvWndDeleteProbe probe(this);
    KvControlWnd::OnLButtonDown(point);
    if (!probe.HasSurvived() || !HitTestClient(point, KvInputKind::Click))
        return;
    if (IsTabStop())
        SetFocus();
    if (probe.HasSurvived())
        BeginPress();
}

void KvButtonBase::BeginPress() {
    pressed_ = true;
    repeatCount_ = 0;
    if (repeatDelayMs_ > 0)
        SetTimer(KvTimerAutoRepeat, repeatDelayMs_);
    InvalidateAll();
    SetCapture();
}

void KvButtonBase::OnLButtonUp(POINT point) {
    const KvWndDeleteProbe probe(this);
    if (pressed_)
        EndPress();
    if (probe.HasSurvived())
        KvControlWnd::OnLButtonUp(point);
}

void KvButtonBase::OnCaptureChanged(const KvWndPtr& newCapture) {
    // The release will go elsewhere.
    if (pressed_) {
        ClearPressedState();
        repeatCount_ = 0;
        CancelClick();
    }
    KvControlWnd::OnCaptureChanged(newCapture);
}

void KvButtonBase::ClearPressedState() {
    pressed_ = false;
    KillTimer(KvTimerAutoRepeat);
    InvalidateAll();
}

void KvButtonBase::EndPress() {
    ClearPressedState();
    const KvWndDeleteProbe probe(this);
    ReleaseCapture();
    if (probe.HasSurvived() && std::exchange(repeatCount_, 0) != 0) {
        CancelClick();
        OnRepeat();
    }
}

bool KvButtonBase::IsRepeatClick(POINT point, KvMouseButton button, bool checkTime) {
    return KvControlWnd::IsRepeatClick(point, button, checkTime) && IsInteractive() &&
           HitTestClient(point, KvInputKind::Click) && repeatCount_ == 0;
}

void KvButtonBase::OnTimer(uint32_t id) {
    if (id == KvTimerAutoRepeat)
        OnRepeatTimer();
    else
        KvControlWnd::OnTimer(id);
}

void KvButtonBase::OnRepeatTimer() {
    KillTimer(KvTimerAutoRepeat);
    ++repeatCount_;
    const KvWndDeleteProbe probe(this);
    OnRepeat();
    // A handler that runs a message loop may have seen the release.
    if (probe.HasSurvived() && pressed_ && repeatIntervalMs_ > 0)
        SetTimer(KvTimerAutoRepeat, repeatIntervalMs_);
}

bool KvButtonBase::WantsKey(uint32_t key) {
    return IsInteractive() && (key == VK_RETURN || (key == VK_SPACE && SpaceClicks()));
}

void KvButtonBase::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    const KvWndDeleteProbe probe(this);
    KvControlWnd::OnKeyDown(key, repeat, flags);
    if (!probe.HasSurvived() || !IsInteractive())
        return;
    if (key == VK_RETURN || (key == VK_SPACE && SpaceClicks() && IsSpaceBarFree()))
        OnClicked();
}

void KvButtonBase::OnClicked() {
    if (isPopupButton_)
        ScheduleHoverPopup(AsHoverItem(), 0);
    else
        FireEvent(KvEventClicked, 0, 0);
}

KvHoverItem KvButtonBase::GetHoverItemAt(POINT point) {
    return isPopupButton_ && HitTestClient(point, KvInputKind::Hover) ? AsHoverItem() : kKvNoHoverItem;
}

bool KvButtonBase::ShowHoverPopup(KvHoverItem item) {
    if (item != AsHoverItem())
        return false;
    FireEvent(KvEventHoverPopup, 0, 0);
    return true;
}

KvColor KvButtonBase::GetTextColor(KvVisualState state, const KvString& themeKey) {
    IKvSkin& skin = *KvGetSkin();
    const KvColor normal =
        skin.GetThemeColor(themeKey, GetTextColorName(KvVisualState::Normal), kKvDefaultColor, true, true, false);
    if (state == KvVisualState::Normal)
        return normal;
    return skin.GetThemeColor(themeKey, GetTextColorName(state), normal, true, false, false);
}

void KvButtonBase::DrawCaption(CGDIBuffer& target, RECT& rect, KvString caption, const KvString& themeKey,
                               bool centered) {
    using namespace KvTextFlag;
    constexpr int kModuleDefault = -1;
    if (!KvGetSkin())
        return;

    caption.ReplaceAll(L"&&", L"&", true);
    const KvColor color = GetTextColor(visualState_, themeKey.IsEmpty() ? KvString(L"Frame::Button") : themeKey);
    const uint32_t flags = kAlways | kVerticalCenter | (centered ? kSingleLine | kCenter : 0);
    IKvImage& image = *target.GetImage();
    image.RenderText(caption, &rect, color, GetFont().Get(), flags, kModuleDefault, kModuleDefault);
    image.FinishTextArea(kKvOpaque, &rect);
}
