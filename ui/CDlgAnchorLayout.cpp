// CDlgAnchorLayout: capturing distances and moving children by their anchor flags.
#include "ui/CDlgAnchorLayout.h"

// Keeps dialog children in step with a resizable parent by first recording distances and later
// turning them back into rectangles. AttachRange and AttachTable start from an empty list, store
// the parent and child handles and end in CaptureOffsets, which measures against the client size
// of that moment. Apply, called after the parent has changed size, reads the new client size and
// moves the children whose rectangle differs. Attaching must therefore come before Apply, while
// the dialog still has the size it was designed for. The shift survives Reset and so a new attach;
// Init clears it.
void CDlgAnchorLayout::Init()
{
    Reset();
    m_shiftX = 0;
    m_shiftY = 0;
}

void CDlgAnchorLayout::Reset()
{
    m_hParent = nullptr;
    m_children.clear();
}

BOOL CDlgAnchorLayout::AttachRange(CWnd* parent, int firstId, int count, int flags)
{
    Reset();
    if (!parent || !parent->GetSafeHwnd())
        return FALSE;
    m_hParent = parent->GetSafeHwnd();
    const std::vector<HWND> controls = parent->GetControls();
    // Once true it stays true, so the run goes on from the first match in GetControls order. An id
    // that is not found leaves the list empty and the result FALSE.
    bool started = firstId == -1;
    for (HWND control : controls)
    {
        if (!started)
        {
            const CWnd* wnd = CWnd::FromHandle(control);
            started = wnd && wnd->GetDlgCtrlID() == firstId;
        }
        if (!started)
            continue;
        // Tested before adding, so a count of 0 takes nothing and ends in FALSE, while a negative
        // count never stops the loop.
        if (count >= 0 && static_cast<int>(m_children.size()) >= count)
            break;
        TChild child;
        child.hWnd = control;
        child.flags = flags;
        m_children.push_back(child);
    }
    if (m_children.empty())
        return FALSE;
    return CaptureOffsets();
}

BOOL CDlgAnchorLayout::AttachTable(CWnd* parent, const TAnchor* table)
{
    Reset();
    if (!parent || !parent->GetSafeHwnd() || !table)
        return FALSE;
    m_hParent = parent->GetSafeHwnd();
    // The id -1 is the only stop, so a table without that last entry would be read past its end.
    for (const TAnchor* entry = table; entry->id != -1; ++entry)
    {
        TChild child;
        const CWnd* wnd = parent->GetDlgItem(entry->id);
        // A missing control still takes a slot, which keeps the index for GetChild equal to the
        // row in the table.
        child.hWnd = wnd ? wnd->GetSafeHwnd() : nullptr;
        child.flags = entry->flags;
        m_children.push_back(child);
    }
    return CaptureOffsets();
}

bool CDlgAnchorLayout::ChildRect(HWND child, CRect& rect) const
{
    CWnd* parent = CWnd::FromHandle(m_hParent);
    CWnd* wnd = CWnd::FromHandle(child);
    if (!parent || !wnd)
        return false;
    // Window rectangles come in screen coordinates; distances only make sense in the parent's
    // client space, where its client rectangle starts at 0, 0.
    wnd->GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    return true;
}

void CDlgAnchorLayout::CaptureChild(TChild& child, const CRect& current, const CRect& parent)
{
    // When both bits of an edge are set, the far edge's distance is stored last and wins, as
    // it does again in AnchoredRect.
    if (child.flags & ANCHOR_LEFT_LEFT)
        child.left = current.left - parent.left;
    if (child.flags & ANCHOR_LEFT_RIGHT)
        child.left = parent.right - current.left;
    if (child.flags & ANCHOR_RIGHT_LEFT)
        child.right = current.right - parent.left;
    if (child.flags & ANCHOR_RIGHT_RIGHT)
        child.right = parent.right - current.right;
    if (child.flags & ANCHOR_TOP_TOP)
        child.top = current.top - parent.top;
    if (child.flags & ANCHOR_TOP_BOTTOM)
        child.top = parent.bottom - current.top;
    if (child.flags & ANCHOR_BOTTOM_TOP)
        child.bottom = current.bottom - parent.top;
    if (child.flags & ANCHOR_BOTTOM_BOTTOM)
        child.bottom = parent.bottom - current.bottom;
}

// With left-to-left and right-to-right flags, a child at 10..60 in a client 200 wide stores 10 and
// 140; at width 300 it spans 10..160 and has stretched. With left-to-right instead, it stores 190
// and 140 and moves to 110..160, keeping its width of 50.
CRect CDlgAnchorLayout::AnchoredRect(const TChild& child, const CRect& current, const CRect& parent,
                                     CPoint shift)
{
    // Only the anchored edges move with the shift: an edge kept where it is would otherwise
    // creep by the shift at every resize.
    CRect rect = current;
    if (child.flags & ANCHOR_LEFT_LEFT)
        rect.left = parent.left + child.left + shift.x;
    if (child.flags & ANCHOR_LEFT_RIGHT)
        rect.left = parent.right - child.left + shift.x;
    if (child.flags & ANCHOR_RIGHT_LEFT)
        rect.right = parent.left + child.right + shift.x;
    if (child.flags & ANCHOR_RIGHT_RIGHT)
        rect.right = parent.right - child.right + shift.x;
    if (child.flags & ANCHOR_TOP_TOP)
        rect.top = parent.top + child.top + shift.y;
    if (child.flags & ANCHOR_TOP_BOTTOM)
        rect.top = parent.bottom - child.top + shift.y;
    if (child.flags & ANCHOR_BOTTOM_TOP)
        rect.bottom = parent.top + child.bottom + shift.y;
    if (child.flags & ANCHOR_BOTTOM_BOTTOM)
        rect.bottom = parent.bottom - child.bottom + shift.y;
    return rect;
}

BOOL CDlgAnchorLayout::CaptureOffsets()
{
    CWnd* parent = CWnd::FromHandle(m_hParent);
    if (!parent || m_children.empty())
        return FALSE;
    CRect client;
    parent->GetClientRect(&client);
    for (TChild& child : m_children)
    {
        CRect rect;
        if (child.hWnd && ChildRect(child.hWnd, rect))
            CaptureChild(child, rect, client);
    }
    return TRUE;
}

BOOL CDlgAnchorLayout::Apply()
{
    CWnd* parent = CWnd::FromHandle(m_hParent);
    if (!parent || m_children.empty())
        return FALSE;
    CRect client;
    parent->GetClientRect(&client);
    // The early returns lie above this line, so redrawing is always switched on again below.
    // Meanwhile the children move without a repaint for each step.
    parent->SetRedraw(FALSE);
    for (const TChild& child : m_children)
    {
        CRect current;
        CWnd* wnd = child.hWnd ? CWnd::FromHandle(child.hWnd) : nullptr;
        if (!wnd || !ChildRect(child.hWnd, current))
            continue;
        const CRect wanted = AnchoredRect(child, current, client, CPoint(m_shiftX, m_shiftY));
        if (wanted == current)
            continue;
        // The window is placed in its own parent's space, which a group box may offset.
        const CRect own = wnd->GetPeer()->GetRect();
        // Converts from the dialog's space to that of the direct parent. A control at 5 in a group
        // box that starts at 30 has current.left 35, so dx is -30 and a wanted left of 45 becomes
        // 15.
        const int dx = own.left - current.left;
        const int dy = own.top - current.top;
        wnd->SetWindowPos(nullptr, wanted.left + dx, wanted.top + dy, wanted.Width(),
                          wanted.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    parent->SetRedraw(TRUE);
    // Painting was held back during the moves, so the whole client area has to be drawn anew.
    parent->Invalidate();
    return TRUE;
}
