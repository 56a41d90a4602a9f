// The cross-fades of one window. Each lays a snapshot of old pixels over whatever the window paints, and lets it fade
// out, quickly at first.
#pragma once

#include "core/containers/KvArray.h"
#include "core/containers/KvOwnedPtr.h"
#include "wnd/base/KvWnd.h"
#include "wnd/windows/CGDIBuffer.h"

class VAnimationHelper {
public:
    explicit VAnimationHelper(KvWnd* window) : window_(window) {}
    ~VAnimationHelper();

    /// Fades from what the buffer holds in the rectangle.
    bool AnimateRect(CGDIBuffer& buffer, const RECT& rect, uint32_t milliseconds);
    /// Replaces a fade of the very same rectangle.
    bool AddAnimation(KvOwnedPtr<IKvImage> snapshot, const RECT& rect, uint32_t milliseconds);
    void Paint(CGDIBuffer& buffer);
    /// False for a timer that is not the helper's.
    bool OnTimer(uint32_t id);

private:
    struct VAnimationHelperInfo {
        bool IsFinished() const { return GetTickCount() - startTick >= duration; }
        int GetAlpha() const;

        RECT rect;
        KvOwnedPtr<IKvImage> snapshot;
        DWORD startTick;
        uint32_t duration;
    };

    KvWndPtr window_;
    KvOwnedPtrArray<VAnimationHelperInfo> fades_;
};
