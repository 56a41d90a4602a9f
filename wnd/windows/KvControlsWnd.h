// A draw window that shows its windowless controls over a background, by default that of the window around it.
#pragma once

#include "wnd/windows/CBackgroundHelper.h"
#include "wnd/windows/KvDrawWnd.h"

class KvControlsWnd : public KvDrawWnd {
public:
    KvControlsWnd() { backgroundPainter_.UseInherited(); }

    bool OnDraw(CGDIBuffer& buffer, const RECT& client, POINT cursor) override;

    const char* GetRuntimeClassName() override { return "KvControlsWnd"; }
    bool IsKindOf(const char* name) override { return IsSameName(name, "KvControlsWnd") || KvDrawWnd::IsKindOf(name); }

protected:
    CBackgroundHelper& GetBackgroundPainter() { return backgroundPainter_; }

private:
    CBackgroundHelper backgroundPainter_;
};

/// A column from InitFixedWidthColumn. At the end of its scope the window's layout size grows by the rows taken.
class KvControlsWndFixedSizeLayout : public CLayoutHelper {
public:
    KvControlsWndFixedSizeLayout(KvControlsWnd* window, const CLayoutHelper& column)
        : CLayoutHelper(column), window_(window) {}
    KvControlsWndFixedSizeLayout(const KvControlsWndFixedSizeLayout&) = delete;
    KvControlsWndFixedSizeLayout& operator=(const KvControlsWndFixedSizeLayout&) = delete;
    ~KvControlsWndFixedSizeLayout() override;

private:
    KvTypedWndPtr<KvControlsWnd> window_;
};
