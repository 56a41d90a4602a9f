#include "wnd/windows/KvMonitor.h"

#include <algorithm>

#include "core/system/KvLog.h"
#include "wnd/base/KvWndServices.h"

namespace {

int ChooseTop(const RECT& monitor, const RECT& anchor, int height) {
    const int below = monitor.bottom - anchor.bottom;
    const int above = anchor.bottom - monitor.top;
    const bool goesAbove = height > below && above > below;
    return std::max(monitor.top, goesAbove ? anchor.top - height : anchor.bottom - std::max(0, height - below));
}

int ChooseLeft(const RECT& monitor, const RECT& anchor, int width) {
    const int toTheRight = monitor.right - anchor.left;
    const int toTheLeft = anchor.right - monitor.left;
    const bool endsAtAnchor = width > toTheRight && toTheLeft > toTheRight;
    return std::clamp(endsAtAnchor ? anchor.right - width : anchor.left, monitor.left, monitor.right - width);
}

}  // namespace

KvMonitor::KvMonitor() {
    EnumDisplayMonitors(nullptr, nullptr, EnumProc, reinterpret_cast<LPARAM>(this));
}

BOOL CALLBACK KvMonitor::EnumProc(HMONITOR monitor, HDC, RECT*, LPARAM list) {
    KvArray<HMONITOR>& monitors = reinterpret_cast<KvMonitor*>(list)->monitors_;
    if (MONITORINFOEXW info; GetMonitorInfo(monitor, &info))
        monitors.InsertAt((info.dwFlags & MONITORINFOF_PRIMARY) ? kPrimary : monitors.GetCount(), monitor);
    return TRUE;
}

bool KvMonitor::GetMonitorInfo(HMONITOR monitor, MONITORINFOEXW* out) {
    if (!out)
        return false;
    *out = {};
    out->cbSize = sizeof *out;
    if (GetMonitorInfoW(monitor, out))
        return true;
    const DWORD error = GetLastError();
    KvLog(L"KvMonitor::GetMonitorInfo", L"Failed to get monitor info for monitor %d (GetLastError() is %d)",
          HandleToLong(monitor), error);
    return false;
}

void KvMonitor::SelectMonitorAt(POINT point) {
    const RECT pixel = KvToDevice(KvMakeRect(point, {1, 1}), KvRectSpace::Screen);
    if (const int index = monitors_.IndexOf(MonitorFromRect(&pixel, MONITOR_DEFAULTTONEAREST)); index >= 0)
        current_ = index;
}

std::optional<RECT> KvMonitor::GetRect(int index, RECT MONITORINFO::*which) const {
    MONITORINFOEXW info;
    if (!monitors_.IsValidIndex(index) || !GetMonitorInfo(monitors_[index], &info))
        return std::nullopt;
    return KvToLogical(info.*which, KvRectSpace::Screen);
}

std::optional<RECT> KvMonitor::PlaceRect(const RECT& anchor, int width, int height, int maxHeightPercent) {
    SelectMonitorAt(KvTopLeft(anchor));
    const std::optional<RECT> monitor = GetMonitorRect(current_);
    if (!monitor)
        return std::nullopt;
    if (maxHeightPercent > 0)
        height = std::min(height, KvHeight(*monitor) * maxHeightPercent / 100);
    width = std::min(width, KvWidth(*monitor));
    const POINT topLeft = {ChooseLeft(*monitor, anchor, width), ChooseTop(*monitor, anchor, height)};
    return KvMakeRect(topLeft, {width, std::min<LONG>(height, monitor->bottom - topLeft.y)});
}
