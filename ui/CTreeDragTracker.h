// CTreeDragTracker: the mouse side of dragging an item of a tree control onto another inside a
// dialog: the capture, the drop highlight, the copy and move cursors (Ctrl held moves), the
// auto-scroll timer near the tree's top and bottom edges, and the end of a drag by button,
// cancel mode or lost capture. What a drop does is the dialog's: it asks the tracker where the
// drop lands. Also the quick find over a tree that the library browsers share.
#pragma once

#include "platform/window/CTreeCtrl.h"

#include <functional>
#include <utility>

class CWnd;

class CTreeDragTracker
{
public:
    /// Whether a drop into the folder item may happen (it decides the cursor).
    using TCanDrop = std::function<bool(HTREEITEM folder)>;

    /// The owner (the dialog that gets the mouse messages) and its tree; the owner's timer id
    /// and period for the auto-scroll; the resource cursors of a copy and of a move.
    CTreeDragTracker(CWnd& owner, CTreeCtrl& tree, UINT_PTR timerId, UINT period,
                     UINT copyCursor, UINT moveCursor, TCanDrop canDrop);

    bool IsDragging() const { return m_bDragging; }
    HTREEITEM GetDragItem() const { return m_hDragItem; }
    HTREEITEM GetDragParent() const { return m_hDragParent; }
    /// The item under the pointer at the last move, and the folder a drop there would go into
    /// (its parent, or the item itself for a root).
    HTREEITEM GetHitItem() const { return m_hHitItem; }
    HTREEITEM GetDropFolder() const { return m_hDropFolder; }

    /// Starts a drag of the item: captures the mouse and starts the timer. False (nothing
    /// starts) for an item without parent and while a drag runs.
    bool Begin(HTREEITEM item);
    /// The pointer moved (owner client point, mouse key flags): the highlight and the cursor.
    void Track(CPoint ownerPoint, UINT keys);
    /// Ends a drag without dropping: capture, highlight and timer go. Nothing while none runs.
    void End();
    /// The owner's timer: near an edge the tree scrolls a line and the move is tracked again;
    /// after the drag the timer stops. False for another timer.
    bool OnTimer(UINT_PTR id);
    /// While dragging the owner keeps the drag cursor: true when it was set.
    bool KeepCursor() const;
    /// The capture went to another window (`newCapture`): the drag ends.
    void OnCaptureChanged(HWND newCapture);
    /// Whether the dragged item may be dropped anywhere at all: while it may not, the pointer
    /// marks no target and shows "no drop". Any by default.
    void SetCarryCheck(std::function<bool(HTREEITEM item)> canCarry)
    {
        m_canCarry = std::move(canCarry);
    }
    /// Puts the source back in sight after a refused drop, and forgets it.
    void Refuse();
    /// Forgets the source item (after it was deleted by a move).
    void ForgetSource() { m_hDragItem = nullptr; }

    /// The tree item under an owner client point; null for none.
    HTREEITEM ItemAt(CPoint ownerPoint) const;

    /// The next item of the search order: the first child, else the next sibling of the item
    /// or of its nearest ancestor that has one; after the last, the first root.
    static HTREEITEM NextTreeItem(const CTreeCtrl& tree, HTREEITEM item);
    /// Selects the first item, from `start` on in search order and round to it, whose label
    /// begins with `text` in any case; false (the selection left alone) when none does.
    static bool FindFrom(CTreeCtrl& tree, HTREEITEM start, const CString& text);
    /// The last child of an item whose data `isFolder` accepts; null for none.
    static HTREEITEM LastChildWhere(const CTreeCtrl& tree, HTREEITEM parent,
                                    const std::function<bool(DWORD_PTR data)>& isFolder);
    /// The child of an item with the data; null for none.
    static HTREEITEM ChildWithData(const CTreeCtrl& tree, HTREEITEM parent, DWORD_PTR data);

private:
    CWnd& m_owner;
    CTreeCtrl& m_tree;
    UINT_PTR m_timerId;
    UINT m_period;
    UINT m_copyCursor;
    UINT m_moveCursor;
    TCanDrop m_canDrop;
    std::function<bool(HTREEITEM item)> m_canCarry;

    bool m_bDragging = false;
    HTREEITEM m_hDragItem = nullptr;
    HTREEITEM m_hDragParent = nullptr;
    HTREEITEM m_hHitItem = nullptr;
    HTREEITEM m_hDropFolder = nullptr;
    HCURSOR m_hCursor = nullptr;
};
