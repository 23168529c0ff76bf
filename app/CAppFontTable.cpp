// The application's font records by kind.
#include "app/CAppFontTable.h"

#include "app/AppFonts.h"

// Builds the records and opens GetFont, which answers null before this call and afterwards points
// into the member array.
void CAppFontTable::Make()
{
    m_fonts = MakeAppFonts();
    m_bMade = true;
}

const TFontChoice* CAppFontTable::GetFont(int kind) const
{
    if (!m_bMade || kind < 1 || kind > static_cast<int>(m_fonts.size()))
        return nullptr;
    return &m_fonts[static_cast<std::size_t>(kind - 1)];
}
