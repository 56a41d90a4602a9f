/*
 * Does the arithmetic on premultiplied pixels and owns the memory they live in. A Surface pairs a
 * bitmap with a device context that has it selected, so that GDI drawing and direct pixel access
 * reach the same bytes. A constructor that gives up leaves the bounds at zero, and with them an
 * empty span of pixels.
 */
#include "standins/image/Surface.h"

#include <algorithm>
#include <utility>

namespace image {

Pixel Pixel::Faded(int opacity) const {
    const auto fade = [&](int channel) {
        // Half the divisor is added to round to the nearest value: 200 at full opacity stays 200.
        // Alpha is scaled like the colours, which keeps the pixel premultiplied.
        return static_cast<uint8_t>((channel * opacity + kKvOpaque / 2) / kKvOpaque);
    };
    return {fade(blue), fade(green), fade(red), fade(alpha)};
}

Pixel Pixel::Over(Pixel below) const {
    if (alpha == kKvOpaque)
        return *this;
    const Pixel rest = below.Faded(kKvOpaque - alpha);
    // The cap keeps a channel from wrapping round in its byte when a colour is larger than its own
    // alpha.
    const auto add = [](int a, int b) { return static_cast<uint8_t>(std::min(a + b, kKvOpaque)); };
    return {add(blue, rest.blue), add(green, rest.green), add(red, rest.red), add(alpha, rest.alpha)};
}

Surface::Surface(int width, int height) {
    constexpr int64_t kMaxPixels = INT_MAX / sizeof(Pixel);
    // Multiplied in 64 bits, because 65536 by 65536 would come to 0 in 32. The limit also keeps
    // the size in bytes within an int.
    if (width <= 0 || height <= 0 || int64_t{width} * height > kMaxPixels)
        return;

    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory, as At and Pixels expect.
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = sizeof(Pixel) * CHAR_BIT;
    void* bits = nullptr;
    bitmap_.reset(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    dc_.reset(bitmap_ ? CreateCompatibleDC(nullptr) : nullptr);
    if (!dc_)
        return;

    SelectObject(Dc(), bitmap_.get());
    pixels_ = static_cast<Pixel*>(bits);
    bounds_ = {0, 0, width, height};
}

Pixel Surface::Average(RECT area) const {
    // Clips the area to the surface: 90 to 120 on a width of 100 becomes 90 to 100. An area wholly
    // outside ends up with no positive size.
    area = {std::max(area.left, 0L), std::max(area.top, 0L), std::min(area.right, bounds_.right),
            std::min(area.bottom, bounds_.bottom)};
    if (Width(area) <= 0 || Height(area) <= 0)
        return {};
    const int count = Width(area) * Height(area);
    if (count == 1)
        return At(area.left, area.top);

    // A large area of bright pixels would overflow 32-bit sums.
    int64_t blue = 0, green = 0, red = 0, alpha = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (const Pixel pixel : std::span(&At(area.left, y), Width(area))) {
            blue += pixel.blue;
            green += pixel.green;
            red += pixel.red;
            alpha += pixel.alpha;
        }
    }
    const auto mean = [&](int64_t sum) { return static_cast<uint8_t>(sum / count); };
    return {mean(blue), mean(green), mean(red), mean(alpha)};
}

void Surface::Swap(Surface& other) {
    std::swap(bitmap_, other.bitmap_);
    std::swap(dc_, other.dc_);
    std::swap(pixels_, other.pixels_);
    std::swap(bounds_, other.bounds_);
}

}  // namespace image
