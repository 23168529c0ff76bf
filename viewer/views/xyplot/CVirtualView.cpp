// CVirtualView: layout of the zoomed world, scrolling, the pixel and world mappings and the
// pan and zoom draggers.
#include "viewer/views/xyplot/CVirtualView.h"

#include "platform/window/CPaintDC.h"

#include <algorithm>
#include <cmath>

// Maps a rectangle of world coordinates onto a plot that can be zoomed, scrolled and dragged.
// Relayout turns client size, margins and zoom into the plot rectangle and the pixel size of the
// whole world. SetScroll then places the plot within that, derives the visible range, sets the
// scroll bars and reports changes through OnViewChanged. The horizontal offset counts from the
// left and the vertical one from the bottom, because world y grows upwards. Scroll bars, draggers
// and EnsureVisible do their moving through SetScroll. Dragging and placing need an enabled view
// that a Relayout(true) has already positioned.
BEGIN_MESSAGE_MAP(CVirtualView, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
END_MESSAGE_MAP()

namespace
{

// Halves go up for either sign (2.5 gives 3, -2.5 gives -2), so offsets left and right of zero
// round the same way.
int Nearest(double v)
{
    return static_cast<int>(std::floor(v + 0.5));
}

/// A divisor of at least one: a virtual area or plot of one pixel maps onto its one point.
double Span(int pixels)
{
    return std::max(pixels - 1, 1);
}

// The zoom floor with free scrolling, where the world may be smaller than the plot; without it the
// floor is 1.
constexpr double kFreeMinZoom = 0.001;
// Exponent of two per dragged pixel: 50 pixels double or halve the zoom.
constexpr double kZoomPerPixel = 0.02;

} // namespace

CVirtualView::CVirtualView() = default;

CVirtualView::~CVirtualView() = default;

BOOL CVirtualView::CreateView(CWnd* parent, const CRect& rect, UINT id)
{
    return Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, rect, parent, id);
}

// The zoom is kept, but the position is dropped, so Relayout centres the view on the new world
// instead of holding the old centre. Disabling leaves the stored world as it was.
void CVirtualView::SetWorldRange(bool enable, double x0, double y0, double x1, double y1)
{
    m_enabled = enable;
    if (enable)
    {
        // A rectangle without extent would leave every mapping dividing by zero.
        if (!(std::fabs(x1 - x0) >= kMinWorldExtent))
        {
            const double c = 0.5 * (x0 + x1);
            x0 = c - 0.5 * kMinWorldExtent;
            x1 = c + 0.5 * kMinWorldExtent;
        }
        if (!(std::fabs(y1 - y0) >= kMinWorldExtent))
        {
            const double c = 0.5 * (y0 + y1);
            y0 = c - 0.5 * kMinWorldExtent;
            y1 = c + 0.5 * kMinWorldExtent;
        }
        m_world[0] = x0;
        m_world[1] = y0;
        m_world[2] = x1;
        m_world[3] = y1;
    }
    m_positioned = false;
    Relayout(true);
}

void CVirtualView::SetMargins(int left, int top, int right, int bottom)
{
    m_margins[0] = left;
    m_margins[1] = top;
    m_margins[2] = right;
    m_margins[3] = bottom;
    Relayout(true);
}

void CVirtualView::SetMinPlotSize(int width, int height)
{
    m_minPlotWidth = width;
    m_minPlotHeight = height;
    Relayout(true);
}

// While locked, the virtual size follows m_zoomX alone and m_zoomY may lag behind, so unlocking
// copies X to Y to keep the picture's scale from jumping.
void CVirtualView::SetZoomLock(bool lock)
{
    if (lock == m_zoomLock)
        return;
    m_zoomLock = lock;
    if (!lock)
        m_zoomY = m_zoomX;
    Relayout(true);
}

void CVirtualView::SetFreeScrolling(bool free)
{
    m_freeScrolling = free;
    Relayout(true);
}

void CVirtualView::ResetZoom()
{
    CancelDrag(false);
    m_zoomX = m_zoomY = 1.0;
    Relayout(true);
    SetScroll(0, 0);
}

// Refused until the view is enabled and positioned. A drag in progress is cancelled before the
// pointer is replaced, so the old dragger still gets its OnEnd. Null turns dragging off.
bool CVirtualView::SetDragger(IDragger* dragger)
{
    if (!m_enabled || !m_positioned)
        return false;
    if (dragger != m_dragger)
        CancelDrag(false);
    m_dragger = dragger;
    return true;
}

void CVirtualView::CancelDrag(bool accepted)
{
    if (!m_dragging)
        return;
    if (GetCapture() == this)
        ReleaseCapture();
    // Cleared before OnEnd, so a dragger that calls back into CancelDrag from there returns at
    // once instead of being ended twice.
    m_dragging = false;
    if (m_dragger)
        m_dragger->OnEnd(accepted);
}

// Recomputes plot, virtual size and zoom limits, then scrolls. With keepCentre the world point in
// the middle of the plot stays there; without it the pixel offsets are carried over, subject to
// the limits in SetScroll. Without a window or with an empty client area the old layout stays.
void CVirtualView::Relayout(bool keepCentre)
{
    m_tracking = false;
    if (!GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    double fx = 0.0;
    double fy = 0.0;
    const bool keep = m_enabled && m_positioned && keepCentre;
    if (keep)
    {
        // The centre must be taken as fractions of the old virtual size here, before m_plot and
        // the virtual size are overwritten below.
        fx = ((m_plot.left + m_plot.right) / 2 + m_scrollX - m_plot.left) / Span(m_virtualWidth);
        fy = (m_scrollY + m_plot.bottom - (m_plot.bottom + m_plot.top) / 2 - 1) /
             Span(m_virtualHeight);
    }
    m_plot = CRect(client.left + m_margins[0], client.top + m_margins[1],
                   client.right - m_margins[2], client.bottom - m_margins[3]);
    // The minimum size wins over margins and client area, so the plot may reach past the window's
    // edge.
    if (m_plot.Width() < m_minPlotWidth)
        m_plot.right = m_plot.left + m_minPlotWidth;
    if (m_plot.Height() < m_minPlotHeight)
        m_plot.bottom = m_plot.top + m_minPlotHeight;
    const int W = m_plot.Width();
    const int H = m_plot.Height();
    if (!m_enabled)
    {
        m_scrollX = m_scrollY = 0;
        SetScroll(0, 0);
        return;
    }
    const double floorZoom = m_freeScrolling ? kFreeMinZoom : 1.0;
    if (m_zoomLock)
    {
        // World aspect over plot aspect. Above 1 the width limits the picture, otherwise the
        // height: a world of 200 by 100 in a plot of 400 by 400 gives t = 2 and a base size of 400
        // by 200 at zoom 1.
        const double t = std::fabs((m_world[2] - m_world[0]) / (m_world[3] - m_world[1])) /
                         (static_cast<double>(W) / H);
        const int baseW = t > 1 ? W : Nearest(W * t);
        const int baseH = t > 1 ? Nearest(H / t) : H;
        double a = floorZoom;
        // The smallest zoom at which the picture still covers the minimum plot size: a minimum
        // height of 300 over a base height of 200 asks for 1.5.
        a = std::max({a, static_cast<double>(m_minPlotWidth) / std::max(baseW, 1),
                      static_cast<double>(m_minPlotHeight) / std::max(baseH, 1)});
        m_minZoomX = m_minZoomY = a;
        if (m_zoomX < a)
            m_zoomX = m_zoomY = a;
        m_virtualWidth = Nearest(baseW * m_zoomX);
        m_virtualHeight = Nearest(baseH * m_zoomX);
        if (!m_freeScrolling)
        {
            // A picture smaller than the plot shrinks the plot to fit, placed by the alignment: 1
            // centres it, 2 puts it at the far edge, other values leave it at the near one. With
            // 200 of 400 pixels used and centring, the left edge moves in by 100.
            if (m_virtualWidth < W)
            {
                if (m_alignX == 1)
                    m_plot.left += (W - m_virtualWidth) / 2;
                else if (m_alignX == 2)
                    m_plot.left = m_plot.right - m_virtualWidth;
                m_plot.right = m_plot.left + m_virtualWidth;
            }
            if (m_virtualHeight < H)
            {
                if (m_alignY == 1)
                    m_plot.top += (H - m_virtualHeight) / 2;
                else if (m_alignY == 2)
                    m_plot.top = m_plot.bottom - m_virtualHeight;
                m_plot.bottom = m_plot.top + m_virtualHeight;
            }
        }
    }
    else
    {
        m_minZoomX = std::max(floorZoom, static_cast<double>(m_minPlotWidth) / W);
        m_minZoomY = std::max(floorZoom, static_cast<double>(m_minPlotHeight) / H);
        m_virtualWidth = Nearest(W * m_zoomX);
        m_virtualHeight = Nearest(H * m_zoomY);
    }
    int x = 0;
    int y = 0;
    if (keepCentre)
    {
        if (!keep)
        {
            // First placement: the fractions come from the plot itself, about one half each, so
            // the middle of the world lands in the middle of the plot.
            fx = ((m_plot.right + m_plot.left) / 2 - m_plot.left) / Span(m_plot.Width());
            fy = (m_plot.bottom - (m_plot.bottom + m_plot.top) / 2 - 1) / Span(m_plot.Height());
            m_positioned = true;
        }
        // The inverse of the fractions above, with the new sizes. For a plot 101 wide at left 0,
        // going from zoom 1 to 2 gives a virtual width of 202, a fraction of 50 / 100 and an
        // offset of 101 - 50 = 51.
        x = Nearest(Span(m_virtualWidth) * fx) + m_plot.left - (m_plot.right + m_plot.left) / 2;
        y = (m_plot.bottom + m_plot.top) / 2 + Nearest(Span(m_virtualHeight) * fy) -
            m_plot.bottom + 1;
    }
    else if (m_positioned)
    {
        x = m_scrollX;
        y = m_scrollY;
    }
    SetScroll(x, y);
}

// Every change of position goes through here, so offsets, visible range, scroll bars and the
// report stay in step. A disabled view gets empty, greyed bars, and only its plot rectangle can be
// reported.
void CVirtualView::SetScroll(int x, int y)
{
    const int W = m_plot.Width();
    const int H = m_plot.Height();
    SCROLLINFO vertical{};
    SCROLLINFO horizontal{};
    vertical.cbSize = horizontal.cbSize = sizeof(SCROLLINFO);
    vertical.fMask = horizontal.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    if (m_enabled)
    {
        if (m_freeScrolling)
        {
            m_scrollX = x;
            m_scrollY = y;
        }
        else
        {
            // Without free scrolling the plot may not leave the virtual area.
            m_scrollX = x < 0 ? 0 : std::min(x, m_virtualWidth - W);
            m_scrollY = y < 0 ? 0 : std::min(y, m_virtualHeight - H);
        }
        const CRect range = GetScrollRange();
        vertical.nMax = range.Height() - 1;
        vertical.nPage = static_cast<UINT>(std::max(H, 0));
        // The bar counts downwards and m_scrollY upwards, hence the reversal: with a range of 1000
        // and a plot of 200, offset 0 gives position 800, the bar's lower end.
        vertical.nPos = range.bottom - m_scrollY - H;
        horizontal.nMax = range.Width() - 1;
        horizontal.nPage = static_cast<UINT>(std::max(W, 0));
        horizontal.nPos = m_scrollX - range.left;
        ComputeVisibleRange();
    }
    if (GetSafeHwnd())
    {
        SetScrollInfo(SB_VERT, vertical, TRUE);
        SetScrollInfo(SB_HORZ, horizontal, TRUE);
    }
    NotifyIfChanged();
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

// The range is in scroll offsets, so its top is the lowest vertical offset and its bottom the
// highest.
CRect CVirtualView::GetScrollRange() const
{
    CRect range = m_tracking ? m_trackingRange : CRect(0, 0, m_virtualWidth, m_virtualHeight);
    if (m_freeScrolling)
    {
        const int W = m_plot.Width();
        const int H = m_plot.Height();
        // Free scrolling has no end, so the range takes in the current view plus one plot size on
        // each side. Outside thumb tracking, a virtual width of 1000, a plot of 200 and an offset
        // of -50 give -250 to 1200.
        range.left = std::min(range.left, m_scrollX);
        range.top = std::min(range.top, m_scrollY);
        range.right = std::max(range.right, m_scrollX + W);
        range.bottom = std::max(range.bottom, m_scrollY + H);
        range.InflateRect(W, H);
    }
    return range;
}

void CVirtualView::ComputeVisibleRange()
{
    const double dx = (m_world[2] - m_world[0]) / Span(m_virtualWidth);
    const double dy = (m_world[3] - m_world[1]) / Span(m_virtualHeight);
    const int W = m_plot.Width();
    const int H = m_plot.Height();
    // The ends belong to the centres of the first and last pixels, hence the W - 1 and H - 1.
    m_visible[0] = m_world[0] + m_scrollX * dx;
    m_visible[1] = m_world[1] + m_scrollY * dy;
    m_visible[2] = m_world[0] + (m_scrollX + W - 1) * dx;
    m_visible[3] = m_world[1] + (m_scrollY + H - 1) * dy;
    // The ends are rounded to the power of ten at or below one pixel's world size, which gives
    // short numbers: at 0.4975 per pixel the step is 0.1 and 25.37 becomes 25.4. With locked zoom
    // both axes share the larger step.
    double sx = std::pow(10.0, std::floor(std::log10(std::fabs(dx))));
    double sy = std::pow(10.0, std::floor(std::log10(std::fabs(dy))));
    if (m_zoomLock)
        sx = sy = std::max(sx, sy);
    for (int i = 0; i < 4; ++i)
    {
        const double s = i % 2 == 0 ? sx : sy;
        // A step of zero or infinity would spoil the division, so the value then stays unrounded.
        if (s > 0 && std::isfinite(s))
            m_visible[i] = std::floor(m_visible[i] / s + 0.5) * s;
    }
}

void CVirtualView::NotifyIfChanged()
{
    const bool rectChanged = !(m_plot == m_reportedPlot);
    bool rangeChanged = false;
    // Switching the range on counts as a change even when the numbers equal those last reported.
    if (m_enabled)
        rangeChanged = !m_reportedEnabled || !std::equal(m_visible, m_visible + 4, m_reportedRange);
    m_reportedEnabled = m_enabled;
    if (!rectChanged && !rangeChanged)
        return;
    // Stored before the call, so a nested notification from OnViewChanged compares with the new
    // state and does not report the same change again.
    m_reportedPlot = m_plot;
    if (rangeChanged)
        std::copy(m_visible, m_visible + 4, m_reportedRange);
    OnViewChanged(rectChanged, m_plot, rangeChanged, m_visible);
}

// Uses the rounded visible range, like WorldToPixel, so both agree with what was reported. The
// last pixel, right - 1, maps to the range's end; y is turned over because pixels count downwards.
void CVirtualView::PixelToWorld(CPoint point, double& x, double& y) const
{
    x = m_visible[0] + (point.x - m_plot.left) * (m_visible[2] - m_visible[0]) /
                           Span(m_plot.Width());
    y = m_visible[3] - (point.y - m_plot.top) * (m_visible[3] - m_visible[1]) /
                           Span(m_plot.Height());
}

CPoint CVirtualView::WorldToPixel(double x, double y) const
{
    const double w = m_visible[2] - m_visible[0];
    const double h = m_visible[3] - m_visible[1];
    return CPoint(m_plot.left + Nearest((x - m_visible[0]) / w * Span(m_plot.Width())),
                  m_plot.top + Nearest((m_visible[3] - y) / h * Span(m_plot.Height())));
}

// Scrolls so that the place at fractions fx, fy of the whole world, from left and bottom, comes
// under the pixel. With the plot at left 0, a virtual width of 1001, fx = 0.5 and point.x = 100
// the offset becomes 400. SetScroll may still limit it.
void CVirtualView::ScrollToPlace(CPoint point, double fx, double fy)
{
    if (!m_enabled || !m_positioned)
    {
        NotifyIfChanged();
        return;
    }
    SetScroll(m_plot.left + Nearest(Span(m_virtualWidth) * fx) - point.x,
              point.y + Nearest(Span(m_virtualHeight) * fy) - m_plot.bottom + 1);
}

void CVirtualView::EnsureVisible(double x, double y, int marginX, int marginY)
{
    if (!m_enabled || !m_positioned)
        return;
    // A running drag would scroll back to its own grabbed place at the next mouse move.
    CancelDrag(false);
    CPoint p = WorldToPixel(x, y);
    // Margins over half the plot would make the two limits cross.
    marginX = std::min(marginX, m_plot.Width() / 2);
    marginY = std::min(marginY, m_plot.Height() / 2);
    bool moved = false;
    if (p.x < m_plot.left + marginX)
        p.x = m_plot.left + marginX, moved = true;
    else if (p.x > m_plot.right - marginX - 1)
        p.x = m_plot.right - marginX - 1, moved = true;
    if (p.y < m_plot.top + marginY)
        p.y = m_plot.top + marginY, moved = true;
    else if (p.y > m_plot.bottom - marginY - 1)
        p.y = m_plot.bottom - marginY - 1, moved = true;
    if (!moved)
        return;
    // The point goes to the nearest allowed pixel, so the view moves no further than needed. The
    // fractions are of the whole world, not of the visible range.
    ScrollToPlace(p, (x - m_world[0]) / (m_world[2] - m_world[0]),
                  (y - m_world[1]) / (m_world[3] - m_world[1]));
}

void CVirtualView::OnPaint()
{
    CPaintDC dc(this);
    DrawPlot(dc, m_plot, m_visible);
}

void CVirtualView::OnSize(UINT /*type*/, int /*width*/, int /*height*/)
{
    Relayout(false);
}

void CVirtualView::OnHScroll(UINT code, UINT /*position*/, CWnd* /*bar*/)
{
    OnScrollBar(SB_HORZ, code);
}

void CVirtualView::OnVScroll(UINT code, UINT /*position*/, CWnd* /*bar*/)
{
    OnScrollBar(SB_VERT, code);
}

// Serves both bars, as the left/right codes have the same values as the up/down ones. Vertical
// steps have the opposite sign because m_scrollY grows upwards.
void CVirtualView::OnScrollBar(int bar, UINT code)
{
    if (code == SB_ENDSCROLL)
    {
        m_tracking = false;
        return;
    }
    const bool horizontal = bar == SB_HORZ;
    if (code == SB_THUMBTRACK && !m_tracking)
    {
        m_trackingRange = GetScrollRange();
        m_tracking = true;
    }
    const CRect range = GetScrollRange();
    SCROLLINFO info{};
    info.cbSize = sizeof(SCROLLINFO);
    // The thumb position is read from the bar because the message itself carries only 16 bits of
    // it.
    info.fMask = SIF_ALL;
    (void)GetScrollInfo(bar, &info, SIF_ALL);
    const int W = m_plot.Width();
    const int H = m_plot.Height();
    int x = m_scrollX;
    int y = m_scrollY;
    switch (code)
    {
    case SB_LINEUP: // SB_LINELEFT
        horizontal ? x -= W / 10 : y += H / 10;
        break;
    case SB_LINEDOWN: // SB_LINERIGHT
        horizontal ? x += W / 10 : y -= H / 10;
        break;
    case SB_PAGEUP:
        horizontal ? x -= W : y += H;
        break;
    case SB_PAGEDOWN:
        horizontal ? x += W : y -= H;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        if (code == SB_THUMBPOSITION)
            m_tracking = false;
        if (horizontal)
            x = info.nTrackPos + range.left;
        else
            y = range.top + info.nMax - static_cast<int>(info.nPage) - info.nTrackPos + 1;
        break;
    case SB_TOP: // SB_LEFT
        horizontal ? x = range.left : y = range.bottom - H;
        break;
    case SB_BOTTOM: // SB_RIGHT
        horizontal ? x = range.right - W : y = range.top;
        break;
    default:
        return;
    }
    SetScroll(x, y);
    Invalidate(TRUE);
}

void CVirtualView::OnLButtonDown(UINT /*flags*/, CPoint point)
{
    if (!m_enabled || !m_positioned || !m_plot.PtInRect(point) || !m_dragger || m_dragging)
        return;
    // With the capture, moves and the release still arrive when the pointer leaves the window.
    SetCapture();
    m_dragging = true;
    m_dragger->OnBegin(point);
}

void CVirtualView::OnMouseMove(UINT /*flags*/, CPoint point)
{
    if (m_dragging && m_dragger)
        m_dragger->OnMove(point);
}

void CVirtualView::OnLButtonUp(UINT /*flags*/, CPoint /*point*/)
{
    CancelDrag(true);
}

void CVirtualView::OnCancelMode()
{
    CancelDrag(false);
}

void CVirtualView::GetGrabFraction(CPoint point, double& fx, double& fy) const
{
    // Over the whole virtual size, where placing takes the size less one.
    fx = static_cast<double>(m_scrollX + point.x - m_plot.left) / std::max(m_virtualWidth, 1);
    fy = static_cast<double>(m_scrollY + m_plot.bottom - point.y - 1) /
         std::max(m_virtualHeight, 1);
}

void CVirtualView::CPanDragger::OnBegin(CPoint point)
{
    // The grabbed place is kept as fractions of the whole world, so it stays valid while the
    // offsets change, and each move puts it back under the pointer.
    m_view.GetGrabFraction(point, m_fx, m_fy);
}

void CVirtualView::CPanDragger::OnMove(CPoint point)
{
    m_view.ScrollToPlace(point, m_fx, m_fy);
}

void CVirtualView::CZoomDragger::OnBegin(CPoint point)
{
    m_press = point;
    m_zoomX = m_view.m_zoomX;
    m_zoomY = m_view.m_zoomY;
    m_view.GetGrabFraction(point, m_fx, m_fy);
}

void CVirtualView::CZoomDragger::OnMove(CPoint point)
{
    // Computed from the press and the zoom at that moment, not from the last move, so errors do
    // not add up and returning to the press point restores the zoom. Dragging up 100 pixels gives
    // a factor of 4.
    const double up = std::pow(2.0, (m_press.y - point.y) * kZoomPerPixel);
    // With locked zoom only the vertical movement counts; otherwise moving right enlarges X on its
    // own.
    const double fx = m_view.m_zoomLock ? up : std::pow(2.0, (point.x - m_press.x) * kZoomPerPixel);
    const double fy = up;
    if (m_view.m_enabled)
    {
        const double zx = std::clamp(m_zoomX * fx, m_view.m_minZoomX, kMaxZoom);
        if (m_view.m_zoomLock)
        {
            if (zx != m_view.m_zoomX)
            {
                m_view.m_zoomX = m_view.m_zoomY = zx;
                m_view.Relayout(true);
            }
        }
        else
        {
            const double zy = std::clamp(m_zoomY * fy, m_view.m_minZoomY, kMaxZoom);
            if (zx != m_view.m_zoomX || zy != m_view.m_zoomY)
            {
                m_view.m_zoomX = zx;
                m_view.m_zoomY = zy;
                m_view.Relayout(true);
            }
        }
    }
    // Must follow Relayout, which keeps the plot's centre and sets the new virtual size; this
    // brings the grabbed place back under the pixel where the button went down.
    m_view.ScrollToPlace(m_press, m_fx, m_fy);
}
