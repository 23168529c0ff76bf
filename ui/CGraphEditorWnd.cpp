// CGraphEditorWnd: layout, fitted ranges and the mapping between data and pixels, the
// double-buffered painting with turned axis texts, and the mouse and key editing of the points.
#include "ui/CGraphEditorWnd.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CBrush.h"
#include "platform/paint/CDC.h"
#include "platform/paint/CPen.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CPaintDC.h"

#include <algorithm>
#include <cmath>

// Draws a table of points as a curve and lets the user move, add, delete and choose points. The
// points stay in the table behind m_pReader and m_pEditor; a table without an editor can only be
// viewed and selected in. LayOut finds the plot area, ComputeRanges fits the axes to the points
// and ComputeScales derives the factors that ToScreen and ToData share, so mouse handling relies
// on the mapping last computed. A drag runs from OnLButtonDown through DragTo, or OnTimer once the
// mouse is well outside, to EndDrag, which also closes a cancelled drag.
IMPLEMENT_DYNCREATE(CGraphEditorWnd, CWnd)

BEGIN_MESSAGE_MAP(CGraphEditorWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_NCHITTEST()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_CANCELMODE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_TIMER()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

namespace
{
void MakeFont(CFont& font, int height, int escapement, int weight)
{
    // Escapement counts tenths of a degree, so 900 turns the text to run upwards. The same value
    // goes in as orientation, which turns the letters along with the line.
    font.CreateFont(height, 0, escapement, escapement, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0,
                    "Arial");
}

/// A range value as the axes show it: " %g " (a blank each side).
CString RangeText(double value)
{
    return FormatString(" %g ", value);
}
} // namespace

CGraphEditorWnd::CGraphEditorWnd()
{
    MakeFont(m_fontNormal, 14, 0, FW_NORMAL);
    MakeFont(m_fontBold, 14, 0, FW_SEMIBOLD);
    MakeFont(m_fontRotated, 12, 900, FW_NORMAL);
    MakeFont(m_fontRotatedBold, 12, 900, FW_SEMIBOLD);
}

CGraphEditorWnd::~CGraphEditorWnd() = default;

// ---- Set-up --------------------------------------------------------------------------------

BOOL CGraphEditorWnd::Attach(CWnd* pParentDlg, int nCtrlId)
{
    if (!pParentDlg || !SubclassDlgItem(static_cast<UINT>(nCtrlId), pParentDlg))
        return FALSE;
    // The control already has its size when it is taken over, so the layout cannot wait for a size
    // message.
    LayOut();
    return TRUE;
}

void CGraphEditorWnd::SetEditTable(IGraphPointEditor* pTable)
{
    // Only the pointer is kept, so the table must live as long as the window may use it. Null
    // gives an empty graph, since painting and input test for it.
    m_pReader = pTable;
    m_pEditor = pTable;
    Invalidate();
}

void CGraphEditorWnd::SetViewTable(IGraphPointReader* pTable)
{
    m_pReader = pTable;
    // Without an editor, dragging, inserting and deleting are off, while clicks and arrow keys
    // still select.
    m_pEditor = nullptr;
    Invalidate();
}

CString CGraphEditorWnd::MakeLabel(const CString& name, const CString& unit)
{
    // "Depth" with unit "m" gives "Depth (m)"; without a unit the brackets go too.
    return unit.IsEmpty() ? name : name + " (" + unit + ")";
}

void CGraphEditorWnd::SetAxisNames(const CString& xName, const CString& yName)
{
    m_xName = xName;
    m_yName = yName;
    m_xLabel = MakeLabel(m_xName, m_xUnit);
    m_yLabel = MakeLabel(m_yName, m_yUnit);
    Invalidate();
}

void CGraphEditorWnd::SetAxisUnits(const char* xUnit, const char* yUnit)
{
    m_xUnit = xUnit ? CString(xUnit) : CString();
    m_yUnit = yUnit ? CString(yUnit) : CString();
    m_xLabel = MakeLabel(m_xName, m_xUnit);
    m_yLabel = MakeLabel(m_yName, m_yUnit);
    Invalidate();
}

void CGraphEditorWnd::LayOut()
{
    GetClientRect(&m_client);
    CDC measure;
    measure.SelectObject(&m_fontNormal);
    const int h = measure.GetTextExtent(CString("0")).cy;
    // In a client of 400 x 300 with a text height of 14 the plot is 34..385 by 15..243. The strip
    // below must hold the read-out that Paint draws, which reaches 3.5 text heights + 1 = 50
    // pixels down, within the 57 kept here.
    m_plot = CRect(m_client.left + h + 20, m_client.top + 15, m_client.right - 15,
                   m_client.bottom - 3 * h - 15);
}

void CGraphEditorWnd::OnSize(UINT nType, int cx, int cy)
{
    (void)nType;
    // A minimized window reports a size of zero; the last layout is kept then.
    if (cx != 0 && cy != 0)
        LayOut();
}

LRESULT CGraphEditorWnd::OnNcHitTest(CPoint point)
{
    CPoint client = point;
    ScreenToClient(&client);
    CRect rect;
    GetClientRect(&rect);
    // Claims the whole client area for this window whatever the subclassed control would answer. A
    // plain static control answers that it is transparent, and the clicks would go to the parent.
    return rect.PtInRect(client) ? HTCLIENT : DefWindowProc(WM_NCHITTEST, 0, 0);
}

UINT CGraphEditorWnd::OnGetDlgCode()
{
    // Without this the dialog would use the arrow keys to move the focus, and OnKeyDown would
    // never see them.
    return DLGC_WANTARROWS;
}

// ---- Ranges and mapping ------------------------------------------------------------------

void CGraphEditorWnd::ComputeRanges()
{
    const int count = m_pReader ? m_pReader->GetCount() : 0;
    if (count <= 0)
    {
        // An empty table still needs a range of nonzero width, as ComputeScales divides by it.
        m_xMin = m_yMin = 0;
        m_xMax = m_yMax = 1;
    }
    else
    {
        // The first point seeds both ends, so the fit does not depend on zero being in the data.
        m_pReader->GetPoint(0, m_xMin, m_yMin);
        m_xMax = m_xMin;
        m_yMax = m_yMin;
        for (int i = 1; i < count; ++i)
        {
            double x = 0;
            double y = 0;
            m_pReader->GetPoint(i, x, y);
            m_xMin = std::min(m_xMin, x);
            m_xMax = std::max(m_xMax, x);
            m_yMin = std::min(m_yMin, y);
            m_yMax = std::max(m_yMax, y);
        }
        // A single value v spans 0..2v (or 2v..0); zero spans 0..1.
        auto widen = [](double& low, double& high)
        {
            if (low != high)
                return;
            const double v = low;
            if (v > 0)
                low = 0, high = 2 * v;
            else if (v < 0)
                low = 2 * v, high = 0;
            else
                low = 0, high = 1;
        };
        // Each axis is widened by itself: a level curve at y = 5 gets 0..10 and runs through the
        // middle, while x keeps its fitted range.
        widen(m_xMin, m_xMax);
        widen(m_yMin, m_yMax);
    }
    ComputeScales();
}

void CGraphEditorWnd::ComputeScales()
{
    // The right and bottom edges lie just outside the plot, hence the - 1: with a plot of 34..385
    // and a range of 0..10 the scale is 350 / 10 = 35, and 10 lands on pixel 384. Both maxima must
    // be above their minima.
    m_xScale = (m_plot.right - m_plot.left - 1) / (m_xMax - m_xMin);
    m_yScale = (m_plot.bottom - m_plot.top - 1) / (m_yMax - m_yMin);
    m_xStep = 0.01 * (m_xMax - m_xMin);
    m_yStep = 0.01 * (m_yMax - m_yMin);
}

CPoint CGraphEditorWnd::ToScreen(double x, double y) const
{
    // Adding 0.5 before floor rounds to the nearest pixel for negative positions as well, where a
    // bare cast would cut towards zero. Pixel rows count downwards, so y is taken from the bottom:
    // in a plot of 15..243, the lowest value lands on row 242 and the highest on row 15.
    return CPoint(static_cast<int>(std::floor((x - m_xMin) * m_xScale + m_plot.left + 0.5)),
                  static_cast<int>(std::floor(m_plot.bottom - 1 - (y - m_yMin) * m_yScale + 0.5)));
}

void CGraphEditorWnd::ToData(CPoint point, double& x, double& y) const
{
    // The inverse of ToScreen except for its rounding, so a point sent there and back may be off
    // by up to half a pixel.
    x = (point.x - m_plot.left) / m_xScale + m_xMin;
    y = (m_plot.bottom - point.y - 1) / m_yScale + m_yMin;
}

// ---- Painting ------------------------------------------------------------------------------

void CGraphEditorWnd::OnPaint()
{
    CPaintDC dc(this);
    if (m_client.IsRectEmpty())
        return;
    // Drawn off-screen in one piece and copied, so the window never shows half a picture.
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap picture;
    if (!picture.CreateCompatibleBitmap(&dc, m_client.Width(), m_client.Height()))
        return;
    memory.SelectObject(&picture);
    Paint(memory);
    dc.BitBlt(0, 0, m_client.Width(), m_client.Height(), &memory, 0, 0, SRCCOPY);
    // The bitmap is declared after the memory context and so destroyed before it; it must not be
    // selected at that moment.
    memory.SelectObject(static_cast<CBitmap*>(nullptr));
}

void CGraphEditorWnd::Paint(CDC& dc)
{
    // While a drag extends the axes, OnTimer sets the ranges, and fitting them here would
    // overwrite its work.
    if (!m_scrolling)
        ComputeRanges();
    const CRect& p = m_plot;

    // Background, and the focus frame.
    dc.FillSolidRect(m_client, GetSysColor(COLOR_WINDOW));
    CPen framePen;
    framePen.CreatePen(PS_SOLID, 0, GetSysColor(COLOR_WINDOWFRAME));
    dc.SelectObject(&framePen);
    // With an empty brush the focus rectangle is only an outline and leaves the background as it
    // is.
    dc.SelectStockObject(NULL_BRUSH);
    if (GetPeer() && GetPeer()->HasFocus())
    {
        CRect inset = m_client;
        inset.DeflateRect(2, 2);
        dc.Rectangle(inset);
    }

    // Axes with their ticks at the ends.
    dc.MoveTo(p.left, p.top);
    dc.LineTo(p.left - 11, p.top);
    // One stroke draws the x axis and runs on past the y axis as its lower tick. LineTo leaves out
    // its end pixel, so the last one drawn is p.left - 11.
    dc.MoveTo(p.right - 1, p.bottom - 1);
    dc.LineTo(p.left - 12, p.bottom - 1);
    dc.MoveTo(p.left, p.top);
    dc.LineTo(p.left, p.bottom + 11);
    dc.MoveTo(p.right - 1, p.bottom - 1);
    dc.LineTo(p.right - 1, p.bottom + 10);

    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(&m_fontRotated);
    // The alignment turns with the font: bottom means the side facing the axis, and left means the
    // lower end. The minimum thus starts at the foot of the axis and runs up, and the
    // right-aligned maximum ends at its top.
    dc.SetTextAlign(TA_BOTTOM | TA_LEFT);
    dc.TextOut(p.left - 5, p.bottom, RangeText(m_yMin));
    dc.SetTextAlign(TA_BOTTOM | TA_RIGHT);
    dc.TextOut(p.left - 5, p.top, RangeText(m_yMax));
    dc.SelectObject(&m_fontRotatedBold);
    dc.SetTextAlign(TA_BOTTOM | TA_CENTER);
    dc.TextOut(p.left - 18, (p.top + p.bottom) / 2, m_yLabel);
    dc.SelectObject(&m_fontNormal);
    dc.SetTextAlign(TA_TOP | TA_LEFT);
    dc.TextOut(p.left, p.bottom + 5, RangeText(m_xMin));
    dc.SetTextAlign(TA_TOP | TA_RIGHT);
    dc.TextOut(p.right, p.bottom + 5, RangeText(m_xMax));
    dc.SelectObject(&m_fontBold);
    dc.SetTextAlign(TA_TOP | TA_CENTER);
    dc.TextOut((p.left + p.right) / 2, p.bottom + 10, m_xLabel);

    const int count = m_pReader ? m_pReader->GetCount() : 0;
    std::vector<CPoint> points;
    for (int i = 0; i < count; ++i)
    {
        double x = 0;
        double y = 0;
        m_pReader->GetPoint(i, x, y);
        // Positions are stored in table order without gaps, so a table index also finds its pixel
        // position for the ring below.
        points.push_back(ToScreen(x, y));
    }

    // The curve through the points in table order.
    if (points.size() >= 2)
    {
        CPen curvePen;
        curvePen.CreatePen(PS_SOLID, 0, RGB(128, 0, 0));
        dc.SelectObject(&curvePen);
        dc.Polyline(points.data(), static_cast<int>(points.size()));
        // The curve pen ends with this block and must not be selected when it is destroyed.
        dc.SelectObject(&framePen);
    }

    // The markers, and a ring around the chosen point.
    const int chosen = m_pReader ? m_pReader->GetSelectedIndex() : -1;
    CPen markerPen;
    markerPen.CreatePen(PS_SOLID, 0, RGB(0, 128, 0));
    CBrush white;
    white.CreateSolidBrush(RGB(255, 255, 255));
    dc.SelectObject(&markerPen);
    dc.SelectObject(&white);
    for (const CPoint& pt : points)
        dc.Ellipse(pt.x - 4, pt.y - 4, pt.x + 4, pt.y + 4);
    // The selection comes from the table and may be -1; the test keeps it from indexing outside
    // the positions.
    if (chosen >= 0 && chosen < count)
    {
        CPen ringPen;
        ringPen.CreatePen(PS_SOLID, 0, RGB(255, 0, 0));
        dc.SelectObject(&ringPen);
        dc.SelectStockObject(NULL_BRUSH);
        const CPoint& pt = points[static_cast<size_t>(chosen)];
        dc.Ellipse(pt.x - 6, pt.y - 6, pt.x + 6, pt.y + 6);
        dc.SelectObject(&framePen);

        // The read-out of the chosen point below the x axis.
        dc.SelectObject(&m_fontNormal);
        const CSize letter = dc.GetTextExtent(CString("W"));
        const int w = letter.cx;
        const int h = letter.cy;
        // The name column is as wide as the longer name plus one letter, counted in widths of "W"
        // so that narrower letters fit too. Names of 4 and 6 letters give n = 7, and with w = 12
        // the dividing line stands 84 pixels right of the plot's left edge.
        const int n = std::max(m_xName.GetLength(), m_yName.GetLength()) + 1;
        const int c = p.left + n * w;
        const int y0 = p.bottom + (3 * h) / 2;
        const int y1 = y0 + h;
        dc.MoveTo(c, y0);
        dc.LineTo(c, y1 + h + 1);
        dc.MoveTo(p.left, y1);
        dc.LineTo(c + 12 * w + 1, y1);
        dc.SetTextAlign(TA_TOP | TA_RIGHT);
        dc.TextOut(c - w, y0, m_xName);
        dc.TextOut(c - w, y1, m_yName);
        double x = 0;
        double y = 0;
        m_pReader->GetPoint(chosen, x, y);
        dc.SetTextAlign(TA_TOP | TA_LEFT);
        dc.TextOut(c + w, y0, FormatString("%g", x).Left(63));
        dc.TextOut(c + w, y1, FormatString("%g", y).Left(63));
    }
    // The local pens and brush are destroyed on return while the caller goes on using the context,
    // so stock objects take their places first.
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(WHITE_BRUSH);
    dc.SelectStockObject(SYSTEM_FONT);
}

// ---- Mouse and keys ----------------------------------------------------------------------

void CGraphEditorWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    const int count = m_pReader ? m_pReader->GetCount() : 0;
    for (int i = 0; i < count; ++i)
    {
        double x = 0;
        double y = 0;
        m_pReader->GetPoint(i, x, y);
        const CPoint at = ToScreen(x, y);
        const int dx = at.x - point.x;
        const int dy = at.y - point.y;
        // A hit is less than 4 pixels from the centre, the radius of the marker: an offset of 3, 2
        // gives 13 and hits, 3, 3 gives 18 and misses. Where markers overlap, the first in the
        // table wins.
        if (dx * dx + dy * dy >= 16)
            continue;
        m_pReader->SelectPoint(i);
        if (m_pEditor)
        {
            // The start position serves twice: CancelDrag puts the point back there, and DragTo
            // measures the grab offset from it.
            m_startX = x;
            m_startY = y;
            ToData(point, m_grabX, m_grabY);
            m_dragIndex = i;
            m_moved = 0;
            m_dragging = 1;
            m_xOut = m_yOut = 0;
            // Moves and the button release must keep coming when the mouse leaves the window,
            // which is how the axes get extended.
            SetCapture();
        }
        Invalidate();
        break;
    }
    // Reached on a hit or a miss, so that a click anywhere in the graph makes the keys work.
    SetFocus();
}

void CGraphEditorWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    (void)nFlags;
    if (m_dragging)
        DragTo(point);
}

void CGraphEditorWnd::DragTo(CPoint point)
{
    // Lets OnLButtonUp tell a drag from a plain click, which must leave the point's values alone.
    m_moved = 1;
    // Inside the margin around the plot the point still follows the mouse; only beyond it does the
    // direction become -1 or 1.
    m_xOut = point.x < m_plot.left - kOutsideMargin    ? -1
             : point.x >= m_plot.right + kOutsideMargin ? 1
                                                        : 0;
    m_yOut = point.y < m_plot.top - kOutsideMargin      ? -1
             : point.y >= m_plot.bottom + kOutsideMargin ? 1
                                                         : 0;
    if (m_xOut != 0 || m_yOut != 0)
    {
        // Started once per excursion, as setting the timer again at each mouse move would keep
        // putting off its tick.
        if (!m_scrolling)
            SetTimer(kExtendTimer, kExtendPeriod);
        m_scrolling = 1;
        // Outside, the point is moved by OnTimer alone, at a steady pace that does not depend on
        // mouse messages.
        return;
    }
    double x = 0;
    double y = 0;
    ToData(point, x, y);
    // Adding the offset between point and grab position keeps the point from jumping to the
    // cursor: a point at 5 grabbed at 5.1 and pulled to 7.1 goes to 7. The returned index replaces
    // the old one, so the drag follows the point should its place in the table change.
    m_dragIndex = m_pEditor->MovePoint(m_dragIndex, x + (m_startX - m_grabX),
                                       y + (m_startY - m_grabY));
    Invalidate();
}

void CGraphEditorWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kExtendTimer || !m_dragging || !m_pEditor)
        return;
    // DragTo leaves the timer running when the mouse comes back; the next tick stops it here, and
    // from then on Paint fits the ranges again.
    if (m_xOut == 0 && m_yOut == 0)
    {
        KillTimer(kExtendTimer);
        m_scrolling = 0;
    }
    double x = 0;
    double y = 0;
    // Starting from the current position leaves the coordinate of an axis that is not being
    // extended unchanged.
    m_pReader->GetPoint(m_dragIndex, x, y);
    // The range grows by one step and the point goes to its new end. From 0..10 the maximum
    // becomes 10.1, then 10.201, since ComputeScales sets the step to 1% of the new width each
    // time.
    if (m_xOut < 0)
        x = m_xMin -= m_xStep;
    else if (m_xOut > 0)
        x = m_xMax += m_xStep;
    // Below the window means smaller values, so the signs are the reverse of those for x.
    if (m_yOut > 0)
        y = m_yMin -= m_yStep;
    else if (m_yOut < 0)
        y = m_yMax += m_yStep;
    m_dragIndex = m_pEditor->MovePoint(m_dragIndex, x, y);
    ComputeScales();
    Invalidate();
}

void CGraphEditorWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags;
    if (!m_dragging)
        return;
    // Takes in the release position, which may differ from the last move. If it lies outside, this
    // can start the timer, which EndDrag stops again.
    if (m_moved)
        DragTo(point);
    EndDrag();
}

void CGraphEditorWnd::EndDrag()
{
    m_dragIndex = -1;
    // Cleared before the capture is released, so that a message arriving through the release finds
    // no drag to continue.
    m_dragging = 0;
    if (GetCapture() == this)
        ReleaseCapture();
    KillTimer(kExtendTimer);
    m_scrolling = 0;
    // Fitted at once rather than at the next paint, so a click that comes before it is already
    // tested against the new mapping.
    ComputeRanges();
    Invalidate();
}

void CGraphEditorWnd::CancelDrag()
{
    if (!m_dragging)
        return;
    // Must run before EndDrag, which clears the index. The editor is known to exist, because a
    // drag only starts with one.
    m_pEditor->MovePoint(m_dragIndex, m_startX, m_startY);
    EndDrag();
}

void CGraphEditorWnd::OnCancelMode()
{
    // Windows sends this when, for example, a message box opens; a drag left active would go on
    // without its button release.
    CancelDrag();
}

void CGraphEditorWnd::OnSetFocus(CWnd* pOldWnd)
{
    (void)pOldWnd;
    // Paint draws the focus frame, so a change of focus needs a repaint even though the data is
    // the same.
    Invalidate();
}

void CGraphEditorWnd::OnKillFocus(CWnd* pNewWnd)
{
    (void)pNewWnd;
    // Without the focus Escape could no longer reach the drag, so it ends here with the point back
    // at its start.
    CancelDrag();
    Invalidate();
}

void CGraphEditorWnd::OnRButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    if (m_pEditor && m_plot.PtInRect(point))
    {
        double x = 0;
        double y = 0;
        ToData(point, x, y);
        // A negative index means there is no new point to select.
        const int index = m_pEditor->InsertPoint(x, y);
        if (index >= 0)
            m_pEditor->SelectPoint(index);
        Invalidate();
    }
    SetFocus();
}

void CGraphEditorWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nRepCnt;
    (void)nFlags;
    // During a drag every key but Escape is swallowed: deleting or selecting another point would
    // change the table or the selection under the index being dragged.
    if (m_dragging)
    {
        if (nChar == VK_ESCAPE)
            CancelDrag();
        return;
    }
    const int chosen = m_pReader ? m_pReader->GetSelectedIndex() : -1;
    if (chosen < 0)
        return;
    switch (nChar)
    {
    case VK_LEFT:
    case VK_UP:
        // The selection stops at both ends of the table and does not wrap round.
        if (chosen > 0)
            m_pReader->SelectPoint(chosen - 1);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        if (chosen + 1 < m_pReader->GetCount())
            m_pReader->SelectPoint(chosen + 1);
        break;
    case VK_DELETE:
        // In a view-only graph the key does nothing.
        if (m_pEditor)
        {
            m_pEditor->DeletePoint(chosen);
            Invalidate();
        }
        break;
    default:
        break;
    }
}
