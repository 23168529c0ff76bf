// The font records of the application's font kinds.
#include "app/AppFonts.h"

// Fills the records by position: CAppFontTable reads kind k from index k - 1, so moving an entry
// changes the font of its kind.
std::array<TFontChoice, 6> MakeAppFonts()
{
    std::array<TFontChoice, 6> fonts;
    fonts[0] = {"Arial", 10, 5, 0, 0, false};
    fonts[1] = {"Arial", 9, 5, 0, 900, false};
    fonts[2] = {"", 0, 0, 0, 0, true};
    fonts[3] = {"Arial", 15, 0, 700, 0, false};
    fonts[4] = {"Arial", 15, 0, 700, 0, false};
    fonts[5] = {"ms sans serif", 8, 0, 0, 0, false};
    return fonts;
}
