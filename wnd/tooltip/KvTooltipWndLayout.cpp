// How large a tooltip is, and where it goes.
#include <cmath>

#include "core/module/KvSharedTools.h"
#include "core/text/KvStringArray.h"
#include "wnd/base/KvTextMetrics.h"
#include "wnd/base/KvWndServices.h"
#include "wnd/tooltip/KvTooltipWnd.h"
#include "wnd/windows/KvMonitor.h"
#include "wnd/windows/KvWndRelations.h"

namespace {

constexpr int kFallbackTextWidth = 1280;
constexpr float kWidestPictureRatio = 2.0F;

// The most that each may take of the monitor.
constexpr int kHeightPercent = 80;
constexpr double kTextWidthShare = 0.55;
constexpr double kUpperPictureWidthShare = 0.5;
constexpr double kSidePictureWidthShare = 0.25;

std::optional<RECT> GetNearestMonitorRect(const RECT& rect) {
    const RECT device = KvToDevice(rect, KvRectSpace::Screen);
    MONITORINFOEXW info;
    if (!KvMonitor::GetMonitorInfo(MonitorFromRect(&device, MONITOR_DEFAULTTONEAREST), &info))
        return {};
    return KvToLogical(info.rcMonitor, KvRectSpace::Screen);
}

/// Drops a line feed that only ends the last line, and a picture without pixels. False when nothing is left.
bool TidyContent(KvTooltipJob& job) {
    KvStringArray lines;
    KvStringSplitter(job.text, L"\n", false).Split(&lines);
    job.text = lines.Join(L"\n");
    if (job.picture && (job.picture->GetWidth() <= 0 || job.picture->GetHeight() <= 0))
        job.picture.Reset();
    return !lines.IsEmpty() || job.picture;
}

RECT GetFrameMargins(const KvTooltipJob& job) {
    const KvOwnedPtr<IKvImage> image = KvCreateImage();
    if (!image || job.isVisibleAlready || !job.source->UseFrameMargins())
        return {};
    image->EnableFrameEffect(true);
    RECT storage{};
    const RECT* margins = image->GetFrameMargins(&storage);
    return margins ? *margins : RECT{};
}

SIZE MeasureText(const KvTooltipJob& job, const RECT& monitor) {
    // An empty text measures one line, by which the picture would be stretched.
    if (job.text.IsEmpty() && job.picture)
        return {};
    const KvTooltipOptions& options = job.options;
    int maxWidth = options.textWidth > 0 ? options.textWidth * KvMeasureText(L"A", nullptr).cx : kFallbackTextWidth;
    if (options.pictureAboveText && job.picture)
        maxWidth = std::max(maxWidth, job.picture->GetWidth());
    maxWidth = std::min<int>(maxWidth, std::lround(KvWidth(monitor) * kTextWidthShare));
    return KvMeasureText(job.text, options.font, 0, std::max(maxWidth, 0));
}

int GetMaxPictureHeight(const KvTooltipOptions& options, SIZE text, const RECT& margins, const RECT& monitor) {
    int height = KvHeight(monitor) * kHeightPercent / 100 - margins.top - margins.bottom - 2 * kKvTooltipPadding;
    if (options.pictureAboveText)
        height -= kKvTooltipPadding + text.cy;
    if (options.pictureNotTallerThanText && text.cx > 0 && text.cy > 0)
        height = std::min<int>(height, text.cy);
    return height;
}

SIZE MeasurePicture(const KvTooltipJob& job, int maxHeight, const RECT& monitor) {
    if (!job.picture)
        return {};
    const auto naturalHeight = static_cast<float>(job.picture->GetHeight());
    const float ratio = std::min(kWidestPictureRatio, static_cast<float>(job.picture->GetWidth()) / naturalHeight);
    const float height = std::min(static_cast<float>(maxHeight), naturalHeight);
    const double share = job.options.pictureAboveText ? kUpperPictureWidthShare : kSidePictureWidthShare;
    const long width = std::max(std::min(std::lround(height * ratio), std::lround(KvWidth(monitor) * share)), 0L);
    return {width, std::lround(static_cast<float>(width) / ratio)};
}

LONG AddWithGap(LONG a, LONG b) {
    return a + b + (a > 0 && b > 0 ? kKvTooltipPadding : 0);
}

SIZE CalcOuterSize(SIZE text, SIZE picture, bool pictureAboveText, const RECT& margins) {
    const SIZE content = pictureAboveText ? SIZE{std::max(text.cx, picture.cx), AddWithGap(text.cy, picture.cy)}
                                          : SIZE{AddWithGap(text.cx, picture.cx), std::max(text.cy, picture.cy)};
    return {content.cx + 2 * kKvTooltipPadding + margins.left + margins.right,
            content.cy + 2 * kKvTooltipPadding + margins.top + margins.bottom};
}

/// Below the other tooltip where there is room, else above it.
std::optional<RECT> KeepClearOf(const RECT& other, const RECT& rect) {
    if (KvIsEmpty(KvIntersect(other, rect)))
        return rect;
    const std::optional<RECT> monitor = GetNearestMonitorRect(other);
    if (!monitor)
        return {};
    const bool fitsBelow = other.bottom + KvHeight(rect) <= monitor->bottom;
    return KvMakeRect({rect.left, fitsBelow ? other.bottom : other.top - KvHeight(rect)}, KvSizeOf(rect));
}

std::optional<RECT> Place(const KvTooltipJob& job, const RECT& cursorRect, SIZE size, const RECT& margins) {
    std::optional<RECT> rect = KvMonitor().PlaceRect(cursorRect, size.cx, size.cy, kHeightPercent);
    if (!rect)
        return {};
    job.source->PlaceAtAnchor(job.key, *rect);
    // It is the content that belongs there, not the frame effect around it.
    rect = *rect - KvTopLeft(margins);

    const std::optional<RECT> monitor = GetNearestMonitorRect(*rect);
    if (!monitor)
        return {};
    rect = KvMoveInside(*rect, *monitor);
    return job.otherTooltip ? KeepClearOf(*job.otherTooltip, *rect) : rect;
}

}  // namespace

bool KvTooltipWnd::Layout(KvTooltipJob& job) {
    job.rendered.Reset();
    if (!TidyContent(job))
        return false;
    const RECT cursorRect = job.source->GetCursorRect(job.key, KvGetCursorPosLogical());
    const std::optional<RECT> monitor = GetNearestMonitorRect(cursorRect);
    if (!monitor)
        return false;

    const RECT margins = GetFrameMargins(job);
    const SIZE text = MeasureText(job, *monitor);
    const SIZE picture = MeasurePicture(job, GetMaxPictureHeight(job.options, text, margins, *monitor), *monitor);
    const SIZE size = CalcOuterSize(text, picture, job.options.pictureAboveText, margins);
    const std::optional<RECT> rect = Place(job, cursorRect, size, margins);
    if (!rect)
        return false;

    job.rect = *rect;
    job.rendered = Render(job, text, margins);
    return static_cast<bool>(job.rendered);
}
