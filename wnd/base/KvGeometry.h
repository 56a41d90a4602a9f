// Arithmetic on Windows' points, sizes and rectangles. A rectangle includes its left and top edges but not its right
// and bottom ones.
#pragma once

#include <algorithm>

#include "core/platform/Win32.h"

/// Stands for "no point": an unset anchor, or a context menu that the keyboard asked for.
constexpr POINT kKvNoPoint = {-1, -1};

constexpr bool operator==(POINT a, POINT b) {
    return a.x == b.x && a.y == b.y;
}

constexpr bool operator==(SIZE a, SIZE b) {
    return a.cx == b.cx && a.cy == b.cy;
}

constexpr bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

constexpr POINT operator+(POINT a, POINT b) {
    return {a.x + b.x, a.y + b.y};
}

constexpr POINT operator-(POINT a, POINT b) {
    return {a.x - b.x, a.y - b.y};
}

constexpr RECT operator+(const RECT& rect, POINT offset) {
    return {rect.left + offset.x, rect.top + offset.y, rect.right + offset.x, rect.bottom + offset.y};
}

constexpr RECT operator-(const RECT& rect, POINT offset) {
    return rect + (POINT{} - offset);
}

constexpr int KvWidth(const RECT& rect) {
    return rect.right - rect.left;
}

constexpr int KvHeight(const RECT& rect) {
    return rect.bottom - rect.top;
}

constexpr SIZE KvSizeOf(const RECT& rect) {
    return {KvWidth(rect), KvHeight(rect)};
}

constexpr SIZE KvMaxSize(SIZE a, SIZE b) {
    return {std::max(a.cx, b.cx), std::max(a.cy, b.cy)};
}

constexpr POINT KvTopLeft(const RECT& rect) {
    return {rect.left, rect.top};
}

constexpr POINT KvCenter(const RECT& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

constexpr RECT KvMakeRect(POINT topLeft, SIZE size) {
    return {topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy};
}

constexpr RECT KvMakeRect(SIZE size) {
    return KvMakeRect({}, size);
}

constexpr bool KvIsEmpty(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

constexpr bool KvContains(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

constexpr bool KvContains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

/// All zero when the two do not overlap.
constexpr RECT KvIntersect(const RECT& a, const RECT& b) {
    const RECT both = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                       std::min(a.bottom, b.bottom)};
    return KvIsEmpty(both) ? RECT{} : both;
}

/// Keeps the size. Where the rectangle is the larger of the two, the top and left edges win.
constexpr RECT KvMoveInside(const RECT& rect, const RECT& box) {
    return rect + POINT{std::max(box.left - rect.left, std::min(box.right - rect.right, 0L)),
                        std::max(box.top - rect.top, std::min(box.bottom - rect.bottom, 0L))};
}

/// Moves each edge inwards by its margin.
constexpr RECT KvDeflate(const RECT& rect, const RECT& margins) {
    return {rect.left + margins.left, rect.top + margins.top, rect.right - margins.right, rect.bottom - margins.bottom};
}

constexpr RECT KvInflate(const RECT& rect, const RECT& margins) {
    return KvDeflate(rect, {-margins.left, -margins.top, -margins.right, -margins.bottom});
}
