#include "core/system/KvComInit.h"

#include <ole2.h>

#include "core/platform/Win32.h"

KvComInit::KvComInit(Kind wanted) {
    if (wanted != Kind::None && SUCCEEDED(wanted == Kind::Com ? CoInitialize(nullptr) : OleInitialize(nullptr)))
        kind_ = wanted;
}

KvComInit::~KvComInit() {
    if (kind_ == Kind::Com)
        CoUninitialize();
    else if (kind_ == Kind::Ole)
        OleUninitialize();
}
