// CFont: creation from the logical-font description and the stock fonts.
#include "platform/paint/CFont.h"

#include <cstring>

namespace
{

// Fills in a font's logical description and keeps it in m_logFont; no face is looked up here.
// CreateFont, CreatePointFont and CreateStockObject each build a LOGFONT and hand it to
// CreateFontIndirect, the one place that stores it and marks the font created. Face names are cut
// to 31 characters, and a null name becomes an empty one.
void CopyFaceName(char (&target)[LF_FACESIZE], const char* faceName)
{
    std::memset(target, 0, LF_FACESIZE);
    if (faceName)
        std::strncpy(target, faceName, LF_FACESIZE - 1);
}

} // namespace

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont)
{
    // Stock fonts refuse, and a refused call leaves the present description alone.
    if (!CanChange() || !logFont)
        return FALSE;
    m_logFont = *logFont;
    // The caller's array may be full with no terminator, so the last character is given up for
    // one.
    m_logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    SetCreated(true);
    return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                       BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                       BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, const char* faceName)
{
    LOGFONT logFont;
    logFont.lfHeight = height;
    logFont.lfWidth = width;
    logFont.lfEscapement = escapement;
    logFont.lfOrientation = orientation;
    logFont.lfWeight = weight;
    logFont.lfItalic = italic;
    logFont.lfUnderline = underline;
    logFont.lfStrikeOut = strikeOut;
    logFont.lfCharSet = charSet;
    logFont.lfOutPrecision = outPrecision;
    logFont.lfClipPrecision = clipPrecision;
    logFont.lfQuality = quality;
    logFont.lfPitchAndFamily = pitchAndFamily;
    CopyFaceName(logFont.lfFaceName, faceName);
    return CreateFontIndirect(&logFont);
}

BOOL CFont::CreatePointFont(int pointSize, const char* faceName, CDC* /*dc*/)
{
    LOGFONT logFont;
    // Tenths of a point to pixels at 96 per inch, rounded half away from zero.
    const long long scaled = static_cast<long long>(pointSize) * 96;
    // A size of 120 gives (11520 + 360) / 720 = 16, stored as -16 because negative heights mean
    // the em size.
    logFont.lfHeight = -static_cast<LONG>((scaled + (scaled >= 0 ? 360 : -360)) / 720);
    CopyFaceName(logFont.lfFaceName, faceName);
    return CreateFontIndirect(&logFont);
}

BOOL CFont::CreateStockObject(int index)
{
    LOGFONT logFont;
    logFont.lfHeight = -12;
    switch (index)
    {
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case DEFAULT_GUI_FONT:
        CopyFaceName(logFont.lfFaceName, "Sans");
        break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        CopyFaceName(logFont.lfFaceName, "Monospace");
        logFont.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        break;
    default:
        // StockTable relies on this failure to learn that an index is not a font.
        return FALSE;
    }
    return CreateFontIndirect(&logFont);
}

BOOL CFont::GetLogFont(LOGFONT* logFont) const
{
    if (!GetSafeHandle() || !logFont)
        return FALSE;
    *logFont = m_logFont;
    return TRUE;
}

BOOL CFont::DeleteObject()
{
    // The base class refuses stock and uncreated fonts, so the description is reset only after it
    // agrees.
    if (!CGdiObject::DeleteObject())
        return FALSE;
    m_logFont = LOGFONT();
    return TRUE;
}
