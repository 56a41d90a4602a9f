// The module's one kind of image. Rectangles that are drawn into, the clip among them, count from the origin;
// rectangles that are read from count from the image's own corner. There is no frame effect.
#pragma once

#include <optional>

#include "standins/image/Surface.h"

namespace image {

class Image final : public IKvImage {
public:
    bool Load(const wchar_t* path, int, int, int, bool, int, int, bool, bool) override;
    bool Save(const wchar_t* path, int quality) override;
    void CopyFrom(IKvImage* source) override;
    /// The image is transparent afterwards, except that a paint target of the same size keeps its pixels.
    bool Create(int width, int height, HDC = nullptr, bool = false) override;
    void PrepareSurface(const RECT* screenRect, int, int, int alpha, void*, bool, bool) override;

    void DrawToDc(HDC target, const RECT* destination, const RECT* source, bool) override;
    void CopyRectTo(IKvImage* target, const RECT* destination, const RECT* source) override;
    void DrawTo(IKvImage* target, const RECT* destination, int) override;

    /// Like GDI, it leaves the end point out.
    void DrawLine(int x1, int y1, int x2, int y2, KvColor color, int alpha) override;
    void FrameRectangle(const RECT* rect, KvColor color, int alpha) override;
    void FrameRectangleTwoColor(const RECT* rect, KvColor topLeft, KvColor bottomRight, int alpha) override;
    /// A negative alpha is opaque.
    void RenderText(const wchar_t* text, RECT* rect, KvColor color, IKvFont* font, uint32_t flags, int,
                    int alpha) override;
    void FillRectangle(const RECT* rect, KvColor color, int alpha, int) override;
    void FillGradient(const RECT* rect, const KvColor* colors, int columns, int rows) override;
    /// Every filter is a blur.
    void FilterRect(const RECT* rect, int, int strength) override;
    uint32_t GetPixel(int x, int y) override;

    void SetClipRect(const RECT* rect, bool) override;
    RECT* GetClip(RECT* out, bool, bool) override { return clip_ ? GetClipRect(out) : nullptr; }
    RECT* GetClipRect(RECT* out) override;
    void SetOrigin(POINT origin) override { origin_ = origin; }
    POINT* GetOrigin() override { return &origin_; }

    /// An image in the opaque mode is drawn as if none of its pixels were transparent.
    KvImageMode GetMode() override { return mode_; }
    void SetMode(KvImageMode mode) override { mode_ = mode; }
    int GetAlpha() override { return alpha_; }
    void SetAlpha(int alpha) override;
    void EnablePaintTarget(bool enable) override { isPaintTarget_ = enable; }

    SIZE* GetSize(SIZE* out) override { return &(*out = {GetWidth(), GetHeight()}); }
    int GetWidth() override { return Width(surface_.Bounds()); }
    int GetHeight() override { return Height(surface_.Bounds()); }
    bool HasHdc() override { return GetHdc() != nullptr; }
    HDC GetHdc() override { return surface_.Dc(); }

    void EnableFrameEffect(bool) override {}
    RECT* GetFrameMargins(RECT*) override { return nullptr; }
    void SetFrameEffectFlag(bool) override {}
    void FinishTextArea(int, const RECT*) override {}
    void SetDrawOption(int) override {}

private:
    /// Replaces each visible pixel of the rectangle by `shade(x, y, pixel)`; x and y count from its corner.
    template <class Shade>
    void Paint(const RECT& rect, Shade shade);
    void Fill(const RECT& rect, KvColor color, int alpha);
    /// The pixel at (x, y) of `source` when it is stretched to the size of `destination`.
    Pixel Sample(const RECT& source, const RECT& destination, int x, int y) const;

    Surface surface_;
    POINT origin_ = {};
    std::optional<RECT> clip_;  ///< Counts from the corner, so it stays put when the origin moves.
    KvImageMode mode_ = KvImageMode::Default;
    int alpha_ = kKvOpaque;
    bool isPaintTarget_ = false;
};

}  // namespace image
