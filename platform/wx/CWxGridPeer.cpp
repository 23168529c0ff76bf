// CWxGridPeer: cells mirrored into wxGrid; mouse and characters reported to the layer.
#include "platform/wx/CWxGridPeer.h"

#include "platform/wx/WxText.h"

#include "platform/window/CGridCtrl.h"
#include "platform/window/CImageList.h"

#include <wx/dcclient.h>
#include <wx/grid.h>

#include <algorithm>

namespace
{
/// Draws a cell's text as the grid does, after the cell's picture when the layer's grid gives
/// it one.
class CPictureTextRenderer : public wxGridCellStringRenderer
{
public:
    explicit CPictureTextRenderer(const CWxGridPeer& peer) : m_peer(peer) {}

    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override
    {
        const CImageList* images = nullptr;
        int image = -1;
        const auto* layer = dynamic_cast<const CGridCtrl*>(m_peer.GetSubclass());
        if (!layer || !layer->GetCellPicture(col, row, &images, &image) || !images ||
            image >= images->GetImageCount())
        {
            wxGridCellStringRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
            return;
        }
        // The background of the whole cell, the picture at its left, centred vertically,
        // then the text in what is left.
        wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
        const wxImage picture = CWxPeer::ImageOf(*images, image);
        int used = 0;
        if (picture.IsOk())
        {
            const int top = rect.y + std::max(0, (rect.height - picture.GetHeight()) / 2);
            wxDCClipper clip(dc, rect);
            dc.DrawBitmap(wxBitmap(picture), rect.x + 1, top, true);
            used = picture.GetWidth() + 3;
        }
        wxRect text = rect;
        text.x += used;
        text.width = std::max(0, text.width - used);
        wxGridCellStringRenderer::Draw(grid, attr, dc, text, row, col, isSelected);
    }

    wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override
    {
        wxSize size = wxGridCellStringRenderer::GetBestSize(grid, attr, dc, row, col);
        const CImageList* images = nullptr;
        int image = -1;
        const auto* layer = dynamic_cast<const CGridCtrl*>(m_peer.GetSubclass());
        if (layer && layer->GetCellPicture(col, row, &images, &image) && images)
        {
            size.x += images->GetImageSize().cx + 3;
            size.y = std::max<int>(size.y, images->GetImageSize().cy);
        }
        return size;
    }

    wxGridCellRenderer* Clone() const override { return new CPictureTextRenderer(m_peer); }

private:
    const CWxGridPeer& m_peer;
};
} // namespace

wxGrid* CWxGridPeer::Grid() const
{
    return static_cast<wxGrid*>(m_window);
}

wxPoint CWxGridPeer::CellAreaOrigin() const
{
    return Grid()->GetGridWindow()->GetPosition();
}

bool CWxGridPeer::GetCellRect(int col, int row, CRect& rect) const
{
    if (!m_window || !IsRow(row) || col < 0 || col >= Grid()->GetNumberCols())
        return false;
    const wxRect cell = Grid()->CellToRect(row, col);
    const wxPoint topLeft = Grid()->CalcScrolledPosition(cell.GetTopLeft()) + CellAreaOrigin();
    rect = CRect(topLeft.x, topLeft.y, topLeft.x + cell.width, topLeft.y + cell.height);
    return true;
}

bool CWxGridPeer::HitTestCell(CPoint point, int& col, int& row) const
{
    if (!m_window)
        return false;
    const wxPoint origin = CellAreaOrigin();
    if (point.x < origin.x || point.y < origin.y)
        return false;
    const wxPoint logical = Grid()->CalcUnscrolledPosition(wxPoint(point.x, point.y) - origin);
    const wxGridCellCoords cell = Grid()->XYToCell(logical);
    if (cell.GetRow() < 0 || cell.GetCol() < 0)
        return false;
    col = cell.GetCol();
    row = cell.GetRow();
    return true;
}

void CWxGridPeer::OnCurrentCellMoved(int col, int row)
{
    if (!m_window)
        return;
    const CPushGuard guard(m_pushing);
    ShowCursor(col >= 0 && row >= 0);
    // The cursor first: moving it may clear the widget's selection.
    if (col >= 0 && row >= 0)
    {
        Grid()->SetGridCursor(row, col);
        Grid()->MakeCellVisible(row, col);
    }
    ShowBlock();
}

void CWxGridPeer::ShowCursor(bool show)
{
    // The widget always has a cursor cell; without a current cell in the layer its frame is
    // not drawn, so that no cell looks current that is not.
    wxGrid* grid = Grid();
    const int width = show ? kCursorPenWidth : 0;
    const int readOnlyWidth = show ? kReadOnlyCursorPenWidth : 0;
    if (grid->GetCellHighlightPenWidth() == width &&
        grid->GetCellHighlightROPenWidth() == readOnlyWidth)
        return;
    grid->SetCellHighlightPenWidth(width);
    grid->SetCellHighlightROPenWidth(readOnlyWidth);
}

void CWxGridPeer::ShowBlock()
{
    wxGrid* grid = Grid();
    const auto* layer = dynamic_cast<const CGridCtrl*>(GetSubclass());
    int col1 = -1;
    int row1 = -1;
    int col2 = -1;
    int row2 = -1;
    const bool block = layer && layer->GetSelectedBlock(&col1, &row1, &col2, &row2) &&
                       col2 < grid->GetNumberCols() && row2 < grid->GetNumberRows();
    if (!block)
    {
        if (grid->IsSelection())
            grid->ClearSelection();
        return;
    }
    grid->ClearSelection();
    grid->SelectBlock(row1, col1, row2, col2);
}

void CWxGridPeer::SetFocus()
{
    // The cell area takes the keys; the grid passes them on to its own handlers.
    if (m_window)
        Grid()->GetGridWindow()->SetFocus();
}

bool CWxGridPeer::HasFocus() const
{
    const wxWindow* focus = wxWindow::FindFocus();
    return m_window && focus && (focus == m_window || focus->GetParent() == m_window);
}

void CWxGridPeer::BindKindEvents()
{
    wxGrid* grid = Grid();
    grid->EnableEditing(false);
    grid->DisableDragRowSize();
    grid->SetRowLabelSize(30);
    wxWindow* cells = grid->GetGridWindow();
    const std::weak_ptr<int> alive = Alive();
    // The layer moves the current cell itself: the widget's own handling of the buttons is
    // not run. Points go to the layer in the grid's client coordinates.
    auto mouse = [this, alive, cells](UINT message, UINT pressed, UINT released)
    {
        cells->Bind(message == WM_LBUTTONDOWN     ? wxEVT_LEFT_DOWN
                    : message == WM_LBUTTONUP     ? wxEVT_LEFT_UP
                    : message == WM_LBUTTONDBLCLK ? wxEVT_LEFT_DCLICK
                    : message == WM_RBUTTONDOWN   ? wxEVT_RIGHT_DOWN
                                                  : wxEVT_RIGHT_UP,
                    [this, alive, cells, message, pressed, released](wxMouseEvent& e)
                    {
                        if (alive.expired())
                        {
                            e.Skip();
                            return;
                        }
                        SendMouseMessage(message, e, e.GetPosition() + cells->GetPosition(),
                                         pressed, released);
                    });
    };
    mouse(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    mouse(WM_LBUTTONUP, 0, MK_LBUTTON);
    mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    mouse(WM_RBUTTONDOWN, MK_RBUTTON, 0);
    mouse(WM_RBUTTONUP, 0, MK_RBUTTON);
    // A double click on a column's heading reaches the layer too (a table sorts by the
    // column, say); the widget keeps its own handling of the headings.
    wxWindow* headings = grid->GetGridColLabelWindow();
    headings->Bind(wxEVT_LEFT_DCLICK,
                   [this, alive, headings](wxMouseEvent& e)
                   {
                       e.Skip();
                       if (!alive.expired())
                           SendMouseMessage(WM_LBUTTONDBLCLK, e,
                                            e.GetPosition() + headings->GetPosition(), MK_LBUTTON,
                                            0);
                   });
    // Moves too: a grid may follow the mouse (dragging rows by their headings).
    cells->Bind(wxEVT_MOTION,
                [this, alive, cells](wxMouseEvent& e)
                {
                    e.Skip();
                    if (!alive.expired())
                        SendMouseMessage(WM_MOUSEMOVE, e, e.GetPosition() + cells->GetPosition(),
                                         0, 0);
                });
    // The cell area hands its key events to the grid; a key the layer left to the widget
    // comes back as a character.
    On(wxEVT_CHAR,
       [this](wxKeyEvent& e)
       {
           const int ch = e.GetUnicodeKey();
           if (ch == WXK_NONE || ch < 0x20 || ch == 0x7F)
           {
               e.Skip();
               return;
           }
           SendToWnd(WM_CHAR, static_cast<WPARAM>(ch), 1);
       });
    // Focus changes of the cell area are the grid's.
    cells->Bind(wxEVT_SET_FOCUS,
                [this, alive](wxFocusEvent& e)
                {
                    e.Skip();
                    if (!alive.expired())
                        SendToWnd(WM_SETFOCUS);
                });
    cells->Bind(wxEVT_KILL_FOCUS,
                [this, alive](wxFocusEvent& e)
                {
                    e.Skip();
                    if (!alive.expired())
                        SendToWnd(WM_KILLFOCUS);
                });
    grid->CreateGrid(0, 0);
    grid->SetDefaultRenderer(new CPictureTextRenderer(*this));
    ShowCursor(false);
    OnColumnsChanged();
    OnRowsReset();
    OnGridHeadingsChanged();
}

void CWxGridPeer::OnGridHeadingsChanged()
{
    if (!m_window)
        return;
    if (GetGridTopHeading() >= 0)
        Grid()->SetColLabelSize(GetGridTopHeading());
    if (GetGridSideHeading() >= 0)
        Grid()->SetRowLabelSize(GetGridSideHeading());
}

void CWxGridPeer::ShowRow(int index)
{
    const CListRow& row = GetRow(index);
    wxGrid* grid = Grid();
    for (int c = 0; c < grid->GetNumberCols(); ++c)
    {
        const size_t i = static_cast<size_t>(c);
        grid->SetCellValue(index, c, ToWx(i < row.texts.size() ? row.texts[i] : CString()));
        // A cell that was given a look and has none now takes the grid's default colour and
        // font back; a cell never given one keeps no attributes of its own.
        if (i >= row.looks.size())
            continue;
        const CCellLook* look = GetCellLook(c, index);
        const COLORREF color = look && look->hasTextColor ? look->textColor : 0;
        grid->SetCellTextColour(index, c,
                                look && look->hasTextColor
                                    ? wxColour(GetRValue(color), GetGValue(color), GetBValue(color))
                                    : grid->GetDefaultCellTextColour());
        grid->SetCellFont(
            index, c, look && look->hasFont ? WxFontOf(look->font) : grid->GetDefaultCellFont());
        grid->SetCellBackgroundColour(index, c,
                                      look && look->hasBackColor
                                          ? wxColour(GetRValue(look->backColor),
                                                     GetGValue(look->backColor),
                                                     GetBValue(look->backColor))
                                          : grid->GetDefaultCellBackgroundColour());
    }
}

void CWxGridPeer::OnRowsReset()
{
    if (!m_window)
        return;
    const CPushGuard guard(m_pushing);
    wxGrid* grid = Grid();
    if (grid->GetNumberRows() > 0)
        grid->DeleteRows(0, grid->GetNumberRows());
    if (GetRowCount() > 0)
        grid->AppendRows(GetRowCount());
    for (int r = 0; r < GetRowCount(); ++r)
        ShowRow(r);
}

void CWxGridPeer::OnRowInserted(int index)
{
    if (!m_window)
        return;
    const CPushGuard guard(m_pushing);
    Grid()->InsertRows(index, 1);
    ShowRow(index);
}

void CWxGridPeer::OnRowDeleted(int index)
{
    if (!m_window)
        return;
    const CPushGuard guard(m_pushing);
    Grid()->DeleteRows(index, 1);
}

void CWxGridPeer::OnRowChanged(int index)
{
    if (!m_window)
        return;
    const CPushGuard guard(m_pushing);
    ShowRow(index);
}

void CWxGridPeer::OnColumnsChanged()
{
    if (!m_window)
        return;
    const CPushGuard guard(m_pushing);
    wxGrid* grid = Grid();
    const int have = grid->GetNumberCols();
    if (have > GetColumnCount())
        grid->DeleteCols(GetColumnCount(), have - GetColumnCount());
    else if (have < GetColumnCount())
        grid->AppendCols(GetColumnCount() - have);
    for (int c = 0; c < GetColumnCount(); ++c)
    {
        const CListColumn& column = GetColumn(c);
        grid->SetColLabelValue(c, ToWx(column.text));
        if (column.width > 0)
            grid->SetColSize(c, column.width);
    }
    for (int r = 0; r < GetRowCount() && r < grid->GetNumberRows(); ++r)
        ShowRow(r);
}
