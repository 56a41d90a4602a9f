// Makes a window layered, which is what lets the mouse through one that has WS_EX_TRANSPARENT.
#pragma once

#include "core/system/KvOptionalFunctions.h"
#include "wnd/base/KvWndPtr.h"

class CTransparentWindowHelper {
public:
    virtual ~CTransparentWindowHelper() = default;

    bool MakeTransparent(const KvWndPtr& window) const;

private:
    KvLoadLibrary library_{L"user32.dll"};
    KV_OPTIONAL_FUNCTION(SetLayeredWindowAttributes);
    KV_OPTIONAL_FUNCTION(UpdateLayeredWindow);
};
