// CBrush: creation and the stock brushes.
#include "platform/paint/CBrush.h"

#include "platform/paint/CBitmap.h"

#include <cstdint>

// Builds brush descriptions and keeps the accepted one in m_logBrush. The solid, hatch, pattern
// and stock calls each fill a LOGBRUSH and pass it to CreateBrushIndirect, which alone checks the
// style and marks the brush as created. Readers get a copy through GetLogBrush.
CBrush::CBrush(COLORREF color) : CBrush()
{
    CreateSolidBrush(color);
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    LOGBRUSH logBrush;
    logBrush.lbColor = color;
    return CreateBrushIndirect(&logBrush);
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* logBrush)
{
    // Checked before anything is stored, so a refused description leaves the brush as it was.
    if (!CanChange() || !logBrush ||
        (logBrush->lbStyle != BS_SOLID && logBrush->lbStyle != BS_NULL &&
         logBrush->lbStyle != BS_PATTERN &&
         !(logBrush->lbStyle == BS_HATCHED && logBrush->lbHatch == HS_FDIAGONAL)))
        return FALSE;
    m_logBrush = *logBrush;
    SetCreated(true);
    return TRUE;
}

BOOL CBrush::CreateHatchBrush(int index, COLORREF color)
{
    LOGBRUSH logBrush;
    logBrush.lbStyle = BS_HATCHED;
    logBrush.lbColor = color;
    logBrush.lbHatch = static_cast<std::uintptr_t>(index);
    return CreateBrushIndirect(&logBrush);
}

// Takes a snapshot of the pixels, so the bitmap may change or go away afterwards.
BOOL CBrush::CreatePatternBrush(const CBitmap* bitmap)
{
    if (!bitmap || !bitmap->GetSafeHandle() || bitmap->GetWidth() < 8 || bitmap->GetHeight() < 8)
        return FALSE;
    std::uint64_t bits = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (bitmap->GetPixelColor(x, y) == RGB(255, 255, 255))
                bits |= std::uint64_t{1} << (8 * y + 7 - x);
    LOGBRUSH logBrush;
    logBrush.lbStyle = BS_PATTERN;
    logBrush.lbHatch = static_cast<std::uintptr_t>(bits);
    return CreateBrushIndirect(&logBrush);
}

BOOL CBrush::CreateStockObject(int index)
{
    switch (index)
    {
    case WHITE_BRUSH:
        return CreateSolidBrush(RGB(255, 255, 255));
    case LTGRAY_BRUSH:
        return CreateSolidBrush(RGB(192, 192, 192));
    case GRAY_BRUSH:
        return CreateSolidBrush(RGB(128, 128, 128));
    case DKGRAY_BRUSH:
        return CreateSolidBrush(RGB(64, 64, 64));
    case BLACK_BRUSH:
        return CreateSolidBrush(RGB(0, 0, 0));
    case NULL_BRUSH:
    {
        LOGBRUSH logBrush;
        // The default style is solid, so the null style must be set explicitly.
        logBrush.lbStyle = BS_NULL;
        return CreateBrushIndirect(&logBrush);
    }
    default:
        return FALSE;
    }
}

BOOL CBrush::GetLogBrush(LOGBRUSH* logBrush) const
{
    if (!GetSafeHandle() || !logBrush)
        return FALSE;
    *logBrush = m_logBrush;
    return TRUE;
}

BOOL CBrush::DeleteObject()
{
    if (!CGdiObject::DeleteObject())
        return FALSE;
    // Back to the defaults, but only once the base class has agreed to the deletion.
    m_logBrush = LOGBRUSH();
    return TRUE;
}
