// CGridCtrl: cells in the peer's rows, the current cell here, input turned into notifications.
#include "platform/window/CGridCtrl.h"

#include <algorithm>
#include <iterator>
#include <vector>

// Keeps the cell texts and looks in the peer's rows, and the pictures, the current cell and the
// block anchor in the grid itself. Mouse and key messages become calls to GotoCell, which moves
// and drops any block, or to MoveKeepingAnchor, which stretches the block. Both update the members
// first, then tell the peer, and call OnCellChange last. A block is never stored: it is worked out
// from the anchor and the current cell, with -1 standing for none in either.
IMPLEMENT_DYNAMIC(CGridCtrl, CWnd)

BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CGridCtrl::CGridCtrl() = default;

CGridCtrl::~CGridCtrl() = default;

BOOL CGridCtrl::CreateGrid(DWORD dwStyle, const CRect& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(EWndKind::Grid, CString(), dwStyle, rect, pParentWnd,
                         static_cast<int>(nID));
}

// ---- Cells ---------------------------------------------------------------------------------

void CGridCtrl::SetNumberCols(int cols)
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return;
    cols = std::max(cols, 0);
    // Columns go from the end, so the indices of those that stay do not shift.
    while (peer->GetColumnCount() > cols)
        peer->DeleteColumn(peer->GetColumnCount() - 1);
    while (peer->GetColumnCount() < cols)
        peer->InsertColumn(peer->GetColumnCount(), CListColumn{});
    if (m_anchorCol >= cols)
        ClearSelection();
    // Pictures are keyed by cell, not held in the peer's rows, so they must be dropped here;
    // otherwise they would reappear if the grid grew again.
    DropPicturesOutside();
    // Comes last because it calls OnCellChange, which should see the grid at its new size. The
    // change still names the old column: shrinking to 3 columns with column 5 current reports 5 to
    // -1.
    if (m_currentCol >= cols)
        GotoCell(-1, -1);
}

void CGridCtrl::SetNumberRows(int rows)
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return;
    rows = std::max(rows, 0);
    while (peer->GetRowCount() > rows)
        peer->DeleteRow(peer->GetRowCount() - 1);
    while (peer->GetRowCount() < rows)
        peer->InsertRow(-1, CString());
    // Same order as for columns: anchor, pictures, then the current cell with its notification.
    if (m_anchorRow >= rows)
        ClearSelection();
    DropPicturesOutside();
    if (m_currentRow >= rows)
        GotoCell(-1, -1);
}

int CGridCtrl::GetNumberCols() const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->GetColumnCount() : 0;
}

int CGridCtrl::GetNumberRows() const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->GetRowCount() : 0;
}

void CGridCtrl::SetHeadingSizes(int topHeight, int sideWidth)
{
    if (CWndPeer* peer = GetPeer())
        peer->SetGridHeadings(topHeight, sideWidth);
}

BOOL CGridCtrl::SetColHeading(int col, const CString& text, int width)
{
    CWndPeer* peer = GetPeer();
    if (!peer || col < 0 || col >= peer->GetColumnCount())
        return FALSE;
    CListColumn column = peer->GetColumn(col);
    // With the heading unchanged only the width is set, which spares the rebuild of all cells
    // below.
    if (column.text == text)
        return peer->SetColumnWidth(col, width) ? TRUE : FALSE;
    // Columns are replaced whole, so the back end sees the heading and width together; the
    // cells keep their texts and looks (a first column's replacement moves the row's others).
    std::vector<CListRow> rows;
    // The rows are copied before the column is deleted, since its cells go with it.
    for (int row = 0; row < peer->GetRowCount(); ++row)
        rows.push_back(peer->GetRow(row));
    column.text = text;
    column.width = width;
    peer->DeleteColumn(col);
    peer->InsertColumn(col, column);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row)
    {
        const CListRow& kept = rows[static_cast<size_t>(row)];
        for (int c = 0; c < GetNumberCols(); ++c)
        {
            // A kept row may hold fewer texts than there are columns; the rest are written as
            // empty strings.
            const size_t i = static_cast<size_t>(c);
            (void)peer->SetRowText(row, c, i < kept.texts.size() ? kept.texts[i] : CString());
            if (i < kept.looks.size())
                (void)peer->SetCellLook(c, row, kept.looks[i]);
        }
    }
    return TRUE;
}

BOOL CGridCtrl::IsCell(int col, int row) const
{
    // Without a peer both counts are 0, so no cell passes. Callers rely on this when they use
    // GetPeer() unchecked after a successful test.
    return col >= 0 && row >= 0 && col < GetNumberCols() && row < GetNumberRows();
}

BOOL CGridCtrl::QuickSetText(int col, int row, const CString& text)
{
    if (!IsCell(col, row))
        return FALSE;
    // The peer takes the row first here, but the column first for looks.
    return GetPeer()->SetRowText(row, col, text);
}

BOOL CGridCtrl::SetCellLook(int col, int row, const CCellLook& look)
{
    if (!IsCell(col, row))
        return FALSE;
    return GetPeer()->SetCellLook(col, row, look);
}

const CCellLook* CGridCtrl::GetCellLook(int col, int row) const
{
    if (!IsCell(col, row))
        return nullptr;
    return GetPeer()->GetCellLook(col, row);
}

CString CGridCtrl::QuickGetText(int col, int row) const
{
    if (!IsCell(col, row))
        return CString();
    return GetPeer()->GetRowText(row, col);
}

// A null list or a negative image removes the picture. The grid stores only the pointer to the
// list, so the list must live as long as a cell refers to it.
BOOL CGridCtrl::SetCellPicture(int col, int row, const CImageList* images, int image)
{
    if (!IsCell(col, row))
        return FALSE;
    const auto key = std::make_pair(col, row);
    const auto found = m_pictures.find(key);
    if (!images || image < 0)
    {
        if (found == m_pictures.end())
            return TRUE;
        m_pictures.erase(found);
    }
    else
    {
        const auto picture = std::make_pair(images, image);
        // Setting the same picture again returns early and causes no repaint.
        if (found != m_pictures.end() && found->second == picture)
            return TRUE;
        m_pictures[key] = picture;
    }
    if (CWndPeer* peer = GetPeer())
        peer->Invalidate();
    return TRUE;
}

BOOL CGridCtrl::GetCellPicture(int col, int row, const CImageList** images, int* image) const
{
    const auto found = m_pictures.find(std::make_pair(col, row));
    if (found == m_pictures.end() || !IsCell(col, row))
        return FALSE;
    if (images)
        *images = found->second.first;
    if (image)
        *image = found->second.second;
    return TRUE;
}

void CGridCtrl::DropPicturesOutside()
{
    const int cols = GetNumberCols();
    const int rows = GetNumberRows();
    // The loop header has no increment because erase already returns the next element. With 3
    // columns, a picture at column 3 goes and one at column 2 stays.
    for (auto it = m_pictures.begin(); it != m_pictures.end();)
        it = it->first.first >= cols || it->first.second >= rows ? m_pictures.erase(it)
                                                                 : std::next(it);
}

BOOL CGridCtrl::GetCellRect(int col, int row, CRect* rect) const
{
    CWndPeer* peer = GetPeer();
    CRect cell;
    // The peer fills a local rectangle, so the caller's stays untouched on failure.
    if (!peer || !rect || !IsCell(col, row) || !peer->GetCellRect(col, row, cell))
        return FALSE;
    *rect = cell;
    return TRUE;
}

BOOL CGridCtrl::GetCellFromPoint(CPoint point, int* col, int* row) const
{
    CWndPeer* peer = GetPeer();
    int c = -1;
    int r = -1;
    // The hit is checked against the grid's own range as well, so a result of -1 never reaches the
    // caller.
    if (!peer || !peer->HitTestCell(point, c, r) || !IsCell(c, r))
        return FALSE;
    if (col)
        *col = c;
    if (row)
        *row = r;
    return TRUE;
}

// ---- Current cell --------------------------------------------------------------------------

BOOL CGridCtrl::GotoCell(int col, int row)
{
    // Only the pair (-1, -1) means no current cell; a mix such as (-1, 2) is refused by IsCell.
    const bool none = col == -1 && row == -1;
    if (!none && !IsCell(col, row))
        return FALSE;
    // Going to a cell ends any block: the cell alone is selected.
    const bool hadBlock = GetSelectedBlock(nullptr, nullptr, nullptr, nullptr) != FALSE;
    // Whether a block existed had to be read before this, because it depends on the anchor. The
    // peer is then told even if the current cell stays the same, or the old block would remain on
    // show.
    m_anchorCol = -1;
    m_anchorRow = -1;
    m_dragging = false;
    if (hadBlock)
        ShowBlock();
    if (col == m_currentCol && row == m_currentRow)
        return TRUE;
    // Records the old position before the members are overwritten.
    const CGridCellChange change{m_currentCol, col, m_currentRow, row};
    m_currentCol = col;
    m_currentRow = row;
    if (CWndPeer* peer = GetPeer())
        peer->OnCurrentCellMoved(col, row);
    // Nothing in the grid is touched after this call, so a handler may move the cell again.
    OnCellChange(change);
    return TRUE;
}

void CGridCtrl::MoveKeepingAnchor(int col, int row)
{
    if (!IsCell(col, row))
        return;
    // The first extending move pins the anchor to the current cell. From (1, 1) to (3, 2) the
    // block covers columns 1 to 3 and rows 1 to 2. With no current cell the anchor is the target
    // itself, which makes no block.
    if (m_anchorCol < 0 || m_anchorRow < 0)
    {
        m_anchorCol = m_currentCol >= 0 ? m_currentCol : col;
        m_anchorRow = m_currentRow >= 0 ? m_currentRow : row;
    }
    if (col != m_currentCol || row != m_currentRow)
    {
        const CGridCellChange change{m_currentCol, col, m_currentRow, row};
        m_currentCol = col;
        m_currentRow = row;
        ShowBlock();
        OnCellChange(change);
        return;
    }
    // The cell did not move, but the peer is still told, as the anchor may have been set just now.
    ShowBlock();
}

void CGridCtrl::ShowBlock()
{
    // The back end reads the block from the grid when it shows the current cell.
    if (CWndPeer* peer = GetPeer())
        peer->OnCurrentCellMoved(m_currentCol, m_currentRow);
}

BOOL CGridCtrl::GetSelectedBlock(int* col1, int* row1, int* col2, int* row2) const
{
    if (m_anchorCol < 0 || m_anchorRow < 0 || m_currentCol < 0 || m_currentRow < 0)
        return FALSE;
    // One cell alone is no block; GetSelectedRange covers that case.
    if (m_anchorCol == m_currentCol && m_anchorRow == m_currentRow)
        return FALSE;
    if (!IsCell(m_anchorCol, m_anchorRow) || !IsCell(m_currentCol, m_currentRow))
        return FALSE;
    // The anchor can lie on either side of the current cell, so the corners are sorted: anchor (4,
    // 1) and current (2, 3) give columns 2 to 4 and rows 1 to 3. Null outputs are skipped.
    if (col1)
        *col1 = std::min(m_anchorCol, m_currentCol);
    if (row1)
        *row1 = std::min(m_anchorRow, m_currentRow);
    if (col2)
        *col2 = std::max(m_anchorCol, m_currentCol);
    if (row2)
        *row2 = std::max(m_anchorRow, m_currentRow);
    return TRUE;
}

BOOL CGridCtrl::GetSelectedRange(int* col1, int* row1, int* col2, int* row2) const
{
    if (GetSelectedBlock(col1, row1, col2, row2))
        return TRUE;
    // With no block the range shrinks to the current cell, so both corners are equal; it fails
    // only when there is no valid current cell.
    if (!IsCell(m_currentCol, m_currentRow))
        return FALSE;
    if (col1)
        *col1 = m_currentCol;
    if (row1)
        *row1 = m_currentRow;
    if (col2)
        *col2 = m_currentCol;
    if (row2)
        *row2 = m_currentRow;
    return TRUE;
}

BOOL CGridCtrl::SelectBlock(int col1, int row1, int col2, int row2)
{
    // Both corners are tested before anything changes, so a refused call leaves the selection
    // alone.
    if (!IsCell(col1, row1) || !IsCell(col2, row2))
        return FALSE;
    GotoCell(col1, row1);
    // Set after GotoCell, which clears the anchor. The current cell ends at the second corner, and
    // OnCellChange may run twice on the way.
    m_anchorCol = col1;
    m_anchorRow = row1;
    MoveKeepingAnchor(col2, row2);
    return TRUE;
}

void CGridCtrl::ClearSelection()
{
    const bool hadBlock = GetSelectedBlock(nullptr, nullptr, nullptr, nullptr) != FALSE;
    m_anchorCol = -1;
    m_anchorRow = -1;
    m_dragging = false;
    if (hadBlock)
        ShowBlock();
}

BOOL CGridCtrl::StartEdit(UINT key)
{
    (void)key;
    return FALSE;
}

// ---- Input ---------------------------------------------------------------------------------

BOOL CGridCtrl::MakeClick(CPoint point, UINT button, BOOL down, UINT keys, CGridClick& click) const
{
    int col = -1;
    int row = -1;
    if (!GetCellFromPoint(point, &col, &row))
        return FALSE;
    click.col = col;
    click.row = row;
    click.button = button;
    click.down = down;
    click.point = point;
    // Of the key flags only Shift and Control are passed on; the button is reported in its own
    // field.
    click.keys = keys & (MK_SHIFT | MK_CONTROL);
    GetCellRect(col, row, &click.rect);
    return TRUE;
}

void CGridCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    CGridClick click;
    if (!MakeClick(point, MK_LBUTTON, TRUE, nFlags, click))
        return;
    // The handle is copied because a cell-change handler may destroy the window; OnClick is then
    // skipped.
    const HWND self = m_hWnd;
    if ((nFlags & MK_SHIFT) && IsCell(m_currentCol, m_currentRow))
    {
        // Shift+click spans the block from the anchor (or the current cell) to this cell.
        MoveKeepingAnchor(click.col, click.row);
    }
    else
    {
        GotoCell(click.col, click.row);
        // GotoCell resets the anchor and the drag flag, so both are set after it. An anchor on the
        // current cell is not yet a block; it becomes one when the drag reaches another cell.
        m_anchorCol = click.col;
        m_anchorRow = click.row;
        m_dragging = true;
    }
    if (IsWindow(self))
        OnClick(click);
}

void CGridCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Cleared before the hit test, so a release outside the cells ends the drag too.
    m_dragging = false;
    CGridClick click;
    if (MakeClick(point, MK_LBUTTON, FALSE, nFlags, click))
        OnClick(click);
}

void CGridCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CGridClick click;
    if (MakeClick(point, MK_LBUTTON, TRUE, nFlags, click))
        OnDoubleClick(click);
}

void CGridCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    // A drag that began on a cell spans the block to the cell under the pointer; a move with
    // the button up (it came up outside the grid) ends the drag.
    if (!m_dragging)
        return;
    if (!(nFlags & MK_LBUTTON))
    {
        m_dragging = false;
        return;
    }
    int col = -1;
    int row = -1;
    // Moves within the current cell are ignored, so the block is redrawn only when the pointer
    // enters another cell.
    if (GetCellFromPoint(point, &col, &row) && (col != m_currentCol || row != m_currentRow))
        MoveKeepingAnchor(col, row);
}

void CGridCtrl::OnRButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    CGridClick click;
    if (MakeClick(point, MK_RBUTTON, TRUE, nFlags, click))
        OnClick(click);
}

void CGridCtrl::OnRButtonUp(UINT nFlags, CPoint point)
{
    CGridClick click;
    if (MakeClick(point, MK_RBUTTON, FALSE, nFlags, click))
        OnClick(click);
}

void CGridCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nRepCnt;
    (void)nFlags;
    UINT key = nChar;
    const HWND self = m_hWnd;
    // The handler gets the key by pointer: it may replace it, and the new key is then used for
    // moving, or set it to 0 to stop all further handling.
    OnGridKeyDown(&key);
    if (!IsWindow(self) || key == 0)
        return;
    // Tab never reaches the toolkit's own cell navigation: what it does is the subclass's.
    if (key == VK_TAB || MoveByKey(key, GetKeyState(VK_SHIFT) < 0 ? TRUE : FALSE))
        return;
    // Other keys go on, so that the toolkit makes the character of a printable one.
    Default();
}

void CGridCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nRepCnt;
    (void)nFlags;
    UINT key = nChar;
    // The character ends here: Default is not called.
    OnCharDown(&key);
}

UINT CGridCtrl::OnGetDlgCode()
{
    // Asks a dialog to leave arrow keys and characters to the grid instead of using them to move
    // the focus or as access keys.
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

BOOL CGridCtrl::MoveByKey(UINT vcKey, BOOL extend)
{
    const int cols = GetNumberCols();
    const int rows = GetNumberRows();
    // With no cells the key is not taken, and the limits below, such as cols - 1, would be -1.
    if (cols == 0 || rows == 0)
        return FALSE;
    // Without a current cell every key starts at the first one.
    int col = std::max(m_currentCol, 0);
    // A missing position of -1 becomes 0 before the key is applied, so the right arrow then goes
    // to column 1 of row 0.
    int row = std::max(m_currentRow, 0);
    switch (vcKey)
    {
    case VK_LEFT:
        col = std::max(col - 1, 0);
        break;
    case VK_RIGHT:
        col = std::min(col + 1, cols - 1);
        break;
    case VK_UP:
        row = std::max(row - 1, 0);
        break;
    case VK_DOWN:
        row = std::min(row + 1, rows - 1);
        break;
    case VK_HOME:
        col = 0;
        break;
    case VK_END:
        col = cols - 1;
        break;
    // Page Up and Page Down go to the first and last row and keep the column, whatever part of the
    // grid is visible.
    case VK_PRIOR:
        row = 0;
        break;
    case VK_NEXT:
        row = rows - 1;
        break;
    default:
        return FALSE;
    }
    // Extending needs a current cell to start from; without one, a Shift move is a plain move.
    if (extend && IsCell(m_currentCol, m_currentRow))
        MoveKeepingAnchor(col, row);
    else
        GotoCell(col, row);
    // A movement key counts as handled even at the edge, where the cell stays put, so OnKeyDown
    // does not pass it on.
    return TRUE;
}
