// CTableRowDragDropper: moves a row of a table by dragging its row heading. It follows the
// mouse, scrolls the table while the mouse stays above or below the data area (faster the
// farther away), shows a red bar where the row would land, switches between the drag and the
// refusal cursor, and on release asks its host to move the row. The host decides through
// ITableRowDragDropper; the table control answers every question of geometry and does the
// scrolling and selecting through ITableRowDragGrid, so the dragger runs over any table.
#pragma once

#include "ui/ITableRowDragDropper.h"

#include "platform/window/CWnd.h"

class ITableRowDragDropper;

/// What the dragger asks of and does with the table control it lives in. Coordinates are the
/// control's client coordinates.
class ITableRowDragGrid
{
public:
    virtual ~ITableRowDragGrid() = default;
    /// The area of the data cells (below the column headings, right of the row headings).
    virtual CRect GetDataArea() const = 0;
    virtual int GetClientWidth() const = 0;
    virtual int GetRowCount() const = 0;
    /// The first and the last row that show (at least in part); -1 without rows.
    virtual int GetTopVisibleRow() const = 0;
    virtual int GetLastVisibleRow() const = 0;
    /// The top and bottom edges of a row; false for a row that does not exist.
    virtual bool GetRowEdges(int row, int& top, int& bottom) const = 0;
    /// Scrolls so that `row` is the top visible row.
    virtual void SetTopRow(int row) = 0;
    /// Clears the selection, makes column 0 of the row current, selects the whole row and
    /// redraws.
    virtual void SelectWholeRow(int row) = 0;
    /// The mouse pointer's place.
    virtual CPoint GetPointerPosition() const = 0;
    /// Starts (or re-arms with a new period) and stops the control's window timer `id`.
    virtual void SetScrollTimer(UINT id, UINT milliseconds) = 0;
    virtual void KillScrollTimer(UINT id) = 0;
    virtual void ReleaseMouse() = 0;
    /// Places the drop marker over `rect`, shows it and paints it at once.
    virtual void ShowDropMarker(const CRect& rect) = 0;
    virtual void HideDropMarker() = 0;
    virtual bool IsDropMarkerVisible() const = 0;
};

/// The red bar that marks where a dragged row would land: a hidden child of the table control
/// on top of its siblings, all red.
class CDropMarkerWnd : public CWnd
{
public:
    /// Makes the hidden window inside `parent`; false when it could not be made.
    bool CreateMarker(CWnd* parent);

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};

class CTableRowDragDropper
{
public:
    /// Where a point lies against the data area.
    struct THit
    {
        bool horizontallyInside = false;
        bool verticallyInside = false;
        bool pastEnd = false;
        int row = -1;
        /// Pixels outside the data area: negative above, positive below, 0 inside.
        int distance = 0;
    };

    /// The id of the scroll timer on the table control.
    static constexpr UINT kScrollTimerId = 12;

    CTableRowDragDropper() = default;
    virtual ~CTableRowDragDropper();
    CTableRowDragDropper(const CTableRowDragDropper&) = delete;
    CTableRowDragDropper& operator=(const CTableRowDragDropper&) = delete;

    /// Works over `grid` (not owned) from now on.
    void Attach(ITableRowDragGrid* grid) { m_grid = grid; }
    void SetHost(ITableRowDragDropper* host) { m_host = host; }
    void SetCursors(HCURSOR drag, HCURSOR refusal)
    {
        m_dragCursor = drag;
        m_refusalCursor = refusal;
    }
    /// The row whose heading was pressed last (written by the table control).
    void SetPressedRow(int row) { m_pressedRow = row; }
    int GetPressedRow() const { return m_pressedRow; }

    /// The row heading was pressed (the control holds the mouse): the next move decides.
    void Arm(CPoint point);
    void OnMouseMove(CPoint point);
    /// The control releases the mouse afterwards.
    void OnLButtonUp(CPoint point);
    void OnTimer(UINT_PTR id);
    void OnSize();
    /// The drag ends without a drop.
    void CancelDrag();
    void StopTimer();

    THit HitTest(CPoint point) const;
    /// The bar above `row` (above the last row's bottom edge for a row past the end).
    CRect MarkerRect(int row) const;

    bool IsDragging() const { return m_dragging; }
    bool IsArmed() const { return m_armed; }
    bool IsDropAllowed() const { return m_dropAllowed; }
    int GetSourceRow() const { return m_source; }
    int GetTargetRow() const { return m_target; }
    /// The scroll timer's period (while one runs) and its direction (-1 up, +1 down, 0 none).
    UINT GetScrollInterval() const { return m_scrollInterval; }
    int GetScrollDirection() const { return m_scrollDirection; }
    bool IsScrollTimerRunning() const { return m_timer != 0; }

private:
    void UpdateTarget(const THit& hit);
    void EndDrag();
    /// The marker's place for the current target, as UpdateTarget shows it.
    CRect TargetMarkerRect() const;

    bool m_dragging = false;
    bool m_dropAllowed = false;
    bool m_armed = false;
    int m_source = -1;
    int m_target = -1;
    int m_hovered = -1;
    UINT_PTR m_timer = 0;
    int m_scrollDirection = 0;
    UINT m_scrollInterval = 0;
    ITableRowDragDropper* m_host = nullptr; // not owned
    HCURSOR m_savedCursor = nullptr;
    HCURSOR m_dragCursor = nullptr;
    HCURSOR m_refusalCursor = nullptr;
    ITableRowDragGrid* m_grid = nullptr; // not owned
    int m_pressedRow = -1;
};
