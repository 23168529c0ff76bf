// CWxDialogPeer: the title of a top-level dialog (a child dialog's label), its close and
// Escape requests turned into the layer's messages, the pre-translation of its keys, and its
// size fitted to what its collapsible controls leave.
#include "platform/wx/CWxDialogPeer.h"

#include "platform/wx/CWxHost.h"
#include "platform/wx/WxText.h"

#include "platform/IUiService.h"
#include "platform/window/CWnd.h"
#include "platform/window/WindowMessages.h"

#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <algorithm>

CString CWxDialogPeer::GetText() const
{
    if (!m_window)
        return CString();
    if (auto* tlw = dynamic_cast<wxTopLevelWindow*>(m_window))
        return FromWx(tlw->GetTitle());
    return FromWx(m_window->GetLabel());
}

void CWxDialogPeer::SetText(const CString& text)
{
    if (!m_window)
        return;
    const CPushGuard guard(m_pushing);
    if (auto* tlw = dynamic_cast<wxTopLevelWindow*>(m_window))
        tlw->SetTitle(ToWx(text));
    else
        m_window->SetLabel(ToWx(text));
}

void CWxDialogPeer::FitToLayout()
{
    wxSizer* sizer = m_window ? m_window->GetSizer() : nullptr;
    if (!sizer)
        return;
    if (!m_window->IsTopLevel())
    {
        // A child dialog keeps the place its parent gave it.
        m_window->Layout();
        return;
    }
    const wxSize needed = sizer->ComputeFittingClientSize(m_window);
    const bool resizable = (m_window->GetWindowStyleFlag() & wxRESIZE_BORDER) != 0;
    const wxSize now = m_window->GetClientSize();
    const wxSize floor = resizable ? now : m_templateClientSize;
    m_window->SetMinClientSize(needed);
    m_window->SetClientSize(std::max(needed.x, floor.x), std::max(needed.y, floor.y));
    ApplyMinTrackSize();
    m_window->Layout();
    // Groups hidden before the dialog appears (by its OnInitDialog) leave it centred still.
    if (!m_window->IsShown() && (GetStyle() & DS_CENTER))
        m_window->CentreOnParent();
}

void CWxDialogPeer::SetMinTrackSize(CSize size)
{
    CWxPeer::SetMinTrackSize(size);
    ApplyMinTrackSize();
}

void CWxDialogPeer::ApplyMinTrackSize()
{
    const CSize track = GetMinTrackSize();
    if (!m_window || !m_window->IsTopLevel() || (track.cx <= 0 && track.cy <= 0))
        return;
    const wxSize least = m_window->GetMinSize();
    const wxSize wanted(std::max(least.x, track.cx), std::max(least.y, track.cy));
    m_window->SetMinSize(wanted);
    const wxSize now = m_window->GetSize();
    if (now.x < wanted.x || now.y < wanted.y)
        m_window->SetSize(std::max(now.x, wanted.x), std::max(now.y, wanted.y));
}

CWndPeer* CWxDialogPeer::KeyTarget() const
{
    for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
    {
        if (w == m_window)
            break;
        if (CWndPeer* peer = m_host.PeerOf(w))
            return peer;
        if (w->IsTopLevel())
            break;
    }
    return const_cast<CWxDialogPeer*>(this);
}

bool CWxDialogPeer::FocusIsOneLineEdit() const
{
    // Only the dialog's own controls: the toolkit's in-place editors of trees and grids are
    // edits too, and end their edit on Enter themselves.
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus || !m_host.PeerOf(focus))
        return false;
    if (const auto* edit = dynamic_cast<const wxTextCtrl*>(focus))
        return !edit->IsMultiLine();
    return dynamic_cast<const wxComboBox*>(focus) != nullptr;
}

bool CWxDialogPeer::FocusWantsAllKeys() const
{
    CWndPeer* target = KeyTarget();
    CWnd* wnd = target && target != this ? target->GetSubclass() : nullptr;
    if (!wnd || !wnd->FindMessageEntry(WM_GETDLGCODE, 0, 0))
        return false;
    return (wnd->SendMessage(WM_GETDLGCODE) & DLGC_WANTALLKEYS) != 0;
}

void CWxDialogPeer::BindKindEvents()
{
    On(wxEVT_CLOSE_WINDOW,
       [this](wxCloseEvent& e)
       {
           if (!e.CanVeto())
           {
               e.Skip();
               return;
           }
           e.Veto();
           SendToWnd(WM_CLOSE);
       });
    // A key goes down anywhere in the dialog: the hook comes before the control's own key
    // events, so the filters of the focus window and its parents see it first, as the
    // dialog's keys must work wherever the focus is. A child dialog's keys reach the
    // top-level dialog's hook, which offers them once.
    On(wxEVT_CHAR_HOOK,
       [this](wxKeyEvent& e)
       {
           if (GetParent())
           {
               e.Skip();
               return;
           }
           const UINT key = VirtualKeyOf(e);
           if (key != 0 &&
               KeyTarget()->PreTranslate(KeyDownMessageOf(e, key), key, KeyDownDataOf(e)))
               return;
           // Esc cancels the dialog unless the window with the focus takes every key (an
           // in-place cell editor, whose Esc ends its own edit only).
           if (e.GetKeyCode() == WXK_ESCAPE && IsWindow(GetHandle()) && !FocusWantsAllKeys())
           {
               SendToWnd(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
               return;
           }
           // Enter in a one-line edit sends the default button's command, as the system's
           // dialogs do: the toolkit clicks a shown default button itself; a hidden one (the
           // OK of a bar without buttons, that applies what was typed into it) is sent here,
           // and IDOK where there is none. A disabled default button takes nothing.
           const auto* topLevel = dynamic_cast<const wxTopLevelWindow*>(m_window);
           const wxWindow* byDefault = topLevel ? topLevel->GetDefaultItem() : nullptr;
           if ((e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER) && topLevel &&
               !(byDefault && byDefault->IsShown()) && IsWindow(GetHandle()) &&
               FocusIsOneLineEdit() && !FocusWantsAllKeys())
           {
               if (!byDefault)
                   SendToWnd(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
               else if (byDefault->IsEnabled())
                   SendToWnd(WM_COMMAND, MAKEWPARAM(byDefault->GetId(), BN_CLICKED), 0);
               return;
           }
           e.Skip();
       });
}
