// What goes into one showing of a tooltip, and what comes out of it.
#pragma once

#include <optional>

#include "wnd/tooltip/ITooltipGetInfo.h"

struct KvTooltipOptions {
    int showDelayMs = 750;
    /// One that is not above 0 means never.
    int autoHideMs = 90'000;
    /// Whether new content hides the tooltip and waits again, where it would otherwise just replace the old.
    bool restartOnContentChange = false;

    KvColor backgroundColor = kKvDefaultColor;
    KvColor frameColor = kKvDefaultColor;
    KvColor textColor = kKvDefaultColor;
    /// Null for the default font. It stays the caller's.
    IKvFont* font = nullptr;
    /// Where the text wraps, in widths of the letter A.
    int textWidth = 80;
    bool pictureNotTallerThanText = true;
    bool pictureAboveText = false;
    bool translucentPanel = true;
};

/// Holds copies of all that the layout needs to know of the windows, so a worker thread never has to look at one.
struct KvTooltipJob {
    ITooltipGetInfo* source = nullptr;
    KvTooltipKey key;
    KvTooltipOptions options;
    bool isVisibleAlready = false;
    /// Another tooltip to keep clear of.
    std::optional<RECT> otherTooltip;

    KvString text;
    KvOwnedPtr<IKvImage> picture;

    /// On the screen.
    RECT rect{};
    KvOwnedPtr<IKvImage> rendered;
};
