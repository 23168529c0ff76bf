// CDialogEx: background colour.
#include "platform/window/CDialogEx.h"

IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

void CDialogEx::SetBackgroundColor(COLORREF color, BOOL bRepaint)
{
    m_backgroundColor = color;
    m_hasBackground = true;
    if (bRepaint)
        Invalidate();
}
