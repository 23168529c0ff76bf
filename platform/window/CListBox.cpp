// CListBox over the peer's rows.
#include "platform/window/CListBox.h"

IMPLEMENT_DYNAMIC(CListBox, CWnd)

int CListBox::AddString(const CString& text)
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return LB_ERR;
    const int index = (peer->GetStyle() & LBS_SORT) ? peer->SortedIndexFor(text) : -1;
    return peer->InsertRow(index, text);
}

int CListBox::InsertString(int nIndex, const CString& text)
{
    CWndPeer* peer = GetPeer();
    if (!peer || nIndex < -1 || nIndex > peer->GetRowCount())
        return LB_ERR;
    return peer->InsertRow(nIndex, text);
}

int CListBox::DeleteString(UINT nIndex)
{
    CWndPeer* peer = GetPeer();
    if (!peer || !peer->DeleteRow(static_cast<int>(nIndex)))
        return LB_ERR;
    return peer->GetRowCount();
}

void CListBox::ResetContent()
{
    if (CWndPeer* peer = GetPeer())
        peer->DeleteAllRows();
}

int CListBox::GetCount() const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->GetRowCount() : LB_ERR;
}

int CListBox::GetText(int nIndex, CString& text) const
{
    CWndPeer* peer = GetPeer();
    if (!peer || !peer->IsRow(nIndex))
        return LB_ERR;
    text = peer->GetRowText(nIndex);
    return text.GetLength();
}

int CListBox::GetTextLen(int nIndex) const
{
    CString text;
    return GetText(nIndex, text);
}

DWORD_PTR CListBox::GetItemData(int nIndex) const
{
    CWndPeer* peer = GetPeer();
    return peer && peer->IsRow(nIndex) ? peer->GetRow(nIndex).data : static_cast<DWORD_PTR>(LB_ERR);
}

int CListBox::SetItemData(int nIndex, DWORD_PTR data)
{
    CWndPeer* peer = GetPeer();
    return peer && peer->SetRowData(nIndex, data) ? 0 : LB_ERR;
}

int CListBox::FindString(int nStartAfter, const CString& text) const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->FindRow(nStartAfter, text, false) : LB_ERR;
}

int CListBox::FindStringExact(int nStartAfter, const CString& text) const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->FindRow(nStartAfter, text, true) : LB_ERR;
}

int CListBox::SelectString(int nStartAfter, const CString& text)
{
    const int index = FindString(nStartAfter, text);
    if (index != LB_ERR)
        SetCurSel(index);
    return index;
}

int CListBox::GetCurSel() const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->GetCurSel() : LB_ERR;
}

int CListBox::SetCurSel(int nSelect)
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return LB_ERR;
    peer->SetCurSel(nSelect);
    return peer->IsRow(nSelect) ? nSelect : LB_ERR;
}

int CListBox::GetSel(int nIndex) const
{
    CWndPeer* peer = GetPeer();
    if (!peer || !peer->IsRow(nIndex))
        return LB_ERR;
    return (peer->GetRow(nIndex).state & LVIS_SELECTED) ? 1 : 0;
}

int CListBox::SetSel(int nIndex, BOOL bSelect)
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return LB_ERR;
    if (nIndex == -1)
    {
        for (int i = 0; i < peer->GetRowCount(); ++i)
            peer->SetRowState(i, bSelect ? LVIS_SELECTED : 0, LVIS_SELECTED);
        return 0;
    }
    return peer->SetRowState(nIndex, bSelect ? LVIS_SELECTED : 0, LVIS_SELECTED) ? 0 : LB_ERR;
}

int CListBox::GetSelCount() const
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return LB_ERR;
    int count = 0;
    for (int i = 0; i < peer->GetRowCount(); ++i)
        count += (peer->GetRow(i).state & LVIS_SELECTED) ? 1 : 0;
    return count;
}

int CListBox::GetSelItems(int nMaxItems, int* rgIndex) const
{
    CWndPeer* peer = GetPeer();
    if (!peer || !rgIndex)
        return LB_ERR;
    int count = 0;
    for (int i = 0; i < peer->GetRowCount() && count < nMaxItems; ++i)
    {
        if (peer->GetRow(i).state & LVIS_SELECTED)
            rgIndex[count++] = i;
    }
    return count;
}

int CListBox::GetTopIndex() const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->GetTopIndex() : LB_ERR;
}

int CListBox::SetTopIndex(int nIndex)
{
    CWndPeer* peer = GetPeer();
    if (!peer || (nIndex != 0 && !peer->IsRow(nIndex)))
        return LB_ERR;
    peer->SetTopIndex(nIndex);
    return 0;
}
