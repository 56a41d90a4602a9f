// A plain, flat skin whose frames are drawn in code at the size that is asked for.
#include <algorithm>
#include <cmath>

#include "core/module/KvSharedTools.h"
#include "core/platform/IKvImage.h"
#include "core/platform/IKvSkin.h"
#include "core/platform/IKvWindowServices.h"
#include "core/system/KvCriticalSection.h"
#include "standins/tools/Services.h"
#include "wnd/base/KvGeometry.h"
#include "wnd/base/KvWnd.h"
#include "wnd/base/KvWndPtr.h"

namespace tools {
namespace {

constexpr KvColor kWhite = RGB(255, 255, 255);
constexpr KvColor kAccent = RGB(0, 103, 192);
constexpr KvColor kBrightAccent = RGB(38, 132, 222);
constexpr KvColor kDeepAccent = RGB(0, 74, 140);
constexpr KvColor kPaleAccent = RGB(226, 239, 252);
constexpr KvColor kFocusEdge = RGB(16, 32, 56);
constexpr KvColor kFaintEdge = RGB(208, 211, 217);
constexpr KvColor kFaintFace = RGB(240, 241, 243);

// The two colours that PaintRoundedBox() needs for a frame; the tables below are indexed by frame
// number, so their order matters.
struct Look {
    KvColor edge;
    KvColor face;
};

// Normal, over, pressed, disabled, and the hit mask.
constexpr Look kButtonLooks[] = {
    {RGB(180, 185, 193), kWhite}, {kAccent, kPaleAccent}, {kDeepAccent, kAccent},
    {kFaintEdge, kFaintFace},     {kWhite, kWhite},
};

// Normal, over, pressed and disabled, each unchecked and then checked.
constexpr Look kCheckBoxLooks[] = {
    {RGB(122, 127, 136), kWhite},      {kAccent, kAccent},         {kAccent, kPaleAccent},   {kAccent, kBrightAccent},
    {kDeepAccent, RGB(176, 208, 240)}, {kDeepAccent, kDeepAccent}, {kFaintEdge, kFaintFace}, {kFaintEdge, kFaintEdge},
};

double ScaleFactor() {
    return WindowServices().GetDpiScaler(true)->GetScaleFactor();
}

KvColor PaletteColor(KvPaletteIndex index) {
    return ProductInfo().GetPaletteColor(index);
}

/// Paints a smooth shape, given by the distance of a point from its outline, which is negative inside.
template <class Distance>
void PaintShape(IKvImage& image, KvColor color, Distance distance) {
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            // The distance is taken at the centre of the pixel and turned into coverage over one
            // pixel's width. A centre on the outline gives 0.5, one 0.25 inside gives 0.75, and
            // from half a pixel inside it is 1. This smooths the edges.
            const double coverage = std::clamp(0.5 - distance(x + 0.5, y + 0.5), 0.0, 1.0);
            const RECT pixel = {x, y, x + 1, y + 1};
            image.FillRectangle(&pixel, color, static_cast<int>(std::lround(coverage * kKvOpaque)));
        }
    }
}

/// A control asks for the same frame under the cursor as with the focus, so the skin looks for itself. The origin of
/// the target is the corner of the control that is being drawn.
bool IsDrawingFocusedControl(IKvImage& target) {
    const KvWndPtr focused = KvWndPtr::FromFocusWindow(true);
    // Only a windowless control can match here. Its corner within the host window is compared with
    // the target's origin, and a focused window with an HWND of its own counts as no match.
    return focused && !focused->HasOwnHWND() && KvTopLeft(focused->GetRectInHost()) == *target.GetOrigin();
}

// Paints the whole box in the edge colour and then a smaller one in the face colour on top, so the
// order of the two calls matters.
void PaintRoundedBox(IKvImage& image, const Look& look, bool focused) {
    constexpr double kCornerRadius = 3.5;
    const double radius = kCornerRadius * ScaleFactor();
    // Whole pixels keep the edge sharp, and it never vanishes. At a scale of 1.5 the edge is 1
    // pixel wide, or 3 with the focus.
    const double edgeWidth = std::max(std::floor(ScaleFactor() * (focused ? 2 : 1)), 1.0);
    const double halfWidth = image.GetWidth() / 2.0;
    const double halfHeight = image.GetHeight() / 2.0;
    const auto distance = [&](double x, double y) {
        // How far a point lies, along one axis, beyond the inner core that ends one radius before
        // the sides. With a width of 20 and a radius of 3.5 the core spans 3.5 to 16.5, so x = 1
        // gives 2.5.
        const auto beyondCore = [&](double at, double half) {
            return std::max(std::abs(at - half) - half + radius, 0.0);
        };
        // Combining both axes rounds the corners. Within the core the result stays at -radius,
        // which is deep enough for full coverage: at scale 1 with the focus the face gets -3.5 + 2
        // = -1.5.
        return std::hypot(beyondCore(x, halfWidth), beyondCore(y, halfHeight)) - radius;
    };
    PaintShape(image, focused ? kFocusEdge : look.edge, distance);
    // Adding the edge's width moves the outline inwards by that much, leaving a ring of the first
    // colour.
    PaintShape(image, look.face, [&](double x, double y) { return distance(x, y) + edgeWidth; });
}

/// In parts of the box's side.
struct Spot {
    double x, y;
};

// The distance from a spot to a line segment. The two ends must differ, as their squared distance
// is the divisor.
double DistanceToStroke(Spot spot, Spot from, Spot to) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    // The projection on the segment, 0 at its start and 1 at its end. Clamping makes spots past an
    // end measure to that end, which gives round caps: from (0, 0) to (1, 0), the spot (1.5, 0) is
    // 0.5 away.
    const double along = std::clamp(((spot.x - from.x) * dx + (spot.y - from.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(spot.x - from.x - along * dx, spot.y - from.y - along * dy);
}

void PaintTick(IKvImage& image) {
    constexpr Spot kStart = {0.27, 0.52}, kTurn = {0.43, 0.68}, kEnd = {0.74, 0.34};
    constexpr double kHalfThickness = 0.055;
    const double side = image.GetWidth();
    PaintShape(image, kWhite, [&](double x, double y) {
        const Spot spot = {x / side, y / side};
        // The smaller distance joins both strokes into one shape. Multiplying by the side returns
        // to pixels, which PaintShape() needs for its one-pixel smoothing; in a box of 15 pixels
        // the half thickness is 0.825.
        return (std::min(DistanceToStroke(spot, kStart, kTurn), DistanceToStroke(spot, kTurn, kEnd)) - kHalfThickness) *
               side;
    });
}

void PaintDialogBack(IKvImage& image, int, bool) {
    constexpr RECT kEverything = {};
    image.FillRectangle(&kEverything, PaletteColor(KvPaletteIndex::DialogBackground));
}

void PaintButton(IKvImage& image, int frame, bool focused) {
    // The frame needs no check here, because Element::Draw() has compared it with a count taken
    // from this same table.
    PaintRoundedBox(image, kButtonLooks[frame], focused);
}

void PaintCheckBox(IKvImage& image, int frame, bool focused) {
    PaintRoundedBox(image, kCheckBoxLooks[frame], focused);
    // Odd frames are the checked ones: frame 3 is "over" and checked, frame 2 "over" and
    // unchecked.
    if (frame % 2 == 1)
        PaintTick(image);
}

// Describes one element to Element, which does the rest. The size applies at a scale factor of 1,
// and paint receives a canvas that already has its final size.
struct Design {
    const wchar_t* item;
    SIZE size;
    int frameCount;
    bool isOpaque;
    void (*paint)(IKvImage& image, int frame, bool focused);
};

class Element final : public IKvSkinElement {
public:
    explicit Element(const Design& design) : design_(design) {}

    bool IsNamed(const wchar_t* item) const { return KvStringEqualNoCase(item, design_.item); }

    // Asking has an effect: GetImage() creates the canvas if there is none yet.
    bool IsValid() override { return GetImage() != nullptr; }
    bool NeedsBackground() override { return !design_.isOpaque; }
    int GetFrameCount() override { return design_.frameCount; }

    void Draw(IKvImage* target, const RECT* rect, int frame) override {
        // Held for the whole drawing, since all draws of this element share one canvas. GetImage()
        // enters the same lock again on this thread through IsValid(), so the lock must allow
        // that.
        const KvCriticalSectionLock lock(lock_);
        // IsValid() has to come before Create(), because it is what makes canvas_ non-null. If a
        // check fails, the target stays untouched.
        if (frame < 0 || frame >= design_.frameCount || !IsValid() ||
            !canvas_->Create(rect->right - rect->left, rect->bottom - rect->top))
            return;
        design_.paint(*canvas_, frame, IsDrawingFocusedControl(*target));
        canvas_->DrawTo(target, rect);
    }

    /// Our own loader holds the image module for as long as the canvas lives, whoever else unloads it.
    IKvImage* GetImage() override {
        const KvCriticalSectionLock lock(lock_);
        // A failed creation leaves null behind, so the next call tries again.
        if (!canvas_)
            canvas_ = KvCreateImage();
        return canvas_.Get();
    }

    // Rounds to the nearest pixel, halves upwards: 75 by 23 at a scale of 1.5 is 112.5 by 34.5 and
    // becomes 113 by 35.
    SIZE* GetFrameSize(SIZE* out) override {
        *out = {std::lround(design_.size.cx * ScaleFactor()), std::lround(design_.size.cy * ScaleFactor())};
        return out;
    }

private:
    Design design_;
    KvCriticalSection lock_;
    KvOwnedPtr<IKvImage> canvas_;
};

class FlatSkin final : public IKvSkin, IKvSkinPanelHook {
public:
    void Prepare() override {}
    void CompleteSetup(bool) override {}

    // Null for an unknown frame or item. A returned element belongs to the skin and must not be
    // deleted.
    IKvSkinElement* GetElement(const wchar_t* frame, const wchar_t* item, bool) override {
        for (Element& element : elements_) {
            if (KvStringEqualNoCase(frame, L"Frame") && element.IsNamed(item))
                return &element;
        }
        return nullptr;
    }

    KvColor GetThemeColor(const wchar_t* themeKey, const wchar_t* name, KvColor fallback, bool, bool, bool) override {
        const bool isButton = KvStringEqualNoCase(themeKey, L"Frame::Button");
        const struct {
            const wchar_t* name;
            // Rebuilt at each call, as the pressed colour depends on the key: a pressed button has
            // a dark face and needs white text.
            KvColor color;
        } colors[] = {
            {L"TextColor", PaletteColor(KvPaletteIndex::Text)},
            {L"OverTextColor", PaletteColor(KvPaletteIndex::HoverText)},
            {L"PressedTextColor", isButton ? kWhite : kDeepAccent},
            {L"DisabledTextColor", PaletteColor(KvPaletteIndex::DisabledText)},
        };
        for (const auto& entry : colors) {
            if (KvStringEqualNoCase(name, entry.name))
                return entry.color;
        }
        return fallback;
    }

    IKvSkinPanelHook* GetPanelHook() override { return this; }

    void Apply(IKvImage* panel) override {
        RECT bounds;
        panel->FrameRectangle(panel->GetClipRect(&bounds), kFaintEdge);
    }

private:
    // Found by name, so their order is free. Only the dialog background is opaque; the rounded
    // corners of the other two let the background show, which NeedsBackground() reports.
    Element elements_[3] = {
        Element({L"DialogBack", {16, 16}, 1, true, PaintDialogBack}),
        Element({L"Button", {75, 23}, std::ssize(kButtonLooks), false, PaintButton}),
        Element({L"CheckBox", {15, 15}, std::ssize(kCheckBoxLooks), false, PaintCheckBox}),
    };
};

}  // namespace

IKvSkin& Skin() {
    static FlatSkin skin;
    return skin;
}

}  // namespace tools
