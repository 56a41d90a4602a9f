/*
 * Loads a picture file into a Surface and saves a Surface as a JPEG file. Both entry points start
 * a GDI+ session first and declare their GDI+ bitmap after it, so the bitmap is destroyed before
 * the session shuts GDI+ down. Pixels pass straight to or from the surface's own memory, row after
 * row without padding.
 */
#include "standins/image/ImageFiles.h"

#include <objidl.h>

#include <gdiplus.h>

#include <algorithm>

namespace image {
namespace {

constexpr CLSID kJpegEncoder = {0x557CF401, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr GUID kQualityParameter = {0x1D5BE4B5, 0xFA4A, 0x452D, {0x9C, 0xDD, 0x5D, 0xB3, 0x51, 0x05, 0xE7, 0xEB}};

/// GDI+ cannot be stopped under the loader lock, so it runs for one operation at a time.
class GdiPlusSession {
public:
    GdiPlusSession() {
        const Gdiplus::GdiplusStartupInput input;
        started_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
    }
    GdiPlusSession(const GdiPlusSession&) = delete;
    GdiPlusSession& operator=(const GdiPlusSession&) = delete;
    ~GdiPlusSession() {
        // The token is valid only after a successful start, so a failed one has nothing to shut
        // down.
        if (started_)
            Gdiplus::GdiplusShutdown(token_);
    }

    explicit operator bool() const { return started_; }

private:
    ULONG_PTR token_ = 0;
    bool started_;
};

int Stride(const Surface& surface) {
    return Width(surface.Bounds()) * static_cast<int>(sizeof(Pixel));
}

// Converts the bitmap to premultiplied 32-bit pixels in the memory of `to`, whose size must not
// exceed the bitmap's.
bool CopyPixels(Gdiplus::Bitmap& from, const Surface& to) {
    const Gdiplus::Rect all(0, 0, Width(to.Bounds()), Height(to.Bounds()));
    Gdiplus::BitmapData data = {};
    data.Width = all.Width;
    data.Height = all.Height;
    data.Stride = Stride(to);
    data.PixelFormat = PixelFormat32bppPARGB;
    data.Scan0 = to.Pixels().data();
    // With the user buffer flag GDI+ fills the memory at Scan0 instead of its own, so Stride and
    // Scan0 have to be set before the lock.
    constexpr UINT kReadIntoOurBuffer = Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf;
    return from.LockBits(&all, kReadIntoOurBuffer, data.PixelFormat, &data) == Gdiplus::Ok &&
           from.UnlockBits(&data) == Gdiplus::Ok;
}

// Compares from the last dot on, ignoring case: "a.b.JPG" gives ".JPG" and matches. A path without
// a dot gives null and so false.
bool HasJpegExtension(const wchar_t* path) {
    constexpr const wchar_t* kExtensions[] = {L".jpg", L".jpeg", L".jpe"};
    const wchar_t* extension = wcsrchr(path, L'.');
    return extension &&
           std::ranges::any_of(kExtensions, [&](const wchar_t* jpeg) { return _wcsicmp(extension, jpeg) == 0; });
}

}  // namespace

bool ReadPicture(const wchar_t* path, Surface& out) {
    const GdiPlusSession session;
    if (!session)
        return false;
    Gdiplus::Bitmap file(path);
    if (file.GetLastStatus() != Gdiplus::Ok)
        return false;
    Surface picture(static_cast<int>(file.GetWidth()), static_cast<int>(file.GetHeight()));
    if (!picture || !CopyPixels(file, picture))
        return false;
    // The swap comes last, once every step has succeeded; what `out` held before is freed along
    // with `picture`.
    out.Swap(picture);
    return true;
}

bool WriteJpeg(const wchar_t* path, const Surface& picture, int quality) {
    const GdiPlusSession session;
    const Surface flat(Width(picture.Bounds()), Height(picture.Bounds()));
    if (!session || !flat || !HasJpegExtension(path))
        return false;
    const Pixel white = Pixel::From(RGB(255, 255, 255));
    // The file keeps no alpha, so the picture is blended first: a pixel of all zeros lets the
    // white through unchanged.
    std::ranges::transform(picture.Pixels(), flat.Pixels().begin(), [&](Pixel pixel) { return pixel.Over(white); });

    // The bitmap borrows the memory of `flat`, which must therefore outlive it. The format ignores
    // the fourth byte of each pixel.
    Gdiplus::Bitmap file(Width(flat.Bounds()), Height(flat.Bounds()), Stride(flat), PixelFormat32bppRGB,
                         reinterpret_cast<BYTE*>(flat.Pixels().data()));
    const Gdiplus::EncoderParameters parameters = {
        1, {{kQualityParameter, 1, Gdiplus::EncoderParameterValueTypeLong, &quality}}};
    return file.Save(path, &kJpegEncoder, &parameters) == Gdiplus::Ok;
}

}  // namespace image
