// CBrush: how the inside of shapes and filled rectangles is painted: a solid colour, or
// nothing (the null brush).
#pragma once

#include "platform/paint/CGdiObject.h"

inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = BS_NULL;

struct LOGBRUSH
{
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    std::uintptr_t lbHatch = 0;
};

class CBrush : public CGdiObject
{
public:
    CBrush() : CGdiObject(Kind::Brush) {}
    /// A created solid brush.
    explicit CBrush(COLORREF color);

    BOOL CreateSolidBrush(COLORREF color);
    /// Solid and null brushes only; other styles are refused.
    BOOL CreateBrushIndirect(const LOGBRUSH* logBrush);
    BOOL CreateStockObject(int index);
    /// False when the brush was not created.
    BOOL GetLogBrush(LOGBRUSH* logBrush) const;
    BOOL DeleteObject() override;

private:
    LOGBRUSH m_logBrush;
};
