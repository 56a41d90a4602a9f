#include "wnd/tooltip/ITooltipGetInfo.h"

KvTooltipKey ITooltipGetInfo::GetKey(POINT) {
    constexpr uint32_t kMultiplier = 65599;
    uint32_t hash = 0;
    for (const wchar_t unit : text_.View())
        hash = hash * kMultiplier + unit;
    return {.hash = hash};
}

bool ITooltipGetInfo::GetInfo(const KvTooltipKey&, KvString& text, KvOwnedPtr<IKvImage>& picture, bool&) {
    text = text_;
    if (picture_)
        picture.Assign(picture_, false);
    return true;
}

void ITooltipGetInfo::PlaceAtAnchor(const KvTooltipKey&, RECT& rect) {
    if (anchor_ != kKvNoPoint)
        rect = KvMakeRect(anchor_ - POINT{kKvTooltipPadding, kKvTooltipPadding}, KvSizeOf(rect));
}

RECT ITooltipGetInfo::GetCursorRect(const KvTooltipKey&, POINT cursor) {
    constexpr RECT kAroundHotSpot = {-5, -10, 5, 20};
    return kAroundHotSpot + cursor;
}
