// The monitors as they are at the moment, the primary one first. Rectangles are in logical units, and missing when
// Windows cannot describe the monitor.
#pragma once

#include <optional>

#include "core/containers/KvArray.h"
#include "wnd/base/KvGeometry.h"

class KvMonitor {
public:
    static constexpr int kPrimary = 0;

    KvMonitor();

    /// In device pixels. A failure is logged.
    static bool GetMonitorInfo(HMONITOR monitor, MONITORINFOEXW* out);

    int GetCount() const { return monitors_.GetCount(); }
    int GetCurrent() const { return current_; }
    /// Makes the monitor nearest to the point the current one.
    void SelectMonitorAt(POINT point);
    std::optional<RECT> GetMonitorRect(int index) const { return GetRect(index, &MONITORINFO::rcMonitor); }
    std::optional<RECT> GetWorkArea(int index) const { return GetRect(index, &MONITORINFO::rcWork); }

    /// A rectangle below the anchor, or above it when there is more room there, cut to the anchor's monitor, which
    /// becomes the current one. A percentage above 0 limits its height to that share of the monitor's.
    std::optional<RECT> PlaceRect(const RECT& anchor, int width, int height, int maxHeightPercent);

private:
    static BOOL CALLBACK EnumProc(HMONITOR monitor, HDC, RECT*, LPARAM list);
    std::optional<RECT> GetRect(int index, RECT MONITORINFO::*which) const;

    int current_ = kPrimary;
    KvArray<HMONITOR> monitors_;
};
