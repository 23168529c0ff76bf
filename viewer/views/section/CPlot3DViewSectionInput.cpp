// CPlot3DViewSection: the mouse, the wheel, the scroll bars and the keys. Three modes: zoom
// (drag up to zoom in), move (the cursor cross with the values under it; Shift+drag draws the
// information area) and area (a rectangle to copy as a picture). The middle button pans in
// every mode. Every finished camera change becomes an entry of the view's history and an undo
// step of the document.
#include "viewer/views/section/CPlot3DViewSection.h"

#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/CPlotSection.h"

#include "platform/CStringTable.h"
#include "platform/window/WindowMessages.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
/// The status text of a component: its type and its name.
constexpr unsigned int kComponentTextId = 209;
/// Zoom per notch of the wheel (as a power of 2) and per pixel dragged upwards.
constexpr double kWheelZoomPower = 0.05;
// The zoom factor is 2 to the power of the pixels times this value, so a drag of 50 pixels upwards
// doubles the zoom and 50 pixels downwards halve it. One wheel notch, at a power of 0.05,
// multiplies the zoom by about 1.035.
constexpr double kDragZoomPower = 0.02;
/// The corner of a probe's mark that counts as a hit, in pixels.
constexpr int kProbeHitSize = 5;
/// Probes this close along both plane axes lie at the same point.
constexpr double kSamePoint = 1e-5;
/// The share of the visible extent a new probe moves by when its point is taken.
constexpr double kProbeShift = 0.05;
} // namespace

// ---------------------------------------------------------------------------------------------
// Modes and drags

void CPlot3DViewSection::SetMode(int mode)
{
    m_previousMode = m_mode;
    // A number outside the range falls on the nearest mode, so the switches on m_mode can treat
    // area as their default case.
    m_mode = std::clamp(mode, static_cast<int>(kModeZoom), static_cast<int>(kModeArea));
    // The cross is hidden here on leaving move mode; on entering it nothing is shown until
    // OnSetCursor brings the cross to the mouse.
    if (m_mode != kModeMove)
        ShowCursorCross(false);
}

// Expresses a window point as fractions of the zoomed image's width and height. A fraction
// survives a change of zoom where a pixel does not: pixel 200 of a width of 401 is 0.5, and at a
// width of 801 the same spot is pixel 400.
void CPlot3DViewSection::AnchorFractions(CPoint point, double fraction[2]) const
{
    CPoint image;
    WindowToImage(point, image, true);
    // An image one pixel wide or high would divide by zero, so its fraction is 0.
    fraction[0] = m_zoomedWidth > 1 ? static_cast<double>(image.x) / (m_zoomedWidth - 1) : 0.0;
    fraction[1] = m_zoomedHeight > 1 ? static_cast<double>(image.y) / (m_zoomedHeight - 1) : 0.0;
}

// Begins a drag and opens a recorded change that StopDrag must close. The button is kept so that
// the release handlers end just the drag their own button began.
void CPlot3DViewSection::StartDrag(CPoint point, int button, UINT flags)
{
    // The first button wins: a press of another one during a drag changes nothing.
    if (m_dragging)
        return;
    m_dragging = 1;
    m_dragButton = button;
    m_dragFlags = flags;
    m_dragStart = point;
    const bool band = button == kDragLeft && m_mode == kModeMove && (flags & MK_SHIFT);
    // The starting zoom is kept because OnMouseMove computes the zoom from it and the whole
    // distance dragged, not step by step.
    if (button == kDragLeft && m_mode == kModeZoom)
        m_dragZoom = m_zoom;
    if (band)
    {
        // The band starts as a single point. If the mouse is released there, StopDrag takes the
        // drag for a click.
        m_bandEnd = point;
        m_bandShown = true;
    }
    // Panning and zooming hold the image spot under the press, so they need its fractions. A left
    // drag in move or area mode leaves the camera alone and needs none.
    if (!(button == kDragLeft && (m_mode == kModeMove || m_mode == kModeArea)))
        AnchorFractions(point, m_anchor);
    BeginRecordedChange();
}

bool CPlot3DViewSection::GetRubberBand(CRect& band) const
{
    if (!m_bandShown)
        return false;
    // The corners are sorted, so the drag may run in any direction. The added 1 makes the end
    // pixels part of the rectangle, whose right and bottom edges are exclusive: a band from (10,
    // 10) to (10, 10) is one pixel in size.
    band = CRect(std::min(m_dragStart.x, m_bandEnd.x), std::min(m_dragStart.y, m_bandEnd.y),
                 std::max(m_dragStart.x, m_bandEnd.x) + 1, std::max(m_dragStart.y, m_bandEnd.y) + 1);
    band.IntersectRect(band, m_image);
    return true;
}

// Ends the drag. With commit the camera change is recorded or the information area set; without it
// the pending record is dropped.
void CPlot3DViewSection::StopDrag(bool commit)
{
    // Escape calls this at any time, so having no drag is a normal case.
    if (!m_dragging)
        return;
    m_dragging = 0;
    if (m_bandShown)
    {
        m_bandShown = false;
        if (commit && m_section)
        {
            // Shift and a click without movement removes the information area.
            if (m_bandEnd == m_dragStart)
                m_section->HideInfoArea();
            else
            {
                double a[2];
                double b[2];
                PixelToWorld(m_dragStart, a, true);
                PixelToWorld(m_bandEnd, b, true);
                // The Control flag is the one at the release, because OnLButtonUp has rewritten
                // m_dragFlags by now.
                m_section->SetInfoArea(a, b, (m_dragFlags & MK_CONTROL) != 0);
                if (m_actions.showInfoBar)
                    m_actions.showInfoBar();
            }
        }
        // Drawing a band does not move the camera, so the change opened by StartDrag must not
        // become a history entry.
        m_history.DropPending();
        return;
    }
    if (commit)
        EndRecordedChange();
    else
        m_history.DropPending();
}

// ---------------------------------------------------------------------------------------------
// Mouse

void CPlot3DViewSection::OnLButtonDown(UINT flags, CPoint point)
{
    // A left press between the right button's press and release cancels the context menu:
    // OnRButtonUp will then return false.
    m_contextMenuPending = false;
    if (m_section && m_collectProbes && m_actions.selectProbe)
    {
        std::vector<TSectionProbeMark> probes;
        m_collectProbes(probes);
        {
            int hit = -1;
            // The search stops at the first hit, so of overlapping marks the earlier one in the
            // list is selected.
            for (std::size_t i = 0; i < probes.size() && hit < 0; ++i)
            {
                double xyz[3] = {probes[i].m_point[0], probes[i].m_point[1], probes[i].m_point[2]};
                // The coordinate along the section's normal is replaced by the section's position.
                // A probe off the plane is thus tested where it projects onto it. The array is a
                // copy, so the probe keeps its own point.
                xyz[m_section->GetAxis(2)] = m_section->GetPosition();
                double uv[2];
                if (!m_section->ToPlane(uv, xyz))
                    continue;
                const CPoint p = ToWindow(uv[0], uv[1]);
                // The hit square extends right and down from the mark's pixel. For a mark at (100,
                // 80) it covers x from 100 to 104 and y from 80 to 84.
                if (CRect(p.x, p.y, p.x + kProbeHitSize, p.y + kProbeHitSize).PtInRect(point))
                    hit = static_cast<int>(i);
            }
            // A press beside the marks passes -1, and a press on the current probe is not reported
            // again.
            if (hit < 0 || !probes[static_cast<std::size_t>(hit)].m_current)
                m_actions.selectProbe(hit);
        }
    }
    if (!m_hasImage)
        return;
    if (m_mode == kModeMove && (flags & MK_SHIFT))
        StartDrag(point, kDragLeft, flags);
    else if (m_mode == kModeArea)
    {
        m_area.OnButtonDown(point);
        StartDrag(point, kDragLeft, flags);
    }
    else if (m_mode == kModeZoom && m_image.PtInRect(point))
        StartDrag(point, kDragLeft, flags);
}

void CPlot3DViewSection::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_dragging && m_dragButton == kDragLeft)
    {
        // Shift counts as it was at the press, Control as it is at the release, so Control can
        // still be pressed or let go during the drag.
        m_dragFlags = (m_dragFlags & MK_SHIFT) | (flags & MK_CONTROL);
        // The release point replaces the last one from OnMouseMove before StopDrag reads the band.
        if (m_bandShown)
            m_bandEnd = point;
        StopDrag(true);
    }
    if (m_mode == kModeArea)
        m_area.OnButtonUp();
}

// Returns true when the area is to be copied, as Enter does in OnKeyDown. Other hits rotate, flip
// or centre the view and return false.
bool CPlot3DViewSection::OnLButtonDblClk(UINT flags, CPoint point)
{
    m_contextMenuPending = false;
    if (!m_hasImage)
        return false;
    if (m_mode == kModeArea && !m_area.IsEmpty() && m_area.GetRect().PtInRect(point))
    {
        // The area is hidden before the caller gets its answer; AreaCopied later marks it as
        // defined again.
        m_area.Hide();
        return true;
    }
    // The corner below and left of the frame rotates, in the other direction with Control. With
    // the frame's left at 60 and its bottom at 400, x must be below 55 and y at least 405. This
    // test comes before the rulers, so it wins where the regions overlap.
    if (point.x < m_frame.left - 5 && point.y >= m_frame.bottom + 5)
        Rotate(!(flags & MK_CONTROL));
    else if (point.x >= m_horzRuler.left && point.x < m_horzRuler.right &&
             point.y >= m_horzRuler.top)
        FlipHorizontal();
    else if (point.y >= m_vertRuler.top && point.y < m_vertRuler.bottom &&
             point.x < m_vertRuler.right)
        FlipVertical();
    else if (m_mode == kModeMove && m_image.PtInRect(point))
        CentreOn(point);
    return false;
}

void CPlot3DViewSection::OnMButtonDown(UINT flags, CPoint point)
{
    m_contextMenuPending = false;
    if (m_hasImage && m_image.PtInRect(point))
        StartDrag(point, kDragMiddle, flags);
}

void CPlot3DViewSection::OnMButtonUp(UINT /*flags*/, CPoint /*point*/)
{
    if (m_dragging && m_dragButton == kDragMiddle)
        StopDrag(true);
}

void CPlot3DViewSection::OnMouseMove(UINT /*flags*/, CPoint point)
{
    m_lastMouse = point;
    if (!m_dragging || !m_hasImage)
        return;
    if (m_dragButton == kDragMiddle)
    {
        // The anchor's fractions become a pixel of the image at its present size, rounded to the
        // nearest, and then the window position where that pixel now lies.
        const CPoint anchor(static_cast<int>(std::floor((m_zoomedWidth - 1) * m_anchor[0] + 0.5)),
                            static_cast<int>(std::floor((m_zoomedHeight - 1) * m_anchor[1] + 0.5)));
        CPoint at;
        ImageToWindow(anchor, at, true);
        const SectionOrientation& o = GetCurrentOrientation();
        // Scrolling by the distance between the anchor and the mouse brings the anchor back under
        // the mouse. With the anchor at x 300, the mouse at 290 and hSign 1, the scroll position
        // grows by 10. The vertical difference is reversed because window y runs downwards, and
        // the signs cover flipped axes.
        SetScrollPosition(m_scrollX + (at.x - point.x) * o.hSign,
                          m_scrollY + (point.y - at.y) * o.vSign, true);
        Refresh(true, true);
    }
    else if (m_bandShown)
        m_bandEnd = point;
    else if (m_mode == kModeZoom)
        SetZoom(m_dragZoom * std::pow(2.0, (m_dragStart.y - point.y) * kDragZoomPower), m_dragStart,
                m_anchor);
    else if (m_mode == kModeArea)
        m_area.OnMouseMove(m_dragStart, point);
}

// The fractions must be taken before SetZoom, while the image still has its old size; they hold
// the spot under the point in place. Each call makes one recorded change of its own.
void CPlot3DViewSection::ZoomAbout(CPoint point, double factor)
{
    double fraction[2];
    AnchorFractions(point, fraction);
    BeginRecordedChange();
    SetZoom(m_zoom * factor, point, fraction);
    EndRecordedChange();
}

bool CPlot3DViewSection::OnMouseWheel(UINT /*flags*/, int delta, CPoint point, bool reverse)
{
    // During a zoom drag a wheel step would be lost at the next mouse move, which recomputes the
    // zoom from m_dragZoom. It would also open a recorded change inside the one the drag has open.
    if (m_dragging && m_dragButton == kDragLeft)
        return true;
    if (!m_hasImage || delta == 0)
        return true;
    const double sign = reverse ? -1.0 : 1.0;
    // Partial notches count in proportion: half a notch gives the power 0.025. Reversing negates
    // the power, so opposite turns cancel out.
    ZoomAbout(point, std::pow(2.0, delta * kWheelZoomPower * sign / kWheelNotch));
    return true;
}

void CPlot3DViewSection::OnRButtonDown()
{
    m_contextMenuPending = true;
}

// Returns true if the context menu should open, that is, if no left or middle press came since the
// right button went down. The flag is cleared, so one press opens at most one menu.
bool CPlot3DViewSection::OnRButtonUp()
{
    if (!m_contextMenuPending)
        return false;
    m_contextMenuPending = false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Scroll bars and keys

void CPlot3DViewSection::OnScroll(bool horizontal, UINT code, int trackPosition)
{
    if (!m_hasImage || code == SB_ENDSCROLL)
        return;
    const SectionOrientation& o = GetCurrentOrientation();
    int x = m_scrollX;
    int y = m_scrollY;
    if (horizontal)
    {
        const int s = o.hSign;
        // The page is the visible extent in pixels of the zoomed image. A line step is a tenth of
        // it: 50 pixels for a page of 500.
        const int page = m_scrollEndX - m_scrollX;
        switch (code)
        {
        case SB_LINELEFT:
            x -= page * s / 10;
            break;
        case SB_LINERIGHT:
            x += page * s / 10;
            break;
        case SB_PAGELEFT:
            x -= page * s;
            break;
        case SB_PAGERIGHT:
            x += page * s;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            // The thumb counts from the window's left, the scroll position along the axis. For a
            // width of 1000, a page of 400 and a thumb at 100, the position is 100, or 500 if the
            // axis runs to the left.
            x = s > 0 ? trackPosition : m_zoomedWidth - page - trackPosition;
            break;
        case SB_LEFT:
            x = 0; // the smallest value along the axis, whichever way it runs
            break;
        case SB_RIGHT:
            x = m_zoomedWidth - page;
            break;
        default:
            return;
        }
    }
    else
    {
        const int s = o.vSign;
        const int page = m_scrollEndY - m_scrollY;
        switch (code)
        {
        case SB_LINEUP:
            // The signs are opposite to the horizontal case, since an axis that is not flipped
            // grows upwards.
            y += page * s / 10;
            break;
        case SB_LINEDOWN:
            y -= page * s / 10;
            break;
        case SB_PAGEUP:
            y += page * s;
            break;
        case SB_PAGEDOWN:
            y -= page * s;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            // Here the axis that is not flipped needs the mirroring: with a height of 1000 and a
            // page of 400, a thumb at 0 gives 600, the upper end.
            y = s > 0 ? m_zoomedHeight - page - trackPosition : trackPosition;
            break;
        case SB_TOP:
            y = 0;
            break;
        case SB_BOTTOM:
            y = m_zoomedHeight - page;
            break;
        default:
            // Unknown codes leave before BeginRecordedChange, so no change stays open.
            return;
        }
    }
    // Tracking sends many positions while the thumb is held. They scroll the picture but are not
    // recorded one by one.
    const bool tracking = code == SB_THUMBTRACK;
    if (!tracking)
        BeginRecordedChange();
    SetScrollPosition(x, y, false);
    Refresh(true, true);
    if (!tracking)
        EndRecordedChange();
}

bool CPlot3DViewSection::OnKeyDown(UINT key, bool shift, bool control)
{
    bool copy = false;
    // The area handles the key first, so the Enter case below sees the state that it left.
    if (m_mode == kModeArea)
        m_area.OnKey(key);
    switch (key)
    {
    case VK_RETURN:
        if (m_mode == kModeArea && !m_area.IsEmpty())
        {
            m_area.Hide();
            copy = true;
        }
        break;
    case VK_ESCAPE:
        StopDrag(false);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        // The second argument is 2 with Control, 1 with Shift and 0 with neither; Control wins if
        // both are held.
        if (m_section && m_actions.stepSection)
            m_actions.stepSection(key == VK_PRIOR, control ? 2 : shift ? 1 : 0);
        break;
    case VK_DELETE:
        if (m_actions.deleteCurrentProbe)
            m_actions.deleteCurrentProbe();
        break;
    default:
        break;
    }
    return copy;
}

// To be called once the area's picture has been copied: it ends the hidden state left by Enter or
// the double click and returns to move mode.
void CPlot3DViewSection::AreaCopied()
{
    m_area.SetDefined();
    SetMode(kModeMove);
}

// ---------------------------------------------------------------------------------------------
// Cursor

int CPlot3DViewSection::GetCursorForPoint(CPoint point) const
{
    if (!m_hasImage || !m_section || !m_image.PtInRect(point))
        return kCursorArrow;
    switch (m_mode)
    {
    case kModeZoom:
        return kCursorZoom;
    case kModeMove:
        // While the probe bar has a subject the plain arrow is used, and OnSetCursor hides the
        // cross under the same condition.
        return m_actions.probeBarHasSubject && m_actions.probeBarHasSubject() ? kCursorArrow
                                                                              : kCursorMove;
    default:
        return kCursorArea;
    }
}

void CPlot3DViewSection::SetCursorFromPoint(CPoint point, bool sample)
{
    if (!m_section || !m_image.PtInRect(point))
        return;
    // Outside the image the last point stays, and GetStatusText goes on using it. Inside, the
    // point is updated even if no value is sampled.
    PixelToWorld(point, m_cursorPoint, true);
    if (!sample)
        return;
    m_section->ValueAt(m_cursorPoint[0], m_cursorPoint[1], &m_cursorValue, m_cursorVector,
                       &m_cursorComponent);
    // A value is shown for a scalar and for the focused view only, so an unfocused view does not
    // overwrite it.
    if (m_scalar && m_focused && m_actions.showValue)
        m_actions.showValue(m_cursorValue);
    if (m_actions.trackSectionPoint)
        m_actions.trackSectionPoint(m_section, m_cursorPoint, false);
}

int CPlot3DViewSection::OnSetCursor(CPoint point, UINT flags)
{
    m_lastMouse = point;
    if (!m_section)
        return kCursorArrow;
    const int cursor = GetCursorForPoint(point);
    switch (m_mode)
    {
    case kModeZoom:
        SetCursorFromPoint(point, false);
        ShowCursorCross(false);
        return cursor;
    case kModeMove:
        if (flags & MK_SHIFT)
        {
            // With Shift held the information area is being drawn, so the point is followed
            // without sampling a value or showing the cross.
            SetCursorFromPoint(point, false);
            ShowCursorCross(false);
            return cursor;
        }
        SetCursorFromPoint(point, true);
        if (m_actions.probeBarHasSubject && m_actions.probeBarHasSubject())
            ShowCursorCross(false);
        else
            MoveCursorCross(point);
        return cursor;
    default:
        ShowCursorCross(false);
        // An area that exists and is not being drawn shows the handle cursor, even where
        // GetCursorForPoint chose the arrow.
        if (m_area.state != TAreaSelection::kNone && m_area.state != TAreaSelection::kDrawing &&
            m_area.state != TAreaSelection::kHidden)
            return kCursorAreaHandle;
        return cursor;
    }
}

// ---------------------------------------------------------------------------------------------
// Probes and the status text

void CPlot3DViewSection::InsertProbe(const double point[2], bool centre)
{
    if (!m_section || !m_hasImage)
        return;
    // The visible window in section axes.
    const bool swapped = GetCurrentOrientation().IsSwapped();
    double low[2] = {m_visible[0], m_visible[1]};
    double high[2] = {m_visible[2], m_visible[3]};
    if (swapped)
    {
        // m_visible is in window order, horizontal first. With swapped axes its horizontal range
        // belongs to the second plane axis.
        std::swap(low[0], low[1]);
        std::swap(high[0], high[1]);
    }
    double p[2];
    // DBL_MAX in the first coordinate stands for no given point: the probe goes to the middle of
    // the visible window.
    if (point[0] == DBL_MAX)
    {
        p[0] = 0.5 * (low[0] + high[0]);
        p[1] = 0.5 * (low[1] + high[1]);
    }
    else
    {
        p[0] = point[0];
        p[1] = point[1];
    }
    // Where a probe lies already the new one moves along the first plane axis by a share of
    // what is visible, whether the point was given or taken from the window.
    const double step = kProbeShift * std::fabs(high[0] - low[0]);
    double xyz[3];
    m_section->ToWorld(p, xyz);
    std::vector<TSectionProbeMark> probes;
    if (m_collectProbes)
        m_collectProbes(probes);
    const int a = m_section->GetAxis(0);
    const int b = m_section->GetAxis(1);
    // With 0 to 20 visible the step is 1, so a probe asked for at 10 lands at 11 if 10 is taken
    // and at 12 if 11 is too. After kProbeShiftLimit moves the probe is created where it stands,
    // taken or not. A step of 0 would never leave the point, so the loop is skipped.
    for (int shift = 0; shift < kProbeShiftLimit && step > 0.0; ++shift)
    {
        // Only the two plane axes are compared, so a probe at another depth blocks the point as
        // well.
        const bool occupied = std::any_of(probes.begin(), probes.end(),
                                          [&](const TSectionProbeMark& probe)
                                          {
                                              return std::fabs(probe.m_point[a] - xyz[a]) < kSamePoint &&
                                                     std::fabs(probe.m_point[b] - xyz[b]) < kSamePoint;
                                          });
        if (!occupied)
            break;
        xyz[a] += step;
    }
    if (m_actions.createProbe)
        m_actions.createProbe(xyz);
    if (centre)
    {
        // The view centres on the point asked for, not on the shifted place in xyz.
        double q[2] = {p[0], p[1]};
        CPoint pixel;
        WorldToWindow(q, pixel);
        CentreOn(pixel);
    }
}

CString CPlot3DViewSection::FormatComponentText(const CString& type, const CString& name)
{
    const CString format = LoadResStringOr(kComponentTextId, "[%s] %s");
    CString text;
    text.Format(format, type.GetString(), name.GetString());
    if (text.GetLength() <= kStatusTextLimit)
        return text;
    // Counts the characters the name must lose so that the text, with three dots added, just fits.
    // For a limit of 40 and a text of 50 this is 13: 50 - 13 + 3 = 40.
    const int excess = text.GetLength() - (kStatusTextLimit - 3);
    // The name is too short to lose that many, so the end of the whole text is cut instead.
    if (name.GetLength() < excess)
        return text.Left(kStatusTextLimit - 3) + "...";
    // The name loses its beginning and keeps its end.
    const CString tail = "..." + name.Mid(excess);
    text.Format(format, type.GetString(), tail.GetString());
    return text;
}

CString CPlot3DViewSection::GetStatusText()
{
    if (!m_section || m_mode != kModeMove)
        return CString();
    // The value is sampled again at the last cursor point, so the text fits the present data even
    // if the mouse has not moved since it changed.
    m_section->ValueAt(m_cursorPoint[0], m_cursorPoint[1], &m_cursorValue, m_cursorVector,
                       &m_cursorComponent);
    if (!m_cursorComponent)
        return CString();
    return FormatComponentText(CPlotComponent::GetTypeName(m_cursorComponent->GetType()),
                               m_cursorComponent->GetName());
}
