#include "wnd/base/CLayoutHelper.h"

#include <algorithm>
#include <cmath>

namespace {

SIZE ShrinkToFit(SIZE size, SIZE room, bool keepAspect) {
    if (!keepAspect || std::min({room.cx, room.cy, size.cx, size.cy}) < 1)
        return {std::min(size.cx, room.cx), std::min(size.cy, room.cy)};
    const double factor =
        std::min({1.0, static_cast<double>(room.cx) / size.cx, static_cast<double>(room.cy) / size.cy});
    return {std::lround(size.cx * factor), std::lround(size.cy * factor)};
}

}  // namespace

RECT CLayoutHelper::GetCenteredRect(SIZE size, bool mayOverflow, bool keepAspect) const {
    const SIZE room = KvSizeOf(freeRect);
    if (size.cx < 0)
        size.cx = room.cx;
    if (size.cy < 0)
        size.cy = room.cy;
    if (!mayOverflow)
        size = ShrinkToFit(size, room, keepAspect);
    return KvMakeRect(KvCenter(freeRect) - POINT{size.cx / 2, size.cy / 2}, size);
}

CLayoutHelper CLayoutHelper::TakeLeft(int width, int gap) {
    CLayoutHelper strip(*this);
    strip.freeRect.right = freeRect.left + width;
    freeRect.left += width + ResolveGap(gap);
    return strip;
}

CLayoutHelper CLayoutHelper::TakeRight(int width, int gap) {
    CLayoutHelper strip(*this);
    strip.freeRect.left = freeRect.right - width;
    freeRect.right -= width + ResolveGap(gap);
    return strip;
}

CLayoutHelper CLayoutHelper::TakeTop(int height, int gap) {
    CLayoutHelper strip(*this);
    strip.freeRect.bottom = freeRect.top + height;
    freeRect.top += height + ResolveGap(gap);
    return strip;
}

CLayoutHelper CLayoutHelper::TakeBottom(int height, int gap) {
    CLayoutHelper strip(*this);
    strip.freeRect.top = freeRect.bottom - height;
    freeRect.bottom -= height + ResolveGap(gap);
    return strip;
}
