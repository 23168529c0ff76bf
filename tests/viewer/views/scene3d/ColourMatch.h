// ColourMatch: how the 3-D view's tests tell a lit colour: lighting scales a colour and adds
// some white, so colours are told apart by their direction, not their brightness.
#pragma once

#include "platform/paint/GdiTypes.h"

#include <cmath>

namespace scene3d_test
{
/// The chromaticity distance of two colours (lighting scales a colour and adds some white).
inline double ColourDistance(COLORREF a, COLORREF b)
{
    const double va[3] = {double(GetRValue(a)), double(GetGValue(a)), double(GetBValue(a))};
    const double vb[3] = {double(GetRValue(b)), double(GetGValue(b)), double(GetBValue(b))};
    double dot = 0, na = 0, nb = 0;
    for (int i = 0; i < 3; ++i)
    {
        dot += va[i] * vb[i];
        na += va[i] * va[i];
        nb += vb[i] * vb[i];
    }
    if (na == 0 || nb == 0)
        return na == nb ? 0 : 2;
    return 1 - dot / std::sqrt(na * nb);
}

} // namespace scene3d_test
