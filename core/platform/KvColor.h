#pragma once

#include <cstdint>

/// 0x00BBGGRR, as the RGB macro makes it.
using KvColor = uint32_t;

/// Stands for "not set" wherever a colour has a default.
constexpr KvColor kKvDefaultColor = 0xFFFFFFFF;

/// The entries of the product's palette that we use.
enum class KvPaletteIndex : int {
    TooltipText = 0,
    TooltipBackground = 1,
    EdgeLight = 2,
    EdgeShadow = 3,
    DialogBackground = 4,
    Text = 34,
    DisabledText = 35,
    HoverText = 36,
};
