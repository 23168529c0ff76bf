// CPen: creation and the stock pens.
#include "platform/paint/CPen.h"

// Each way of creating a pen ends in CreatePen, which checks the arguments, records them in
// m_logPen and only then marks the pen created. GetLogPen copies that record out and DeleteObject
// resets it. A refused request returns before anything is stored, so this constructor with a bad
// style or width leaves an uncreated pen.
CPen::CPen(int style, int width, COLORREF color) : CPen()
{
    CreatePen(style, width, color);
}

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    if (!CanChange() || style < PS_SOLID || style > PS_INSIDEFRAME || width < 0)
        return FALSE;
    m_logPen.lopnStyle = static_cast<UINT>(style);
    m_logPen.lopnWidth = CPoint(width, 0);
    m_logPen.lopnColor = color;
    SetCreated(true);
    return TRUE;
}

BOOL CPen::CreatePenIndirect(const LOGPEN* logPen)
{
    if (!logPen)
        return FALSE;
    // Only x carries the width; y is ignored, and CreatePen stores 0 there.
    return CreatePen(static_cast<int>(logPen->lopnStyle), logPen->lopnWidth.x, logPen->lopnColor);
}

BOOL CPen::CreateStockObject(int index)
{
    switch (index)
    {
    case WHITE_PEN:
        return CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
    case BLACK_PEN:
        return CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    case NULL_PEN:
        return CreatePen(PS_NULL, 0, RGB(0, 0, 0));
    default:
        return FALSE;
    }
}

BOOL CPen::GetLogPen(LOGPEN* logPen) const
{
    if (!GetSafeHandle() || !logPen)
        return FALSE;
    *logPen = m_logPen;
    return TRUE;
}

BOOL CPen::DeleteObject()
{
    if (!CGdiObject::DeleteObject())
        return FALSE;
    m_logPen = LOGPEN();
    return TRUE;
}
