// CRangeControl: rows and values, dragging, keys, double clicks and painting of the range
// slider.
#include "viewer/views/palette/CRangeControl.h"

#include "ui/Frame3D.h"

#include "foundation/TMemoryDC.h"
#include "foundation/ValueScale.h"
#include "foundation/dialogs/WindowUtils.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CBrush.h"
#include "platform/paint/CDC.h"
#include "platform/paint/CPen.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CPaintDC.h"
#include "platform/window/IWindowHost.h"
#include "platform/window/ResourceCursors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
constexpr UINT kColumnStyle = FRAME3D_SUNKENBUTTON;
constexpr UINT kBandStyle = FRAME3D_RAISEDBUTTON;
constexpr int kFrameWidth = 2;
constexpr unsigned kSliderScaleFlags = 0x0C45;
/// The slider's cursors over the thumbs and over the band.
constexpr UINT kThumbCursor = 122;
constexpr UINT kBandCursor = 121;
/// The 8 x 8 checkerboard of the slider's free track: rows alternating 0xAA and 0x55.
constexpr std::uint64_t kCheckerboard = 0xAA55AA55AA55AA55ull;

// Halves round upwards for either sign. SetRange compares two such results to see whether both
// ends share a row.
int Nearest(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

/// A filled triangle in the colour.
void FillTriangle(CDC& dc, const CPoint (&points)[3], COLORREF color)
{
    // Polygon draws its outline with the pen, so the pen takes the fill's colour too; otherwise
    // the edge would show in whatever pen the DC held.
    CBrush brush(color);
    CPen pen(PS_SOLID, 1, color);
    CBrush* oldBrush = dc.SelectObject(&brush);
    CPen* oldPen = dc.SelectObject(&pen);
    (void)dc.Polygon(points, 3);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}
} // namespace

BEGIN_MESSAGE_MAP(CRangeControl, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_CANCELMODE()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CRangeControl::~CRangeControl()
{
    // The window goes while the members its handlers use still exist.
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CRangeControl::Create(CWnd* parent, const CRect& rect, UINT id)
{
    if (!CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, parent, id))
        return FALSE;
    CRect client;
    GetClientRect(&client);
    // Sets up the rows without waiting for a WM_SIZE; Layout itself ignores an empty client area.
    Layout(client.Width(), client.Height());
    return TRUE;
}

// ---- Rows and values -------------------------------------------------------------------------

void CRangeControl::UpdateScale()
{
    // The track runs from m_trackTop up to, but not including, m_trackBottom. With a top of 10, a
    // bottom of 111 and limits 0 to 50, the length is 101 and the scale (101 - 1) / 50 = 2 rows
    // per unit.
    const int length = m_trackBottom - m_trackTop;
    m_step = NiceScaleStep(m_limitLow, m_limitHigh, length, 5);
    // Equal limits (or a track of less than two rows) have no scale: every value is the low
    // limit, on the bottom row.
    m_scale =
        m_limitHigh != m_limitLow && length >= 2 ? (length - 1) / (m_limitHigh - m_limitLow) : 0.0;
}

// The inverse of the row arithmetic in SetRange. On a track from 10 to 111 with limits 0 to 50,
// row 110 gives 0, row 60 gives 50 / 2 = 25 and row 10 gives 50. The zero test also guards the
// division.
double CRangeControl::ValueOfRow(int row) const
{
    if (m_scale == 0)
        return m_limitLow;
    return (m_trackBottom - row - 1) / m_scale + m_limitLow;
}

void CRangeControl::SetLimits(double low, double high)
{
    m_limitLow = low;
    m_limitHigh = high;
    UpdateScale();
    // The range is checked again under the new limits and its rows recomputed, so this must follow
    // UpdateScale.
    SetRange(m_low, m_high);
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

// Values are the master here and the rows follow, the reverse of RowsChanged. The given values are
// kept exactly, not snapped to rows, unless both ends fall on one row.
void CRangeControl::SetRange(double a, double b)
{
    // An end outside the limits is not clamped to the nearer one: the low end falls back to the
    // low limit and the high end to the high limit. With limits 0 to 50, the pair 60 and -5
    // becomes 0 and 50.
    m_low = a >= m_limitHigh || a < m_limitLow ? m_limitLow : a;
    m_high = b <= m_limitLow || b > m_limitHigh ? m_limitHigh : b;
    if (m_low > m_high)
        std::swap(m_low, m_high);
    const int g = Nearest((m_low - m_limitLow) * m_scale);
    m_lowY = m_trackBottom - g - 1;
    const int o = Nearest((m_high - m_limitLow) * m_scale);
    m_highY = m_trackBottom - o - 1;
    // The ends must stay at least one row apart, as MoveRows also demands. At 2 rows per unit on a
    // track from 10 to 111, 25 and 25 share row 60, so the high end moves to row 59 and the range
    // becomes 25 to 25.5. At the top there is no row above, so 49.9 and 50 move the low end down
    // to row 11, which is 49.5.
    if (g == o)
    {
        // Both ends on one row: shown one row apart, and the values become the rows'.
        if (m_highY == m_trackTop)
            m_lowY = m_trackBottom - g;
        else
            m_highY = m_trackBottom - o - 2;
        m_low = ValueOfRow(m_lowY);
        m_high = ValueOfRow(m_highY);
    }
    UpdateBand();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

// Grows the band outwards from the two end rows by the room for the arrows, undoing the insets
// that Layout takes off the track. The bottom adds 7 instead of 6 because a rectangle's bottom
// lies one past its last row. Left and right stay as Layout set them.
void CRangeControl::UpdateBand()
{
    m_bandInterior.top = m_highY - kArrowHeight - 6;
    m_bandInterior.bottom = m_lowY + kArrowHeight + 7;
    (void)GetFrameOuterRect(m_bandInterior, kBandStyle, kFrameWidth, &m_bandFrame);
}

// Changes the rows only; RowsChanged must follow to bring values and band into line. The start
// rows are parameters so that a drag can count from the press and a key from the present rows.
// Negative dy moves up, towards the high limit.
void CRangeControl::MoveRows(int mode, int dy, int lowFrom, int highFrom)
{
    switch (mode)
    {
    case kHitHighThumb:
        // The thumb stops one row short of the other end, so the ends can neither meet nor cross.
        m_highY = std::max(m_trackTop, std::min(highFrom + dy, m_lowY - 1));
        break;
    case kHitLowThumb:
        m_lowY = std::max(m_highY + 1, std::min(lowFrom + dy, m_trackBottom - 1));
        break;
    case kHitBand:
    {
        // Both ends shift by the same excess. On a track from 10 to 111, rows 20 and 60 moved by
        // -15 give 5 and 45, which are pushed back to 10 and 50, still 40 rows apart.
        int high = highFrom + dy;
        int low = lowFrom + dy;
        // The band keeps its width against either end of the track.
        if (high < m_trackTop)
        {
            low += m_trackTop - high;
            high = m_trackTop;
        }
        if (low > m_trackBottom - 1)
        {
            high -= low - (m_trackBottom - 1);
            low = m_trackBottom - 1;
        }
        m_highY = high;
        m_lowY = low;
        break;
    }
    default:
        break;
    }
}

// Rows are the master here: the values become exactly those of the rows, so after a drag or key
// they move in steps of one row, 0.5 at a scale of 2.
void CRangeControl::RowsChanged()
{
    m_low = ValueOfRow(m_lowY);
    m_high = ValueOfRow(m_highY);
    UpdateBand();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

// dy is the whole distance since the press, applied to the rows saved then. Steps therefore never
// add up, and a band pushed past the end of the track follows again only once the pointer comes
// back.
void CRangeControl::DragTo(int mode, int dy)
{
    MoveRows(mode, dy, m_pressLowY, m_pressHighY);
    RowsChanged();
}

// SendMessage returns only after the parent has handled it, so rows and values must be final
// before the call. The kind tells a running drag from a finished change.
void CRangeControl::Report(LPARAM kind)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_RANGECHANGED, static_cast<WPARAM>(GetDlgCtrlID()), kind);
}

// Inside the band frame the end rows divide the zones: beyond either row is that thumb, and the
// rows between, both ends included, are the band. The scale and the column's own frame count as no
// hit.
CRangeControl::EHit CRangeControl::HitTest(CPoint point) const
{
    if (!m_sliderInterior.PtInRect(point))
        return kHitNone;
    if (m_bandFrame.PtInRect(point))
    {
        if (point.y > m_lowY)
            return kHitLowThumb;
        if (point.y < m_highY)
            return kHitHighThumb;
        return kHitBand;
    }
    if (point.y < m_bandFrame.top)
        return kHitAboveBand;
    if (point.y >= m_bandFrame.bottom)
        return kHitBelowBand;
    return kHitNone;
}

// ---- Layout ----------------------------------------------------------------------------------

void CRangeControl::Layout(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    m_client = CRect(0, 0, width, height);
    m_sliderColumn = m_client;
    m_sliderColumn.right = m_sliderColumn.left + kColumnWidth;
    (void)GetFrameInteriorRect(m_sliderColumn, kColumnStyle, kFrameWidth, &m_sliderInterior);
    // The band takes the whole interior for now, to measure its side edges and the largest size it
    // may have. The track is what remains after the arrow room, so a full range fills the interior
    // exactly; SetRange then sets the real top and bottom.
    m_bandFrame = m_sliderInterior;
    (void)GetFrameInteriorRect(m_bandFrame, kBandStyle, kFrameWidth, &m_bandInterior);
    m_scaleLeft = kMarkerWidth + m_sliderColumn.right;
    m_trackTop = m_bandInterior.top + kArrowHeight + 6;
    m_trackBottom = m_bandInterior.bottom - kArrowHeight - 6;
    // The scale needs the new track and SetRange needs the new scale. The values carry over a
    // resize and the rows are worked out afresh from them.
    UpdateScale();
    SetRange(m_low, m_high);
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CRangeControl::OnSize(UINT /*type*/, int width, int height)
{
    Layout(width, height);
}

// ---- Mouse and keys --------------------------------------------------------------------------

void CRangeControl::OnLButtonDown(UINT flags, CPoint point)
{
    const EHit hit = HitTest(point);
    switch (hit)
    {
    case kHitHighThumb:
    case kHitLowThumb:
    case kHitBand:
        // Capture keeps moves and the release coming when the pointer leaves the window. The
        // values are saved beside the rows because a cancelled drag must restore them exactly, and
        // rows give only rounded values.
        SetCapture();
        m_pressY = point.y;
        m_pressLow = m_low;
        m_pressHigh = m_high;
        m_pressLowY = m_lowY;
        m_pressHighY = m_highY;
        m_dragMode = hit;
        break;
    case kHitNone:
        ForwardMouseToParent(this, WM_LBUTTONDOWN, flags, point.x, point.y);
        break;
    // A single press on the free track does nothing; a double click there moves the band.
    default:
        break;
    }
}

void CRangeControl::OnMouseMove(UINT /*flags*/, CPoint point)
{
    if (m_dragMode == 0)
        return;
    DragTo(m_dragMode, point.y - m_pressY);
    Report(RANGECHANGED_DRAGGING);
}

void CRangeControl::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_dragMode == 0)
        return;
    // Applies the release position first, since the last move may have come from another place.
    // The parent thus gets one more dragging report before the final one.
    OnMouseMove(flags, point);
    EndDrag(false);
}

void CRangeControl::EndDrag(bool restore)
{
    // Cleared before the release and the report, so that messages handled during either find no
    // drag running.
    m_dragMode = 0;
    if (CWnd::GetCapture() == this)
        ReleaseCapture();
    if (restore)
        SetRange(m_pressLow, m_pressHigh);
    // Sent after a cancelled drag too, because the parent has seen the dragging values and must
    // learn of the restored ones.
    Report(RANGECHANGED_FINAL);
}

void CRangeControl::OnCancelMode()
{
    if (m_dragMode != 0)
        EndDrag(true);
}

BOOL CRangeControl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    // A running drag decides the cursor, so it does not change when the pointer slips off the
    // thumb. Drag modes and hits share the same values.
    const int hit = m_dragMode != 0 ? m_dragMode : HitTest(point);
    switch (hit)
    {
    case kHitHighThumb:
    case kHitLowThumb:
        ::SetCursor(LoadResourceCursor(kThumbCursor));
        return TRUE;
    case kHitBand:
        ::SetCursor(LoadResourceCursor(kBandCursor));
        return TRUE;
    default:
        ::SetCursor(LoadCursor(nullptr, IDC_ARROW));
        (void)wnd;
        (void)hitTest;
        (void)message;
        return TRUE;
    }
}

void CRangeControl::OnLButtonDblClk(UINT /*flags*/, CPoint point)
{
    // Taken before SetRange changes the ends. With limits 0 to 50 and a range of 10 to 20, a
    // double click above the band gives 40 to 50, below it 0 to 10, on the high thumb 10 to 50, on
    // the low thumb 0 to 20 and on the band 0 to 50.
    const double width = m_high - m_low;
    switch (HitTest(point))
    {
    case kHitAboveBand:
        SetRange(m_limitHigh - width, m_limitHigh);
        break;
    case kHitBelowBand:
        SetRange(m_limitLow, m_limitLow + width);
        break;
    case kHitHighThumb:
        SetRange(m_low, m_limitHigh);
        break;
    case kHitLowThumb:
        SetRange(m_limitLow, m_high);
        break;
    case kHitBand:
        SetRange(m_limitLow, m_limitHigh);
        break;
    default:
        return;
    }
    Report(RANGECHANGED_FINAL);
}

void CRangeControl::OnKeyDown(UINT key, UINT /*repeat*/, UINT /*flags*/)
{
    // Other keys are swallowed during a drag: the next mouse move counts from the rows saved at
    // the press and would undo their effect.
    if (m_dragMode != 0)
    {
        if (key == VK_ESCAPE)
            EndDrag(true);
        return;
    }
    // Steps are in rows, not units: at 2 rows per unit the plain step of 3 is 1.5. Shift wins when
    // both modifiers are down.
    const int step = GetKeyState(VK_SHIFT) < 0 ? 1 : GetKeyState(VK_CONTROL) < 0 ? 6 : 3;
    switch (key)
    {
    // Page Up and Page Down move the low end, Home and End the high end, and the arrow keys the
    // whole band.
    case VK_PRIOR:
        MoveRows(kHitLowThumb, -step, m_lowY, m_highY);
        break;
    case VK_NEXT:
        MoveRows(kHitLowThumb, step, m_lowY, m_highY);
        break;
    case VK_HOME:
        MoveRows(kHitHighThumb, -step, m_lowY, m_highY);
        break;
    case VK_END:
        MoveRows(kHitHighThumb, step, m_lowY, m_highY);
        break;
    case VK_UP:
        MoveRows(kHitBand, -step, m_lowY, m_highY);
        break;
    case VK_DOWN:
        MoveRows(kHitBand, step, m_lowY, m_highY);
        break;
    default:
        return;
    }
    // Each handled key is a complete change, reported as final even when the ends were already
    // against their stops.
    RowsChanged();
    Report(RANGECHANGED_FINAL);
}

// ---- Painting --------------------------------------------------------------------------------

void CRangeControl::Paint(CDC& dc)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    dc.FillSolidRect(m_client, face);

    TScaleStyle style;
    style.minorLength = 5;
    style.majorLength = 10;
    style.flags = kSliderScaleFlags | (m_labelFont ? SCALE_LABELS : 0u);
    style.lineColour = GetSysColor(COLOR_WINDOWFRAME);
    style.textColour = style.lineColour;
    style.font = m_labelFont;
    style.digits = 5;
    // The scale uses the same first and last rows as ValueOfRow, so ticks line up with the thumbs.
    if (m_trackBottom - m_trackTop > 1 && m_step > 0)
        DrawVertScale(dc, m_trackBottom - 1, m_trackTop, m_scaleLeft, m_limitLow, m_limitHigh,
                      m_step, 10, style);

    DrawSlider(dc);
}

void CRangeControl::DrawSlider(CDC& dc)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    (void)DrawFrame3D(&dc, m_sliderColumn, kColumnStyle, kFrameWidth, nullptr);
    // The free track above and below the band: a checkerboard of highlight and face.
    LOGBRUSH pattern;
    pattern.lbStyle = BS_PATTERN;
    pattern.lbHatch = static_cast<std::uintptr_t>(kCheckerboard);
    CBrush checker;
    if (checker.CreateBrushIndirect(&pattern))
    {
        // The pattern brush takes its two colours from the DC's text and background colours, so
        // they are set before the fills and put back afterwards.
        const COLORREF oldText = dc.SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
        const COLORREF oldBack = dc.SetBkColor(face);
        // The max and min make a part empty, not inverted, when the band reaches that end of the
        // track.
        const CRect above(m_sliderInterior.left, m_sliderInterior.top, m_sliderInterior.right,
                          std::max(m_sliderInterior.top, m_bandFrame.top));
        const CRect below(m_sliderInterior.left,
                          std::min(m_sliderInterior.bottom, m_bandFrame.bottom),
                          m_sliderInterior.right, m_sliderInterior.bottom);
        if (!above.IsRectEmpty())
            dc.FillRect(above, &checker);
        if (!below.IsRectEmpty())
            dc.FillRect(below, &checker);
        dc.SetBkColor(oldBack);
        dc.SetTextColor(oldText);
    }
    (void)DrawFrame3D(&dc, m_bandFrame, kBandStyle | FRAME3D_FILL, kFrameWidth, nullptr);
    // The thumbs: a sunken line across the band at each end's row.
    (void)DrawFrame3D(&dc, CRect(m_bandInterior.left, m_highY, m_bandInterior.right, m_highY + 2),
                      FRAME3D_SUNKEN, 1, nullptr);
    (void)DrawFrame3D(&dc, CRect(m_bandInterior.left, m_lowY - 1, m_bandInterior.right, m_lowY + 1),
                      FRAME3D_SUNKEN, 1, nullptr);

    // The arrows at the band's ends, pointing outwards.
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    // The arrows hang on the band's interior, not on the track, and so travel with its ends.
    const int centre = (m_bandInterior.left + m_bandInterior.right) / 2;
    const int upTop = m_bandInterior.top + 3;
    FillTriangle(dc,
                 {CPoint(centre, upTop), CPoint(centre - kArrowWidth / 2, upTop + kArrowHeight - 1),
                  CPoint(centre + kArrowWidth / 2, upTop + kArrowHeight - 1)},
                 text);
    const int downBottom = m_bandInterior.bottom - 4 - 1;
    FillTriangle(dc,
                 {CPoint(centre, downBottom),
                  CPoint(centre - kArrowWidth / 2, downBottom - kArrowHeight + 1),
                  CPoint(centre + kArrowWidth / 2, downBottom - kArrowHeight + 1)},
                 text);
    // The side markers: the lower one hangs below its row, the upper one stands on its row.
    const int right = m_scaleLeft - 1;
    // The gap between column and scale is kMarkerWidth wide, and the marker fills it exactly. Its
    // horizontal edge lies on the end's own row, so that edge is the one to read against the
    // scale.
    FillTriangle(dc,
                 {CPoint(right, m_lowY), CPoint(right - kMarkerWidth + 1, m_lowY),
                  CPoint(right, m_lowY + kMarkerHeight - 1)},
                 text);
    FillTriangle(dc,
                 {CPoint(right, m_highY), CPoint(right - kMarkerWidth + 1, m_highY),
                  CPoint(right, m_highY - kMarkerHeight + 1)},
                 text);
}

void CRangeControl::OnPaint()
{
    // Created before any return, since it validates the update region and so stops WM_PAINT from
    // repeating.
    CPaintDC dc(this);
    if (m_client.IsRectEmpty())
        return;
    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(&dc, m_client.Width(), m_client.Height()))
        return;
    // Declared after the bitmap so that it is destroyed first and never outlives the bitmap it
    // draws into.
    TMemoryDC memory;
    if (!memory.Create(&dc, &bitmap))
        return;
    Paint(*memory.GetDC());
    (void)dc.BitBlt(0, 0, m_client.Width(), m_client.Height(), memory.GetDC(), 0, 0, SRCCOPY);
}

BOOL CRangeControl::OnEraseBkgnd(CDC* /*dc*/)
{
    // Paint covers the whole client area from a finished bitmap; a separate erase would show as
    // flicker during drags.
    return TRUE;
}
