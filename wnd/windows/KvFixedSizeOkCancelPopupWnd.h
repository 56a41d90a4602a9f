// A dialog whose controls stand in one column of fixed width. Its height follows from theirs.
#pragma once

#include "wnd/windows/KvOkCancelPopupWnd.h"

class KvFixedSizeOkCancelPopupWnd : public KvOkCancelPopupWnd {
public:
    void OnInitWnd() override;

    /// Adds the controls and places them, row by row from the top.
    virtual void AddControls(KvControlsWndFixedSizeLayout& layout) = 0;
    virtual int GetFixedWidth();
};
