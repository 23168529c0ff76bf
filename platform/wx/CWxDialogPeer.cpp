// CWxDialogPeer: the title of a top-level dialog (a child dialog's label), and its close and
// Escape requests turned into the layer's messages.
#include "platform/wx/CWxDialogPeer.h"

#include "platform/wx/WxText.h"

#include "platform/IUiService.h"

#include <wx/toplevel.h>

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
    On(wxEVT_CHAR_HOOK,
       [this](wxKeyEvent& e)
       {
           if (e.GetKeyCode() == WXK_ESCAPE && !GetParent())
           {
               SendToWnd(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
               return;
           }
           e.Skip();
       });
}
