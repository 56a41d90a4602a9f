// Short ways to the image module's text renderer. Without that module there is no font, and text takes no room.
#pragma once

#include "core/platform/IKvImage.h"

/// Shared: never released.
IKvFont* KvGetDefaultFont();

/// A null font is the default font; the flags are KvTextFlag flags.
SIZE KvMeasureText(const wchar_t* text, IKvFont* font, uint32_t flags = 0, int maxWidth = kKvNoWidthLimit);

inline int KvGetLineHeight(IKvFont* font) {
    return KvMeasureText(L"", font).cy;
}
