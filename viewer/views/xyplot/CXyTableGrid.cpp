// CXyTableGrid: the table grid's selection, its notifications to the table view and its geometry
// for the row dragger.
#include "viewer/views/xyplot/CXyTableGrid.h"

#include "viewer/views/xyplot/CXyPlotViewTable.h"

#include "platform/window/IWindowHost.h"

#include <algorithm>

// Mouse input is split by where a press lands: one on the two row heading columns arms the row
// dragger, one elsewhere goes to the base grid. The dragger then gets moves, timer ticks and the
// release. Clicks, keys and characters reported by the base grid go on to the table view, in table
// columns, which are grid columns less kHeadingColumns. The selection is a stored range or,
// without one, the current cell. The geometry methods answer the dragger in client coordinates and
// row numbers.
BEGIN_MESSAGE_MAP(CXyTableGrid, CGridCtrl)
    ON_WM_GETDLGCODE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_CANCELMODE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace
{
// This one value sizes the heading in CreateTable and is the upper limit of the rows in
// GetDataArea and GetTopVisibleRow, so the three cannot drift apart.
constexpr int kHeadingHeight = 50;
} // namespace

CXyTableGrid::CXyTableGrid(CXyPlotViewTable& view) : m_view(view)
{
}

CXyTableGrid::~CXyTableGrid() = default;

BOOL CXyTableGrid::CreateTable(const CRect& rect, CWnd* parent, UINT id)
{
    if (!CreateGrid(WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent, id))
        return FALSE;
    // The grid counts the heading columns too, so table column 0 is grid column 2.
    SetNumberCols(CXyPlotViewTable::kColumnCount + kHeadingColumns);
    // The row headings are the grid's first two columns.
    SetHeadingSizes(kHeadingHeight, 0);
    // Reached only when the grid was created. A marker that fails to be created does not fail the
    // table: the marker methods test its handle first.
    m_dragger.Attach(this);
    (void)m_marker.CreateMarker(this);
    return TRUE;
}

void CXyTableGrid::SetColumnWidth(int column, int width)
{
    // The bound is tested after the shift to grid columns. A column past the last, or a grid
    // without a peer, is ignored, and a width of 0 or less becomes 1.
    if (CWndPeer* peer = GetPeer(); peer && column + kHeadingColumns < GetNumberCols())
        (void)peer->SetColumnWidth(column + kHeadingColumns, std::max(width, 1));
}

int CXyTableGrid::GetColumnWidth(int column) const
{
    CRect cell;
    // The width is measured on row 0, so a table without rows gives 0 for every column.
    return GetNumberRows() > 0 && GetCellRect(column + kHeadingColumns, 0, &cell) ? cell.Width()
                                                                                  : 0;
}

// ---- Selection -----------------------------------------------------------------------------

void CXyTableGrid::SelectRange(int col1, int row1, int col2, int row2)
{
    // The corners may come in any order: (3, 7) and (1, 2) are stored as 1, 2, 3, 7. GetSelection
    // hands them out as they are and relies on this order.
    m_selection[0] = std::min(col1, col2);
    m_selection[1] = std::min(row1, row2);
    m_selection[2] = std::max(col1, col2);
    m_selection[3] = std::max(row1, row2);
    m_hasSelection = true;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CXyTableGrid::ClearSelections()
{
    // Only the flag is dropped and the old corners stay in m_selection, so they may be read only
    // while the flag is set.
    m_hasSelection = false;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

bool CXyTableGrid::GetSelection(int& col1, int& row1, int& col2, int& row2) const
{
    if (m_hasSelection)
    {
        col1 = m_selection[0];
        row1 = m_selection[1];
        col2 = m_selection[2];
        row2 = m_selection[3];
        return true;
    }
    // Without a range the current cell is the selection.
    if (GetCurrentRow() < 0 || GetCurrentCol() < 0)
        return false;
    // The test above is on the grid column and this value is the table column, so a current cell
    // in grid column 0 is reported as column -2.
    col1 = col2 = GetCurrentColumn();
    row1 = row2 = GetCurrentRow();
    return true;
}

BOOL CXyTableGrid::StartEdit(UINT key)
{
    // A printable key starts the edit with that character as its text: 0x41 passes "A". Other
    // keys, and the default 0, start it without typed text.
    if (key >= 0x20 && key != 0x7F)
    {
        const CString typed(static_cast<char>(key), 1);
        return m_view.BeginCellEdit(&typed) ? TRUE : FALSE;
    }
    return m_view.BeginCellEdit() ? TRUE : FALSE;
}

// ---- Notifications -------------------------------------------------------------------------

void CXyTableGrid::OnClick(const CGridClick& click)
{
    // Only the press counts; acting on the release as well would handle each click twice.
    if (!click.down)
        return;
    const int column = click.col - kHeadingColumns;
    if (click.button == MK_RBUTTON)
    {
        // The right button returns before ClearSelections, so the range survives for the menu to
        // work on. This also holds on the row headings, since the column is tested later.
        if (CWnd* frame = GetParent() ? GetParent()->GetParent() : nullptr)
        {
            CPoint screen = click.point;
            ClientToScreen(&screen);
            // The low word holds x and the high word y. The masks keep a negative coordinate, as
            // on a monitor left of the primary one, from spilling over: x = -5 becomes 0xFFFB and
            // leaves y intact.
            frame->SendMessage(
                WM_CONTEXTMENU, reinterpret_cast<WPARAM>(GetSafeHwnd()),
                static_cast<LPARAM>((screen.x & 0xFFFF) | ((screen.y & 0xFFFF) << 16)));
        }
        return;
    }
    if (column < 0)
        return; // the row headings are the dragger's
    // The range must go before the view is told, because GetSelection prefers it to the cell just
    // clicked.
    ClearSelections();
    m_view.SyncSelectionFromGrid();
}

void CXyTableGrid::OnDoubleClick(const CGridClick& click)
{
    if (click.col >= kHeadingColumns)
        (void)StartEdit();
}

void CXyTableGrid::OnGridKeyDown(UINT* vcKey)
{
    m_view.OnGridKey(vcKey);
}

void CXyTableGrid::OnCharDown(UINT* vcKey)
{
    m_view.OnGridChar(vcKey);
}

UINT CXyTableGrid::OnGetDlgCode()
{
    // Tab and every other key.
    return DLGC_WANTTAB | DLGC_WANTALLKEYS;
}

void CXyTableGrid::OnLButtonDown(UINT flags, CPoint point)
{
    int col = -1;
    int row = -1;
    // The base grid never sees a press on a row heading, so focus is taken here. The capture keeps
    // moves and the release coming when the pointer leaves the window during a drag.
    if (GetCellFromPoint(point, &col, &row) && col < kHeadingColumns)
    {
        SetFocus();
        SetCapture();
        m_dragger.SetPressedRow(row);
        m_dragger.Arm(point);
        return;
    }
    CGridCtrl::OnLButtonDown(flags, point);
}

int CXyTableGrid::HeadingColumnAt(CPoint point) const
{
    // The headings lie above the first row's cells, each over its column.
    for (int col = kHeadingColumns; col < GetNumberCols(); ++col)
    {
        CRect cell;
        if (!GetCellRect(col, 0, &cell) && !GetCellRect(col, -1, &cell))
            return -1;
        // The right edge is exclusive: between columns at 100 to 180 and 180 to 250, x = 180
        // belongs to the second.
        if (point.y >= 0 && point.y < cell.top && point.x >= cell.left && point.x < cell.right)
            return col - kHeadingColumns;
    }
    return -1;
}

void CXyTableGrid::OnLButtonDblClk(UINT flags, CPoint point)
{
    // Headings are tried first, so a double click that sorts does not also reach the base grid.
    if (const int column = HeadingColumnAt(point); column >= 0)
    {
        m_view.OnHeadingDoubleClick(column);
        return;
    }
    CGridCtrl::OnLButtonDblClk(flags, point);
}

void CXyTableGrid::OnLButtonUp(UINT flags, CPoint point)
{
    // Read before the dragger handles the release, which can end the state asked for. The base
    // grid was not given the press, so it is not given the release either.
    const bool armed = m_dragger.IsArmed() || m_dragger.IsDragging();
    m_dragger.OnLButtonUp(point);
    if (armed)
    {
        ::ReleaseCapture();
        return;
    }
    CGridCtrl::OnLButtonUp(flags, point);
}

void CXyTableGrid::OnMouseMove(UINT flags, CPoint point)
{
    (void)flags;
    m_dragger.OnMouseMove(point);
}

void CXyTableGrid::OnTimer(UINT_PTR id)
{
    m_dragger.OnTimer(id);
}

void CXyTableGrid::OnSize(UINT type, int cx, int cy)
{
    (void)type;
    (void)cx;
    (void)cy;
    m_dragger.OnSize();
}

void CXyTableGrid::OnCancelMode()
{
    m_dragger.CancelDrag();
}

void CXyTableGrid::OnDestroy()
{
    // The timer belongs to this window and is stopped while the handle still exists.
    m_dragger.StopTimer();
}

void CXyTableGrid::OnSetFocus(CWnd* old)
{
    (void)old;
    m_view.OnActivateView(true);
}

void CXyTableGrid::OnKillFocus(CWnd* next)
{
    // A cell's edit box is part of the table.
    if (!next || !IsChild(next))
        m_view.OnActivateView(false);
}

// ---- Geometry for the dragger --------------------------------------------------------------

CRect CXyTableGrid::GetDataArea() const
{
    CRect client;
    GetClientRect(&client);
    CRect first;
    int left = 0;
    // The data area starts right of the row headings, measured on row 0; without rows it starts at
    // 0.
    if (GetNumberRows() > 0 && GetCellRect(kHeadingColumns, 0, &first))
        left = first.left;
    return CRect(left, kHeadingHeight, client.right, client.bottom);
}

int CXyTableGrid::GetClientWidth() const
{
    CRect client;
    GetClientRect(&client);
    return client.Width();
}

int CXyTableGrid::GetTopVisibleRow() const
{
    const int rows = GetNumberRows();
    if (rows == 0)
        return -1;
    // The rows lie one under the other: the first whose bottom is below the heading.
    int low = 0;
    int high = rows - 1;
    while (low < high)
    {
        const int mid = (low + high) / 2;
        int top = 0;
        int bottom = 0;
        // Binary search that keeps the answer in [low, high]. With ten rows 20 high and row 0 at
        // -10, mid 4 ends at 90 and is kept, mid 2 ends at 50 and is passed, mid 3 ends at 70: the
        // result is 3. When no row qualifies, the last one is returned.
        if (GetRowEdges(mid, top, bottom) && bottom > kHeadingHeight)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

int CXyTableGrid::GetLastVisibleRow() const
{
    const int rows = GetNumberRows();
    if (rows == 0)
        return -1;
    const CRect area = GetDataArea();
    int low = std::max(GetTopVisibleRow(), 0);
    int high = rows - 1;
    while (low < high)
    {
        // Rounded up because low moves to mid itself; rounding down would loop forever on two
        // neighbours such as 3 and 4.
        const int mid = (low + high + 1) / 2;
        int top = 0;
        int bottom = 0;
        // A row only partly in view counts, but one that starts exactly at the bottom edge does
        // not. With rows 20 high, row 3 at 50 and a bottom of 120, row 6 at 110 is the last.
        if (GetRowEdges(mid, top, bottom) && top < area.bottom)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

bool CXyTableGrid::GetRowEdges(int row, int& top, int& bottom) const
{
    CRect cell;
    // Row heading column 0 stands for the whole row. Both searches above depend on these edges.
    if (!GetCellRect(0, row, &cell))
        return false;
    top = cell.top;
    bottom = cell.bottom;
    return true;
}

void CXyTableGrid::SetTopRow(int row)
{
    m_topRow = row;
    if (CWndPeer* peer = GetPeer())
        peer->EnsureVisible(row);
}

void CXyTableGrid::SelectWholeRow(int row)
{
    ClearSelections();
    (void)GotoTableCell(0, row);
    // The range covers the table columns without the headings. The view is told last, when the
    // current cell and the range both lie on the row.
    SelectRange(0, row, CXyPlotViewTable::kColumnCount - 1, row);
    m_view.SyncSelectionFromGrid();
}

CPoint CXyTableGrid::GetPointerPosition() const
{
    CPoint point;
    (void)GetCursorPos(&point);
    // Client coordinates, the same as those of the mouse messages passed to the dragger.
    ScreenToClient(&point);
    return point;
}

void CXyTableGrid::SetScrollTimer(UINT id, UINT milliseconds)
{
    (void)SetTimer(id, milliseconds);
}

void CXyTableGrid::KillScrollTimer(UINT id)
{
    (void)KillTimer(id);
}

void CXyTableGrid::ReleaseMouse()
{
    ::ReleaseCapture();
}

void CXyTableGrid::ShowDropMarker(const CRect& rect)
{
    if (!m_marker.GetSafeHwnd())
        return;
    // The marker is placed before it is shown, and SW_SHOWNA shows it without activating it, so
    // the grid keeps the focus. UpdateWindow paints it at once instead of after the waiting
    // messages.
    m_marker.MoveWindow(rect, FALSE);
    m_marker.ShowWindow(SW_SHOWNA);
    m_marker.Invalidate(TRUE);
    m_marker.UpdateWindow();
}

void CXyTableGrid::HideDropMarker()
{
    if (m_marker.GetSafeHwnd())
        m_marker.ShowWindow(SW_HIDE);
}

bool CXyTableGrid::IsDropMarkerVisible() const
{
    return m_marker.GetSafeHwnd() && m_marker.IsWindowVisible();
}
