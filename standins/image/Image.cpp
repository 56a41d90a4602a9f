/*
 * Draws in software on a bitmap that GDI can also reach through its device context. Shapes,
 * gradients, text, blurs and image copies all end in Paint, which moves the rectangle by the
 * origin, cuts it to the surface and the clip, and replaces each remaining pixel by what a
 * callback returns. Colours are stored multiplied by their alpha, which is why GetPixel divides it
 * out again. Where GDI has drawn, GdiFlush must come before the pixels are touched directly.
 */
#include "standins/image/Image.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <utility>

#include "standins/image/ImageFiles.h"
#include "standins/image/Text.h"

namespace image {
namespace {

Image& Own(IKvImage* image) {
    // The cast is unchecked, so every image passed in must be one of this class.
    return *static_cast<Image*>(image);
}

RECT Moved(const RECT& rect, int dx, int dy) {
    return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

RECT Intersection(const RECT& a, const RECT& b) {
    RECT common;
    IntersectRect(&common, &a, &b);
    return common;
}

/// The source pixels, at least one, that fall on one pixel of a stretched row or column.
std::pair<int, int> SourceSpan(int position, int length, int sourceLength) {
    // The product is taken in 64 bits so that large sizes do not overflow. Shrinking 10 pixels to
    // 4, position 1 covers source pixels 2 to 4; stretching 2 to 4, positions 0 and 1 both take
    // pixel 0.
    const auto scale = [&](int64_t edge) { return static_cast<int>(edge * sourceLength / length); };
    return {scale(position), std::max(scale(position + 1), scale(position) + 1)};
}

/// The colour at a position along a row or column, over which the stops are spread evenly.
template <class Stop>
Pixel Interpolate(int position, int length, int stopCount, Stop stop) {
    // The position is measured in steps of 1/kKvOpaque between stops: the quotient picks the stop
    // and the remainder is the weight of the next. With 3 stops over 5 pixels, position 3 lies at
    // 1.5, so half of stop 2 is laid over stop 1. A length of 1 would divide by zero without the
    // max.
    const int place = MulDiv(position, (stopCount - 1) * kKvOpaque, std::max(length - 1, 1));
    const int first = place / kKvOpaque;
    return stop(std::min(first + 1, stopCount - 1)).Faded(place % kKvOpaque).Over(stop(first));
}

/// Where a text of the given size lies in the rectangle. One that is too high keeps its first lines.
RECT AlignText(const RECT& rect, SIZE size, uint32_t flags) {
    // Centring wins if both flags are set. The room may be negative across, so a centred text that
    // is too wide sticks out on both sides.
    const auto offset = [&](int room, uint32_t middle, uint32_t end) {
        return flags & middle ? room / 2 : flags & end ? room : 0;
    };
    const int left = rect.left + offset(Width(rect) - size.cx, KvTextFlag::kCenter, KvTextFlag::kRight);
    const int top =
        rect.top + offset(std::max(Height(rect) - size.cy, 0L), KvTextFlag::kVerticalCenter, KvTextFlag::kBottom);
    return {left, top, left + size.cx, std::min(top + size.cy, rect.bottom)};
}

}  // namespace

template <class Shade>
void Image::Paint(const RECT& rect, Shade shade) {
    const RECT placed = Moved(rect, origin_.x, origin_.y);
    // Without a clip, the rectangle stands in for it and cuts nothing more. If nothing is visible,
    // the result is empty and the loops do not run.
    const RECT visible = Intersection(Intersection(placed, surface_.Bounds()), clip_.value_or(placed));
    for (int y = visible.top; y < visible.bottom; ++y) {
        // Coordinates count from the uncut corner, so clipping does not shift a gradient or a
        // stretched picture. Pixels change in place, so a callback that reads its neighbours needs
        // a copy of the surface.
        for (int x = visible.left; x < visible.right; ++x)
            surface_.At(x, y) = shade(x - placed.left, y - placed.top, surface_.At(x, y));
    }
}

void Image::Fill(const RECT& rect, KvColor color, int alpha) {
    const Pixel paint = Pixel::From(color).Faded(alpha);
    Paint(rect, [&](int, int, Pixel below) { return paint.Over(below); });
}

Pixel Image::Sample(const RECT& source, const RECT& destination, int x, int y) const {
    const auto [left, right] = SourceSpan(x, Width(destination), Width(source));
    const auto [top, bottom] = SourceSpan(y, Height(destination), Height(source));
    // Shrinking averages all the source pixels in the span, and enlarging repeats single ones. The
    // span counts from the source rectangle, hence the move.
    const Pixel pixel = surface_.Average(Moved({left, top, right, bottom}, source.left, source.top));
    return mode_ == KvImageMode::Opaque ? pixel.Opaque() : pixel;
}

bool Image::Load(const wchar_t* path, int, int, int, bool, int, int, bool, bool) {
    return path && ReadPicture(path, surface_);
}

bool Image::Save(const wchar_t* path, int quality) {
    return path && WriteJpeg(path, surface_, quality);
}

void Image::CopyFrom(IKvImage* source) {
    // Copying an image to itself has to be skipped, since Create would normally clear the pixels
    // first. Create also makes the sizes equal, so the copy fits, and resets the origin and the
    // clip.
    if (source != this && Create(source->GetWidth(), source->GetHeight()))
        std::ranges::copy(Own(source).surface_.Pixels(), surface_.Pixels().begin());
}

bool Image::Create(int width, int height, HDC, bool) {
    origin_ = {};
    clip_.reset();
    // A new size brings a new surface and device context, so one fetched earlier must not be used
    // afterwards. The old surface goes with the temporary.
    if (width != GetWidth() || height != GetHeight())
        Surface(width, height).Swap(surface_);
    else if (!isPaintTarget_)
        std::ranges::fill(surface_.Pixels(), Pixel{});
    return HasHdc();
}

void Image::PrepareSurface(const RECT* screenRect, int, int, int alpha, void*, bool, bool) {
    if (!Create(Width(*screenRect), Height(*screenRect)))
        return;
    const HDC screen = GetDC(nullptr);
    BitBlt(GetHdc(), 0, 0, GetWidth(), GetHeight(), screen, screenRect->left, screenRect->top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    GdiFlush();
    // GDI leaves no usable alpha behind, so each pixel is made opaque before it is faded.
    for (Pixel& pixel : surface_.Pixels())
        pixel = pixel.Opaque().Faded(alpha);
}

void Image::DrawToDc(HDC target, const RECT* destination, const RECT* source, bool) {
    // This is a plain copy: neither the image's alpha nor that of its pixels has any effect.
    StretchBlt(target, destination->left, destination->top, Width(*destination), Height(*destination), GetHdc(),
               source->left, source->top, Width(*source), Height(*source), SRCCOPY);
    GdiFlush();
}

void Image::CopyRectTo(IKvImage* target, const RECT* destination, const RECT* source) {
    // The pixels below are replaced, alpha included, whereas DrawTo blends over them.
    Own(target).Paint(*destination, [&](int x, int y, Pixel) { return Sample(*source, *destination, x, y); });
}

void Image::DrawTo(IKvImage* target, const RECT* destination, int) {
    Own(target).Paint(*destination, [&](int x, int y, Pixel below) {
        return Sample(surface_.Bounds(), *destination, x, y).Faded(alpha_).Over(below);
    });
}

void Image::DrawLine(int x1, int y1, int x2, int y2, KvColor color, int alpha) {
    // One pixel is set for each step along the longer axis. From (0,0) to (4,2) these are (0,0),
    // (1,1), (2,1) and (3,2), as MulDiv rounds halves up. A line without length has no steps, so
    // nothing is divided by zero.
    const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    for (int step = 0; step < steps; ++step)
        Fill(Moved({0, 0, 1, 1}, x1 + MulDiv(x2 - x1, step, steps), y1 + MulDiv(y2 - y1, step, steps)), color, alpha);
}

void Image::FrameRectangle(const RECT* rect, KvColor color, int alpha) {
    FrameRectangleTwoColor(rect, color, color, alpha);
}

void Image::FrameRectangleTwoColor(const RECT* rect, KvColor topLeft, KvColor bottomRight, int alpha) {
    if (IsRectEmpty(rect))
        return;
    const auto [left, top, right, bottom] = *rect;
    // The strips share no pixels if the rectangle is at least two wide, so a translucent frame
    // does not darken at its corners. The top row is wholly in the first colour and the bottom row
    // in the second.
    Fill({left, top, right, top + 1}, topLeft, alpha);
    Fill({left, top + 1, left + 1, bottom - 1}, topLeft, alpha);
    Fill({right - 1, top + 1, right, bottom - 1}, bottomRight, alpha);
    // In a rectangle one pixel high, the max leaves this strip empty, so the top row is not
    // painted twice.
    Fill({left, std::max(bottom - 1, top + 1), right, bottom}, bottomRight, alpha);
}

void Image::RenderText(const wchar_t* text, RECT* rect, KvColor color, IKvFont* font, uint32_t flags, int, int alpha) {
    SIZE size;
    TextRenderer().MeasureText(&size, text, font, flags, Width(*rect));
    // GDI knows nothing of alpha, so it sets the text apart, as a mask. That is as wide as the room that was measured.
    const Surface mask(size.cx > 0 ? Width(*rect) : 0, size.cy);
    const RECT drawn = AlignText(*rect, size, flags);
    if (mask) {
        DrawTextMask(mask, text, font, flags);
        const Pixel ink = Pixel::From(color).Faded(alpha < 0 ? kKvOpaque : alpha);
        // The mask spans the full width, so the text's place across is already in it, and only the
        // top and bottom come from the alignment. The mask's green channel serves as the coverage.
        Paint({rect->left, drawn.top, rect->right, drawn.bottom},
              [&](int x, int y, Pixel below) { return ink.Faded(mask.At(x, y).green).Over(below); });
    }
    *rect = drawn;
}

void Image::FillRectangle(const RECT* rect, KvColor color, int alpha, int) {
    // An empty rectangle means the whole image. The origin is subtracted because Paint adds it
    // again.
    Fill(IsRectEmpty(rect) ? Moved(surface_.Bounds(), -origin_.x, -origin_.y) : *rect, color, alpha);
}

void Image::FillGradient(const RECT* rect, const KvColor* colors, int columns, int rows) {
    Paint(*rect, [&](int x, int y, Pixel) {
        // The colours lie row by row. Each row is blended across first, and the results are then
        // blended down.
        return Interpolate(y, Height(*rect), rows, [&](int row) {
            return Interpolate(x, Width(*rect), columns,
                               [&](int column) { return Pixel::From(colors[row * columns + column]); });
        });
    });
}

void Image::FilterRect(const RECT* rect, int, int strength) {
    const int reach = 2 * strength;
    const POINT corner = {rect->left + origin_.x, rect->top + origin_.y};
    // A horizontal pass and then a vertical one give a square blur at less cost: with strength 1,
    // each pixel takes 5 + 5 readings instead of 25.
    for (const RECT& window : {RECT{-reach, 0, reach + 1, 1}, RECT{0, -reach, 1, reach + 1}}) {
        Image sharp;
        // Each pass reads from a fresh copy, because Paint overwrites the pixels that later
        // windows still need. The second copy holds the result of the first pass.
        sharp.CopyFrom(this);
        Paint(*rect,
              [&](int x, int y, Pixel) { return sharp.surface_.Average(Moved(window, corner.x + x, corner.y + y)); });
    }
}

uint32_t Image::GetPixel(int x, int y) {
    const Pixel pixel = surface_.Average({x, y, x + 1, y + 1});
    const auto plain = [&](int channel) {
        // At half alpha, a stored 50 comes back as about 100. A pixel with alpha 0 has nothing to
        // divide by, and is returned as stored.
        return static_cast<uint8_t>(pixel.alpha ? MulDiv(channel, kKvOpaque, pixel.alpha) : channel);
    };
    return std::bit_cast<uint32_t>(Pixel{plain(pixel.blue), plain(pixel.green), plain(pixel.red), pixel.alpha});
}

void Image::SetClipRect(const RECT* rect, bool) {
    constexpr RECT kNoClip = {};
    // Only the all-zero rectangle lifts the clip. Another empty one, such as (5,5,5,5), is kept
    // and hides all drawing.
    if (EqualRect(rect, &kNoClip))
        clip_.reset();
    else
        clip_ = Moved(*rect, origin_.x, origin_.y);
}

// The answer counts from the present origin, so it differs from what was set if the origin has
// moved since. Without a clip it is the whole surface.
RECT* Image::GetClipRect(RECT* out) {
    *out = Moved(clip_.value_or(surface_.Bounds()), -origin_.x, -origin_.y);
    return out;
}

void Image::SetAlpha(int alpha) {
    alpha_ = std::clamp(alpha, 0, kKvOpaque);
}

}  // namespace image
