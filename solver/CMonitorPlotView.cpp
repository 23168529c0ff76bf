// The monitor plots' tools, drag, wheel, scroll bars, resize, cursor and commands.
#include "solver/CMonitorPlotView.h"

#include "solver/CMonitorWnd.h"
#include "solver/MonitorPlotParts.h"
#include "solver/run/CMonitorData.h"

#include "foundation/CommandIds.h"
#include "foundation/dialogs/ClipboardUtils.h"

#include "platform/CMutex.h"
#include "platform/window/CCmdUI.h"
#include "platform/window/CPaintDC.h"
#include "platform/window/ResourceCursors.h"
#include "platform/window/WindowMessages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Turns mouse, wheel, scroll bar and button messages into changes of m_window, a rectangle inside
// m_plot whose place and size say which part of the full ranges is visible. A press stores an
// anchor through SetAnchor, and moves then go through DragTo and DragStep to the derived plot's
// zoom or to PanBy; the wheel takes the same path with a made-up displacement. Navigation clears
// m_nAutoFit, without which the next paint would show the full ranges again, and the reset command
// sets it. Painting and copying read the monitor data under its mutex.
BEGIN_MESSAGE_MAP(CMonitorPlotView, CMonitorView)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MBUTTONDOWN, OnMButtonDown)
    ON_MESSAGE(WM_MBUTTONUP, OnMButtonUp)
    ON_MESSAGE(WM_MOUSEWHEEL, OnMouseWheel)
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_COMMAND(ID_MONITOR_PAN, OnPanMode)
    ON_UPDATE_COMMAND_UI(ID_MONITOR_PAN, OnUpdatePanMode)
    ON_COMMAND(ID_MONITOR_ZOOM, OnZoomMode)
    ON_UPDATE_COMMAND_UI(ID_MONITOR_ZOOM, OnUpdateZoomMode)
    ON_COMMAND(ID_MONITOR_RESET, OnResetView)
    ON_UPDATE_COMMAND_UI(ID_MONITOR_RESET, OnUpdateAlways)
    ON_COMMAND(ID_MONITOR_COPY, OnCopy)
    ON_UPDATE_COMMAND_UI(ID_MONITOR_COPY, OnUpdateAlways)
END_MESSAGE_MAP()

BOOL CMonitorPlotView::DestroyWindow()
{
    // The explicit call runs the legend's own DestroyWindow, which has more to put away than its
    // window, while the parent still exists.
    if (GetLegendWnd().GetSafeHwnd())
        GetLegendWnd().DestroyWindow();
    return CMonitorView::DestroyWindow();
}

void CMonitorPlotView::OnLeavePane()
{
    if (GetLegendWnd().GetSafeHwnd())
        GetLegendWnd().DestroyWindow();
    if (!GetSafeHwnd())
        return;
    // A drag may be under way when the pane is left; without this the hidden view would go on
    // receiving the mouse.
    if (GetCapture() == this)
        ReleaseCapture();
    m_nDragging = 0;
    ClearPlotScrollBars(*this, m_scrollState);
}

// ---- Navigation -----------------------------------------------------------------------------

void CMonitorPlotView::BeginDrag(CPoint point)
{
    // A second button pressed during a drag is ignored, so the anchor stays where the first one
    // set it.
    if (m_nDragging || !m_plot.PtInRect(point))
        return;
    SetAnchor(point);
    m_nDragging = 1;
    // Capture lets the release arrive even when it happens outside the window.
    if (GetSafeHwnd())
        SetCapture();
}

// The release of either button ends the drag, whichever began it.
void CMonitorPlotView::EndDrag()
{
    m_nDragging = 0;
    if (GetSafeHwnd() && GetCapture() == this)
        ReleaseCapture();
}

void CMonitorPlotView::DragTo(UINT flags, CPoint point)
{
    // The button flags are checked as well as m_nDragging, so a release that never arrived does
    // not leave the plot following the bare pointer.
    if (!(flags & (MK_LBUTTON | MK_MBUTTON)) || !m_nDragging || m_nNoNavigation)
        return;
    // The distance is counted from the anchor, not from the last move. Zooming works on the whole
    // distance, while PanBy moves the anchor along.
    DragStep(point.x - m_anchor.x, point.y - m_anchor.y, false);
}

void CMonitorPlotView::Wheel(short delta, CPoint point)
{
    if (m_nDragging || !m_client.PtInRect(point) || m_nNoNavigation)
        return;
    // Each turn takes a new anchor, so it zooms from the ranges now visible.
    SetAnchor(point);
    const CSize move = WheelDisplacement(m_bReverseWheel ? -delta : delta);
    DragStep(move.cx, move.cy, true);
}

// The wheel zooms even while the pan tool is chosen. Values and x are zoomed separately, and
// either may refuse without stopping the other.
void CMonitorPlotView::DragStep(int dx, int dy, bool wheel)
{
    m_nAutoFit = 0;
    if (wheel || m_nZoomMode)
    {
        ZoomValues(dy);
        ZoomX(dx);
        return;
    }
    if (m_nPanMode)
        PanBy(dx, dy);
}

// With the plot at left 85 and 400 wide, fractions 0.25 and 0.5 give edges 185 and 285.
void CMonitorPlotView::SetWindowX(double first, double last)
{
    const double width = m_plot.Width();
    m_window.left = m_plot.left + static_cast<int>(first * width);
    m_window.right = m_plot.left + static_cast<int>(last * width);
    // At least one pixel remains, because an empty window is taken as unset and replaced by the
    // whole plot.
    if (m_window.right <= m_window.left)
        m_window.right = m_window.left + 1;
}

// Moves the window against the drag, so the curves follow the pointer. The window must not be
// larger than the plot, or the clamps below have crossed limits.
void CMonitorPlotView::PanBy(int dx, int dy)
{
    const int plotH = std::max(1, m_plot.Height());
    const int plotW = std::max(1, m_plot.Width());
    bool moved = false;
    // Pointer pixels needed for about one window pixel: a plot 400 high with a window 100 high
    // gives 400 / 101 + 1 = 4.
    const int h = plotH / (m_window.Height() + 1) + 1;
    if (std::abs(dy) >= h &&
        !((dy > 0 && m_window.top == m_plot.top) || (dy < 0 && m_window.bottom == m_plot.bottom)))
    {
        // From 50 pixels up the shift is proportional: a drag of 8 with a window of 100 in 400
        // gives -2. Smaller windows move one pixel per full threshold.
        const int shift = m_window.Height() >= 50 ? -dy * m_window.Height() / plotH : -dy / h;
        const int top =
            std::clamp(m_window.top + shift, m_plot.top, m_plot.bottom - m_window.Height());
        m_window.OffsetRect(0, top - m_window.top);
        // The anchor advances only when the window moved, so shorter drags add up until they reach
        // the threshold.
        m_anchor.y += dy;
        moved = true;
    }
    // Sideways the threshold is one unit of the x axis, rounded down, plus a pixel.
    const int e = static_cast<int>(XUnitPixels()) + 1;
    if (std::abs(dx) >= e &&
        !((dx > 0 && m_window.left == m_plot.left) || (dx < 0 && m_window.right == m_plot.right)))
    {
        const int shift = m_window.Width() >= 50 ? -dx * m_window.Width() / plotW : -dx / e;
        const int left =
            std::clamp(m_window.left + shift, m_plot.left, m_plot.right - m_window.Width());
        m_window.OffsetRect(left - m_window.left, 0);
        m_anchor.x += dx;
        moved = true;
    }
    if (!moved)
        return;
    RecomputeVisible();
    Redraw();
}

void CMonitorPlotView::Scroll(int bar, UINT code, int pos)
{
    m_nAutoFit = 0;
    if (!ScrollViewWindow(m_window, m_plot, bar == SB_VERT, code, pos))
        return;
    RecomputeVisible();
    Redraw();
}

void CMonitorPlotView::UpdateScrollBars()
{
    SetPlotScrollBars(*this, m_plot, m_window, m_scrollState);
}

void CMonitorPlotView::Redraw()
{
    UpdateScrollBars();
    // Nothing needs erasing, since the paint covers the whole client area from a buffer.
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CMonitorPlotView::PlaceLegend()
{
    // The rectangle is worked out even without a legend window, because the window is later
    // created with it.
    const CSize size = GetLegendSize();
    m_legendRect = CRect(m_client.right - 5 - size.cx, m_client.top + 5, m_client.right - 5,
                         m_client.top + 5 + size.cy);
    if (GetLegendWnd().GetSafeHwnd())
        GetLegendWnd().MoveWindow(m_legendRect);
}

void CMonitorPlotView::OnSize(UINT type, int cx, int cy)
{
    (void)type;
    m_client = CRect(0, 0, cx, cy);
    PlaceLegend();
    // m_plot is still the rectangle of the last paint, and the next paint rescales m_window from
    // it. Several sizes before one paint all store the same rectangle.
    m_prevPlot = m_plot;
    m_nResized = 1;
}

// ---- Messages and commands ------------------------------------------------------------------

void CMonitorPlotView::OnPaint()
{
    CMonitorData* data = GetMonitorData();
    if (!GetSafeHwnd())
        return;
    // Constructed even when there is no data: it validates the window, and without that Windows
    // would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!data)
        return;
    if (!DrawBuffered(dc,
                      [&](CDC& memory, const CRect& client)
                      {
                          // The lock ends with the drawing, before the legend is touched.
                          CSingleLock lock(&data->GetMutex(), true);
                          DrawPlot(memory, client, *data);
                      }))
        return;
    ShowLegend();
}

BOOL CMonitorPlotView::OnEraseBkgnd(CDC* dc)
{
    (void)dc;
    // Claims the background as erased, which avoids a flash before the buffered paint.
    return TRUE;
}

BOOL CMonitorPlotView::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    (void)wnd;
    (void)hitTest;
    (void)message;
    SetCursor(LoadResourceCursor(PlotCursor(*this, m_plot, m_nZoomMode != 0, m_nDragging != 0)));
    return TRUE;
}

void CMonitorPlotView::OnLButtonDown(UINT flags, CPoint point)
{
    (void)flags;
    BeginDrag(point);
}

void CMonitorPlotView::OnLButtonUp(UINT flags, CPoint point)
{
    (void)flags;
    (void)point;
    EndDrag();
}

void CMonitorPlotView::OnMouseMove(UINT flags, CPoint point)
{
    DragTo(flags, point);
}

LRESULT CMonitorPlotView::OnMButtonDown(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    // The words are read as signed, because a captured mouse can have negative coordinates.
    BeginDrag(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
    return 0;
}

LRESULT CMonitorPlotView::OnMButtonUp(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    (void)lParam;
    EndDrag();
    return 0;
}

LRESULT CMonitorPlotView::OnMouseWheel(WPARAM wParam, LPARAM lParam)
{
    // Unlike the button messages, the wheel reports screen coordinates, which must be converted
    // before the hit test.
    CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    if (GetSafeHwnd())
        ScreenToClient(&point);
    Wheel(static_cast<short>(HIWORD(wParam)), point);
    return 0;
}

void CMonitorPlotView::OnHScroll(UINT code, UINT pos, CWnd* scrollBar)
{
    (void)scrollBar;
    Scroll(SB_HORZ, code, static_cast<int>(pos));
}

void CMonitorPlotView::OnVScroll(UINT code, UINT pos, CWnd* scrollBar)
{
    (void)scrollBar;
    Scroll(SB_VERT, code, static_cast<int>(pos));
}

void CMonitorPlotView::OnPanMode()
{
    if (m_pFrame)
        m_pFrame->CountCommandUse(ID_MONITOR_PAN);
    m_nPanMode = 1;
    m_nZoomMode = 0;
    // The button checks look at this flag alone, so it must change together with the two modes.
    m_nPanPressed = 1;
}

void CMonitorPlotView::OnZoomMode()
{
    if (m_pFrame)
        m_pFrame->CountCommandUse(ID_MONITOR_ZOOM);
    m_nZoomMode = 1;
    m_nPanMode = 0;
    m_nPanPressed = 0;
}

void CMonitorPlotView::OnResetView()
{
    if (m_pFrame)
        m_pFrame->CountCommandUse(ID_MONITOR_RESET);
    m_nZoomMode = 1;
    m_nPanMode = 0;
    m_nPanPressed = 0;
    // The window is left as it is here; the next paint sees the flag and sets it to the whole
    // plot.
    m_nAutoFit = 1;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CMonitorPlotView::OnCopy()
{
    if (m_pFrame)
        m_pFrame->CountCommandUse(ID_MONITOR_COPY);
    CMonitorData* data = GetMonitorData();
    if (!data)
        return;
    CString text;
    {
        // The lock covers just the building of the text, so a wait for the clipboard does not hold
        // up other users of the data.
        CSingleLock lock(&data->GetMutex(), true);
        text = BuildCopyText(*data);
    }
    // The clipboard keeps its content when there is nothing to copy.
    if (text.IsEmpty())
        return;
    if (CopyTextToClipboard(text.GetString()) && m_pFrame)
        m_pFrame->ConfirmCopy();
}

void CMonitorPlotView::OnUpdatePanMode(CCmdUI* ui)
{
    ui->Enable(TRUE);
    ui->SetCheck(m_nPanPressed == 1 ? 1 : 0);
}

void CMonitorPlotView::OnUpdateZoomMode(CCmdUI* ui)
{
    ui->Enable(TRUE);
    ui->SetCheck(m_nPanPressed == 0 ? 1 : 0);
}

void CMonitorPlotView::OnUpdateAlways(CCmdUI* ui)
{
    ui->Enable(TRUE);
}
