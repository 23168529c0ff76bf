// TViewModeRow: what the mouse and keys do in one interaction mode of a project view, as nine
// handlers of the view. A view holds a pointer to the row of its current mode and calls the
// row's entry for each kind of input; rows are constant tables, so switching modes is
// switching one pointer.
#pragma once

#include "views/base/CProjView.h"

struct TViewModeRow
{
    using TCursor = HCURSOR (CProjView::*)(CPoint point);
    using TPointEntry = void (CProjView::*)(CPoint point);
    using TBeginDrag = bool (CProjView::*)(UINT flags, CPoint pressPoint);
    using TDrag = void (CProjView::*)(UINT flags, CPoint point);
    using TEndDrag = void (CProjView::*)(int commit);
    using TKey = void (CProjView::*)(UINT key, UINT repeat, UINT flags);

    /// The cursor over the point; null shows the arrow.
    TCursor cursor;
    TPointEntry lButtonDown;
    TPointEntry lButtonDblClk;
    /// True starts a drag from the press point.
    TBeginDrag beginDrag;
    TDrag drag;
    /// commit: 1 finished, 0 cancelled.
    TEndDrag endDrag;
    /// The pointer over the point; (-1, -1) when it left the window.
    TPointEntry hover;
    TKey keyDown;
    TKey keyUp;
};
