// Dragging tree items inside a dialog, and the quick find over a tree.
#include "ui/CTreeDragTracker.h"

#include "platform/CString.h"
#include "platform/TRegistry.h"
#include "platform/window/CWnd.h"
#include "platform/window/IWindowHost.h"
#include "platform/window/ResourceCursors.h"

#include <utility>

// Runs a drag as a small state machine that Begin opens and End closes, and walks tree items for
// searches. Mouse moves and scrolling timer ticks both go through Track, which works out the hit
// item, the drop folder and the cursor; KeepCursor sets that cursor again on later cursor
// messages. Track takes points in the owner's client coordinates, while hit tests and edge checks
// use the tree's. The source and the last target outlive End, so the dialog can still read them
// when it performs the drop.
CTreeDragTracker::CTreeDragTracker(CWnd& owner, CTreeCtrl& tree, UINT_PTR timerId, UINT period,
                                   UINT copyCursor, UINT moveCursor, TCanDrop canDrop)
    : m_owner(owner), m_tree(tree), m_timerId(timerId), m_period(period),
      m_copyCursor(copyCursor), m_moveCursor(moveCursor), m_canDrop(std::move(canDrop))
{
}

bool CTreeDragTracker::Begin(HTREEITEM item)
{
    const HTREEITEM parent = item ? m_tree.GetParentItem(item) : nullptr;
    if (!parent || m_bDragging)
        return false;
    m_hDragItem = item;
    m_hDragParent = parent;
    m_hHitItem = nullptr;
    m_hDropFolder = nullptr;
    m_hCursor = nullptr;
    m_bDragging = true;
    m_owner.SetCapture();
    m_owner.SetTimer(m_timerId, m_period, nullptr);
    return true;
}

HTREEITEM CTreeDragTracker::ItemAt(CPoint ownerPoint) const
{
    CPoint point = ownerPoint;
    // Converted by way of the screen, because the owner and the tree have different client
    // origins.
    m_owner.ClientToScreen(&point);
    m_tree.ScreenToClient(&point);
    return m_tree.HitTest(point);
}

void CTreeDragTracker::Track(CPoint ownerPoint, UINT keys)
{
    if (!m_bDragging)
        return;
    m_hHitItem = ItemAt(ownerPoint);
    // Cleared on each move, so a release off the tree or over the source itself finds no folder
    // left from an earlier move.
    m_hDropFolder = nullptr;
    HCURSOR cursor = nullptr;
    if (m_hHitItem && m_hHitItem != m_hDragItem && (!m_canCarry || m_canCarry(m_hDragItem)))
    {
        m_tree.SelectDropTarget(m_hHitItem);
        const HTREEITEM parent = m_tree.GetParentItem(m_hHitItem);
        // A drop on a child goes in beside it: with root A holding B, hitting B or A gives A both
        // times.
        m_hDropFolder = parent ? parent : m_hHitItem;
        if (!m_canDrop || m_canDrop(m_hDropFolder))
            cursor = LoadResourceCursor((keys & MK_CONTROL) ? m_moveCursor : m_copyCursor);
    }
    if (!cursor)
        cursor = LoadCursor(nullptr, IDC_NO);
    m_hCursor = cursor;
    ::SetCursor(cursor);
}

void CTreeDragTracker::End()
{
    if (!m_bDragging)
        return;
    // Cleared before the release: ReleaseCapture makes Windows send WM_CAPTURECHANGED, whose
    // handler can call End again, and that call must find no drag running.
    m_bDragging = false;
    if (CWnd::GetCapture() == &m_owner)
        ReleaseCapture();
    if (m_tree.GetSafeHwnd())
        m_tree.SelectDropTarget(nullptr);
    m_owner.KillTimer(m_timerId);
}

bool CTreeDragTracker::OnTimer(UINT_PTR id)
{
    if (id != m_timerId)
        return false;
    if (!m_bDragging)
    {
        m_owner.KillTimer(m_timerId);
        return true;
    }
    CPoint cursor;
    if (!GetCursorPos(&cursor))
        return true;
    CPoint inTree = cursor;
    m_tree.ScreenToClient(&inTree);
    CRect client;
    m_tree.GetClientRect(&client);
    if (!client.PtInRect(inTree))
        return true;
    // The scroll bar's width sets the edge zone. With a width of 17 and a client area from 0 to
    // 200, y below 17 scrolls up, y above 183 scrolls down, and anything between leaves the tree
    // still.
    const int margin = GetSystemMetrics(SM_CXVSCROLL);
    UINT code = 0;
    if (inTree.y < client.top + margin)
        code = SB_LINEUP;
    else if (inTree.y > client.bottom - margin)
        code = SB_LINEDOWN;
    else
        return true;
    m_tree.SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), 0);
    CPoint point = cursor;
    m_owner.ScreenToClient(&point);
    // The rows moved under a resting pointer, so the target is worked out again. A timer message
    // carries no key state, hence the query to the window host.
    Track(point, TRegistry<IWindowHost>::Get().GetMouseKeyFlags());
    return true;
}

bool CTreeDragTracker::KeepCursor() const
{
    // No cursor is chosen before the first Track; until then the dialog's normal cursor handling
    // applies.
    if (!m_bDragging || !m_hCursor)
        return false;
    ::SetCursor(m_hCursor);
    return true;
}

void CTreeDragTracker::OnCaptureChanged(HWND newCapture)
{
    if (newCapture != m_owner.GetSafeHwnd())
        End();
}

void CTreeDragTracker::Refuse()
{
    m_tree.SelectDropTarget(nullptr);
    if (m_hDragItem)
    {
        m_tree.SelectItem(m_hDragItem);
        m_tree.EnsureVisible(m_hDragItem);
    }
}

HTREEITEM CTreeDragTracker::NextTreeItem(const CTreeCtrl& tree, HTREEITEM item)
{
    if (!item)
        return tree.GetRootItem();
    if (const HTREEITEM child = tree.GetChildItem(item))
        return child;
    // Climbs until a level has a next sibling. With roots A (holding B) and C, B has none, so A is
    // tried and gives C; after C the walk wraps to A.
    for (HTREEITEM at = item; at; at = tree.GetParentItem(at))
    {
        if (const HTREEITEM next = tree.GetNextSiblingItem(at))
            return next;
    }
    return tree.GetRootItem();
}

bool CTreeDragTracker::FindFrom(CTreeCtrl& tree, HTREEITEM start, const CString& text)
{
    if (text.IsEmpty() || !start)
        return false;
    const auto matches = [&](HTREEITEM item)
    { return tree.GetItemText(item).Left(text.GetLength()).CompareNoCase(text.GetString()) == 0; };
    // The walk comes round to the start; a tree without a match leaves the selection alone.
    HTREEITEM item = start;
    // The item count caps the walk at one full round.
    for (std::size_t left = tree.GetCount(); item && left > 0; --left)
    {
        if (matches(item))
        {
            tree.SelectItem(item);
            tree.EnsureVisible(item);
            return true;
        }
        item = NextTreeItem(tree, item);
        if (item == start)
            return false;
    }
    return false;
}

HTREEITEM CTreeDragTracker::LastChildWhere(const CTreeCtrl& tree, HTREEITEM parent,
                                           const std::function<bool(DWORD_PTR data)>& isFolder)
{
    HTREEITEM last = nullptr;
    for (HTREEITEM child = tree.GetChildItem(parent); child; child = tree.GetNextSiblingItem(child))
    {
        // No early exit: a later accepted child replaces an earlier one.
        if (isFolder(tree.GetItemData(child)))
            last = child;
    }
    return last;
}

HTREEITEM CTreeDragTracker::ChildWithData(const CTreeCtrl& tree, HTREEITEM parent, DWORD_PTR data)
{
    for (HTREEITEM child = tree.GetChildItem(parent); child; child = tree.GetNextSiblingItem(child))
    {
        if (tree.GetItemData(child) == data)
            return child;
    }
    return nullptr;
}
