// The pieces the monitor's plots share.
#include "solver/MonitorPlotParts.h"

#include "solver/CMonitorView.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CBrush.h"
#include "platform/paint/CDC.h"
#include "platform/window/CWnd.h"
#include "platform/window/IWindowHost.h"
#include "platform/window/WindowMessages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Shared drawing and scrolling helpers for plots: flicker-free painting through a memory bitmap,
// scoped pens, legend marks, iteration ticks, scroll bars and the cursor. The zoom works with two
// rectangles in the same coordinates, the whole plot and the visible window inside it.
// ScrollViewWindow moves that window, RescaleViewWindow carries it over to a resized plot, and
// SetPlotScrollBars shows its offset and size on the bars. The caller owns both rectangles and the
// cached bar state.
bool PaintBuffered(const CWnd& wnd, CDC& dc, CFont* font,
                   const std::function<void(CDC&, const CRect&)>& draw)
{
    CRect client;
    wnd.GetClientRect(&client);
    CDC memory;
    CBitmap bitmap;
    // The bitmap is made from the target's context, because a new memory context holds a
    // monochrome bitmap and would yield another one. An empty client area still gets a 1 x 1
    // bitmap. On failure nothing has been drawn and the caller gets false.
    if (!memory.CreateCompatibleDC(&dc) ||
        !bitmap.CreateCompatibleBitmap(&dc, std::max(1, client.Width()),
                                       std::max(1, client.Height())))
        return false;
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    CFont* oldFont = font ? memory.SelectObject(font) : nullptr;
    draw(memory, client);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    if (oldFont)
        memory.SelectObject(oldFont);
    // The bitmap is destroyed before the memory context, being declared after it, and GDI does not
    // delete a bitmap that is still selected.
    memory.SelectObject(oldBitmap);
    return true;
}

CPenScope::CPenScope(CDC& dc, int style, COLORREF color) : m_dc(dc)
{
    m_pen.CreatePen(style, 1, color);
    m_pOld = m_dc.SelectObject(&m_pen);
}

// Runs before the pen member is destroyed, so the pen is no longer selected when it is deleted.
CPenScope::~CPenScope()
{
    if (m_pOld)
        m_dc.SelectObject(m_pOld);
}

// The format must take exactly one double; an integer conversion would misread the argument.
CString FormatMonitorValue(const char* format, double value)
{
    CString text;
    text.Format(format, value);
    return text;
}

CString FormatMonitorInt(const char* format, int value)
{
    CString text;
    text.Format(format, value);
    return text;
}

void DrawLegendFold(CDC& dc, int width, bool collapsed, COLORREF color)
{
    CBrush fold;
    fold.CreateSolidBrush(color);
    CPenScope pen(dc, PS_SOLID, color);
    CBrush* oldBrush = dc.SelectObject(&fold);
    const int oldFill = dc.SetPolyFillMode(WINDING);
    // Three triangles 13 pixels apart around the middle: width 100 puts their tips at 37, 50 and
    // 63. They point down when collapsed and up otherwise.
    for (const int cx : {width / 2 - 13, width / 2, width / 2 + 13})
    {
        const CPoint down[3] = {{cx, 8}, {cx - 4, 2}, {cx + 4, 2}};
        const CPoint up[3] = {{cx, 2}, {cx - 4, 9}, {cx + 4, 9}};
        dc.Polygon(collapsed ? down : up, 3);
    }
    dc.SetPolyFillMode(oldFill);
    dc.SelectObject(oldBrush);
}

void DrawIterationTicks(CDC& dc, const CRect& p, int min, int max,
                        const std::function<int(double)>& x, bool floatRoom)
{
    const int n = max - min;
    // Up to 10 iterations each get a tick and a number, both ends included.
    if (n <= 10)
    {
        for (int i = min; i <= max; ++i)
        {
            const int at = x(i);
            dc.MoveTo(at, p.bottom);
            dc.LineTo(at, p.bottom + 7);
            dc.TextOut(at, p.bottom + 7, FormatMonitorInt("%3i", i));
        }
        return;
    }
    int label = 0;
    int step = 0;
    if (n <= 30)
        label = 5, step = 1;
    else if (n <= 100)
        label = 10, step = 2;
    else if (n <= 500)
        label = 50, step = 10;
    else if (n <= 1000)
        label = 100, step = 20;
    else
    {
        // For long runs, f is the pixel room wanted per label and g the number of iterations that
        // room covers. The smallest candidate not below g becomes the label distance, with 5000 as
        // the limit. With f = 37, a plot 637 wide and n = 6000, g is 37 * 6000 / 600 = 370, so
        // labels come every 500 and ticks every 100.
        const int f = 2 * dc.GetTextExtent("50000").cy + 5;
        const int room = p.Width() - f;
        double g = 5000;
        if (room > 0)
            g = floatRoom ? std::fabs(static_cast<double>(f) * n / room)
                          : static_cast<double>(std::llabs(static_cast<long long>(f) * n / room));
        label = 5000;
        for (const int candidate : {250, 500, 1000, 2500, 5000})
            if (candidate >= g)
            {
                label = candidate;
                break;
            }
        step = label / 5;
    }
    // Starts at the first multiple of the step above min, so min itself gets no tick: min 20 with
    // step 10 starts at 30.
    for (int i = min - min % step + step; i <= max; i += step)
    {
        const int at = x(i);
        dc.MoveTo(at, p.bottom);
        dc.LineTo(at, p.bottom + 7);
    }
    for (int i = min - min % label + label; i <= max; i += label)
    {
        const int at = x(i);
        dc.MoveTo(at, p.bottom);
        dc.LineTo(at, p.bottom + 14);
        dc.TextOut(at, p.bottom + 14, FormatMonitorInt("%3i", i));
    }
}

bool ScrollViewWindow(CRect& window, const CRect& plot, bool vertical, UINT code, int pos)
{
    const int start = vertical ? plot.top : plot.left;
    const int end = vertical ? plot.bottom : plot.right;
    int low = vertical ? window.top : window.left;
    const int size = vertical ? window.Height() : window.Width();
    switch (code)
    {
    case SB_LINEUP:
        if (low > start)
            --low;
        break;
    case SB_LINEDOWN:
        if (low + size < end)
            ++low;
        break;
    // A page moves by the full window size or not at all. With a plot from 0 to 100 and a window
    // from 30 to 70, 30 pixels remain below, less than 40, so the window stays.
    case SB_PAGEUP:
        if (low - start >= size)
            low -= size;
        break;
    case SB_PAGEDOWN:
        if (end - (low + size) >= size)
            low += size;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The position counts from the plot's start, as SetPlotScrollBars reports it; one that
        // would push the window past the plot is ignored.
        if (pos >= 0 && pos <= (end - start) - size)
            low = start + pos;
        break;
    default:
        return false;
    }
    if (vertical)
        window.OffsetRect(0, low - window.top);
    else
        window.OffsetRect(low - window.left, 0);
    // True means the code was a known one, even if the window did not move.
    return true;
}

void RescaleViewWindow(CRect& window, const CRect& previousPlot, const CRect& plot)
{
    // A window that showed the whole plot goes on showing the whole plot. Otherwise offset and
    // size scale with it: a window from 50 to 100 in a plot 200 wide becomes 100 to 200 at width
    // 400, and is never thinner than one pixel.
    if (window == previousPlot || previousPlot.IsRectEmpty())
    {
        window = plot;
        return;
    }
    const double sx = static_cast<double>(plot.Width()) / std::max(1, previousPlot.Width());
    const double sy = static_cast<double>(plot.Height()) / std::max(1, previousPlot.Height());
    const int left = plot.left + static_cast<int>((window.left - previousPlot.left) * sx);
    const int top = plot.top + static_cast<int>((window.top - previousPlot.top) * sy);
    window = CRect(left, top, left + std::max(1, static_cast<int>(window.Width() * sx)),
                   top + std::max(1, static_cast<int>(window.Height() * sy)));
}

void SetPlotScrollBars(CWnd& view, const CRect& plot, const CRect& window,
                       std::array<int, 6>& state)
{
    if (!view.GetSafeHwnd())
        return;
    const std::array<int, 6> now = {plot.Height(), window.Height(), window.top - plot.top,
                                    plot.Width(),  window.Width(),  window.left - plot.left};
    if (now == state)
        return;
    // Stored before the calls below, since changing a bar can resize the client area and lead back
    // here; the same six values then return early.
    state = now;
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // The maximum is inclusive, and Windows limits the position to maximum - page + 1. A plot 400
    // high with a window of 100 gives 399 - 100 + 1 = 300, the same limit ScrollViewWindow
    // accepts.
    info.nMax = plot.Height() - 1;
    info.nPage = static_cast<UINT>(std::max(0, window.Height()));
    info.nPos = window.top - plot.top;
    view.SetScrollInfo(SB_VERT, info);
    info.nMax = plot.Width() - 1;
    info.nPage = static_cast<UINT>(std::max(0, window.Width()));
    info.nPos = window.left - plot.left;
    view.SetScrollInfo(SB_HORZ, info);
}

void ClearPlotScrollBars(CWnd& view, std::array<int, 6>& state)
{
    // Forgetting the cached values makes the next SetPlotScrollBars with a real plot set the bars
    // again.
    state = {};
    if (!view.GetSafeHwnd())
        return;
    SCROLLINFO none;
    none.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    view.SetScrollInfo(SB_VERT, none);
    view.SetScrollInfo(SB_HORZ, none);
}

UINT PlotCursor(const CWnd& view, const CRect& plot, bool zoomMode, bool dragging)
{
    if (!view.GetSafeHwnd())
        return CMonitorView::kCursorDefault;
    CPoint point = TRegistry<IWindowHost>::Get().GetCursorScreenPos();
    view.ScreenToClient(&point);
    if (!plot.PtInRect(point))
        return CMonitorView::kCursorDefault;
    // Zoom mode takes precedence over a drag in progress.
    if (zoomMode)
        return CMonitorView::kCursorZoom;
    return dragging ? CMonitorView::kCursorPanDrag : CMonitorView::kCursorPan;
}
