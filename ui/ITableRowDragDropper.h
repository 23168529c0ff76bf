// ITableRowDragDropper: what the owner of a table decides when the user drags a row by its
// heading: whether a drag may start at a row, where a dragged row may land, and the move itself.
// CTableRowDragDropper asks it while it follows the mouse.
#pragma once

#include "platform/paint/GdiTypes.h"

class ITableRowDragDropper
{
public:
    virtual ~ITableRowDragDropper() = default;
    /// Whether a drag may start at `row` (the point is in the grid control's coordinates).
    virtual bool CanStartDrag(int row, CPoint point) = 0;
    /// Whether the row `source` may land at `target`; the owner may move the target.
    virtual bool CanDrop(int source, int& target) = 0;
    /// Moves the row `source` to `target` (a target CanDrop agreed to).
    virtual void DropRow(int source, int target) = 0;
};
