// CListBox over the peer's rows.
#include "platform/window/CListBox.h"

#include "platform/paint/SysColor.h"
#include "platform/window/CPaintDC.h"

#include <algorithm>

// Forwards row operations to the window's peer, which holds the texts, item data and selection,
// and answers LB_ERR when there is no peer. For an owner-drawn list it also keeps one height per
// row in m_itemHeights, and inserting, deleting and clearing rows must keep that vector in step
// with the peer. Painting, hit testing and item rectangles all add up these heights from the top
// index downwards. A list that is not owner-drawn leaves the vector empty, so its height and
// rectangle queries fail.
IMPLEMENT_DYNAMIC(CListBox, CWnd)

BEGIN_MESSAGE_MAP(CListBox, CWnd)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

int CListBox::AddString(const CString& text)
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return LB_ERR;
    // Index -1 makes InsertRow append. The row may land elsewhere than asked, so the index
    // InsertRow returns is the one that gets measured and handed back.
    const int index = (peer->GetStyle() & LBS_SORT) ? peer->SortedIndexFor(text) : -1;
    const int inserted = peer->InsertRow(index, text);
    OnItemInserted(inserted);
    return inserted;
}

int CListBox::InsertString(int nIndex, const CString& text)
{
    CWndPeer* peer = GetPeer();
    // Both -1 and the current row count are accepted and put the text at the end. LBS_SORT is not
    // consulted here, so this call can break the sorted order.
    if (!peer || nIndex < -1 || nIndex > peer->GetRowCount())
        return LB_ERR;
    const int inserted = peer->InsertRow(nIndex, text);
    OnItemInserted(inserted);
    return inserted;
}

int CListBox::DeleteString(UINT nIndex)
{
    CWndPeer* peer = GetPeer();
    if (!peer || !peer->DeleteRow(static_cast<int>(nIndex)))
        return LB_ERR;
    // Removing the height moves the later ones up with their rows. Without it each following item
    // would be drawn with its predecessor's height. The vector is empty for a list that is not
    // owner-drawn, hence the bounds test.
    if (nIndex < m_itemHeights.size())
        m_itemHeights.erase(m_itemHeights.begin() + static_cast<std::ptrdiff_t>(nIndex));
    RepaintOwnerDrawn();
    return peer->GetRowCount();
}

void CListBox::ResetContent()
{
    if (CWndPeer* peer = GetPeer())
        peer->DeleteAllRows();
    m_itemHeights.clear();
    RepaintOwnerDrawn();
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
    // Going through GetText gives a bad index the same LB_ERR, which keeps it apart from an empty
    // text of length 0.
    return GetText(nIndex, text);
}

DWORD_PTR CListBox::GetItemData(int nIndex) const
{
    CWndPeer* peer = GetPeer();
    // A missing row gives -1 cast to DWORD_PTR, that is, all bits set. Item data with that same
    // value cannot be told from a failure.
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
    // When nothing is found the present selection stays as it is.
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
    RepaintOwnerDrawn();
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
    // Index -1 addresses all rows and returns 0 even for an empty list; any other index is left to
    // the peer to accept or refuse.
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
    // Stops at whichever comes first, the last row or a full buffer. The indices are written in
    // ascending order, and the result is the number written, which can be less than GetSelCount.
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
    // Index 0 is let through without a row behind it, so resetting the scroll position also works
    // on an empty list.
    if (!peer || (nIndex != 0 && !peer->IsRow(nIndex)))
        return LB_ERR;
    peer->SetTopIndex(nIndex);
    return 0;
}

// ---- Owner drawing ---------------------------------------------------------------------

void CListBox::OnItemInserted(int index)
{
    // Runs after the peer has taken the row, because GetItemData below reads it by index. The
    // caller learns the index only when the insertion returns, so MeasureItem sees the data of a
    // fresh row, not what a later SetItemData stores.
    if (index < 0 || !IsOwnerDrawn())
        return;
    CRect client;
    GetClientRect(&client);
    MEASUREITEMSTRUCT measure;
    measure.CtlID = static_cast<UINT>(GetDlgCtrlID());
    measure.itemID = static_cast<UINT>(index);
    measure.itemWidth = static_cast<UINT>(std::max(client.Width(), 0));
    measure.itemData = GetItemData(index);
    MeasureItem(&measure);
    // The position is capped at the end of the vector, since inserting past it would be undefined.
    // With 3 heights stored, index 5 is stored as the fourth.
    const auto at = std::min(static_cast<size_t>(index), m_itemHeights.size());
    m_itemHeights.insert(m_itemHeights.begin() + static_cast<std::ptrdiff_t>(at),
                         static_cast<int>(measure.itemHeight));
    RepaintOwnerDrawn();
}

void CListBox::RepaintOwnerDrawn()
{
    // The toolkit paints its own lists; an owner-drawn one is a plain window of ours.
    if (IsOwnerDrawn())
        Invalidate();
}

int CListBox::ItemFromPoint(CPoint point) const
{
    // Rows above the top index are not searched. The tops never decrease going down, so the first
    // row starting below the point ends the search, as does a row without a stored height.
    for (int i = std::max(GetTopIndex(), 0); i < GetCount(); ++i)
    {
        CRect rect;
        if (GetItemRect(i, &rect) == LB_ERR || rect.top > point.y)
            break;
        if (rect.PtInRect(point))
            return i;
    }
    return LB_ERR;
}

void CListBox::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Native lists take the click themselves.
    CWndPeer* peer = GetPeer();
    if (!peer || !IsOwnerDrawn() || !IsWindowEnabled())
        return;
    // Focus is taken here because an owner-drawn list has no toolkit control to do it. A click
    // below the last item still focuses and repaints but leaves the selection alone.
    SetFocus();
    const int index = ItemFromPoint(point);
    if (index != LB_ERR)
        peer->UserSelectRow(index, (nFlags & MK_CONTROL) != 0);
    RepaintOwnerDrawn();
}

int CListBox::GetItemHeight(int nIndex) const
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_itemHeights.size())
        return LB_ERR;
    return m_itemHeights[static_cast<size_t>(nIndex)];
}

int CListBox::GetItemRect(int nIndex, CRect* rect) const
{
    if (!rect || GetItemHeight(nIndex) == LB_ERR)
        return LB_ERR;
    const int top = std::max(GetTopIndex(), 0);
    int y = 0;
    // Sums the heights between the top row and the wanted one, in whichever direction. With
    // heights 10, 20, 30, 40 and top index 1, row 3 starts at 20 + 30 = 50, while row 0 sums to 10
    // and is negated to -10, just above the client area.
    for (int i = std::min(top, nIndex); i < std::max(top, nIndex); ++i)
        y += m_itemHeights[static_cast<size_t>(i)];
    if (nIndex < top)
        y = -y;
    CRect client;
    GetClientRect(&client);
    *rect = CRect(0, y, client.right, y + GetItemHeight(nIndex));
    return 0;
}

LRESULT CListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The built-in painting steps in only when the message map has no WM_PAINT entry, so a derived
    // class can take over painting with its own handler.
    if (message == WM_PAINT && IsOwnerDrawn() && !FindMessageEntry(WM_PAINT, 0, 0))
    {
        OnPaint();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CListBox::OnPaint()
{
    if (!GetPeer() || !IsOwnerDrawn())
        return;
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, GetSysColor(COLOR_WINDOW));
    if (CFont* font = GetFont())
        dc.SelectObject(font);
    const bool multiple = (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
    // The smaller of the two counts bounds the loop, so no height is read that was never stored.
    const int count = std::min(GetCount(), static_cast<int>(m_itemHeights.size()));
    int y = 0;
    // An item is drawn if its top lies inside the client area, so the last one may be cut off.
    // With items 20 high and a client height of 50, those at 0, 20 and 40 are drawn.
    for (int i = std::max(GetTopIndex(), 0); i < count && y < client.bottom; ++i)
    {
        const int height = m_itemHeights[static_cast<size_t>(i)];
        DRAWITEMSTRUCT item;
        item.CtlType = ODT_LISTBOX;
        item.CtlID = static_cast<UINT>(GetDlgCtrlID());
        item.itemID = static_cast<UINT>(i);
        item.hwndItem = m_hWnd;
        item.pDC = &dc;
        item.rcItem = CRect(0, y, client.right, y + height);
        item.itemData = GetItemData(i);
        // GetSel is compared with 0 because its failure value -1 would otherwise count as
        // selected.
        if (multiple ? GetSel(i) > 0 : GetCurSel() == i)
            item.itemState |= ODS_SELECTED;
        // The state is saved after the font is selected and restored after each item, so every
        // DrawItem starts with the list's font and inherits nothing the previous one selected.
        const int saved = dc.SaveDC();
        DrawItem(&item);
        dc.RestoreDC(saved);
        y += height;
    }
}
