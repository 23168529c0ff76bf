// CAppFontTable: the application's fonts by kind, as views and panels ask for them. The records
// are made at start-up and dropped at the end; outside that span no kind has a font.
#pragma once

#include "views/IFontLookupTable.h"

#include <array>

class CAppFontTable : public IFontLookupTable
{
public:
    /// Makes the six font records (start-up).
    void Make();
    /// Drops them (the program ends).
    void Clear() { m_bMade = false; }
    /// The font of `kind` (1 to 6); null for any other kind and outside start-up to the end.
    const TFontChoice* GetFont(int kind) const override;

private:
    std::array<TFontChoice, 6> m_fonts;
    bool m_bMade = false;
};
