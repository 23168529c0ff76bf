// CListCtrl over the peer's rows and columns.
#include "platform/window/CListCtrl.h"

#include "platform/window/CImageList.h"

#include <algorithm>
#include <numeric>

// Presents the peer's rows and columns as a report-style list view. The control has no data
// members of its own: each call fetches the peer and fails or returns a neutral value when there
// is none. Both sorts build a permutation of row indices and let the peer apply it in one step.
// Item rectangles and hit tests share one layout helper, so what GetItemRect reports and what
// HitTest finds agree.
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace
{
/// Puts the rows in a stable order given by comparing their present indices.
template <class Less> void SortRows(CWndPeer& peer, Less less)
{
    // The vector holds row indices, not rows. For texts c, a, b it starts as 0, 1, 2 and ends as
    // 1, 2, 0. The peer's rows move only in ReorderRows, so the comparison can look them up by
    // their old index throughout. A compare function must therefore not insert or delete rows.
    std::vector<int> order(static_cast<size_t>(peer.GetRowCount()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), less);
    peer.ReorderRows(order);
}
} // namespace

int CListCtrl::InsertColumn(int nCol, const CString& heading, int nFormat, int nWidth, int nSubItem)
{
    (void)nSubItem;
    CWndPeer* peer = GetPeer();
    if (!peer || nCol < 0)
        return -1;
    CListColumn column;
    column.text = heading;
    column.format = nFormat;
    // Any negative width, including the default argument -1, becomes 80; 0 is kept as a real
    // width.
    column.width = nWidth < 0 ? 80 : nWidth;
    return peer->InsertColumn(nCol, column);
}

BOOL CListCtrl::DeleteColumn(int nCol)
{
    CWndPeer* peer = GetPeer();
    return peer && peer->DeleteColumn(nCol) ? TRUE : FALSE;
}

int CListCtrl::GetColumnCount() const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->GetColumnCount() : 0;
}

int CListCtrl::GetColumnWidth(int nCol) const
{
    CWndPeer* peer = GetPeer();
    // The range is tested before GetColumn is called. A missing column gives 0, the same answer as
    // a column of zero width.
    return peer && nCol >= 0 && nCol < peer->GetColumnCount() ? peer->GetColumn(nCol).width : 0;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx)
{
    CWndPeer* peer = GetPeer();
    return peer && peer->SetColumnWidth(nCol, cx) ? TRUE : FALSE;
}

int CListCtrl::InsertItem(int nItem, const CString& text, int nImage)
{
    CWndPeer* peer = GetPeer();
    if (!peer || nItem < 0)
        return -1;
    const DWORD style = peer->GetStyle();
    // With a sort style the requested index is replaced, though a negative one has already been
    // refused. The scan stops at the first row that belongs after the new text, ignoring case, so
    // equal texts keep their order of insertion. In an ascending list of Apple, apple, Pear, a new
    // APPLE gets index 2. This relies on the rows already being in order.
    if (style & (LVS_SORTASCENDING | LVS_SORTDESCENDING))
    {
        // If both sort bits are set, ascending wins.
        const bool ascending = (style & LVS_SORTASCENDING) != 0;
        nItem = 0;
        while (nItem < peer->GetRowCount())
        {
            const int cmp = peer->GetRowText(nItem).CompareNoCase(text);
            if (ascending ? cmp > 0 : cmp < 0)
                break;
            ++nItem;
        }
    }
    const int index = peer->InsertRow(nItem, text);
    // The image goes to the index InsertRow returned, and a negative number leaves the new row's
    // image untouched.
    if (nImage >= 0)
        peer->SetRowImage(index, nImage);
    return index;
}

BOOL CListCtrl::DeleteItem(int nItem)
{
    CWndPeer* peer = GetPeer();
    return peer && peer->DeleteRow(nItem) ? TRUE : FALSE;
}

BOOL CListCtrl::DeleteAllItems()
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return FALSE;
    peer->DeleteAllRows();
    return TRUE;
}

int CListCtrl::GetItemCount() const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->GetRowCount() : 0;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, const CString& text)
{
    CWndPeer* peer = GetPeer();
    return peer && peer->SetRowText(nItem, nSubItem, text) ? TRUE : FALSE;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->GetRowText(nItem, nSubItem) : CString();
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR data)
{
    CWndPeer* peer = GetPeer();
    return peer && peer->SetRowData(nItem, data) ? TRUE : FALSE;
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    CWndPeer* peer = GetPeer();
    // Returns 0 for a missing row, which can also be valid item data; check the index where the
    // difference matters.
    return peer && peer->IsRow(nItem) ? peer->GetRow(nItem).data : 0;
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, const char* text, int nImage,
                        UINT nState, UINT nStateMask, LPARAM lParam)
{
    CWndPeer* peer = GetPeer();
    if (!peer || !peer->IsRow(nItem))
        return FALSE;
    // Text comes first because it is the one step whose failure is reported: a refused subitem
    // returns before image, data or state has changed. A null text is stored as an empty one.
    // nSubItem matters only here, as the other fields belong to the whole row.
    if ((nMask & LVIF_TEXT) && !peer->SetRowText(nItem, nSubItem, text ? text : ""))
        return FALSE;
    if (nMask & LVIF_IMAGE)
        peer->SetRowImage(nItem, nImage);
    if (nMask & LVIF_PARAM)
        peer->SetRowData(nItem, static_cast<DWORD_PTR>(lParam));
    // State is set last, so a handler told of the change already finds the new text, image and
    // data in the row.
    if (nMask & LVIF_STATE)
        peer->SetRowState(nItem, nState, nStateMask);
    return TRUE;
}

BOOL CListCtrl::SetItemTextColor(int nItem, COLORREF color)
{
    CWndPeer* peer = GetPeer();
    if (!peer || !peer->IsRow(nItem))
        return FALSE;
    // Works on a copy of the row's present look, so changing the text colour keeps the row's
    // background.
    CCellLook look = peer->GetRow(nItem).rowLook;
    // CLR_DEFAULT has its top byte set and so differs from black, which is 0. Black is therefore
    // stored as a real colour with the flag on, while CLR_DEFAULT turns the flag off.
    look.hasTextColor = color != CLR_DEFAULT;
    look.textColor = look.hasTextColor ? color : 0;
    return peer->SetRowLook(nItem, look) ? TRUE : FALSE;
}

COLORREF CListCtrl::GetItemTextColor(int nItem) const
{
    CWndPeer* peer = GetPeer();
    const CCellLook* look = peer ? peer->GetRowLook(nItem) : nullptr;
    return look && look->hasTextColor ? look->textColor : CLR_DEFAULT;
}

BOOL CListCtrl::SetItemBkColor(int nItem, COLORREF color)
{
    CWndPeer* peer = GetPeer();
    if (!peer || !peer->IsRow(nItem))
        return FALSE;
    // Starting from the existing look keeps the row's own text colour, the counterpart of
    // SetItemTextColor.
    CCellLook look = peer->GetRow(nItem).rowLook;
    look.hasBackColor = color != CLR_DEFAULT;
    look.backColor = look.hasBackColor ? color : 0;
    return peer->SetRowLook(nItem, look) ? TRUE : FALSE;
}

COLORREF CListCtrl::GetItemBkColor(int nItem) const
{
    CWndPeer* peer = GetPeer();
    const CCellLook* look = peer ? peer->GetRowLook(nItem) : nullptr;
    return look && look->hasBackColor ? look->backColor : CLR_DEFAULT;
}

int CListCtrl::GetItemImage(int nItem) const
{
    CWndPeer* peer = GetPeer();
    return peer && peer->IsRow(nItem) ? peer->GetRow(nItem).image : -1;
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const
{
    CWndPeer* peer = GetPeer();
    return peer && peer->IsRow(nItem) ? (peer->GetRow(nItem).state & nMask) : 0;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return FALSE;
    // For -1 the result is TRUE even when the list has no rows; for a single index it is the
    // peer's answer.
    if (nItem == -1)
    {
        const HWND self = m_hWnd;
        for (int i = 0; i < peer->GetRowCount() && IsWindow(self); ++i)
            peer->SetRowState(i, nState, nMask);
        return TRUE;
    }
    return peer->SetRowState(nItem, nState, nMask) ? TRUE : FALSE;
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return -1;
    // Only the selected and focused flags are translated; other LVNI_ bits are ignored. A row must
    // have all the wanted bits, and with none wanted every row matches, so the call simply steps
    // to the next row.
    UINT want = 0;
    if (nFlags & LVNI_SELECTED)
        want |= LVIS_SELECTED;
    if (nFlags & LVNI_FOCUSED)
        want |= LVIS_FOCUSED;
    // The search starts after nItem, so feeding each result back in visits every match once. With
    // rows 2 and 5 selected, -1 gives 2, 2 gives 5, and 5 gives -1.
    for (int i = std::max(nItem + 1, 0); i < peer->GetRowCount(); ++i)
    {
        if ((peer->GetRow(i).state & want) == want)
            return i;
    }
    return -1;
}

UINT CListCtrl::GetSelectedCount() const
{
    CWndPeer* peer = GetPeer();
    UINT count = 0;
    // The peer is tested in the loop condition, so without one the count stays 0.
    for (int i = 0; peer && i < peer->GetRowCount(); ++i)
        count += (peer->GetRow(i).state & LVIS_SELECTED) ? 1 : 0;
    return count;
}

int CListCtrl::GetSelectionMark() const
{
    // With several rows selected this is the lowest index, not the row last clicked.
    return GetNextItem(-1, LVNI_SELECTED);
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK)
{
    (void)bPartialOK;
    CWndPeer* peer = GetPeer();
    if (!peer || !peer->IsRow(nItem))
        return FALSE;
    peer->EnsureVisible(nItem);
    return TRUE;
}

int CListCtrl::GetTopIndex() const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->GetTopIndex() : 0;
}

namespace
{
/// The width of the images of a list, 0 when it is not set.
int ImageWidth(const CWndPeer& peer, int which)
{
    const CImageList* images = peer.GetImageList(which);
    return images ? images->GetImageSize().cx : 0;
}

/// The state image's, the small image's and the label's rectangles of a row.
struct TRowParts
{
    CRect state;
    CRect icon;
    CRect label;
};

TRowParts RowParts(const CWndPeer& peer, const CRect& bounds)
{
    // Lays the parts out from left to right with a running x. For a row from 0 to 300 with
    // 16-pixel state and small images and a first column 100 wide, the state image spans 5 to 21,
    // the icon 21 to 37 and the label 37 to 100. An image list that is not set adds no width, so
    // the next part moves left.
    TRowParts parts;
    int x = bounds.left + CListCtrl::kImageMargin;
    const int stateWidth = ImageWidth(peer, LVSIL_STATE);
    parts.state = CRect(x, bounds.top, x + stateWidth, bounds.bottom);
    x += stateWidth;
    const int iconWidth = ImageWidth(peer, LVSIL_SMALL);
    parts.icon = CRect(x, bounds.top, x + iconWidth, bounds.bottom);
    x += iconWidth;
    const int firstColumn =
        peer.GetColumnCount() > 0 ? bounds.left + peer.GetColumn(0).width : bounds.right;
    // The label never ends before it starts: in the example above, a first column only 30 wide
    // gives an empty label at 37. Without columns it reaches the row's right edge.
    parts.label = CRect(x, bounds.top, std::max(x, firstColumn), bounds.bottom);
    return parts;
}
} // namespace

BOOL CListCtrl::GetItemRect(int nItem, CRect* lpRect, UINT nCode) const
{
    CWndPeer* peer = GetPeer();
    if (!peer || !lpRect || nCode > LVIR_LABEL)
        return FALSE;
    CRect bounds;
    // The caller's rectangle is written only on success, so it keeps its old value when the peer
    // has no rectangle for the row.
    if (!peer->GetRowRect(nItem, bounds))
        return FALSE;
    const TRowParts parts = RowParts(*peer, bounds);
    *lpRect = nCode == LVIR_BOUNDS ? bounds : nCode == LVIR_ICON ? parts.icon : parts.label;
    return TRUE;
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    UINT flags = LVHT_NOWHERE;
    int found = -1;
    if (CWndPeer* peer = GetPeer())
    {
        // Ends at the first row containing the point; rows for which the peer gives no rectangle
        // are skipped.
        for (int i = 0; i < peer->GetRowCount() && found < 0; ++i)
        {
            CRect bounds;
            if (!peer->GetRowRect(i, bounds) || !bounds.PtInRect(pt))
                continue;
            const TRowParts parts = RowParts(*peer, bounds);
            // PtInRect leaves out the right and bottom edges, so a point on the border of two
            // parts belongs to the right-hand one, and a part without width is never hit.
            if (parts.state.PtInRect(pt))
                flags = LVHT_ONITEMSTATEICON;
            else if (parts.icon.PtInRect(pt))
                flags = LVHT_ONITEMICON;
            else if (parts.label.PtInRect(pt))
                flags = LVHT_ONITEMLABEL;
            else
                // Beside the first column: a row, but none of its parts.
                flags = 0;
            found = i;
        }
    }
    // The flags are written even when no row is found, as LVHT_NOWHERE, and a null pointer means
    // the caller does not want them.
    if (pFlags)
        *pFlags = flags;
    return found;
}

int CListCtrl::GetCountPerPage() const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->GetCountPerPage() : 0;
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
{
    CWndPeer* peer = GetPeer();
    if (!peer || !pfnCompare)
        return FALSE;
    SortRows(*peer,
             [&](int a, int b)
             {
                 // Turns the three-way result into the strict less-than that stable_sort needs.
                 // Items comparing as 0 keep their present order; testing <= 0 instead would break
                 // the sort's contract.
                 return pfnCompare(static_cast<LPARAM>(peer->GetRow(a).data),
                                   static_cast<LPARAM>(peer->GetRow(b).data),
                                   static_cast<LPARAM>(dwData)) < 0;
             });
    return TRUE;
}

BOOL CListCtrl::SortItemsEx(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
{
    CWndPeer* peer = GetPeer();
    if (!peer || !pfnCompare)
        return FALSE;
    // The compare function gets row indices in place of item data, so it can read the texts of any
    // column. The indices stay valid during the sort because no row has moved yet.
    SortRows(*peer,
             [&](int a, int b) { return pfnCompare(a, b, static_cast<LPARAM>(dwData)) < 0; });
    return TRUE;
}

void CListCtrl::SetSortIndicator(int nCol, BOOL bAscending)
{
    if (CWndPeer* peer = GetPeer())
        peer->ShowSortIndicator(nCol, bAscending != FALSE);
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return nullptr;
    // The old list is fetched before it is replaced, so the caller can put it back or dispose of
    // it. Null means either that none was set or that there is no peer.
    CImageList* old = peer->GetImageList(nImageListType);
    peer->SetImageList(pImageList, nImageListType);
    return old;
}

CImageList* CListCtrl::GetImageList(int nImageListType) const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->GetImageList(nImageListType) : nullptr;
}

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle)
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return 0;
    // The new value is passed on whole, without a mask. To add one style, combine it with
    // GetExtendedStyle first, or the others are dropped.
    const DWORD old = peer->GetExStyle();
    peer->SetExStyle(dwNewStyle);
    return old;
}

DWORD CListCtrl::GetExtendedStyle() const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->GetExStyle() : 0;
}

BOOL CListCtrl::EditLabel(int nItem)
{
    CWndPeer* peer = GetPeer();
    return peer && peer->BeginRowLabelEdit(nItem) ? TRUE : FALSE;
}

BOOL CListCtrl::EndEditLabelNow(BOOL bCancel)
{
    CWndPeer* peer = GetPeer();
    const int item = peer ? peer->GetEditedRow() : -1;
    // Row 0 can be under edit, so only a negative index means that there is nothing to end.
    if (item < 0)
        return FALSE;
    // A null pointer tells the peer to cancel, whereas an empty text would still count as a label
    // being offered.
    if (bCancel)
        return peer->EndRowLabelEdit(nullptr) ? TRUE : FALSE;
    const CString text = peer->GetRowText(item);
    return peer->EndRowLabelEdit(&text) ? TRUE : FALSE;
}

int CListCtrl::GetEditedItem() const
{
    const CWndPeer* peer = GetPeer();
    return peer ? peer->GetEditedRow() : -1;
}
