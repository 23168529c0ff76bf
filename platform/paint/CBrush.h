// CBrush: how the inside of shapes and filled rectangles is painted: a solid colour, or
// nothing (the null brush).
#pragma once

#include "platform/paint/CGdiObject.h"

inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = BS_NULL;
inline constexpr UINT BS_HATCHED = 2;
inline constexpr UINT BS_PATTERN = 3;
/// Hatch of a BS_HATCHED brush: lines from the top left to the bottom right, 8 pixels apart.
inline constexpr int HS_FDIAGONAL = 2;

class CBitmap;

struct LOGBRUSH
{
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    /// Pattern brushes: the 8 x 8 pattern, row y in bits 8y..8y+7, the leftmost pixel in the
    /// row's highest bit; a set bit is a white pixel of the pattern bitmap.
    std::uintptr_t lbHatch = 0;
};
static_assert(sizeof(std::uintptr_t) >= 8, "a pattern brush keeps its 64 bits in lbHatch");

class CBrush : public CGdiObject
{
public:
    CBrush() : CGdiObject(Kind::Brush) {}
    /// A created solid brush.
    explicit CBrush(COLORREF color);

    BOOL CreateSolidBrush(COLORREF color);
    /// A brush repeating the top left 8 x 8 pixels of a two-colour bitmap from the device's
    /// origin: white pixels paint in the context's background colour, the others in its text
    /// colour. A bitmap smaller than 8 x 8 is refused.
    BOOL CreatePatternBrush(const CBitmap* bitmap);
    /// Hatch lines in `color` (HS_FDIAGONAL only; other hatches are refused); between them
    /// the context's background colour in the OPAQUE background mode, the picture otherwise.
    BOOL CreateHatchBrush(int index, COLORREF color);
    /// Solid, null, HS_FDIAGONAL hatched and pattern brushes only; other styles are refused.
    BOOL CreateBrushIndirect(const LOGBRUSH* logBrush);
    BOOL CreateStockObject(int index);
    /// False when the brush was not created.
    BOOL GetLogBrush(LOGBRUSH* logBrush) const;
    BOOL DeleteObject() override;

private:
    LOGBRUSH m_logBrush;
};
