// HlsColor: HLS to RGB and back.
#include "viewer/dialogs/HlsColor.h"

#include <algorithm>

namespace
{
/// One channel of the HLS conversion for the hue offset t.
double HlsChannel(double p, double q, double t)
{
    // One turn is enough, because the callers pass a hue of 0 to 1 shifted by at most a third.
    if (t < 0)
        t += 1;
    else if (t > 1)
        t -= 1;
    // Over one turn the channel climbs from p to q in the first sixth, stays at q up to a half,
    // falls back to p by two thirds and then stays there.
    if (6 * t < 1)
        return p + (q - p) * 6 * t;
    if (2 * t < 1)
        return q;
    if (3 * t < 2)
        return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

BYTE ChannelByte(double value)
{
    return static_cast<BYTE>(std::clamp(static_cast<int>(value * 255), 0, 255));
}
} // namespace

COLORREF HlsToRgb(const THlsColor& hls)
{
    const double l = hls.lightness;
    const double s = hls.saturation;
    if (s == 0)
    {
        const BYTE grey = ChannelByte(l);
        return RGB(grey, grey, grey);
    }
    // q is the highest channel and p the lowest, with l midway: l = 0.5 and s = 1 give q = 1 and p
    // = 0.
    const double q = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    return RGB(ChannelByte(HlsChannel(p, q, hls.hue + 1.0 / 3)),
               ChannelByte(HlsChannel(p, q, hls.hue)),
               ChannelByte(HlsChannel(p, q, hls.hue - 1.0 / 3)));
}

THlsColor RgbToHls(COLORREF rgb)
{
    const double r = GetRValue(rgb) / 255.0;
    const double g = GetGValue(rgb) / 255.0;
    const double b = GetBValue(rgb) / 255.0;
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    THlsColor hls;
    hls.lightness = (high + low) / 2;
    // Greys leave here, which also keeps the divisions by d below from dividing by zero.
    if (high == low)
        return hls;
    const double d = high - low;
    hls.saturation = hls.lightness < 0.5 ? d / (high + low) : d / (2 - high - low);
    double hue;
    if (r == high)
        hue = (g - b) / d;
    else if (g == high)
        hue = 2 + (b - r) / d;
    else
        hue = 4 + (r - g) / d;
    hue /= 6;
    // Hues between magenta and red come out negative: for (255, 0, 255) the red branch gives -1,
    // then -1/6, which wraps to 5/6.
    if (hue < 0)
        hue += 1;
    hls.hue = hue;
    return hls;
}
