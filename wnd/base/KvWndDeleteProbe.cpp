#include "wnd/base/KvWndDeleteProbe.h"

#include "wnd/base/KvWnd.h"

KvWndDeleteProbe::KvWndDeleteProbe(KvWnd* window) : window_(window) {
    if (window_)
        window_->AddDeleteProbe(this);
}

KvWndDeleteProbe::~KvWndDeleteProbe() {
    if (window_ && !deleted_)
        window_->RemoveDeleteProbe(this);
}

bool KvWndDeleteProbe::HasSurvived() const {
    return window_ && !deleted_ && window_->IsWindow();
}

KvScopedFlagRestore::~KvScopedFlagRestore() {
    if (!probe_.IsDeleted())
        flag_ = saved_;
}
