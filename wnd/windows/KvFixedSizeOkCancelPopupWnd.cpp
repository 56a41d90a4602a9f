#include "wnd/windows/KvFixedSizeOkCancelPopupWnd.h"

#include "wnd/base/KvWndServices.h"

void KvFixedSizeOkCancelPopupWnd::OnInitWnd() {
    KvOkCancelPopupWnd::OnInitWnd();
    KvControlsWndFixedSizeLayout layout(this, InitFixedWidthColumn(GetFixedWidth()));
    AddControls(layout);
}

int KvFixedSizeOkCancelPopupWnd::GetFixedWidth() {
    constexpr int kColumnWidth = 400;
    return KvScale(kColumnWidth);
}
