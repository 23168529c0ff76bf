// CTreeDragDlgBase: the base of the library dialogs whose tree items are dragged onto each
// other: it owns the tree and the drag tracker, takes the mouse, timer, cursor, cancel-mode and
// capture messages of a drag, and leaves to the dialog where a drop may go and what it does.
#pragma once

#include "ui/CTreeDragTracker.h"
#include "ui/CUtilDlgBase.h"

#include "platform/window/CTreeCtrl.h"

struct NMHDR;

class CTreeDragDlgBase : public CUtilDlgBase
{
    DECLARE_DYNAMIC(CTreeDragDlgBase)

public:
    static constexpr UINT kCopyCursor = 119;
    static constexpr UINT kMoveCursor = 120;
    static constexpr UINT kDragTimerPeriod = 50;

    /// The dialog's template and parent, and the id of its auto-scroll timer.
    CTreeDragDlgBase(UINT templateId, CWnd* parent, UINT_PTR dragTimer);
    ~CTreeDragDlgBase() override;

    CTreeCtrl& GetTree() { return m_tree; }
    bool IsDragging() const { return m_drag.IsDragging(); }

    /// Delete pressed in the tree (not while a label is edited) removes the selection.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    /// Whether a drop into the folder item may happen (the cursor shows it); any by default.
    virtual bool CanDropInto(HTREEITEM /*folder*/) const { return true; }
    /// Whether the dragged item may be dropped at all (else no target is marked); any by
    /// default.
    virtual bool CanCarry(HTREEITEM /*item*/) const { return true; }
    /// The button went up at the dialog point after a drag, with Ctrl held or not.
    virtual void Drop(CPoint dialogPoint, bool control) = 0;
    /// Removes what is selected in the tree (Delete there).
    virtual void RemoveSelected() = 0;

    /// The tree's TVN_BEGINDRAG, which the dialog maps to this under its tree's id.
    void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnCancelMode();
    LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

    CTreeCtrl m_tree;
    CTreeDragTracker m_drag;
};
