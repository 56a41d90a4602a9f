// Fonts, and the measuring and setting of text. Fonts are as large as the tools module's scale factor asks.
#pragma once

#include "standins/image/Surface.h"

namespace image {

IKvTextRenderer& TextRenderer();

/// Sets the text in white across the width of a black surface; a single line that is too long ends in an ellipsis.
void DrawTextMask(const Surface& mask, const wchar_t* text, IKvFont* font, uint32_t flags);

}  // namespace image
