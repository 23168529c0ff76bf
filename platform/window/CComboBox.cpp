// CComboBox over the peer's rows; the shown text is the peer's text.
#include "platform/window/CComboBox.h"

// Forwards list operations to the window's peer, which holds the rows, their data, the selection
// and the shown text. Each operation fetches the peer anew, so calls made without a window return
// CB_ERR or, for ResetContent, do nothing. Selecting a row takes two steps, as the selection and
// the shown text are set separately.
IMPLEMENT_DYNAMIC(CComboBox, CWnd)

int CComboBox::AddString(const CString& text)
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return CB_ERR;
    // With CBS_SORT the peer picks the index; otherwise -1 asks it to append.
    const int index = (peer->GetStyle() & CBS_SORT) ? peer->SortedIndexFor(text) : -1;
    return peer->InsertRow(index, text);
}

int CComboBox::InsertString(int nIndex, const CString& text)
{
    CWndPeer* peer = GetPeer();
    // An index equal to the row count is valid: with 3 rows, -1 and 0 to 3 pass, while 4 gives
    // CB_ERR.
    if (!peer || nIndex < -1 || nIndex > peer->GetRowCount())
        return CB_ERR;
    return peer->InsertRow(nIndex, text);
}

int CComboBox::DeleteString(UINT nIndex)
{
    CWndPeer* peer = GetPeer();
    if (!peer || !peer->DeleteRow(static_cast<int>(nIndex)))
        return CB_ERR;
    // The result is the number of rows left, so deleting the only row returns 0, which is success.
    return peer->GetRowCount();
}

void CComboBox::ResetContent()
{
    if (CWndPeer* peer = GetPeer())
    {
        peer->DeleteAllRows();
        peer->SetText(CString());
    }
}

int CComboBox::GetCount() const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->GetRowCount() : CB_ERR;
}

int CComboBox::GetLBText(int nIndex, CString& text) const
{
    CWndPeer* peer = GetPeer();
    if (!peer || !peer->IsRow(nIndex))
        return CB_ERR;
    text = peer->GetRowText(nIndex);
    return text.GetLength();
}

int CComboBox::GetLBTextLen(int nIndex) const
{
    CString text;
    return GetLBText(nIndex, text);
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    CWndPeer* peer = GetPeer();
    // The failure value is CB_ERR widened to DWORD_PTR, with all bits set, so a row whose data is
    // -1 looks the same as a bad index.
    return peer && peer->IsRow(nIndex) ? peer->GetRow(nIndex).data : static_cast<DWORD_PTR>(CB_ERR);
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR data)
{
    CWndPeer* peer = GetPeer();
    return peer && peer->SetRowData(nIndex, data) ? 0 : CB_ERR;
}

int CComboBox::FindString(int nStartAfter, const CString& text) const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->FindRow(nStartAfter, text, false) : CB_ERR;
}

int CComboBox::FindStringExact(int nStartAfter, const CString& text) const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->FindRow(nStartAfter, text, true) : CB_ERR;
}

int CComboBox::SelectString(int nStartAfter, const CString& text)
{
    const int index = FindString(nStartAfter, text);
    // Without a match the current selection and text stay as they were.
    if (index != CB_ERR)
        SetCurSel(index);
    return index;
}

int CComboBox::GetCurSel() const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->GetCurSel() : CB_ERR;
}

int CComboBox::SetCurSel(int nSelect)
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return CB_ERR;
    peer->SetCurSel(nSelect);
    peer->SetText(peer->GetRowText(nSelect));
    return peer->IsRow(nSelect) ? nSelect : CB_ERR;
}

BOOL CComboBox::Create(DWORD dwStyle, const CRect& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(EWndKind::ComboBox, CString(), dwStyle, rect, pParentWnd,
                         static_cast<int>(nID));
}
