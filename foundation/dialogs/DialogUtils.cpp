// Dialog item helpers over the window layer.
#include "foundation/dialogs/DialogUtils.h"

#include "foundation/FileUtils.h"

#include "platform/CStringTable.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/CWnd.h"

#include <algorithm>
#include <vector>

namespace
{
// Gives null both for a handle without a window object and for a missing control, so the helpers
// below need a single test to skip absent items.
CWnd* Item(HWND dialog, int id)
{
    CWnd* wnd = CWnd::FromHandle(dialog);
    return wnd ? wnd->GetDlgItem(id) : nullptr;
}

/// The radio buttons of the group that starts at the first item, in template order.
std::vector<CWndPeer*> RadioGroup(HWND dialog, int firstId)
{
    std::vector<CWndPeer*> radios;
    CWnd* wnd = CWnd::FromHandle(dialog);
    CWnd* first = Item(dialog, firstId);
    if (!wnd || !first)
        return radios;
    // The group is found by walking the dialog's controls in their stored order, so that order,
    // not the numeric ids, decides membership and index.
    const std::vector<HWND> controls = wnd->GetControls();
    auto it = std::find(controls.begin(), controls.end(), first->GetSafeHwnd());
    for (auto at = it; at != controls.end(); ++at)
    {
        CWndPeer* peer = CWndPeer::FromHandle(*at);
        if (!peer)
            continue;
        // The first item is exempt because it normally carries WS_GROUP itself; without the
        // exemption the group would end before it began.
        if (at != it && (peer->GetStyle() & WS_GROUP))
            break;
        // Other kinds of control are passed over without ending the group or using up an index.
        if (peer->GetKind() == EWndKind::RadioButton)
            radios.push_back(peer);
    }
    return radios;
}
} // namespace

void EnableDlgItem(HWND dialog, int id, bool enable)
{
    if (CWnd* item = Item(dialog, id))
        item->EnableWindow(enable ? TRUE : FALSE);
}

void EnableDlgItems(HWND dialog, const int* ids, bool enable, bool clear)
{
    // A null list counts as empty. The -1 terminator is required, as nothing else stops the loop.
    for (const int* id = ids; id && *id != -1; ++id)
    {
        if (CWnd* item = Item(dialog, *id))
        {
            item->EnableWindow(enable ? TRUE : FALSE);
            if (clear)
                item->SetWindowText(CString());
        }
    }
}

void EnableDlgItemsByMask(HWND dialog, const TDlgItemMask* items, int n)
{
    // The mask keeps the shift within the 32 bits of a DWORD: n = 33 tests bit 1, and n = -1 tests
    // bit 31.
    const DWORD bit = DWORD{1} << (static_cast<unsigned>(n) & 31u);
    for (const TDlgItemMask* item = items; item && item->id != -1; ++item)
        EnableDlgItem(dialog, item->id, (item->mask & bit) != 0);
}

void DisableComboDlgItem(HWND dialog, int id)
{
    if (CWnd* item = Item(dialog, id))
    {
        item->EnableWindow(FALSE);
        // An index of -1 tells a combo box to drop its selection; this works on a disabled control
        // too.
        item->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
}

void DisableAndClearDlgItem(HWND dialog, int id)
{
    if (CWnd* item = Item(dialog, id))
    {
        item->EnableWindow(FALSE);
        item->SetWindowText(CString());
    }
}

bool IsDlgItemEnabled(HWND dialog, int id)
{
    const CWnd* item = Item(dialog, id);
    return item && item->IsWindowEnabled();
}

bool IsDlgItemVisible(HWND dialog, int id)
{
    const CWnd* item = Item(dialog, id);
    return item && item->IsWindowVisible();
}

bool IsFocusedDlgItem(HWND dialog, int id)
{
    const CWnd* wnd = CWnd::FromHandle(dialog);
    const CWnd* focus = CWnd::GetFocus();
    // The focus must be inside this dialog as well as have the id, because another window may hold
    // a control with the same id.
    return wnd && focus && wnd->IsChild(focus) && focus->GetDlgCtrlID() == id;
}

void CopyDlgItemPlacement(HWND dialog, int fromId, int toId)
{
    const CWnd* from = Item(dialog, fromId);
    CWnd* to = Item(dialog, toId);
    CWndPeer* fromPeer = from ? from->GetPeer() : nullptr;
    CWndPeer* toPeer = to ? to->GetPeer() : nullptr;
    if (!fromPeer || !toPeer)
        return;
    // Each place is in its own parent's client area; the two may differ (a group box).
    CRect rect = fromPeer->GetRect();
    const CPoint fromOrigin =
        fromPeer->GetParent() ? fromPeer->GetParent()->ClientToScreen(CPoint()) : CPoint();
    const CPoint toOrigin =
        toPeer->GetParent() ? toPeer->GetParent()->ClientToScreen(CPoint()) : CPoint();
    // Moves the rectangle from one parent's coordinates to the other's by way of the screen. With
    // parents at (100,50) and (120,80), a place at (40,50) becomes (20,20), the same spot on
    // screen. A missing parent counts as origin (0,0).
    rect.OffsetRect(fromOrigin.x - toOrigin.x, fromOrigin.y - toOrigin.y);
    to->MoveWindow(rect);
}

int GetRadioIndex(HWND dialog, int firstId)
{
    const std::vector<CWndPeer*> radios = RadioGroup(dialog, firstId);
    for (size_t i = 0; i < radios.size(); ++i)
    {
        // Only BST_CHECKED counts; an indeterminate button is passed over.
        if (radios[i]->SendToWnd(BM_GETCHECK) == BST_CHECKED)
            return static_cast<int>(i);
    }
    return -1;
}

void SetRadioIndex(HWND dialog, int firstId, int index)
{
    const std::vector<CWndPeer*> radios = RadioGroup(dialog, firstId);
    // Every button of the group is written, so an index outside it, such as -1, leaves them all
    // unchecked.
    for (size_t i = 0; i < radios.size(); ++i)
        radios[i]->SendToWnd(BM_SETCHECK,
                             static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED);
}

void FocusDlgItem(HWND dialog, int id)
{
    if (CWnd* item = Item(dialog, id))
        item->SetFocus();
}

void ShowDlgItem(HWND dialog, int id, bool show)
{
    if (CWnd* item = Item(dialog, id))
        item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void ShowDlgItems(HWND dialog, const int* ids, bool show)
{
    for (const int* id = ids; id && *id != -1; ++id)
        ShowDlgItem(dialog, *id, show);
}

void DDX_FileExists(CDataExchange* pDX, const CString& path, int promptId)
{
    if (!pDX || !pDX->m_bSaveAndValidate || FileExists(path))
        return;
    CString prompt;
    // The test for -1 comes first, so that value is never looked up as a string id. A string that
    // fails to load falls back to the same built-in text.
    if (promptId == -1 || !LoadResString(static_cast<unsigned int>(promptId), prompt))
        prompt = "Unable to read from the specified file.";
    if (pDX->m_pDlgWnd)
        pDX->m_pDlgWnd->MessageBox(prompt, CString(), MB_OK);
    else
        AfxMessageBox(prompt, MB_OK);
    // Comes after the message, so the user has been told why the dialog stays open.
    pDX->Fail();
}
