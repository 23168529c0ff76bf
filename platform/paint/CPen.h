// CPen: the line style, width and colour used for lines and the outlines of shapes.
#pragma once

#include "platform/paint/CGdiObject.h"

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_DASHDOTDOT = 4;
inline constexpr int PS_NULL = 5;
/// Shapes drawn with this pen keep their outline inside their bounding rectangle.
inline constexpr int PS_INSIDEFRAME = 6;

struct LOGPEN
{
    UINT lopnStyle = PS_SOLID;
    CPoint lopnWidth;
    COLORREF lopnColor = 0;
};

class CPen : public CGdiObject
{
public:
    CPen() : CGdiObject(Kind::Pen) {}
    /// A created pen; see CreatePen.
    CPen(int style, int width, COLORREF color);

    /// Width 0 or 1 is a one-pixel pen. The dash styles hold only for one-pixel pens; wider
    /// ones draw solid, as the framework's do. A style outside PS_SOLID..PS_INSIDEFRAME or a
    /// negative width is refused.
    BOOL CreatePen(int style, int width, COLORREF color);
    BOOL CreatePenIndirect(const LOGPEN* logPen);
    BOOL CreateStockObject(int index);
    /// False when the pen was not created.
    BOOL GetLogPen(LOGPEN* logPen) const;
    BOOL DeleteObject() override;

private:
    LOGPEN m_logPen;
};
