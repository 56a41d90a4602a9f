#include "wnd/windows/CTransparentWindowHelper.h"

#include "wnd/base/KvWnd.h"

namespace {

constexpr BYTE kAlmostOpaque = 254;

}  // namespace

bool CTransparentWindowHelper::MakeTransparent(const KvWndPtr& window) const {
    if (!window.IsWindow() || !SetLayeredWindowAttributes || !UpdateLayeredWindow)
        return false;
    window->ModifyStyleEx(0, WS_EX_LAYERED, 0);
    return SetLayeredWindowAttributes(window.GetHandle(), 0, kAlmostOpaque, LWA_ALPHA);
}
