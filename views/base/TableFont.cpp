// The font table's records as fonts.
#include "views/base/TableFont.h"

#include "views/IFontLookupTable.h"

#include "platform/paint/CDC.h"
#include "platform/paint/CFont.h"

#include <cstring>

// Fills a LOGFONT from the table's record, creates the caller's font from it and selects that font
// into the context. A record marked as the system default counts as missing, and selection comes
// last, so false means the context was left alone.
bool SelectTableFont(CDC& dc, CFont& font, int kind)
{
    const TFontChoice* chosen = TRegistry<const IFontLookupTable>::Get().GetFont(kind);
    if (!chosen || chosen->systemDefault)
        return false;
    LOGFONT logFont;
    logFont.lfHeight = chosen->height;
    logFont.lfWidth = chosen->width;
    if (chosen->weight != 0)
        logFont.lfWeight = chosen->weight;
    logFont.lfEscapement = chosen->escapement;
    std::strncpy(logFont.lfFaceName, chosen->face.GetString(), LF_FACESIZE - 1);
    if (!font.CreateFontIndirect(&logFont))
        return false;
    dc.SelectObject(&font);
    return true;
}
