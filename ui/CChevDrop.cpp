// CChevDrop: which buttons and controls the popup takes, its size and place, and its closing.
#include "ui/CChevDrop.h"

#include "platform/window/IWindowHost.h"
#include "platform/window/WindowMessages.h"

#include <algorithm>
#include <vector>

// Builds a popup from the parts of a tool strip that do not fit its window. ShowDrop makes a fresh
// inner strip each time, fills it from the band, sizes the popup round it and takes the focus.
// Buttons are copied, but embedded controls are really moved to the inner strip, so HideDrop has
// to return them before that strip is destroyed. The inner strip sends its messages here, and they
// are passed on to the owner before the popup decides whether to close.
BEGIN_MESSAGE_MAP(CChevDrop, CWnd)
    ON_WM_KEYDOWN()
    ON_WM_KILLFOCUS()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CChevDrop::CChevDrop() = default;

CChevDrop::~CChevDrop()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CChevDrop::CreateDrop(CWnd* parent)
{
    return Create(nullptr, "", WS_CHILD, CRect(0, 0, 1, 1), parent, 0);
}

void CChevDrop::CentreOn(CWnd& control, const CRect& item)
{
    CRect rect;
    control.GetWindowRect(&rect);
    // A control 80 wide on an item 100 wide at 10 gets left = 10 + 10 = 20. One 24 high on an item
    // 22 high gets an offset of -1 and overhangs equally above and below.
    const int left = item.left + (item.Width() - rect.Width()) / 2;
    const int top = item.top + (item.Height() - rect.Height()) / 2;
    control.MoveWindow(left, top, rect.Width(), rect.Height(), TRUE);
}

void CChevDrop::ShowDrop(CWnd* owner, CChevToolBar& band, CPoint screen)
{
    // The earlier inner strip may still hold the band's controls. They must go back first, because
    // destroying a window destroys its children as well.
    HideDrop();
    if (m_inner && m_inner->GetSafeHwnd())
        m_inner->DestroyWindow();
    m_inner = std::make_unique<CChevToolBar>();
    if (!m_inner->CreateBar(this, CRect(0, 0, 1, 1), static_cast<UINT>(band.GetDlgCtrlID())))
        return;
    // With the popup as its owner, a click on the inner strip reaches OnCommand here, which
    // forwards it and can then close the popup.
    m_inner->SetOwner(this);
    // The button size and the wrap width must be set before items are added, as controls are
    // placed from GetItemRect while the loop is still running.
    m_inner->SetButtonSize(band.GetButtonSize());
    m_inner->CopyPictures(band);
    m_owner = owner;
    m_band = &band;
    const int frame = GetSystemMetrics(SM_CXDLGFRAME);
    // Inside a parent narrower than one row the buttons go on in rows below.
    if (CWnd* parent = GetParent(); m_keepInsideParent && parent)
    {
        CRect area;
        parent->GetClientRect(&area);
        // The popup's width below is the extent plus one border and two frames, so the same amount
        // comes off here. With a frame of 3 and an area 200 wide, rows wrap at 192 and the popup
        // is at most 192 + 2 + 6 = 200 wide, provided no single item is wider than a row.
        m_inner->SetWrapWidth(area.Width() - 2 * frame - CChevToolBar::kBorder);
    }

    CRect client;
    band.GetClientRect(&client);
    std::vector<CWnd*> moved;
    bool buttonMoved = false;
    for (int i = 0; i < band.GetButtonCount(); ++i)
    {
        const TChevButton& button = band.GetButton(i);
        if (!button.separator)
        {
            CRect item = band.GetItemRect(i);
            // A button that crosses an edge counts as cut off even though part of it shows: in a
            // client area 100 wide, a button from 94 to 117 is copied.
            if (item.left < client.left || item.top < client.top || item.right > client.right ||
                item.bottom > client.bottom)
            {
                m_inner->AddButton(button);
                buttonMoved = true;
            }
            continue;
        }
        CWnd* control = button.command ? band.GetDlgItem(static_cast<int>(button.command)) : nullptr;
        CRect place;
        if (control)
        {
            control->GetWindowRect(&place);
            band.ScreenToClient(&place);
        }
        // A control stays on the band only while it is visible and ends within the client area;
        // one that is hidden goes to the popup too.
        if (!control || (control->IsWindowVisible() && place.left < client.right &&
                         place.right <= client.right))
        {
            // Such separators are left out until a button has been copied, so that the popup does
            // not open with an empty gap.
            if (buttonMoved)
                m_inner->AddButton(button);
            continue;
        }
        m_inner->AddButton(button);
        (void)control->SetParent(m_inner.get());
        // The separator just added is the last item. Its rectangle is in the inner strip's
        // coordinates, so the control must already be that strip's child when it is moved.
        CentreOn(*control, m_inner->GetItemRect(m_inner->GetButtonCount() - 1));
        moved.push_back(control);
    }
    // No plain separator ends the popup (a control's place is no separator to the eye).
    for (int i = m_inner->GetButtonCount() - 1;
         i >= 0 && m_inner->GetButton(i).separator && m_inner->GetButton(i).command == 0; --i)
        (void)m_inner->DeleteButton(i);

    const CSize extent = m_inner->GetExtent();
    const int width = extent.cx + CChevToolBar::kBorder + 2 * frame;
    const int height = extent.cy + CChevToolBar::kBorder + 2 * frame;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // A popup 200 wide asked for at 1900 on a screen 1920 wide is moved to 1720.
    if (screen.x + width > screenWidth)
        screen.x = screenWidth - width;
    if (screen.y + height > screenHeight)
        screen.y = screenHeight - height;
    CPoint place = screen;
    if (CWnd* parent = GetParent())
    {
        parent->ScreenToClient(&place);
        if (m_keepInsideParent)
        {
            CRect area;
            parent->GetClientRect(&area);
            // The outer max lets the left edge win when the popup is wider than the parent: for an
            // area 100 wide and a popup 150 wide, min gives at most -50 and max brings it back to
            // 0. The next line treats the height alike.
            place.x = std::max(area.left, std::min(place.x, area.right - width));
            place.y = std::max(area.top, std::min(place.y, area.bottom - height));
        }
    }
    MoveWindow(place.x, place.y, width, height, TRUE);
    m_inner->MoveWindow(frame, frame, width - 2 * frame, height - 2 * frame, TRUE);
    ShowWindow(SW_SHOW);
    m_inner->ShowWindow(SW_SHOW);
    for (CWnd* control : moved)
        control->ShowWindow(SW_SHOW);
    // The popup needs the focus for Escape to reach OnKeyDown, and for OnKillFocus to notice when
    // the user turns elsewhere.
    SetFocus();
}

void CChevDrop::HideDrop()
{
    if (m_inner && m_inner->GetSafeHwnd() && m_band && m_band->GetSafeHwnd())
    {
        // Every child of the popup's strip goes back to the band.
        std::vector<CWnd*> children;
        // The children are collected before any of them is moved, so that reparenting cannot
        // disturb the list being walked.
        if (CWndPeer* peer = m_inner->GetPeer())
            for (CWndPeer* child : peer->GetChildren())
                children.push_back(child->GetWnd());
        for (CWnd* child : children)
        {
            (void)child->SetParent(m_band);
            // A control's id is also the command of the separator it sits on, which gives its
            // place on the band. Id 0 is excluded below because plain separators carry 0 and would
            // match.
            const int index = m_band->CommandToIndex(static_cast<UINT>(child->GetDlgCtrlID()));
            if (child->GetDlgCtrlID() != 0 && index >= 0)
                CentreOn(*child, m_band->GetItemRect(index));
        }
    }
    if (GetSafeHwnd())
        ShowWindow(SW_HIDE);
}

BOOL CChevDrop::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The owner handles the command first, so a list whose choice has changed is still in the
    // popup while the handler runs. The strip's buttons send a bare command id, which leaves the
    // high word 0.
    const LRESULT result = m_owner ? m_owner->SendMessage(WM_COMMAND, wParam, lParam) : 0;
    // A button, or a list's choice, ends the popup; a list opening or closing does not.
    if (HIWORD(wParam) == 0 || HIWORD(wParam) == CBN_SELCHANGE)
        HideDrop();
    return result != 0 ? TRUE : FALSE;
}

BOOL CChevDrop::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const LRESULT result = m_owner ? m_owner->SendMessage(WM_NOTIFY, wParam, lParam) : 0;
    if (pResult)
        *pResult = result;
    return TRUE;
}

void CChevDrop::OnKeyDown(UINT key, UINT /*repeat*/, UINT /*flags*/)
{
    if (key == VK_ESCAPE)
        HideDrop();
}

void CChevDrop::OnKillFocus(CWnd* next)
{
    // The popup closes when the focus goes anywhere but into it, or to the bar whose
    // chevron's press opened it (a toolkit may focus the pressed window after the press).
    if (next == this || (next && IsChild(next)))
        return;
    if (next && m_band && (next == m_band || next == m_band->GetParent()))
        return;
    HideDrop();
}

void CChevDrop::OnDestroy()
{
    // The window is destroyed before the object that wraps it is released; the next ShowDrop makes
    // a new inner strip.
    if (m_inner && m_inner->GetSafeHwnd())
        m_inner->DestroyWindow();
    m_inner.reset();
}
