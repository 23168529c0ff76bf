// PaletteScale: values onto the palette.
#include "viewer/fields/PaletteScale.h"

#include <algorithm>
#include <cmath>

// Both checks on the width are needed: a NaN width compares unequal to 0 and would pass the first
// alone.
double PaletteCoordinate(double v, double min, double max)
{
    const double width = max - min;
    if (std::isnan(v) || !(width != 0) || std::isnan(width))
        return 0;
    const double t = (v - min) / width;
    // An infinite v over an infinite width is inf / inf, a NaN that passes the checks above.
    return std::isnan(t) ? 0 : t;
}

int PaletteIndex(double v, double min, double max)
{
    const double t = PaletteCoordinate(v, min, max) * 255;
    // Clamped before the cast, since converting a double outside int's range is undefined; the
    // cast truncates, so 127.5 gives entry 127.
    return static_cast<int>(std::clamp(t, 0.0, 255.0));
}
