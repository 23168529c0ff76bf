// CTabCtrl over the peer's rows.
#include "platform/window/CTabCtrl.h"

#include "platform/window/IWindowHost.h"

// Treats each tab as a row of the window's peer, which holds the texts and the selection. A page
// is a separate window that the registered window host ties to a tab, so both the control and the
// page need their peers before AttachPage can work.
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

int CTabCtrl::InsertItem(int nItem, const CString& text)
{
    CWndPeer* peer = GetPeer();
    if (!peer || nItem < 0)
        return -1;
    // Read before the insertion, after which the count no longer tells whether the control was
    // empty. The first tab becomes the selected one.
    const bool first = peer->GetRowCount() == 0;
    const int index = peer->InsertRow(nItem, text);
    if (first)
        peer->SetCurSel(0);
    return index;
}

BOOL CTabCtrl::DeleteItem(int nItem)
{
    CWndPeer* peer = GetPeer();
    return peer && peer->DeleteRow(nItem) ? TRUE : FALSE;
}

BOOL CTabCtrl::DeleteAllItems()
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return FALSE;
    peer->DeleteAllRows();
    return TRUE;
}

int CTabCtrl::GetItemCount() const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->GetRowCount() : 0;
}

CString CTabCtrl::GetItemText(int nItem) const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->GetRowText(nItem) : CString();
}

BOOL CTabCtrl::SetItemText(int nItem, const CString& text)
{
    CWndPeer* peer = GetPeer();
    return peer && peer->SetRowText(nItem, 0, text) ? TRUE : FALSE;
}

int CTabCtrl::GetCurSel() const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->GetCurSel() : -1;
}

int CTabCtrl::SetCurSel(int nItem)
{
    CWndPeer* peer = GetPeer();
    // An index that is no row is refused here, so the current selection stays as it was.
    if (!peer || !peer->IsRow(nItem))
        return -1;
    const int previous = peer->GetCurSel();
    peer->SetCurSel(nItem);
    return previous;
}

BOOL CTabCtrl::AttachPage(int nItem, CWnd* pPage)
{
    CWndPeer* peer = GetPeer();
    CWndPeer* page = pPage ? pPage->GetPeer() : nullptr;
    if (!peer || !page || !peer->IsRow(nItem))
        return FALSE;
    TRegistry<IWindowHost>::Get().AttachTabPage(*peer, nItem, *page);
    return TRUE;
}
