// What a tooltip looks like.
#include "core/module/KvSharedTools.h"
#include "wnd/base/KvTextMetrics.h"
#include "wnd/base/KvWndServices.h"
#include "wnd/tooltip/KvTooltipWnd.h"

namespace {

constexpr KvColor kBlack = RGB(0, 0, 0);
constexpr KvColor kWhite = RGB(255, 255, 255);
constexpr int kGradientStep = 30;
constexpr int kPanelAlpha = 180;

// The image module's own options.
constexpr int kBackdropOption = 3;
constexpr int kPictureDrawOption = 2;
constexpr int kPictureDrawToOption = 1;

constexpr RECT kWholeImage = {};

KvColor ColorOr(KvColor color, KvPaletteIndex fallback) {
    return color == kKvDefaultColor ? KvGetPaletteColor(fallback) : color;
}

KvColor Brightened(KvColor color, int step) {
    const auto shift = [&](int channel) { return std::clamp(channel + step, 0, UCHAR_MAX); };
    return (color & ~kWhite) | RGB(shift(GetRValue(color)), shift(GetGValue(color)), shift(GetBValue(color)));
}

bool IsLight(KvColor color) {
    constexpr int kMiddle = 0x80;
    return std::min({GetRValue(color), GetGValue(color), GetBValue(color)}) > kMiddle;
}

/// A gradient through which the blurred screen shows.
bool PaintTranslucentPanel(IKvImage& out, const KvTooltipJob& job, const RECT& content) {
    out.PrepareSurface(&job.rect, 0, kBackdropOption);
    out.FilterRect(&content);

    const KvOwnedPtr<IKvImage> panel = KvCreateImage();
    if (!panel || !panel->Create(KvWidth(content), KvHeight(content)))
        return false;
    const KvColor middle = ColorOr(job.options.backgroundColor, KvPaletteIndex::TooltipBackground);
    const KvColor corners[] = {Brightened(middle, kGradientStep), middle, middle, Brightened(middle, -kGradientStep)};
    RECT storage;
    const RECT* whole = panel->GetClipRect(&storage);
    panel->FillGradient(whole, corners, 2, 2);
    panel->FrameRectangle(whole, ColorOr(job.options.frameColor, KvPaletteIndex::TooltipText));
    panel->SetAlpha(kPanelAlpha);
    panel->DrawTo(&out, &content);
    return true;
}

bool PaintFlatPanel(IKvImage& out, SIZE size, KvColor textColor) {
    if (!out.Create(size.cx, size.cy))
        return false;
    out.FillRectangle(&kWholeImage, IsLight(textColor) ? kBlack : kWhite);
    return true;
}

void ApplySkinToPanel(IKvImage& out) {
    IKvSkin* skin = KvGetSkin();
    if (IKvSkinPanelHook* hook = skin ? skin->GetPanelHook() : nullptr)
        hook->Apply(&out);
}

void PaintContent(IKvImage& out, const KvTooltipJob& job, const RECT& content, SIZE textSize, KvColor textColor) {
    constexpr int kPadding = kKvTooltipPadding;
    CLayoutHelper layout(KvDeflate(content, {kPadding, kPadding, kPadding, kPadding}));
    if (!job.text.IsEmpty()) {
        RECT textRect = job.options.pictureAboveText ? layout.TakeBottom(textSize.cy, kPadding).freeRect
                                                     : layout.TakeRight(textSize.cx, kPadding).freeRect;
        out.RenderText(job.text, &textRect, textColor, job.options.font ? job.options.font : KvGetDefaultFont(), 0);
    }
    if (job.picture) {
        job.picture->SetDrawOption(kPictureDrawOption);
        job.picture->DrawTo(&out, &layout.freeRect, kPictureDrawToOption);
    }
    out.FinishTextArea(kKvOpaque, &kWholeImage);
}

}  // namespace

KvOwnedPtr<IKvImage> KvTooltipWnd::Render(const KvTooltipJob& job, SIZE textSize, const RECT& margins) {
    KvOwnedPtr<IKvImage> out = KvCreateImage();
    if (!out)
        return {};
    const SIZE size = KvSizeOf(job.rect);
    const RECT content = KvDeflate(KvMakeRect(size), margins);
    const KvColor textColor = ColorOr(job.options.textColor, KvPaletteIndex::TooltipText);
    const bool isTranslucent = job.options.translucentPanel;
    if (!(isTranslucent ? PaintTranslucentPanel(*out, job, content) : PaintFlatPanel(*out, size, textColor)))
        return {};

    if (margins != RECT{}) {
        out->EnableFrameEffect(true);
        out->SetFrameEffectFlag(false);
    }
    if (!isTranslucent)
        ApplySkinToPanel(*out);
    PaintContent(*out, job, content, textSize, textColor);
    return out;
}
