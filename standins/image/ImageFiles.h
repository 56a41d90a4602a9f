// Picture files, through GDI+.
#pragma once

#include "standins/image/Surface.h"

namespace image {

/// Leaves `out` alone on failure.
bool ReadPicture(const wchar_t* path, Surface& out);

/// Transparent parts become white. False unless the extension is one of JPEG's.
bool WriteJpeg(const wchar_t* path, const Surface& picture, int quality);

}  // namespace image
