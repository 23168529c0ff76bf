// CRulerWnd: the ruler's step, its double-buffered scale and the cursor-line overlay.
#include "views/base/CRulerWnd.h"

#include "views/base/TableFont.h"

#include "foundation/ValueScale.h"

#include "platform/paint/CDC.h"
#include "platform/paint/CFont.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CPaintDC.h"

// Draws a value scale into a bitmap and copies that bitmap to the window on each paint, with the
// cursor line laid over the copy. SetRange and OnSize compute the major step again and mark the
// bitmap stale, while SetCursorLine leaves it valid, so a moving line costs a copy and one row or
// column of pixels. OnPaint hands the client size to Render, which calls PaintScale when the
// bitmap is stale or has another size.
BEGIN_MESSAGE_MAP(CRulerWnd, CWnd)
ON_WM_PAINT()
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace
{
/// The line over the scale: the scale's pixels turned to their opposite colour, as a white
/// line drawn by exclusive or would show it.
COLORREF Inverse(COLORREF color)
{
    // Each channel is mirrored in 0..255: a grey of 192 becomes 63.
    return RGB(255 - GetRValue(color), 255 - GetGValue(color), 255 - GetBValue(color));
}
} // namespace

CRulerWnd::CRulerWnd(int orientation) : m_nOrientation(orientation)
{
    m_style.lineWidth = 1;
    m_style.minorLength = 3;
    m_style.minorWidth = 1;
    m_style.majorLength = 7;
    m_style.majorWidth = 1;
    m_style.flags = orientation == kVertical ? 2338 : 97;
    m_style.lineColour = RGB(0, 0, 0);
    m_style.textColour = RGB(0, 0, 0);
    m_style.digits = 4;
}

BOOL CRulerWnd::Create(CWnd& parent, UINT id, const CRect& rect)
{
    // The size and step are set before the window exists, so they do not depend on a size message
    // having come.
    m_size = CSize(rect.Width(), rect.Height());
    ComputeStep();
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, &parent, id);
}

void CRulerWnd::ComputeStep()
{
    m_nTicks = 10;
    const int length = m_nOrientation == kHorizontal ? m_size.cx : m_size.cy;
    m_dMajorStep = NiceScaleStep(m_dMinimum, m_dMaximum, length, 5);
    m_bBackValid = false;
}

void CRulerWnd::SetRange(double minimum, double maximum, bool updateNow)
{
    m_dMinimum = minimum;
    m_dMaximum = maximum;
    ComputeStep();
    if (!m_hWnd)
        return;
    Invalidate(FALSE);
    if (updateNow)
        UpdateWindow();
}

void CRulerWnd::SetCursorLine(int position)
{
    if (position == m_nCursorLine)
        return;
    m_nCursorLine = position;
    if (m_hWnd)
    {
        Invalidate(FALSE);
        UpdateWindow();
    }
}

void CRulerWnd::OnSize(UINT, int cx, int cy)
{
    m_size = CSize(cx, cy);
    ComputeStep();
    Invalidate(FALSE);
}

void CRulerWnd::PaintScale(CSize size)
{
    m_back.DeleteObject();
    m_back.CreateCompatibleBitmap(nullptr, size.cx, size.cy);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&m_back);
    dc.FillSolidRect(0, 0, size.cx, size.cy, GetSysColor(COLOR_BTNFACE));
    CFont font;
    const bool tableFont = SelectTableFont(dc, font, m_nOrientation == kVertical ? 2 : 1);
    TScaleStyle style = m_style;
    style.font = tableFont ? &font : nullptr;
    if (m_nOrientation == kVertical)
        DrawVertScale(dc, size.cy - 1, 0, size.cx - 1, m_dMinimum, m_dMaximum, m_dMajorStep,
                      m_nTicks, style);
    else
        DrawHorzScale(dc, 0, size.cx - 1, size.cy - 1, m_dMinimum, m_dMaximum, m_dMajorStep,
                      m_nTicks, style);
    // A bitmap can be selected into one context at a time, so it must leave this one before Render
    // selects it into its own.
    dc.SelectObject(old);
    m_bBackValid = true;
}

void CRulerWnd::Render(CDC& dc, CSize size)
{
    if (size.cx <= 0 || size.cy <= 0)
        return;
    if (!m_bBackValid || m_back.GetWidth() != size.cx || m_back.GetHeight() != size.cy)
    {
        // A caller may render at a size other than the window's; the step depends on the length
        // and has to follow before the scale is painted.
        if (size != m_size)
        {
            m_size = size;
            ComputeStep();
        }
        PaintScale(size);
    }
    CDC back;
    back.CreateCompatibleDC(&dc);
    CBitmap* old = back.SelectObject(&m_back);
    dc.BitBlt(0, 0, size.cx, size.cy, &back, 0, 0, SRCCOPY);
    back.SelectObject(old);
    if (m_nCursorLine < 0)
        return;
    // A position past the end is kept but not drawn: on a ruler 200 pixels wide, 199 is the last
    // one shown. The colours are read from the bitmap, not from the target, so a line is never
    // inverted twice.
    if (m_nOrientation == kVertical && m_nCursorLine < size.cy)
        for (int x = 0; x < size.cx; ++x)
            dc.SetPixel(x, m_nCursorLine, Inverse(m_back.GetPixelColor(x, m_nCursorLine)));
    else if (m_nOrientation == kHorizontal && m_nCursorLine < size.cx)
        for (int y = 0; y < size.cy; ++y)
            dc.SetPixel(m_nCursorLine, y, Inverse(m_back.GetPixelColor(m_nCursorLine, y)));
}

void CRulerWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    Render(dc, CSize(client.Width(), client.Height()));
}
