// Where a tooltip gets its content. As it stands it serves one text and one picture; a source with more to tell, or
// one that is slow, overrides what it needs. Points and rectangles are on the screen.
#pragma once

#include <cstdint>

#include "core/containers/KvOwnedPtr.h"
#include "core/platform/IKvImage.h"
#include "core/text/KvString.h"
#include "wnd/base/KvGeometry.h"

/// The room between a tooltip's edge and its content, and between its text and its picture.
constexpr int kKvTooltipPadding = 6;

/// Equal keys stand for the same content. What the parts mean is the source's affair.
struct KvTooltipKey {
    bool operator==(const KvTooltipKey&) const = default;

    int64_t item = 0;
    int64_t part = -1;
    uint64_t hash = 0;
};

class ITooltipGetInfo {
public:
    virtual ~ITooltipGetInfo() = default;

    virtual KvTooltipKey GetKey(POINT cursor);
    /// Setting `fetchAsync` moves the rest of the work to a worker thread: GetInfoAsync, and the last three operations.
    virtual bool GetInfo(const KvTooltipKey& key, KvString& text, KvOwnedPtr<IKvImage>& picture, bool& fetchAsync);
    /// The window's thread may be waiting for this to end, so it must not wait for that thread.
    virtual bool GetInfoAsync(const KvTooltipKey&, KvString& /*text*/, KvOwnedPtr<IKvImage>& /*picture*/) {
        return true;
    }
    /// In milliseconds; one that is not above 0 means the window's own.
    virtual int GetShowDelay(const KvTooltipKey&) { return -1; }
    /// May move the rectangle that has been chosen for the tooltip.
    virtual void PlaceAtAnchor(const KvTooltipKey& key, RECT& rect);
    /// The rectangle beside which the tooltip goes.
    virtual RECT GetCursorRect(const KvTooltipKey& key, POINT cursor);
    /// Whether a tooltip leaves room for the image module's frame effect.
    virtual bool UseFrameMargins() { return true; }

    void SetText(const KvString& text) { text_ = text; }
    /// The picture stays the caller's.
    void SetImage(IKvImage* picture) { picture_ = picture; }
    /// Where the content is to start; kKvNoPoint for beside the cursor.
    void SetAnchor(POINT anchor) { anchor_ = anchor; }

private:
    KvString text_;
    IKvImage* picture_ = nullptr;
    POINT anchor_ = kKvNoPoint;
};
