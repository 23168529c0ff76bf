// The drag messages of the library dialogs' trees, handed to their tracker.
#include "ui/CTreeDragDlgBase.h"

#include "platform/window/WindowMessages.h"

// Routes the window messages of a drag to the tracker and leaves the drop itself to the derived
// dialog. A drag starts in OnBeginDrag, follows mouse moves and timer ticks, and finishes in
// OnLButtonUp, which stops the tracking and then calls Drop; cancel mode and lost capture end it
// without a drop. The tracker calls back into the virtual CanDropInto and CanCarry, so a derived
// dialog sets the rules by overriding them.
IMPLEMENT_DYNAMIC(CTreeDragDlgBase, CUtilDlgBase)

BEGIN_MESSAGE_MAP(CTreeDragDlgBase, CUtilDlgBase)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_WM_CANCELMODE()
    ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChanged)
END_MESSAGE_MAP()

CTreeDragDlgBase::CTreeDragDlgBase(UINT templateId, CWnd* parent, UINT_PTR dragTimer)
    : CUtilDlgBase(templateId, parent),
      m_drag(*this, m_tree, dragTimer, kDragTimerPeriod, kCopyCursor, kMoveCursor,
             [this](HTREEITEM folder) { return CanDropInto(folder); })
{
    m_drag.SetCarryCheck([this](HTREEITEM item) { return CanCarry(item); });
}

CTreeDragDlgBase::~CTreeDragDlgBase() = default;

BOOL CTreeDragDlgBase::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE && m_tree.GetSafeHwnd() &&
        pMsg->hwnd == m_tree.GetSafeHwnd() && !m_tree.GetEditedItem())
    {
        RemoveSelected();
        return TRUE;
    }
    return CUtilDlgBase::PreTranslateMessage(pMsg);
}

void CTreeDragDlgBase::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* info = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
    (void)m_drag.Begin(info->itemNew.hItem);
}

void CTreeDragDlgBase::OnMouseMove(UINT nFlags, CPoint point)
{
    m_drag.Track(point, nFlags);
}

void CTreeDragDlgBase::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_drag.IsDragging())
        return;
    // Ended first, so the capture and the timer are gone if Drop opens a window; the tracker still
    // holds the source and the drop folder for Drop to read.
    m_drag.End();
    Drop(point, (nFlags & MK_CONTROL) != 0);
}

void CTreeDragDlgBase::OnTimer(UINT_PTR nIDEvent)
{
    (void)m_drag.OnTimer(nIDEvent);
}

BOOL CTreeDragDlgBase::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_drag.KeepCursor())
        return TRUE;
    return CUtilDlgBase::OnSetCursor(pWnd, nHitTest, message);
}

void CTreeDragDlgBase::OnCancelMode()
{
    m_drag.End();
}

LRESULT CTreeDragDlgBase::OnCaptureChanged(WPARAM, LPARAM lParam)
{
    m_drag.OnCaptureChanged(reinterpret_cast<HWND>(lParam));
    return 0;
}
