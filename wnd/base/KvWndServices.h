// Short ways to the tools module's window services, skin and palette. The toolkit runs only while that module is
// loaded, so a service is taken for granted unless it is returned as a pointer.
#pragma once

#include "core/platform/IKvSkin.h"
#include "core/platform/IKvWindowServices.h"
#include "core/platform/KvColor.h"

IKvWindowProcService& KvGetWindowProcService();
IKvFocusService* KvGetFocusService();
IKvWindowMap& KvGetWindowMap();
IKvDpiScaler& KvGetDpiScaler();

/// The length on this display of a length that was designed at 96 dpi.
int KvScale(int length);

POINT KvToLogical(POINT point, KvPointSpace space);
RECT KvToLogical(const RECT& rect, KvRectSpace space);
RECT KvToDevice(const RECT& rect, KvRectSpace space);

/// Black when there is no product information.
KvColor KvGetPaletteColor(KvPaletteIndex index);

/// Null until the first window has set the skin up.
IKvSkin* KvGetSkin();
/// Null unless there is a skin, and a valid element of that name in it.
IKvSkinElement* KvGetSkinElement(const wchar_t* frame, const wchar_t* item, bool option = true);
