// CTableRowDragDropper: the drag state machine over the table control's geometry.
#include "ui/CTableRowDragDropper.h"

#include "platform/paint/CDC.h"
#include "platform/window/CPaintDC.h"

#include <cstdlib>

namespace
{
// Turns a table control's mouse, timer and size events into the dragging of one row. After Arm,
// the first OnMouseMove starts the drag if the host agrees; later moves pass through HitTest to
// UpdateTarget, which sets target, marker and cursor. Outside the data area OnTimer scrolls and
// repeats the hit test. OnLButtonUp ends the drag, or selects the pressed row if there was none.
// Without an attached grid, moves and ticks do nothing.
constexpr COLORREF kMarkerColour = RGB(255, 0, 0);
constexpr int kMarkerHeight = 3;
// Sets the bar across the edge it marks: an edge at y = 100 gives a bar from 98 to 101.
constexpr int kMarkerLift = 2;

/// The scroll period by the distance outside the data area: slow near it, fast far off.
UINT ScrollPeriod(int distance)
{
    const int away = std::abs(distance);
    // The sign does not matter: 9 gives 500 ms, -15 gives 200 ms and 20 gives 100 ms.
    if (away < 10)
        return 500;
    if (away < 20)
        return 200;
    return 100;
}
} // namespace

// ---- CDropMarkerWnd ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDropMarkerWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

bool CDropMarkerWnd::CreateMarker(CWnd* parent)
{
    if (!parent || !Create(nullptr, "", WS_CHILD, CRect(0, 0, 1, kMarkerHeight), parent, 0))
        return false;
    // Made after the control's other children, it lies on top of them.
    return true;
}

BOOL CDropMarkerWnd::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(client, kMarkerColour);
    return TRUE;
}

void CDropMarkerWnd::OnPaint()
{
    // Constructing the CPaintDC validates the update region; without it Windows would go on
    // sending WM_PAINT.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, kMarkerColour);
}

// ---- CTableRowDragDropper ------------------------------------------------------------------

CTableRowDragDropper::~CTableRowDragDropper() = default;

void CTableRowDragDropper::Arm(CPoint point)
{
    (void)point;
    m_armed = true;
}

CTableRowDragDropper::THit CTableRowDragDropper::HitTest(CPoint point) const
{
    THit hit;
    if (!m_grid)
        return hit;
    const CRect area = m_grid->GetDataArea();
    const int rows = m_grid->GetRowCount();
    hit.horizontallyInside = point.x >= 0 && point.x < m_grid->GetClientWidth();
    if (point.y < area.top)
    {
        // The row just out of view: 4 when row 5 is on top. With row 0 on top it is -1, which
        // UpdateTarget passes to the host as it stands.
        hit.row = m_grid->GetTopVisibleRow() - 1;
        hit.distance = point.y - area.top;
        return hit;
    }
    if (point.y >= area.bottom)
    {
        const int last = m_grid->GetLastVisibleRow();
        int top = 0;
        int bottom = 0;
        if (last < 0 || !m_grid->GetRowEdges(last, top, bottom))
            hit.row = rows;
        else
            hit.row = bottom < area.bottom ? last + 1 : last;
        // The first pixel below the area is y = area.bottom; adding 1 makes its distance 1, so 0
        // keeps meaning inside.
        hit.distance = point.y - area.bottom + 1;
        return hit;
    }
    hit.verticallyInside = true;
    hit.row = rows;
    hit.pastEnd = true;
    // The top visible row is -1 for a table without rows, hence the lower limit of 0.
    for (int row = std::max(m_grid->GetTopVisibleRow(), 0); row < rows; ++row)
    {
        int top = 0;
        int bottom = 0;
        if (!m_grid->GetRowEdges(row, top, bottom))
            break;
        if (bottom > point.y)
        {
            hit.row = row;
            hit.pastEnd = false;
            break;
        }
        if (top >= area.bottom)
            break;
    }
    // A point below every row when the rows end inside the area: past the end.
    return hit;
}

CRect CTableRowDragDropper::MarkerRect(int row) const
{
    if (!m_grid)
        return {};
    const CRect area = m_grid->GetDataArea();
    const int rows = m_grid->GetRowCount();
    int top = 0;
    int bottom = 0;
    // Stays at the top of the data area for a negative row or an empty table.
    int edge = area.top;
    if (row >= 0 && row < rows && m_grid->GetRowEdges(row, top, bottom))
        edge = top;
    else if (row >= rows && rows > 0 && m_grid->GetRowEdges(rows - 1, top, bottom))
        edge = bottom;
    return CRect(area.left, edge - kMarkerLift, m_grid->GetClientWidth(),
                 edge - kMarkerLift + kMarkerHeight);
}

void CTableRowDragDropper::OnMouseMove(CPoint point)
{
    if (!m_grid)
        return;
    if (!m_dragging && m_armed)
    {
        const THit hit = HitTest(point);
        if (hit.horizontallyInside && hit.verticallyInside && !hit.pastEnd && m_host &&
            m_host->CanStartDrag(hit.row, point))
        {
            m_savedCursor = GetCursor();
            // Setting m_hovered as well makes UpdateTarget leave marker and cursor alone until the
            // pointer reaches another row.
            m_source = m_target = m_hovered = hit.row;
            m_dragging = true;
            m_dropAllowed = false;
        }
    }
    if (!m_dragging)
    {
        // One move decides: if it starts no drag, later moves do nothing until the next Arm.
        m_armed = false;
        return;
    }
    const THit hit = HitTest(point);
    if (hit.verticallyInside)
    {
        StopTimer();
        m_scrollDirection = 0;
    }
    else
    {
        m_scrollInterval = ScrollPeriod(hit.distance);
        m_scrollDirection = hit.distance < 0 ? -1 : 1;
        // A running timer is not set again, since frequent moves would keep postponing its tick.
        // OnTimer applies the new period when it re-arms.
        if (m_timer == 0)
        {
            m_timer = kScrollTimerId;
            m_grid->SetScrollTimer(kScrollTimerId, m_scrollInterval);
        }
    }
    UpdateTarget(hit);
}

CRect CTableRowDragDropper::TargetMarkerRect() const
{
    // Dragging row 5 to target 2 puts the bar at the top edge of row 3, below the target; target 7
    // puts it at the top edge of row 7, above the target.
    return MarkerRect(m_target < m_source ? m_target + 1 : m_target);
}

void CTableRowDragDropper::UpdateTarget(const THit& hit)
{
    if (hit.row == m_hovered)
        return;
    m_target = m_hovered = hit.row;
    // The source row itself is refused without asking the host, so moving back onto it hides the
    // bar and a release there drops nothing.
    if (m_target != m_source && m_host && m_host->CanDrop(m_source, m_target))
    {
        m_grid->ShowDropMarker(TargetMarkerRect());
        SetCursor(m_dragCursor);
        m_dropAllowed = true;
    }
    else
    {
        m_grid->HideDropMarker();
        SetCursor(m_refusalCursor);
        m_dropAllowed = false;
    }
}

void CTableRowDragDropper::OnTimer(UINT_PTR id)
{
    // A tick already queued when the timer was stopped can still arrive; m_timer is 0 by then and
    // it is ignored.
    if (id != kScrollTimerId || m_timer == 0 || !m_grid)
        return;
    if (m_scrollDirection < 0)
    {
        const int top = m_grid->GetTopVisibleRow();
        if (top > 0)
            m_grid->SetTopRow(top - 1);
    }
    else if (m_scrollDirection > 0)
    {
        const int last = m_grid->GetLastVisibleRow();
        if (last < m_grid->GetRowCount() - 1)
            m_grid->SetTopRow(m_grid->GetTopVisibleRow() + 1);
    }
    // Scrolling moves the rows under a resting pointer without a mouse move, so the target is
    // worked out again from the pointer's current place.
    UpdateTarget(HitTest(m_grid->GetPointerPosition()));
    m_grid->SetScrollTimer(kScrollTimerId, m_scrollInterval);
}

void CTableRowDragDropper::OnLButtonUp(CPoint point)
{
    (void)point;
    m_armed = false;
    if (m_dragging)
    {
        EndDrag();
        return;
    }
    // Reached when the press led to no drag. The row is checked against the current count, which
    // may have changed since the press.
    if (m_grid && m_pressedRow >= 0 && m_pressedRow < m_grid->GetRowCount())
        m_grid->SelectWholeRow(m_pressedRow);
}

void CTableRowDragDropper::EndDrag()
{
    // The host is called while the drag state still stands; CancelDrag then cleans up after a drop
    // and a refusal alike.
    if (m_dropAllowed && m_host)
        m_host->DropRow(m_source, m_target);
    CancelDrag();
}

void CTableRowDragDropper::CancelDrag()
{
    m_armed = false;
    // Without a drag there is no marker to hide and no saved cursor to put back, so clearing the
    // arming is enough.
    if (!m_dragging)
        return;
    StopTimer();
    m_scrollDirection = 0;
    if (m_grid)
    {
        m_grid->HideDropMarker();
        m_grid->ReleaseMouse();
    }
    SetCursor(m_savedCursor);
    m_dragging = false;
    m_dropAllowed = false;
}

void CTableRowDragDropper::OnSize()
{
    // The bar stays where the last move put it.
    if (m_grid && m_grid->IsDropMarkerVisible())
        m_grid->ShowDropMarker(TargetMarkerRect());
}

void CTableRowDragDropper::StopTimer()
{
    if (m_timer != 0 && m_grid)
        m_grid->KillScrollTimer(m_timer);
    m_timer = 0;
}
