// The image module, KvImage.dll. The order of the operations is binary interface.
// Arguments with a default are the module's own affair: we always pass that value.
#pragma once

#include <climits>
#include <cstdint>

#include "core/platform/KvColor.h"
#include "core/platform/KvSiblingExports.h"
#include "core/platform/Win32.h"

constexpr int kKvOpaque = 255;
constexpr int kKvNoWidthLimit = INT_MAX;

/// Flags for measuring and drawing text.
namespace KvTextFlag {
constexpr uint32_t kCenter = 0x1;
constexpr uint32_t kRight = 0x2;
constexpr uint32_t kVerticalCenter = 0x4;
constexpr uint32_t kBottom = 0x8;
constexpr uint32_t kSingleLine = 0x100;
constexpr uint32_t kAlways = 0x10000;  ///< Set for the text of every control.
constexpr uint32_t kUnderline = 0x400000;
}  // namespace KvTextFlag

/// How an image takes part in drawing.
enum class KvImageMode : int { Default = 0, Opaque = 1, Blend = 32 };

class IKvFont {
public:
    virtual void Release() = 0;
    virtual HFONT GetHandle() = 0;

protected:
    ~IKvFont() = default;
};

/// A 32-bit surface with alpha and a device context. Drawing is moved by the origin and cut to the clip rectangle.
class IKvImage {
public:
    virtual ~IKvImage() = default;
    virtual bool Load(const wchar_t* path, int option1 = 0, int option2 = 0, int option3 = -1, bool option4 = true,
                      int option5 = 0, int option6 = 0, bool option7 = false, bool option8 = false) = 0;
    /// The extension chooses the format.
    virtual bool Save(const wchar_t* path, int quality) = 0;
    virtual void CopyFrom(IKvImage* source) = 0;
    virtual bool Create(int width, int height, HDC compatibleDc = nullptr, bool option = false) = 0;
    /// Makes this image what the screen shows in the rectangle.
    virtual void PrepareSurface(const RECT* screenRect, int option1, int option2, int alpha = kKvOpaque,
                                void* option3 = nullptr, bool option4 = true, bool option5 = true) = 0;
    virtual KvImageMode GetMode() = 0;
    virtual void SetMode(KvImageMode mode) = 0;
    virtual void DrawToDc(HDC target, const RECT* destination, const RECT* source, bool option) = 0;
    virtual void CopyRectTo(IKvImage* target, const RECT* destination, const RECT* source) = 0;
    /// Composites the whole image over the rectangle.
    virtual void DrawTo(IKvImage* target, const RECT* destination, int option = 0) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2, KvColor color, int alpha = kKvOpaque) = 0;
    virtual void FrameRectangle(const RECT* rect, KvColor color, int alpha = kKvOpaque) = 0;
    virtual void FrameRectangleTwoColor(const RECT* rect, KvColor topLeft, KvColor bottomRight,
                                        int alpha = kKvOpaque) = 0;
    /// Narrows the rectangle to the text drawn.
    virtual void RenderText(const wchar_t* text, RECT* rect, KvColor color, IKvFont* font, uint32_t flags,
                            int option = -1, int alpha = kKvOpaque) = 0;
    /// An empty rectangle means the whole image.
    virtual void FillRectangle(const RECT* rect, KvColor color, int alpha = kKvOpaque, int option = kKvOpaque) = 0;
    /// Blends a grid of colours, given row by row.
    virtual void FillGradient(const RECT* rect, const KvColor* colors, int columns, int rows) = 0;
    virtual void FilterRect(const RECT* rect, int filter = 2, int strength = 3) = 0;
    virtual void EnableFrameEffect(bool enable) = 0;
    /// The room that the frame effect needs around the content, or null.
    virtual RECT* GetFrameMargins(RECT* out) = 0;
    virtual void SetFrameEffectFlag(bool flag) = 0;
    virtual int GetAlpha() = 0;
    virtual void SetAlpha(int alpha) = 0;
    /// Follows RenderText. An empty rectangle means the whole image.
    virtual void FinishTextArea(int alpha, const RECT* rect) = 0;
    /// 0xAARRGGBB.
    virtual uint32_t GetPixel(int x, int y) = 0;
    /// An all-zero rectangle removes the clip.
    virtual void SetClipRect(const RECT* rect, bool option = true) = 0;
    /// Null when no clip is set.
    virtual RECT* GetClip(RECT* out, bool option1 = true, bool option2 = true) = 0;
    virtual void SetOrigin(POINT origin) = 0;
    virtual POINT* GetOrigin() = 0;
    virtual void EnablePaintTarget(bool enable = true) = 0;
    virtual SIZE* GetSize(SIZE* out) = 0;
    /// The clip rectangle, or the whole image when none is set.
    virtual RECT* GetClipRect(RECT* out) = 0;
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    virtual bool HasHdc() = 0;
    virtual HDC GetHdc() = 0;
    virtual void SetDrawOption(int option) = 0;
};

class IKvTextRenderer {
public:
    /// The caller releases the font.
    virtual IKvFont* FontFromHandle(HFONT handle) = 0;
    /// The caller releases the font.
    virtual IKvFont* MakeFont(int sizePercent, int weightPercent, bool italic) = 0;
    /// Shared: never released.
    virtual IKvFont* GetDefaultFont() = 0;
    /// A null font is the default font; an empty text is one line high.
    virtual void MeasureText(SIZE* out, const wchar_t* text, IKvFont* font, uint32_t flags, int maxWidth) = 0;

protected:
    ~IKvTextRenderer() = default;
};

class IKvImageRecycler {
public:
    /// Takes an image back in place of its deletion.
    virtual void ReleaseImage(IKvImage* image) = 0;

protected:
    ~IKvImageRecycler() = default;
};

class IKvImageApp : public IKvModuleApp {
public:
    /// The caller owns the image.
    virtual IKvImage* CreateImage() = 0;
    virtual IKvTextRenderer* GetTextRenderer() = 0;
    virtual IKvImageRecycler* GetImageRecycler() = 0;
};
