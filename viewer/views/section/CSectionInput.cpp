// CSectionInput: the section view's mouse, wheel, scroll bars and keys.
#include "viewer/views/section/CSectionInput.h"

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
// The exponent is linear in the distance: 50 pixels up give 2^(50 * 0.02) = 2, so the zoom
// doubles, and 50 pixels down halve it.
constexpr double kDragZoomPower = 0.02;
/// The corner of a probe's mark that counts as a hit, in pixels.
constexpr int kProbeHitSize = 5;
/// Probes &m_view close along both plane axes lie at the same point.
constexpr double kSamePoint = 1e-5;
/// The share of the visible extent a new probe moves by when its point is taken.
constexpr double kProbeShift = 0.05;
} // namespace

// ---------------------------------------------------------------------------------------------
// Modes and drags

void CSectionInput::SetMode(int mode)
{
    // The old mode is kept on every call, even when the mode does not change, so setting the same
    // mode twice makes both fields equal.
    m_view.m_previousMode = m_view.m_mode;
    // Out-of-range values are pulled to the nearest valid mode, so the mode switches elsewhere can
    // treat their default case as area mode.
    m_view.m_mode = std::clamp(mode, static_cast<int>(CPlot3DViewSection::kModeZoom),
                               static_cast<int>(CPlot3DViewSection::kModeArea));
    // Only move mode shows the cross, so it has to go as soon as another mode is set.
    if (m_view.m_mode != CPlot3DViewSection::kModeMove)
        m_view.ShowCursorCross(false);
}

// Expresses a window point as a position within the whole zoomed image, which stays meaningful
// when the zoom changes. Dividing by size - 1 maps the first pixel to 0 and the last to 1: in an
// image 401 pixels wide, pixel 100 gives 0.25. An image of one pixel or less gives 0 instead of
// dividing by zero.
void CSectionInput::AnchorFractions(CPoint point, double fraction[2]) const
{
    CPoint image;
    m_view.WindowToImage(point, image, true);
    fraction[0] =
        m_view.m_zoomedWidth > 1 ? static_cast<double>(image.x) / (m_view.m_zoomedWidth - 1) : 0.0;
    fraction[1] = m_view.m_zoomedHeight > 1
                      ? static_cast<double>(image.y) / (m_view.m_zoomedHeight - 1)
                      : 0.0;
}

// Opens a drag and, with it, a pending history change that StopDrag must later complete or drop.
// The first button wins: while a drag runs, a second press is ignored, and the button recorded
// here decides which release ends it.
void CSectionInput::StartDrag(CPoint point, int button, UINT flags)
{
    if (m_view.m_dragging)
        return;
    m_view.m_dragging = 1;
    m_view.m_dragButton = button;
    m_view.m_dragFlags = flags;
    m_view.m_dragStart = point;
    // Shift is looked at only here, at the press; from then on m_bandShown tells whether the drag
    // draws a band.
    const bool band = button == CPlot3DViewSection::kDragLeft &&
                      m_view.m_mode == CPlot3DViewSection::kModeMove && (flags & MK_SHIFT);
    // OnMouseMove works out each new zoom from this starting value and the total travel, so the
    // steps do not compound.
    if (button == CPlot3DViewSection::kDragLeft && m_view.m_mode == CPlot3DViewSection::kModeZoom)
        m_view.m_dragZoom = m_view.m_zoom;
    if (band)
    {
        // The band starts with both corners on the same point; StopDrag reads an unchanged end
        // point as a plain click.
        m_view.m_bandEnd = point;
        m_view.m_bandShown = true;
    }
    // Only panning and the zoom drag hold an image point under the pointer, so left drags in move
    // and area mode leave the anchor alone.
    if (!(button == CPlot3DViewSection::kDragLeft &&
          (m_view.m_mode == CPlot3DViewSection::kModeMove ||
           m_view.m_mode == CPlot3DViewSection::kModeArea)))
        AnchorFractions(point, m_view.m_anchor);
    m_view.BeginRecordedChange();
}

// Gives the band as a rectangle with ordered corners whichever way it was dragged, clipped to the
// image. One is added because right and bottom are exclusive: a drag from (50, 80) to (20, 90)
// gives left 20, top 80, right 51, bottom 91.
bool CSectionInput::GetRubberBand(CRect& band) const
{
    if (!m_view.m_bandShown)
        return false;
    band = CRect(std::min(m_view.m_dragStart.x, m_view.m_bandEnd.x),
                 std::min(m_view.m_dragStart.y, m_view.m_bandEnd.y),
                 std::max(m_view.m_dragStart.x, m_view.m_bandEnd.x) + 1,
                 std::max(m_view.m_dragStart.y, m_view.m_bandEnd.y) + 1);
    band.IntersectRect(band, m_view.m_image);
    return true;
}

// Ends whichever drag is running and settles the pending change from StartDrag. A band sets or
// hides the information area and leaves the history as it was; other drags become a recorded
// change on commit. Without a drag it does nothing, so callers need not check first.
void CSectionInput::StopDrag(bool commit)
{
    if (!m_view.m_dragging)
        return;
    m_view.m_dragging = 0;
    if (m_view.m_bandShown)
    {
        m_view.m_bandShown = false;
        if (commit && m_view.m_section)
        {
            // Shift+click without movement removes the information area instead of making an empty
            // one.
            if (m_view.m_bandEnd == m_view.m_dragStart)
                m_view.m_section->HideInfoArea();
            else
            {
                double a[2];
                double b[2];
                m_view.PixelToWorld(m_view.m_dragStart, a, true);
                m_view.PixelToWorld(m_view.m_bandEnd, b, true);
                // Control counts as held at the release, because OnLButtonUp refreshes that bit in
                // m_dragFlags before it calls StopDrag.
                m_view.m_section->SetInfoArea(a, b, (m_view.m_dragFlags & MK_CONTROL) != 0);
                if (m_view.m_actions.showInfoBar)
                    m_view.m_actions.showInfoBar();
            }
        }
        // A band does not move the camera, so the change opened by StartDrag must not become a
        // history entry.
        m_view.m_history.DropPending();
        return;
    }
    if (commit)
        m_view.EndRecordedChange();
    else
        m_view.m_history.DropPending();
}

// ---------------------------------------------------------------------------------------------
// Mouse

void CSectionInput::OnLButtonDown(UINT flags, CPoint point)
{
    // Pressing another button between right press and right release cancels the context menu.
    m_view.m_contextMenuPending = false;
    // Probe selection comes before the image check and works in every mode; the same press can
    // then go on to start a drag.
    if (m_view.m_section && m_view.m_collectProbes && m_view.m_actions.selectProbe)
    {
        std::vector<TSectionProbeMark> probes;
        m_view.m_collectProbes(probes);
        {
            int hit = -1;
            // The search stops at the first hit, so where marks overlap the earliest probe in the
            // list is chosen.
            for (std::size_t i = 0; i < probes.size() && hit < 0; ++i)
            {
                double xyz[3] = {probes[i].m_point[0], probes[i].m_point[1], probes[i].m_point[2]};
                // The coordinate across the plane is replaced by the section's position, so a
                // probe off the plane is tested at its projection, the same place DrawProbes
                // marks.
                xyz[m_view.m_section->GetAxis(2)] = m_view.m_section->GetPosition();
                double uv[2];
                if (!m_view.m_section->ToPlane(uv, xyz))
                    continue;
                const CPoint p = m_view.ToWindow(uv[0], uv[1]);
                // PtInRect leaves out the right and bottom edges, so a hit lies 0 to 4 pixels
                // right of and below the probe's point.
                if (CRect(p.x, p.y, p.x + kProbeHitSize, p.y + kProbeHitSize).PtInRect(point))
                    hit = static_cast<int>(i);
            }
            // A miss passes -1 to selectProbe. A hit on the probe that is already current is not
            // reported again.
            if (hit < 0 || !probes[static_cast<std::size_t>(hit)].m_current)
                m_view.m_actions.selectProbe(hit);
        }
    }
    if (!m_view.m_hasImage)
        return;
    if (m_view.m_mode == CPlot3DViewSection::kModeMove && (flags & MK_SHIFT))
        StartDrag(point, CPlot3DViewSection::kDragLeft, flags);
    else if (m_view.m_mode == CPlot3DViewSection::kModeArea)
    {
        // The area selection sees the press even when StartDrag then refuses because another drag
        // is running.
        m_view.m_area.OnButtonDown(point);
        StartDrag(point, CPlot3DViewSection::kDragLeft, flags);
    }
    else if (m_view.m_mode == CPlot3DViewSection::kModeZoom && m_view.m_image.PtInRect(point))
        StartDrag(point, CPlot3DViewSection::kDragLeft, flags);
}

// Ends a drag only if the left button began it, so releasing left during a middle-button pan
// leaves the pan running.
void CSectionInput::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_view.m_dragging && m_view.m_dragButton == CPlot3DViewSection::kDragLeft)
    {
        // Shift stays as it was at the press, since it decided the kind of drag, while Control is
        // taken from the release.
        m_view.m_dragFlags = (m_view.m_dragFlags & MK_SHIFT) | (flags & MK_CONTROL);
        // The release point may differ from the last mouse move, so the band's end is brought up
        // to date before StopDrag converts it.
        if (m_view.m_bandShown)
            m_view.m_bandEnd = point;
        StopDrag(true);
    }
    if (m_view.m_mode == CPlot3DViewSection::kModeArea)
        m_view.m_area.OnButtonUp();
}

// Returns true only for a double click inside the selected area, which is hidden first; all other
// outcomes return false. The remaining tests form a chain, so their order decides which action
// wins where the regions overlap.
bool CSectionInput::OnLButtonDblClk(UINT flags, CPoint point)
{
    m_view.m_contextMenuPending = false;
    if (!m_view.m_hasImage)
        return false;
    if (m_view.m_mode == CPlot3DViewSection::kModeArea && !m_view.m_area.IsEmpty() &&
        m_view.m_area.GetRect().PtInRect(point))
    {
        m_view.m_area.Hide();
        return true;
    }
    // The corner left of and below the frame, with a margin of 5 pixels: for a frame whose left is
    // 60, x must be below 55. Control reverses the direction of rotation.
    if (point.x < m_view.m_frame.left - 5 && point.y >= m_view.m_frame.bottom + 5)
        m_view.Rotate(!(flags & MK_CONTROL));
    else if (point.x >= m_view.m_horzRuler.left && point.x < m_view.m_horzRuler.right &&
             point.y >= m_view.m_horzRuler.top)
        m_view.FlipHorizontal();
    else if (point.y >= m_view.m_vertRuler.top && point.y < m_view.m_vertRuler.bottom &&
             point.x < m_view.m_vertRuler.right)
        m_view.FlipVertical();
    else if (m_view.m_mode == CPlot3DViewSection::kModeMove && m_view.m_image.PtInRect(point))
        m_view.CentreOn(point);
    return false;
}

void CSectionInput::OnMButtonDown(UINT flags, CPoint point)
{
    // Like a left press, this cancels a pending context menu, even when the point is outside the
    // image and no pan starts.
    m_view.m_contextMenuPending = false;
    if (m_view.m_hasImage && m_view.m_image.PtInRect(point))
        StartDrag(point, CPlot3DViewSection::kDragMiddle, flags);
}

void CSectionInput::OnMButtonUp(UINT /*flags*/, CPoint /*point*/)
{
    // A release counts only when the pan was actually started; a press that was refused during a
    // left drag must not end that drag.
    if (m_view.m_dragging && m_view.m_dragButton == CPlot3DViewSection::kDragMiddle)
        StopDrag(true);
}

// Carries the running drag on. The middle button is tested first because it pans in every mode,
// and the band before the modes because it exists only within move mode. With no drag or no image,
// only the mouse position is kept.
void CSectionInput::OnMouseMove(UINT /*flags*/, CPoint point)
{
    m_view.m_lastMouse = point;
    if (!m_view.m_dragging || !m_view.m_hasImage)
        return;
    if (m_view.m_dragButton == CPlot3DViewSection::kDragMiddle)
    {
        // Turns the stored fractions back into an image pixel, the inverse of AnchorFractions,
        // rounded to the nearest: 0.25 * 400 gives pixel 100 again.
        const CPoint anchor(
            static_cast<int>(std::floor((m_view.m_zoomedWidth - 1) * m_view.m_anchor[0] + 0.5)),
            static_cast<int>(std::floor((m_view.m_zoomedHeight - 1) * m_view.m_anchor[1] + 0.5)));
        CPoint at;
        m_view.ImageToWindow(anchor, at, true);
        const SectionOrientation& o = m_view.GetCurrentOrientation();
        // Scrolls by the gap between where the anchor is now and where the pointer is, so the
        // grabbed spot follows the pointer without adding up rounding errors. Unflipped, an anchor
        // at x 120 with the pointer at 150 lowers the scroll position by 30. The vertical
        // difference is reversed because window y grows downwards and the scroll position upwards.
        m_view.SetScrollPosition(m_view.m_scrollX + (at.x - point.x) * o.hSign,
                                 m_view.m_scrollY + (point.y - at.y) * o.vSign, true);
        m_view.Refresh(true, true);
    }
    else if (m_view.m_bandShown)
        m_view.m_bandEnd = point;
    else if (m_view.m_mode == CPlot3DViewSection::kModeZoom)
        m_view.SetZoom(m_view.m_dragZoom *
                           std::pow(2.0, (m_view.m_dragStart.y - point.y) * kDragZoomPower),
                       m_view.m_dragStart, m_view.m_anchor);
    else if (m_view.m_mode == CPlot3DViewSection::kModeArea)
        m_view.m_area.OnMouseMove(m_view.m_dragStart, point);
}

void CSectionInput::ZoomAbout(CPoint point, double factor)
{
    // The fractions must be taken before SetZoom changes the zoomed size they are measured
    // against.
    double fraction[2];
    AnchorFractions(point, fraction);
    m_view.BeginRecordedChange();
    m_view.SetZoom(m_view.m_zoom * factor, point, fraction);
    m_view.EndRecordedChange();
}

// Zooms about the pointer and returns true on every path, also when the wheel has no effect.
bool CSectionInput::OnMouseWheel(UINT /*flags*/, int delta, CPoint point, bool reverse)
{
    // A left drag owns the zoom or the rectangle it is changing, so the wheel is ignored until it
    // ends.
    if (m_view.m_dragging && m_view.m_dragButton == CPlot3DViewSection::kDragLeft)
        return true;
    if (!m_view.m_hasImage || delta == 0)
        return true;
    const double sign = reverse ? -1.0 : 1.0;
    // One full notch multiplies the zoom by 2^0.05, about 1.035, so 20 notches double it. Smaller
    // deltas scale the exponent, and a reversed wheel gives the reciprocal factor.
    ZoomAbout(point,
              std::pow(2.0, delta * kWheelZoomPower * sign / CPlot3DViewSection::kWheelNotch));
    return true;
}

// Only notes the press. OnRButtonUp asks for the menu if no left or middle press has cleared the
// flag in between.
void CSectionInput::OnRButtonDown()
{
    m_view.m_contextMenuPending = true;
}

bool CSectionInput::OnRButtonUp()
{
    if (!m_view.m_contextMenuPending)
        return false;
    // The flag is used up here, so a second release without a new press returns false.
    m_view.m_contextMenuPending = false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Scroll bars and keys

void CSectionInput::OnScroll(bool horizontal, UINT code, int trackPosition)
{
    // SB_ENDSCROLL only closes a series of scroll messages and carries no movement.
    if (!m_view.m_hasImage || code == SB_ENDSCROLL)
        return;
    const SectionOrientation& o = m_view.GetCurrentOrientation();
    int x = m_view.m_scrollX;
    int y = m_view.m_scrollY;
    if (horizontal)
    {
        // On a mirrored axis the sign turns line and page steps round, so the picture moves the
        // way the arrow points.
        const int s = o.hSign;
        // The page is the extent now visible, taken from the current scroll range, so steps shrink
        // and grow with the window.
        const int page = m_view.m_scrollEndX - m_view.m_scrollX;
        switch (code)
        {
        case SB_LINELEFT:
            // A line is a tenth of the page in whole pixels: a page of 405 moves by 40, and a page
            // below 10 does not move.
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
            // On a mirrored axis the bar counts from the other end: with a width of 1000, a page
            // of 400 and the thumb at 100, x becomes 500.
            x = s > 0 ? trackPosition : m_view.m_zoomedWidth - page - trackPosition;
            break;
        case SB_LEFT:
            x = 0; // the smallest value along the axis, whichever way it runs
            break;
        case SB_RIGHT:
            x = m_view.m_zoomedWidth - page;
            break;
        default:
            // Unknown codes leave before a recorded change is opened, so Begin and End below stay
            // paired.
            return;
        }
    }
    else
    {
        const int s = o.vSign;
        const int page = m_view.m_scrollEndY - m_view.m_scrollY;
        switch (code)
        {
        case SB_LINEUP:
            // Up adds, because unflipped the vertical scroll position grows upwards while the bar
            // counts downwards.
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
            // Unflipped is the case to convert here, the reverse of the horizontal bar: with a
            // height of 800 and a page of 300, thumb position 0 gives y = 500, the upper end of
            // the image.
            y = s > 0 ? m_view.m_zoomedHeight - page - trackPosition : trackPosition;
            break;
        case SB_TOP:
            y = 0;
            break;
        case SB_BOTTOM:
            y = m_view.m_zoomedHeight - page;
            break;
        default:
            return;
        }
    }
    // Tracking messages arrive continuously while the thumb is dragged; recording them would fill
    // the history with intermediate positions.
    const bool tracking = code == SB_THUMBTRACK;
    if (!tracking)
        m_view.BeginRecordedChange();
    m_view.SetScrollPosition(x, y, false);
    m_view.Refresh(true, true);
    if (!tracking)
        m_view.EndRecordedChange();
}

// Returns true only when Return is pressed in area mode with a non-empty selection, the sign that
// the area is to be copied. Other keys act directly or do nothing.
bool CSectionInput::OnKeyDown(UINT key, bool shift, bool control)
{
    bool copy = false;
    // The area selection gets the key first, so the emptiness test for Return below sees whatever
    // state it leaves.
    if (m_view.m_mode == CPlot3DViewSection::kModeArea)
        m_view.m_area.OnKey(key);
    switch (key)
    {
    case VK_RETURN:
        if (m_view.m_mode == CPlot3DViewSection::kModeArea && !m_view.m_area.IsEmpty())
        {
            m_view.m_area.Hide();
            copy = true;
        }
        break;
    case VK_ESCAPE:
        // Ends a running drag uncommitted: a band sets no information area and no history entry is
        // made.
        StopDrag(false);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        // Page Up passes true and Page Down false. The step size is 2 with Control, 1 with Shift
        // and 0 with neither; Control wins when both are held.
        if (m_view.m_section && m_view.m_actions.stepSection)
            m_view.m_actions.stepSection(key == VK_PRIOR, control ? 2 : shift ? 1 : 0);
        break;
    case VK_DELETE:
        if (m_view.m_actions.deleteCurrentProbe)
            m_view.m_actions.deleteCurrentProbe();
        break;
    default:
        break;
    }
    return copy;
}

void CSectionInput::AreaCopied()
{
    m_view.m_area.SetDefined();
    // Goes through SetMode, so the mode being left is remembered as the previous one.
    SetMode(CPlot3DViewSection::kModeMove);
}

// ---------------------------------------------------------------------------------------------
// Cursor

int CSectionInput::GetCursorForPoint(CPoint point) const
{
    // The mode cursors belong to the picture only; over rulers, margins or an empty view the arrow
    // is shown.
    if (!m_view.m_hasImage || !m_view.m_section || !m_view.m_image.PtInRect(point))
        return CPlot3DViewSection::kCursorArrow;
    switch (m_view.m_mode)
    {
    case CPlot3DViewSection::kModeZoom:
        return CPlot3DViewSection::kCursorZoom;
    case CPlot3DViewSection::kModeMove:
        // While the probe bar has a subject, the arrow replaces the move cursor, matching
        // OnSetCursor, which hides the cross in that case.
        return m_view.m_actions.probeBarHasSubject && m_view.m_actions.probeBarHasSubject()
                   ? CPlot3DViewSection::kCursorArrow
                   : CPlot3DViewSection::kCursorMove;
    default:
        return CPlot3DViewSection::kCursorArea;
    }
}

// Stores the world point under the pointer and, when sampling, the values there. A point outside
// the image changes nothing, so the last position inside stays valid for GetStatusText.
void CSectionInput::SetCursorFromPoint(CPoint point, bool sample)
{
    if (!m_view.m_section || !m_view.m_image.PtInRect(point))
        return;
    m_view.PixelToWorld(point, m_view.m_cursorPoint, true);
    if (!sample)
        return;
    m_view.m_section->ValueAt(m_view.m_cursorPoint[0], m_view.m_cursorPoint[1],
                              &m_view.m_cursorValue, m_view.m_cursorVector,
                              &m_view.m_cursorComponent);
    // The number is shown only for scalar data in the focused view, so several open views do not
    // overwrite each other's value.
    if (m_view.m_scalar && m_view.m_focused && m_view.m_actions.showValue)
        m_view.m_actions.showValue(m_view.m_cursorValue);
    if (m_view.m_actions.trackSectionPoint)
        m_view.m_actions.trackSectionPoint(m_view.m_section, m_view.m_cursorPoint, false);
}

// Runs as the pointer moves and does more than pick a cursor: it updates the stored cursor point
// and shows, moves or hides the cross. Values are sampled only in move mode without Shift.
int CSectionInput::OnSetCursor(CPoint point, UINT flags)
{
    m_view.m_lastMouse = point;
    if (!m_view.m_section)
        return CPlot3DViewSection::kCursorArrow;
    const int cursor = GetCursorForPoint(point);
    switch (m_view.m_mode)
    {
    case CPlot3DViewSection::kModeZoom:
        SetCursorFromPoint(point, false);
        m_view.ShowCursorCross(false);
        return cursor;
    case CPlot3DViewSection::kModeMove:
        // Shift announces the information area's band, so the cross and the sampling stay out of
        // its way.
        if (flags & MK_SHIFT)
        {
            SetCursorFromPoint(point, false);
            m_view.ShowCursorCross(false);
            return cursor;
        }
        SetCursorFromPoint(point, true);
        if (m_view.m_actions.probeBarHasSubject && m_view.m_actions.probeBarHasSubject())
            m_view.ShowCursorCross(false);
        else
            m_view.MoveCursorCross(point);
        return cursor;
    default:
        m_view.ShowCursorCross(false);
        // In the remaining states of the selection the handle cursor replaces the one chosen
        // above, even where that was the arrow.
        if (m_view.m_area.state != TAreaSelection::kNone &&
            m_view.m_area.state != TAreaSelection::kDrawing &&
            m_view.m_area.state != TAreaSelection::kHidden)
            return CPlot3DViewSection::kCursorAreaHandle;
        return cursor;
    }
}

// ---------------------------------------------------------------------------------------------
// Probes and the status text

void CSectionInput::InsertProbe(const double point[2], bool centre)
{
    if (!m_view.m_section || !m_view.m_hasImage)
        return;
    // The visible window in section axes.
    const bool swapped = m_view.GetCurrentOrientation().IsSwapped();
    // The visible window is held in window axes; when the orientation is swapped, both corners
    // must be exchanged to match the section axes used below.
    double low[2] = {m_view.m_visible[0], m_view.m_visible[1]};
    double high[2] = {m_view.m_visible[2], m_view.m_visible[3]};
    if (swapped)
    {
        std::swap(low[0], low[1]);
        std::swap(high[0], high[1]);
    }
    double p[2];
    // DBL_MAX as the first coordinate means that no point was given, and the middle of the visible
    // window is used.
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
    m_view.m_section->ToWorld(p, xyz);
    std::vector<TSectionProbeMark> probes;
    if (m_view.m_collectProbes)
        m_view.m_collectProbes(probes);
    const int a = m_view.m_section->GetAxis(0);
    const int b = m_view.m_section->GetAxis(1);
    // Tries places until one is free. With 200 units visible the step is 10, so a point taken at
    // 30 moves to 40, then 50. When the tries run out, the probe is created at the last place
    // reached; a zero step skips the search, since it could never leave the spot.
    for (int shift = 0; shift < CPlot3DViewSection::kProbeShiftLimit && step > 0.0; ++shift)
    {
        // Only the two plane axes are compared, so a probe at another depth but the same place in
        // the plane also counts as occupying it.
        const bool occupied =
            std::any_of(probes.begin(), probes.end(),
                        [&](const TSectionProbeMark& probe)
                        {
                            return std::fabs(probe.m_point[a] - xyz[a]) < kSamePoint &&
                                   std::fabs(probe.m_point[b] - xyz[b]) < kSamePoint;
                        });
        if (!occupied)
            break;
        xyz[a] += step;
    }
    if (m_view.m_actions.createProbe)
        m_view.m_actions.createProbe(xyz);
    if (centre)
    {
        double q[2] = {p[0], p[1]};
        CPoint pixel;
        m_view.WorldToWindow(q, pixel);
        m_view.CentreOn(pixel);
    }
}

// Fits type and name into the status text limit, giving up the start of the name first because its
// end is kept as the more specific part.
CString CSectionInput::FormatComponentText(const CString& type, const CString& name)
{
    const CString format = LoadResStringOr(kComponentTextId, "[%s] %s");
    CString text;
    text.Format(format, type.GetString(), name.GetString());
    if (text.GetLength() <= CPlot3DViewSection::kStatusTextLimit)
        return text;
    // Includes room for the three dots: a text 10 characters too long has an excess of 13, and
    // replacing 13 characters by 3 lands exactly on the limit.
    const int excess = text.GetLength() - (CPlot3DViewSection::kStatusTextLimit - 3);
    // The name is too short to absorb the cut, so the end of the whole text is dropped instead.
    if (name.GetLength() < excess)
        return text.Left(CPlot3DViewSection::kStatusTextLimit - 3) + "...";
    const CString tail = "..." + name.Mid(excess);
    text.Format(format, type.GetString(), tail.GetString());
    return text;
}

CString CSectionInput::GetStatusText()
{
    if (!m_view.m_section || m_view.m_mode != CPlot3DViewSection::kModeMove)
        return CString();
    // Samples again at the stored cursor point, so the text reflects the section as it is now, not
    // as it was at the last mouse move.
    m_view.m_section->ValueAt(m_view.m_cursorPoint[0], m_view.m_cursorPoint[1],
                              &m_view.m_cursorValue, m_view.m_cursorVector,
                              &m_view.m_cursorComponent);
    // No component under the cursor gives an empty text.
    if (!m_view.m_cursorComponent)
        return CString();
    return FormatComponentText(CPlotComponent::GetTypeName(m_view.m_cursorComponent->GetType()),
                               m_view.m_cursorComponent->GetName());
}
