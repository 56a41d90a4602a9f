// Pixels that both this module and GDI can draw on.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>

#include "core/platform/IKvImage.h"

namespace image {

template <auto destroy>
struct GdiDeleter {
    void operator()(auto handle) const { destroy(handle); }
};

template <class Handle>
using GdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiDeleter<DeleteObject>>;
using MemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, GdiDeleter<DeleteDC>>;

inline int Width(const RECT& rect) {
    return rect.right - rect.left;
}

inline int Height(const RECT& rect) {
    return rect.bottom - rect.top;
}

/// The colour channels are premultiplied by alpha.
struct Pixel {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t alpha = 0;

    static Pixel From(KvColor color) { return {GetBValue(color), GetGValue(color), GetRValue(color), kKvOpaque}; }

    Pixel Faded(int opacity) const;
    Pixel Over(Pixel below) const;
    Pixel Opaque() const { return {blue, green, red, kKvOpaque}; }
};

class Surface {
public:
    Surface() = default;
    /// Transparent; empty when the size is not positive or there is no memory for it.
    Surface(int width, int height);

    explicit operator bool() const { return dc_ != nullptr; }
    HDC Dc() const { return dc_.get(); }
    RECT Bounds() const { return bounds_; }

    /// Row after row, from the top.
    std::span<Pixel> Pixels() const { return {pixels_, static_cast<size_t>(bounds_.right) * bounds_.bottom}; }
    Pixel& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * bounds_.right + x]; }
    /// The mean of the pixels in the area; transparent when it holds none.
    Pixel Average(RECT area) const;

    void Swap(Surface& other);

private:
    GdiObject<HBITMAP> bitmap_;  // Outlives the device context that has it selected.
    MemoryDc dc_;
    Pixel* pixels_ = nullptr;
    RECT bounds_ = {};
};

}  // namespace image
