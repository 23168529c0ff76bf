// CMultiTree: selection bits with their notifications, the click-or-drag and rubber-band
// tracking of a pressed button, the keyboard rules and the collapse rule.
#include "ui/CMultiTree.h"

#include <algorithm>
#include <cstdlib>

// Adds multiple selection to a tree control by setting the items' selected bits itself, beside the
// single caret the control keeps. A press on an item ends as a click on release, or as a drag once
// the pointer has gone beyond kDragDistance; a press on empty space starts a band that selects the
// rows it meets. Mouse, band, Shift ranges and collapse change the bits through SetItemSelection,
// which notifies the parent. A handler may destroy the window during a notification, so the mouse,
// band and key code keeps the handle and tests it before going on.
IMPLEMENT_DYNAMIC(CMultiTree, CTreeCtrl)

BEGIN_MESSAGE_MAP(CMultiTree, CTreeCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_KEYDOWN()
    ON_WM_CANCELMODE()
    ON_NOTIFY_REFLECT_EX(TVN_ITEMEXPANDING, OnItemExpanding)
END_MESSAGE_MAP()

namespace
{
TVITEM ItemInfo(const CTreeCtrl& tree, HTREEITEM hItem)
{
    TVITEM item;
    item.mask = TVIF_HANDLE | TVIF_PARAM;
    item.hItem = hItem;
    item.lParam = static_cast<LPARAM>(tree.GetItemData(hItem));
    return item;
}

bool Beyond(CPoint from, CPoint to)
{
    return std::abs(to.x - from.x) > CMultiTree::kDragDistance ||
           std::abs(to.y - from.y) > CMultiTree::kDragDistance;
}
} // namespace

CMultiTree::CMultiTree() = default;

CMultiTree::~CMultiTree() = default;

// ---- Selection ---------------------------------------------------------------------------

std::vector<HTREEITEM> CMultiTree::VisibleItems() const
{
    // A copy of the row order from the root down, without rows inside collapsed branches. Loops
    // that change the selection walk this copy, as each change runs the parent's handlers.
    std::vector<HTREEITEM> items;
    for (HTREEITEM h = GetRootItem(); h; h = GetNextVisibleItem(h))
        items.push_back(h);
    return items;
}

bool CMultiTree::IsSelected(HTREEITEM hItem) const
{
    return GetItemState(hItem, TVIS_SELECTED) != 0;
}

LRESULT CMultiTree::Notify(NMHDR& header, UINT code)
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return 0;
    // Saved and put back instead of cleared, so a notification sent from inside a handler leaves
    // the flag set for the outer one. If the handler destroyed the window, the members are left
    // alone.
    const BOOL saved = m_bNotifying;
    m_bNotifying = TRUE;
    const HWND self = m_hWnd;
    const LRESULT answer = peer->NotifyParent(header, code);
    if (IsWindow(self))
        m_bNotifying = saved;
    return answer;
}

BOOL CMultiTree::EnableMultiSelect(BOOL bMultiSelect)
{
    const BOOL previous = m_bMultiSelect;
    if (!bMultiSelect && m_bMultiSelect)
    {
        // A selected caret is the one item kept. The rest are deselected while m_bMultiSelect is
        // still set, because with it off SetItemSelection would change the bits without sending
        // its notifications.
        HTREEITEM caret = GetSelectedItem();
        if (caret && !IsSelected(caret))
            caret = nullptr;
        SelectAll(FALSE, caret);
        m_bMultiSelect = FALSE;
        if (caret)
            SetItemState(caret, TVIS_SELECTED, TVIS_SELECTED);
    }
    m_bMultiSelect = bMultiSelect ? TRUE : FALSE;
    return previous;
}

HTREEITEM CMultiTree::GetFirstSelected() const
{
    for (HTREEITEM h = GetRootItem(); h; h = GetNextVisibleItem(h))
    {
        if (IsSelected(h))
            return h;
    }
    return nullptr;
}

UINT CMultiTree::GetSelectedCount() const
{
    UINT count = 0;
    for (HTREEITEM h = GetRootItem(); h; h = GetNextVisibleItem(h))
        count += IsSelected(h) ? 1 : 0;
    return count;
}

void CMultiTree::GetSelectedList(std::vector<HTREEITEM>& list) const
{
    list.clear();
    for (HTREEITEM h = GetRootItem(); h; h = GetNextVisibleItem(h))
    {
        if (IsSelected(h))
            list.push_back(h);
    }
}

BOOL CMultiTree::SelectCaret(HTREEITEM hItem)
{
    return SelectItem(hItem);
}

BOOL CMultiTree::SetItemSelection(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    if (!hItem || !GetPeer())
        return FALSE;
    if (!m_bMultiSelect)
    {
        if ((nStateMask & TVIS_FOCUSED) && (nState & TVIS_FOCUSED))
            SelectCaret(hItem);
        SetItemState(hItem, nState, nStateMask & ~TVIS_FOCUSED);
        return TRUE;
    }

    if (nStateMask & TVIS_FOCUSED)
    {
        if (nState & TVIS_FOCUSED)
        {
            // Becoming the caret takes the selected bit from the old caret: give it back.
            const HTREEITEM caret = GetSelectedItem();
            // Clearing the caret drops its selected bit, which is then set again directly. The
            // move to hItem that follows has no old caret left to deselect.
            if (caret && caret != hItem && IsSelected(caret))
            {
                SelectCaret(nullptr);
                SetItemState(caret, TVIS_SELECTED, TVIS_SELECTED);
                UpdateWindow();
            }
            const bool wasSelected = IsSelected(hItem);
            if (GetSelectedItem() != hItem && !SelectCaret(hItem))
                return FALSE;
            // The control selects whatever becomes the caret. If just the focus was asked for and
            // the item was unselected before, the bit is taken off again; this lets Ctrl with an
            // arrow move the caret over rows without selecting them.
            if (!(nStateMask & TVIS_SELECTED) && !wasSelected)
                SetItemState(hItem, 0, TVIS_SELECTED);
            else if ((nStateMask & TVIS_SELECTED) && (nState & TVIS_SELECTED) &&
                     IsSelected(hItem))
                nStateMask &= ~TVIS_SELECTED; // becoming the caret selected it already
        }
        else if (GetSelectedItem() == hItem)
        {
            const bool wasSelected = IsSelected(hItem);
            SelectCaret(nullptr);
            SetItemState(hItem, wasSelected ? TVIS_SELECTED : 0, TVIS_SELECTED);
        }
    }

    if (nStateMask & TVIS_SELECTED)
    {
        const bool select = (nState & TVIS_SELECTED) != 0;
        if (IsSelected(hItem) != select)
        {
            // A newly selected item travels in itemNew, a deselected one in itemOld. A non-zero
            // answer to TVN_SELCHANGING refuses the change: the bit stays as it was, FALSE is
            // returned and no TVN_SELCHANGED follows.
            NMTREEVIEW info;
            (select ? info.itemNew : info.itemOld) = ItemInfo(*this, hItem);
            const HWND self = m_hWnd;
            if (Notify(info.hdr, TVN_SELCHANGING) != 0 || !IsWindow(self))
                return FALSE;
            SetItemState(hItem, select ? TVIS_SELECTED : 0, TVIS_SELECTED);
            Notify(info.hdr, TVN_SELCHANGED);
        }
    }

    const UINT rest = nStateMask & ~(TVIS_FOCUSED | TVIS_SELECTED);
    if (rest)
        SetItemState(hItem, nState, rest);
    return TRUE;
}

void CMultiTree::SelectAll(BOOL bSelect, HTREEITEM hSkip)
{
    const bool select = bSelect != FALSE;
    // Rows already in the wanted state are passed over, so the parent is not told of them. With A
    // and B selected, a plain press on C deselects A and B here and leaves C to the caller.
    for (HTREEITEM h : VisibleItems())
    {
        if (h != hSkip && IsSelected(h) != select)
            SetItemSelection(h, select ? TVIS_SELECTED : 0, TVIS_SELECTED);
    }
}

void CMultiTree::SelectRange(HTREEITEM hFirst, HTREEITEM hLast, BOOL bClearOutside)
{
    enum
    {
        Before,
        Inside,
        After
    } where = Before;
    // The ends may come in either order: the first one met opens the range and the other closes
    // it. With rows A to E, hFirst D and hLast B, row B opens, other becomes D, and B, C and D are
    // selected; A and E are deselected if bClearOutside is set. Equal ends select that one row.
    HTREEITEM other = nullptr;
    for (HTREEITEM h : VisibleItems())
    {
        if (where == Before && (h == hFirst || h == hLast))
        {
            where = Inside;
            other = h == hFirst ? hLast : hFirst;
        }
        if (where == Inside)
        {
            if (!IsSelected(h))
                SetItemSelection(h, TVIS_SELECTED, TVIS_SELECTED);
            if (h == other)
                where = After;
            continue;
        }
        if (bClearOutside && IsSelected(h))
            SetItemSelection(h, 0, TVIS_SELECTED);
    }
}

// ---- Mouse -------------------------------------------------------------------------------

void CMultiTree::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!m_bMultiSelect)
    {
        Default();
        return;
    }
    ButtonDown(true, nFlags, point);
}

void CMultiTree::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (!m_bMultiSelect)
    {
        Default();
        return;
    }
    ButtonDown(false, nFlags, point);
}

void CMultiTree::ButtonDown(bool left, UINT nFlags, CPoint point)
{
    // A second button pressed during a press or band is ignored, so the first keeps its point,
    // item and flags.
    if (m_track != ETrack::None)
        return;
    UINT hit = 0;
    const HTREEITEM item = HitTest(point, &hit);
    if (item && (hit & TVHT_ONITEMBUTTON))
    {
        // The tree's own handling: the button opens or closes the branch.
        if (CWndPeer* peer = GetPeer())
            peer->UserExpandNode(reinterpret_cast<CTreeNode*>(item),
                                 GetItemState(item, TVIS_EXPANDED) == 0);
        return;
    }
    if (item && left && (hit & TVHT_ONITEMSTATEICON) && (GetStyle() & TVS_CHECKBOXES))
    {
        Default();
        return;
    }
    if (!item || !(hit & TVHT_ONITEM))
    {
        BeginBand(left, nFlags, point);
        return;
    }

    const bool shift = (nFlags & MK_SHIFT) != 0;
    const bool ctrl = (nFlags & MK_CONTROL) != 0;
    const HWND self = m_hWnd;
    const bool plain = !shift && !ctrl;
    if (left && shift)
    {
        // The first Shift press fixes the anchor at the caret and later ones keep it, so their
        // ranges start from the same row. Ctrl with Shift leaves the selection outside the range
        // as it is.
        if (!m_hAnchor)
            m_hAnchor = GetSelectedItem();
        SelectRange(m_hAnchor ? m_hAnchor : item, item, !ctrl);
    }
    else if (!left && ctrl && !shift)
        m_hAnchor = item;
    else if (!left && shift)
    {
    }
    else
    {
        // An unselected row is selected at once so that a drag can take it. A selected one is left
        // alone, since its whole group may be about to be dragged; on a left click ButtonUp
        // reduces the selection to that row. A Ctrl press with the left button waits for the
        // release as well.
        if (plain && !IsSelected(item))
        {
            SelectAll(FALSE, item);
            SetItemSelection(item, TVIS_FOCUSED | TVIS_SELECTED, TVIS_FOCUSED | TVIS_SELECTED);
        }
        m_hAnchor = nullptr;
    }
    if (!IsWindow(self))
        return;

    m_track = ETrack::Press;
    m_trackLeft = left;
    m_trackFlags = nFlags;
    m_pressPoint = point;
    m_hPressItem = item;
    SetCapture();
}

void CMultiTree::OnMouseMove(UINT nFlags, CPoint point)
{
    (void)nFlags;
    if (m_track == ETrack::Band)
    {
        m_bandPoint = point;
        if (!m_bandStarted && Beyond(m_pressPoint, point))
        {
            // Without Ctrl or Shift the old selection goes when the band really starts, not at the
            // press.
            m_bandStarted = true;
            if (!(m_trackFlags & (MK_CONTROL | MK_SHIFT)))
                SelectAll(FALSE);
        }
        if (m_bandStarted)
            UpdateBand(point);
        return;
    }
    if (m_track != ETrack::Press)
    {
        Default();
        return;
    }
    if (!Beyond(m_pressPoint, point))
        return;
    // A drag: the item goes along selected and as the caret.
    const HTREEITEM item = m_hPressItem;
    // Copied first because EndTracking clears m_hPressItem. Tracking ends before the
    // notifications, so the capture is free for the drag, and the release that follows finds
    // ETrack::None and is not taken for a click.
    const bool left = m_trackLeft;
    const CPoint press = m_pressPoint;
    EndTracking();
    const HWND self = m_hWnd;
    SetItemSelection(item, TVIS_FOCUSED | TVIS_SELECTED, TVIS_FOCUSED | TVIS_SELECTED);
    if (!IsWindow(self) || (GetStyle() & TVS_DISABLEDRAGDROP))
        return;
    NMTREEVIEW info;
    info.itemNew = ItemInfo(*this, item);
    info.itemNew.state = GetItemState(item, TVIS_SELECTED);
    info.ptDrag = press;
    Notify(info.hdr, left ? TVN_BEGINDRAG : TVN_BEGINRDRAG);
}

void CMultiTree::OnLButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags;
    (void)point;
    if (m_track == ETrack::None)
    {
        Default();
        return;
    }
    ButtonUp(true);
}

void CMultiTree::OnRButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags;
    (void)point;
    if (m_track == ETrack::None)
    {
        Default();
        return;
    }
    ButtonUp(false);
}

void CMultiTree::ButtonUp(bool left)
{
    (void)left;
    if (m_track == ETrack::Band)
    {
        EndBand();
        return;
    }
    // A click: the pressed button was released before the pointer went far.
    const HTREEITEM item = m_hPressItem;
    const bool pressLeft = m_trackLeft;
    const UINT flags = m_trackFlags;
    EndTracking();
    const HWND self = m_hWnd;
    // Shift ranges were settled at the press, and releasing the right button leaves the selection
    // alone. What remains is Ctrl toggling the row and a plain click reducing the selection to it.
    if (pressLeft && !(flags & MK_SHIFT))
    {
        if (flags & MK_CONTROL)
            SetItemSelection(item, IsSelected(item) ? 0 : TVIS_SELECTED, TVIS_SELECTED);
        else
        {
            SelectAll(FALSE, item);
            SetItemSelection(item, TVIS_FOCUSED | TVIS_SELECTED, TVIS_FOCUSED | TVIS_SELECTED);
        }
    }
    if (!IsWindow(self))
        return;
    SetFocus();
    NMHDR header;
    Notify(header, pressLeft ? NM_CLICK : NM_RCLICK);
}

void CMultiTree::EndTracking()
{
    m_track = ETrack::None;
    m_hPressItem = nullptr;
    if (GetCapture() == this)
        ReleaseCapture();
}

// ---- Rubber band -------------------------------------------------------------------------

void CMultiTree::BeginBand(bool left, UINT nFlags, CPoint point)
{
    SetFocus();
    SetCapture();
    m_track = ETrack::Band;
    m_trackLeft = left;
    m_trackFlags = nFlags;
    m_pressPoint = point;
    m_bandPoint = point;
    m_bandStarted = false;
    m_bandScrollX = GetScrollPos(SB_HORZ);
    m_bandScrollY = GetScrollPos(SB_VERT);
    // Holds the selection as it stood at the press if Ctrl or Shift is down; otherwise it stays
    // empty and the band alone decides.
    m_remembered.clear();
    if (nFlags & (MK_CONTROL | MK_SHIFT))
    {
        for (HTREEITEM h : VisibleItems())
        {
            if (IsSelected(h))
                m_remembered.insert(h);
        }
    }
    // The timer repeats UpdateBand with the last point, so the tree goes on scrolling while the
    // pointer rests outside the window.
    SetTimer(kBandTimer, kBandTimerPeriod);
}

void CMultiTree::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kBandTimer || m_track != ETrack::Band)
        return;
    if (m_bandStarted)
        UpdateBand(m_bandPoint);
}

void CMultiTree::UpdateBand(CPoint point)
{
    CRect client;
    GetClientRect(&client);
    if (point.y < client.top)
        SendMessage(WM_VSCROLL, SB_LINEUP);
    else if (point.y >= client.bottom)
        SendMessage(WM_VSCROLL, SB_LINEDOWN);
    if (point.x < client.left)
        SendMessage(WM_HSCROLL, SB_LINELEFT);
    else if (point.x >= client.right)
        SendMessage(WM_HSCROLL, SB_LINERIGHT);

    // The press point moves with the content: pixels sideways, rows up and down.
    const CPoint start(m_pressPoint.x + m_bandScrollX - GetScrollPos(SB_HORZ),
                       m_pressPoint.y + (m_bandScrollY - GetScrollPos(SB_VERT)) * GetItemHeight());
    // With a press at y 40, vertical scroll position 3 then and 5 now, and rows 16 pixels high,
    // start.y is 40 + (3 - 5) * 16 = 8. The added 1 keeps a straight band from being empty, as a
    // rectangle's right and bottom edges lie outside it.
    CRect band(std::min(start.x, point.x), std::min(start.y, point.y),
               std::max(start.x, point.x) + 1, std::max(start.y, point.y) + 1);
    m_bandRect = band;
    Invalidate();

    const bool ctrl = (m_trackFlags & MK_CONTROL) != 0;
    const bool shift = (m_trackFlags & MK_SHIFT) != 0;
    const HWND self = m_hWnd;
    for (HTREEITEM h : VisibleItems())
    {
        if (!IsWindow(self))
            return;
        CRect rect;
        CRect meet;
        const bool inBand = GetItemRect(h, &rect, m_bBandLabelRects) && meet.IntersectRect(rect, band);
        // Each update works from the remembered selection, so shrinking the band undoes what it
        // did. With A selected and a Ctrl band over A and B, A goes off and B on; when the band
        // leaves B, B goes off again. Shift forgets a remembered row it touches, which from then
        // on is selected just while the band covers it.
        const bool remembered = m_remembered.count(h) > 0;
        if (inBand)
        {
            if (!remembered)
            {
                if (!IsSelected(h))
                    SetItemSelection(h, TVIS_SELECTED, TVIS_SELECTED);
            }
            else if (ctrl)
            {
                if (IsSelected(h))
                    SetItemSelection(h, 0, TVIS_SELECTED);
            }
            else if (shift)
                m_remembered.erase(h);
        }
        else if (IsSelected(h) != remembered)
            SetItemSelection(h, remembered ? TVIS_SELECTED : 0, TVIS_SELECTED);
    }
}

void CMultiTree::ClearBand()
{
    KillTimer(kBandTimer);
    m_bandStarted = false;
    m_remembered.clear();
    m_bandRect.SetRectEmpty();
    Invalidate();
}

void CMultiTree::EndBand()
{
    // Read before ClearBand resets it. A band that did not start was a click on empty space, which
    // clears the selection unless Ctrl or Shift was held.
    const bool started = m_bandStarted;
    const bool left = m_trackLeft;
    const UINT flags = m_trackFlags;
    ClearBand();
    EndTracking();
    const HWND self = m_hWnd;
    if (!started && !(flags & (MK_CONTROL | MK_SHIFT)))
        SelectAll(FALSE);
    if (!IsWindow(self))
        return;
    NMHDR header;
    Notify(header, left ? NM_CLICK : NM_RCLICK);
}

void CMultiTree::OnCancelMode()
{
    if (m_track == ETrack::Band)
        ClearBand();
    EndTracking();
}

// ---- Keys, focus, collapse ---------------------------------------------------------------

void CMultiTree::TreeKey(UINT nChar, bool ctrl)
{
    if (nChar != VK_UP && nChar != VK_DOWN)
    {
        Default();
        return;
    }
    // Ctrl scrolls the view by one line and leaves moving the caret to OnKeyDown.
    if (ctrl)
    {
        SendMessage(WM_VSCROLL, nChar == VK_UP ? SB_LINEUP : SB_LINEDOWN);
        return;
    }
    const HTREEITEM caret = GetSelectedItem();
    if (!caret)
    {
        SelectCaret(GetRootItem());
        return;
    }
    const HTREEITEM next = nChar == VK_UP ? GetPrevVisibleItem(caret) : GetNextVisibleItem(caret);
    if (next)
        SelectCaret(next);
}

void CMultiTree::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nRepCnt;
    (void)nFlags;
    if (m_track == ETrack::Band)
    {
        if (nChar == VK_ESCAPE)
        {
            const HWND self = m_hWnd;
            SelectAll(FALSE);
            if (IsWindow(self))
                EndBand();
        }
        return;
    }
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if (!m_bMultiSelect || (nChar != VK_UP && nChar != VK_DOWN))
    {
        TreeKey(nChar, ctrl);
        return;
    }
    const HTREEITEM caret = GetSelectedItem();
    if (!m_hAnchor)
        m_hAnchor = caret;
    if (!ctrl && !shift)
    {
        m_hAnchor = nullptr;
        SelectAll(FALSE);
    }
    const HWND self = m_hWnd;
    TreeKey(nChar, ctrl);
    if (!IsWindow(self) || !(ctrl || shift) || !caret)
        return;
    // Counted from the caret as it was before TreeKey, so with Shift alone this is the row TreeKey
    // has just moved to. From B, Shift and Down twice select B to C, then B to D; Shift and Up
    // next gives B to C again, because the range clears the rows outside it.
    HTREEITEM next = nChar == VK_UP ? GetPrevVisibleItem(caret) : GetNextVisibleItem(caret);
    if (!next)
        next = caret;
    if (shift)
        SelectRange(m_hAnchor ? m_hAnchor : caret, next, TRUE);
    else
        SetItemSelection(next, TVIS_FOCUSED, TVIS_FOCUSED);
}

void CMultiTree::OnSetFocus(CWnd* pOldWnd)
{
    (void)pOldWnd;
    // Selected items are drawn in other colours with the focus.
    Invalidate();
}

void CMultiTree::OnKillFocus(CWnd* pNewWnd)
{
    (void)pNewWnd;
    Invalidate();
}

void CMultiTree::DeselectDescendants(HTREEITEM hItem, bool& caretAmong)
{
    const HTREEITEM caret = GetSelectedItem();
    for (HTREEITEM child = GetChildItem(hItem); child; child = GetNextSiblingItem(child))
    {
        if (child == caret)
            caretAmong = true;
        if (IsSelected(child))
            SetItemSelection(child, 0, TVIS_SELECTED);
        // Collapsed branches are not entered, as this same rule deselects their rows when they
        // close.
        if (GetItemState(child, TVIS_EXPANDED))
            DeselectDescendants(child, caretAmong);
    }
}

BOOL CMultiTree::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* info = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
    // Acts on a pure collapse. TVE_TOGGLE is 3, the collapse bit 1 and the expand bit 2 together,
    // and is passed by like an expansion.
    if (!m_bMultiSelect || (info->action & TVE_COLLAPSE) == 0 || (info->action & TVE_EXPAND))
        return FALSE;
    const HTREEITEM item = info->itemNew.hItem;
    bool caretAmong = false;
    const HWND self = m_hWnd;
    DeselectDescendants(item, caretAmong);
    // The control moves a caret inside a closing branch to the branch's own item and selects it.
    // Removing the caret first keeps an unselected item unselected.
    if (IsWindow(self) && caretAmong && !IsSelected(item))
        SelectCaret(nullptr);
    // The parent hears of the collapse as well.
    return FALSE;
}
