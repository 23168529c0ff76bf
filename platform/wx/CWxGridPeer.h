// CWxGridPeer: a grid on the wxWidgets back end, over wxGrid. The layer keeps the cells and the
// current cell; the peer mirrors them into the widget, whose own editing and navigation are off,
// and reports the mouse on the cells and the typed characters to the layer in the grid's client
// coordinates (the headings included). Each time the layer shows the current cell, the peer
// also shows the grid's selected block.
#pragma once

#include "platform/wx/CWxPeer.h"

class wxGrid;

class CWxGridPeer : public CWxPeer
{
public:
    using CWxPeer::CWxPeer;

    bool GetCellRect(int col, int row, CRect& rect) const override;
    bool HitTestCell(CPoint point, int& col, int& row) const override;
    void OnCurrentCellMoved(int col, int row) override;
    void SetFocus() override;
    bool HasFocus() const override;

protected:
    void BindKindEvents() override;
    void OnRowsReset() override;
    void OnRowInserted(int index) override;
    void OnRowDeleted(int index) override;
    void OnRowChanged(int index) override;
    void OnColumnsChanged() override;
    /// The widget's label row and column take the heading sizes the grid was given.
    void OnGridHeadingsChanged() override;

private:
    wxGrid* Grid() const;
    /// Where the cell area starts in the grid's client area (below and right of the headings).
    wxPoint CellAreaOrigin() const;
    void ShowRow(int index);
    /// Shows the layer grid's selected block in the widget (none: no block).
    void ShowBlock();
    /// Draws the cursor cell's frame only while the layer has a current cell.
    void ShowCursor(bool show);

    /// The widths of the cursor's frame on editable and read-only cells.
    static constexpr int kCursorPenWidth = 2;
    static constexpr int kReadOnlyCursorPenWidth = 1;
};
