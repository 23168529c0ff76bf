// HlsColor: the hue–lightness–saturation colour model of the colour picker (each component
// 0..1) and its conversion to and from RGB colours.
#pragma once

#include "platform/paint/GdiTypes.h"

struct THlsColor
{
    double hue = 0;
    double lightness = 0;
    double saturation = 0;
};

/// The RGB colour of an HLS colour; each channel truncated towards zero from value × 255.
COLORREF HlsToRgb(const THlsColor& hls);
/// The HLS colour of an RGB colour; a grey has hue and saturation 0.
THlsColor RgbToHls(COLORREF rgb);
