// CXyTableGrid: the XY plot table's grid. Its first two columns are the row headings (the marker
// and the sample number); it keeps a rectangular selection, hands clicks, keys and typed characters
// to the table view, and lends its geometry to the row dragger that moves user points by their
// headings.
#pragma once

#include "ui/CTableRowDragDropper.h"

#include "platform/window/CGridCtrl.h"

#include <memory>

class CXyPlotViewTable;

class CXyTableGrid : public CGridCtrl, public ITableRowDragGrid
{
    DECLARE_MESSAGE_MAP()

public:
    /// Table column c is grid column c + kHeadingColumns.
    static constexpr int kHeadingColumns = 2;

    explicit CXyTableGrid(CXyPlotViewTable& view);
    ~CXyTableGrid() override;

    /// Makes the grid with its columns, headings and the dragger's marker.
    BOOL CreateTable(const CRect& rect, CWnd* parent, UINT id);
    CTableRowDragDropper& GetDragger() { return m_dragger; }

    /// The selection in table columns (-2 to 5) and rows, corners inclusive.
    void SelectRange(int col1, int row1, int col2, int row2);
    void ClearSelections();
    /// False when nothing is selected.
    bool GetSelection(int& col1, int& row1, int& col2, int& row2) const;
    /// The current cell in table columns.
    int GetCurrentColumn() const { return GetCurrentCol() - kHeadingColumns; }
    BOOL GotoTableCell(int column, int row) { return GotoCell(column + kHeadingColumns, row); }
    /// The table column whose heading lies under a client point; -1 for none (a cell, a row
    /// heading or past the last column).
    int HeadingColumnAt(CPoint point) const;
    BOOL SetTableText(int column, int row, const CString& text)
    {
        return QuickSetText(column + kHeadingColumns, row, text);
    }
    CString GetTableText(int column, int row) const
    {
        return QuickGetText(column + kHeadingColumns, row);
    }
    void SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;

    BOOL StartEdit(UINT key = 0) override;

    // ITableRowDragGrid
    CRect GetDataArea() const override;
    int GetClientWidth() const override;
    int GetRowCount() const override { return GetNumberRows(); }
    int GetTopVisibleRow() const override;
    int GetLastVisibleRow() const override;
    bool GetRowEdges(int row, int& top, int& bottom) const override;
    void SetTopRow(int row) override;
    void SelectWholeRow(int row) override;
    CPoint GetPointerPosition() const override;
    void SetScrollTimer(UINT id, UINT milliseconds) override;
    void KillScrollTimer(UINT id) override;
    void ReleaseMouse() override;
    void ShowDropMarker(const CRect& rect) override;
    void HideDropMarker() override;
    bool IsDropMarkerVisible() const override;

protected:
    void OnClick(const CGridClick& click) override;
    void OnDoubleClick(const CGridClick& click) override;
    void OnGridKeyDown(UINT* vcKey) override;
    void OnCharDown(UINT* vcKey) override;
    UINT OnGetDlgCode();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    /// A double click on a column's heading sorts the table by it; elsewhere the grid's.
    void OnLButtonDblClk(UINT flags, CPoint point);

    void OnMouseMove(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnSize(UINT type, int cx, int cy);
    void OnCancelMode();
    void OnDestroy();
    void OnSetFocus(CWnd* old);
    void OnKillFocus(CWnd* next);

private:
    CXyPlotViewTable& m_view;
    CTableRowDragDropper m_dragger;
    CDropMarkerWnd m_marker;
    bool m_hasSelection = false;
    int m_selection[4] = {0, 0, 0, 0};
    int m_topRow = 0;
};
