// The application's font kinds: small labels, vertical labels, the interface font, two bold
// titles and the dialog font.
#pragma once

#include "views/IFontLookupTable.h"

#include <array>

/// The six fonts by kind 1 to 6 (index kind - 1). Kinds 4 and 5 are equal but separate fonts.
std::array<TFontChoice, 6> MakeAppFonts();
