// Where a popup opens, and the setting that remembers it: a WINDOWPLACEMENT, scaled down to 96 dpi.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "core/module/KvDllString.h"
#include "core/module/KvSharedTools.h"
#include "wnd/base/KvWndServices.h"
#include "wnd/windows/KvMonitor.h"
#include "wnd/windows/KvPopupWnd.h"

namespace {

constexpr SIZE kDefaultSize = {320, 180};
constexpr int kSmallestSide = 16;
constexpr uint32_t kActivateDelayMs = 20;

/// Marks a stored placement as scaled down. Windows does not use this flag.
constexpr UINT kUnscaledFlag = 0x100;

static_assert(sizeof(WINDOWPLACEMENT) == 44);

template <class Operation>
void Rescale(WINDOWPLACEMENT& placement, Operation apply) {
    const double factor = KvGetDpiScaler().GetScaleFactor();
    if (factor <= 1.0)
        return;
    RECT& normal = placement.rcNormalPosition;
    for (LONG* value : {&placement.ptMinPosition.x, &placement.ptMinPosition.y, &placement.ptMaxPosition.x,
                        &placement.ptMaxPosition.y, &normal.left, &normal.top, &normal.right, &normal.bottom})
        *value = static_cast<LONG>(apply(*value, factor));
}

/// Far enough for any desktop, and near enough for arithmetic on the coordinates not to overflow.
bool IsWithinReach(const WINDOWPLACEMENT& placement) {
    constexpr LONG kReach = 1 << 20;
    const RECT& normal = placement.rcNormalPosition;
    return std::ranges::all_of(
        std::initializer_list<POINT>{
            placement.ptMinPosition, placement.ptMaxPosition, KvTopLeft(normal), {normal.right, normal.bottom}},
        [](POINT point) {
            return KvContains({-kReach, -kReach, kReach, kReach}, point);
        });
}

bool IsLargeEnough(SIZE size) {
    return std::min(size.cx, size.cy) >= KvScale(kSmallestSide);
}

bool IsCenterOnMonitor(const KvMonitor& monitors, const RECT& rect) {
    for (int i = 0; i < monitors.GetCount(); ++i) {
        if (KvContains(monitors.GetMonitorRect(i).value_or(RECT{}), KvCenter(rect)))
            return true;
    }
    return false;
}

RECT GetBoundingBox(const KvMonitor& monitors) {
    RECT box{};
    for (int i = 0; i < monitors.GetCount(); ++i) {
        const RECT rect = monitors.GetMonitorRect(i).value_or(RECT{});
        box = {std::min(box.left, rect.left), std::min(box.top, rect.top), std::max(box.right, rect.right),
               std::max(box.bottom, rect.bottom)};
    }
    return box;
}

RECT CenterIn(const RECT& area, SIZE size) {
    return CLayoutHelper(area).GetCenteredRect(size, true, false);
}

}  // namespace

bool KvPopupWnd::PlaceAndShow(SIZE size) {
    const KvWndDeleteProbe probe(this);
    const std::optional<WINDOWPLACEMENT> saved = LoadPlacement();
    creating_ = true;
    if (IsWindow())
        size = Place(ChooseSize(size), saved);
    if (probe.HasSurvived())
        EnforceSize(size);
    if (probe.IsDeleted())
        return true;
    creating_ = false;

    Relayout();
    if (probe.HasSurvived())
        ShowWnd(saved ? SW_SHOW : GetShowCommand());
    if (probe.HasSurvived())
        SetTimer(KvTimerPopupActivate, kActivateDelayMs);
    return true;
}

SIZE KvPopupWnd::ChooseSize(SIZE wanted) {
    const SIZE size = wanted == SIZE{} ? GetLayoutSize({}) : wanted;
    return size.cx < 1 || size.cy < 1 ? SIZE{KvScale(kDefaultSize.cx), KvScale(kDefaultSize.cy)} : size;
}

SIZE KvPopupWnd::Place(SIZE size, const std::optional<WINDOWPLACEMENT>& saved) {
    if (saved)
        return RestorePlacement(*saved, size);
    MoveOverOwner(size, 0);
    return size;
}

SIZE KvPopupWnd::RestorePlacement(WINDOWPLACEMENT placement, SIZE size) {
    RECT rect = KvToLogical(placement.rcNormalPosition, KvRectSpace::Window);
    if (!RestoresSavedSize() || GetSizingMode() == KvSizingMode::Fixed)
        rect = KvMakeRect(KvTopLeft(rect), size);
    else if (IsLargeEnough(KvSizeOf(rect)))
        size = KvSizeOf(rect);
    placement.length = sizeof placement;
    placement.showCmd = SW_HIDE;
    placement.rcNormalPosition = KvToDevice(rect, KvRectSpace::Window);

    const KvWndDeleteProbe probe(this);
    if (SetWindowPlacement(GetHWND(), &placement) && probe.HasSurvived())
        SetVisibleFlag(false);
    if (probe.HasSurvived())
        EnsureOnMonitor(size, rect);
    return size;
}

void KvPopupWnd::EnsureOnMonitor(SIZE size, const RECT& rect) {
    if (IsIconic() || (IsCenterOnMonitor(KvMonitor(), rect) && IsLargeEnough(KvSizeOf(rect))))
        return;
    const KvWndDeleteProbe probe(this);
    SetWndPos(KvMakeRect(size), 0, {});
    if (probe.HasSurvived())
        CenterOnOwner();
}

void KvPopupWnd::EnforceSize(SIZE size) {
    const RECT rect = GetWindowRect();
    if (KvSizeOf(rect) == size)
        return;
    std::fprintf(stderr, "Popup rect created (window rect was bad): coords x,y,x1,y1 %d,%d,%d,%d\n",
                 static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.right),
                 static_cast<int>(rect.bottom));
    SetWndPos(KvMakeRect(size), SWP_NOMOVE | SWP_NOACTIVATE, {});
}

void KvPopupWnd::CenterOnOwner() {
    MoveOverOwner(KvSizeOf(GetWindowRect()), SWP_SHOWWINDOW);
}

void KvPopupWnd::MoveOverOwner(SIZE size, uint32_t flags) {
    const KvWndDeleteProbe probe(this);
    const RECT rect = CalcPopupRect(size, GetWindowThreadId(), GetParent(), {});
    if (probe.HasSurvived())
        SetWndPos(rect, flags, {});
}

RECT KvPopupWnd::CalcPopupRect(SIZE size, DWORD threadId, const KvWndPtr& owner, const KvWndPtr& second) {
    KvWndPtr window = owner ? owner : second;
    if (window && window->GetWindowThreadId() == threadId) {
        if (const LRESULT named = window->SendMsg(KVWM_QUERYCENTERWND, 0, 0))
            KvWndPtr::AssignHwnd(window, reinterpret_cast<HWND>(named));
    }
    RECT area = window ? window->GetWindowRect() : RECT{};
    if (KvIsEmpty(area))
        area = KvMonitor().GetWorkArea(KvMonitor::kPrimary).value_or(RECT{});
    return KeepOnMonitors(CenterIn(area, size));
}

RECT KvPopupWnd::KeepOnMonitors(const RECT& rect) {
    const KvMonitor monitors;
    if (!IsCenterOnMonitor(monitors, rect))
        return CenterIn(monitors.GetMonitorRect(KvMonitor::kPrimary).value_or(rect), KvSizeOf(rect));
    return KvMoveInside(rect, GetBoundingBox(monitors));
}

void KvPopupWnd::SavePlacement() {
    const KvString key = GetPlacementKey();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (key.IsEmpty() || !IsWindow() || IsIconic() || !GetWindowPlacement(GetHWND(), &placement))
        return;
    Rescale(placement, std::divides<double>());
    placement.flags |= kUnscaledFlag;
    if (const KvSettingsPtr settings{GetPlacementSection()})
        settings->WriteBinary(key, &placement, sizeof placement);
}

std::optional<WINDOWPLACEMENT> KvPopupWnd::LoadPlacement() {
    const KvString key = GetPlacementKey();
    if (key.IsEmpty())
        return std::nullopt;
    const KvSettingsPtr settings(GetPlacementSection());
    KvByteBuffer bytes;
    KvDllBuffer lent(bytes);
    WINDOWPLACEMENT placement{};
    if (!settings || !settings->ReadBinary(key, &lent) || lent.GetSize() < 1 || lent.GetSize() > int{sizeof placement})
        return std::nullopt;
    std::memcpy(&placement, bytes.GetData(), lent.GetSize());
    if (!IsWithinReach(placement))
        return std::nullopt;
    if (placement.flags & kUnscaledFlag)
        Rescale(placement, std::multiplies<double>());
    placement.flags &= ~kUnscaledFlag;
    return placement;
}
