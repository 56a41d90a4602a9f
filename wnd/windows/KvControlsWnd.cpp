#include "wnd/windows/KvControlsWnd.h"

#include <algorithm>

#include "wnd/base/KvWndServices.h"

bool KvControlsWnd::OnDraw(CGDIBuffer& buffer, const RECT& client, POINT cursor) {
    const KvWndDeleteProbe probe(this);
    backgroundPainter_.Paint(this, buffer, client, {});
    if (probe.HasSurvived())
        PaintControls(buffer, client, cursor);
    return true;
}

KvControlsWndFixedSizeLayout::~KvControlsWndFixedSizeLayout() {
    if (!window_)
        return;
    const int gapAfterLastRow = KvScale(kKvStandardSpacing);
    SIZE size = window_->KvLayoutWnd::GetLayoutSize({});
    size.cy = std::max<LONG>(size.cy, 0) + KvHeight(bounds) - KvHeight(freeRect) - gapAfterLastRow;
    window_->SetLayoutSize(size);
}
