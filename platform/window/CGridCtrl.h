// CGridCtrl: a table of text cells with one current cell. The control turns the mouse and keys
// it gets into its own notifications (click, double click, key, character, current-cell move),
// which subclasses override; it moves the current cell on clicks and with the arrow and page
// keys, and spans a block of cells from an anchor to the current cell when the mouse is dragged
// or Shift is held with a click or a navigation key. Editing a cell in place is left to a subclass
// (StartEdit), which reports the end of an edit through OnEditFinish before the text goes into the
// cell.
#pragma once

#include "platform/window/CWnd.h"

#include <map>
#include <utility>

class CImageList;

/// A mouse button went down or up over a cell (or was double-clicked).
struct CGridClick
{
    int col = -1;
    int row = -1;
    /// MK_LBUTTON or MK_RBUTTON.
    UINT button = MK_LBUTTON;
    /// TRUE when the button went down, FALSE when it came up.
    BOOL down = TRUE;
    /// The cell's rectangle and the point, in the grid's client coordinates.
    CRect rect;
    CPoint point;
    /// MK_SHIFT and MK_CONTROL held with it.
    UINT keys = 0;
};

/// The current cell moved from the old cell to the new one (-1: none).
struct CGridCellChange
{
    int oldCol = -1;
    int newCol = -1;
    int oldRow = -1;
    int newRow = -1;
};

class CGridCtrl : public CWnd
{
    DECLARE_DYNAMIC(CGridCtrl)

public:
    CGridCtrl();
    ~CGridCtrl() override;

    /// Makes the grid inside pParentWnd at rect (the parent's client coordinates).
    BOOL CreateGrid(DWORD dwStyle, const CRect& rect, CWnd* pParentWnd, UINT nID);

    // ---- Cells ---------------------------------------------------------------------------
    /// Sets how many columns and rows there are; cells beyond keep nothing, a current cell
    /// that no longer exists moves to none.
    void SetNumberCols(int cols);
    void SetNumberRows(int rows);
    int GetNumberCols() const;
    int GetNumberRows() const;
    /// The heading text and width (pixels, 0: the default) of a column.
    BOOL SetColHeading(int col, const CString& text, int width = 0);
    /// The height of the top heading (the column titles) and the width of the side heading
    /// (the row numbers), in pixels; 0 shows none, -1 the control's own.
    void SetHeadingSizes(int topHeight, int sideWidth);
    /// FALSE (and nothing changes) for a cell that does not exist.
    BOOL QuickSetText(int col, int row, const CString& text);
    /// The cell's text; empty for a cell that does not exist.
    CString QuickGetText(int col, int row) const;
    BOOL IsCell(int col, int row) const;
    /// Gives a cell a text colour and a font of its own (FALSE for a cell that does not exist);
    /// a look with neither shows the cell as the grid does.
    BOOL SetCellLook(int col, int row, const CCellLook& look);
    /// The cell's own look; null when it shows as the grid does.
    const CCellLook* GetCellLook(int col, int row) const;
    /// Shows a picture of an image list at the left of the cell, its text after it (image -1
    /// or no list: none). The list must outlive the grid or the picture. FALSE for a cell
    /// that does not exist.
    BOOL SetCellPicture(int col, int row, const CImageList* images, int image);
    /// The cell's picture; FALSE (and nothing set) when it has none.
    BOOL GetCellPicture(int col, int row, const CImageList** images, int* image) const;
    /// The cell's rectangle in client coordinates; FALSE for a cell that does not exist.
    BOOL GetCellRect(int col, int row, CRect* rect) const;
    /// The cell under a client point; FALSE when there is none.
    BOOL GetCellFromPoint(CPoint point, int* col, int* row) const;

    // ---- Current cell --------------------------------------------------------------------
    int GetCurrentCol() const { return m_currentCol; }
    int GetCurrentRow() const { return m_currentRow; }
    /// Makes the cell current and reports the move (OnCellChange) when it is another cell;
    /// FALSE for a cell that does not exist.
    BOOL GotoCell(int col, int row);

    // ---- Block of cells ------------------------------------------------------------------
    /// The block between the anchor and the current cell (inclusive, ordered corners); FALSE
    /// when no block of more than one cell is selected.
    BOOL GetSelectedBlock(int* col1, int* row1, int* col2, int* row2) const;
    /// The selected block, or the current cell alone when there is no block; FALSE when there
    /// is no current cell.
    BOOL GetSelectedRange(int* col1, int* row1, int* col2, int* row2) const;
    /// Selects the block from (col1, row1), the anchor, to (col2, row2), which becomes the
    /// current cell; FALSE (nothing changes) when either corner is not a cell.
    BOOL SelectBlock(int col1, int row1, int col2, int row2);
    /// Leaves the current cell alone selected.
    void ClearSelection();

    // ---- Editing -------------------------------------------------------------------------
    /// Starts editing the current cell, with `key` as the first character typed (0: the
    /// cell's text, all of it selected). The bare grid has no editor: FALSE.
    virtual BOOL StartEdit(UINT key = 0);
    /// Whether a cell is being edited.
    virtual BOOL IsEditing() const { return FALSE; }

protected:
    // ---- Notifications (overridden by subclasses; the bare grid does nothing) ------------
    virtual void OnClick(const CGridClick& click) { (void)click; }
    virtual void OnDoubleClick(const CGridClick& click) { (void)click; }
    /// A key went down; the handler may change it, or set it to 0 to keep the grid from
    /// acting on it.
    virtual void OnGridKeyDown(UINT* vcKey) { (void)vcKey; }
    /// A character was typed; the handler may change it or set it to 0.
    virtual void OnCharDown(UINT* vcKey) { (void)vcKey; }
    virtual void OnCellChange(const CGridCellChange& change) { (void)change; }
    /// An edit of the cell ends with `text` (cancelled: the cell keeps its text). TRUE lets
    /// the edit end, and the text (unless cancelled) goes into the cell; FALSE keeps the
    /// editor open.
    virtual BOOL OnEditFinish(int col, int row, const CString& text, BOOL cancelled)
    {
        (void)col;
        (void)row;
        (void)text;
        (void)cancelled;
        return TRUE;
    }

    // The control's own handling of the input.
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    UINT OnGetDlgCode();

    /// Moves the current cell by the navigation key (arrows, Home, End, Page Up and Down);
    /// with `extend` the block's anchor stays where it is, else the block ends. FALSE for any
    /// other key.
    BOOL MoveByKey(UINT vcKey, BOOL extend = FALSE);
    /// Builds the click data of a point; FALSE when it is on no cell.
    BOOL MakeClick(CPoint point, UINT button, BOOL down, UINT keys, CGridClick& click) const;

    DECLARE_MESSAGE_MAP()

private:
    /// Moves the current cell without ending the block (the anchor is set to the old current
    /// cell when there was none).
    void MoveKeepingAnchor(int col, int row);
    /// Tells the back end which block to show.
    void ShowBlock();
    /// Forgets the pictures of cells beyond the table.
    void DropPicturesOutside();

    int m_currentCol = -1;
    int m_currentRow = -1;
    /// The block's fixed corner; -1 when no block is being spanned.
    int m_anchorCol = -1;
    int m_anchorRow = -1;
    /// The left button went down on a cell and has not come up: moves span the block.
    bool m_dragging = false;
    /// Pictures of cells by (column, row): the list and the image in it.
    std::map<std::pair<int, int>, std::pair<const CImageList*, int>> m_pictures;
};
