// Scaling by the setting "Scale Percent" of the section "Display", or else by the screen's DPI. Windows scale their
// design lengths and then paint pixel for pixel, so a logical unit is a device pixel here.
#include <algorithm>
#include <atomic>
#include <cmath>

#include "standins/tools/Services.h"
#include "standins/tools/WindowServices.h"

namespace tools {
namespace {

constexpr int kSmallestPercent = 50;
constexpr int kLargestPercent = 500;

double ReadFactor() {
    if (const int percent = ReadSetting(L"Display", L"Scale Percent", L"").ToInt())
        return std::clamp(percent, kSmallestPercent, kLargestPercent) / 100.0;
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<double>(dpi) / USER_DEFAULT_SCREEN_DPI : 1.0;
}

class Scaler final : public IKvDpiScaler {
public:
    /// The factor holds for as long as any window does.
    double GetScaleFactor() override {
        if (Windows().IsEmpty())
            Refresh();
        return factor_;
    }

    int Scale(int length, bool) override { return std::lround(length * GetScaleFactor()); }
    void PointToLogical(POINT* out, const POINT* in, KvPointSpace) override { *out = *in; }
    void RectToLogical(RECT* out, const RECT* in, KvRectSpace) override { *out = *in; }
    void RectToDevice(RECT* out, const RECT* in, KvRectSpace) override { *out = *in; }

    void Refresh() { factor_ = ReadFactor(); }

private:
    std::atomic<double> factor_ = 1.0;
};

Scaler scaler;

}  // namespace

IKvDpiScaler& DpiScaler() {
    return scaler;
}

void RefreshScaleFactor() {
    scaler.Refresh();
}

}  // namespace tools
