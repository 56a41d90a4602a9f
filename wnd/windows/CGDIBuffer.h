// What a window draws into: an off-screen image of the image module.
#pragma once

#include "core/containers/KvArray.h"
#include "core/platform/IKvImage.h"

class CGDIBuffer {
public:
    /// What becomes of the image when the buffer lets go of it.
    enum class Disposal { Keep, Delete, Recycle };

    CGDIBuffer() = default;
    CGDIBuffer(IKvImage* image, Disposal disposal) : image_(image), disposal_(disposal) {}
    CGDIBuffer(const CGDIBuffer&) = delete;
    CGDIBuffer& operator=(const CGDIBuffer&) = delete;
    virtual ~CGDIBuffer() { Release(); }

    /// Resizes the image, or makes one. On failure the buffer is left without.
    bool Create(int width, int height, HDC compatibleDc);
    void Release();

    /// Never null in the buffer that OnDraw is given.
    IKvImage* GetImage() const { return image_; }
    bool IsReady() const { return image_ && image_->HasHdc(); }

    // These do nothing unless the buffer is ready.

    bool SaveDC();
    bool RestoreDC();
    void DrawLine(int x1, int y1, int x2, int y2, KvColor color);
    /// Replaces the target's pixels, without blending.
    void CopyTo(IKvImage* target, const RECT& destination, const RECT& source);

private:
    IKvImage* image_ = nullptr;
    KvNumberArray<int> savedDcs_;
    Disposal disposal_ = Disposal::Delete;
};

/// Puts an image in a mode for the length of a scope.
class KvScopedImageMode {
public:
    KvScopedImageMode(IKvImage& image, KvImageMode mode) : image_(image), saved_(image.GetMode()) {
        image_.SetMode(mode);
    }
    KvScopedImageMode(const KvScopedImageMode&) = delete;
    KvScopedImageMode& operator=(const KvScopedImageMode&) = delete;
    ~KvScopedImageMode() { image_.SetMode(saved_); }

private:
    IKvImage& image_;
    KvImageMode saved_;
};
