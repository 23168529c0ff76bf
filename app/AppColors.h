// The application's colour table: the colours views, panels and monitors ask for by kind. Some
// kinds are the user's view and monitor colours of the profile, the rest are fixed.
#pragma once

#include "platform/paint/GdiTypes.h"

class CAppProfile;

/// A palette-relative colour reference (the 0x02 flag byte over RGB).
constexpr COLORREF PaletteRgb(unsigned int r, unsigned int g, unsigned int b)
{
    return 0x02000000u | RGB(r, g, b);
}

/// The colour of `kind`: the profile's view colours (kinds 0 to 8 and 12 to 17), its monitor
/// colours (100 to 107, 109, 113, 115 to 117) or a fixed colour; 0 for a kind not in the table.
COLORREF GetAppColor(const CAppProfile& profile, int kind);
