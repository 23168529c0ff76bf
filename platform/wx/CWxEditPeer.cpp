// CWxEditPeer: text, read-only style and notifications of an edit control.
#include "platform/wx/CWxEditPeer.h"

#include "platform/wx/WxText.h"

#include <wx/textctrl.h>

// Carries text and the read-only flag from the layer to a wxTextCtrl, and the widget's events back
// as EN_CHANGE, EN_SETFOCUS and EN_KILLFOCUS. SetText holds m_pushing while it writes, and the
// text handler stays silent while that is set.
CString CWxEditPeer::GetText() const
{
    if (!m_window)
        return CString();
    return FromWx(static_cast<wxTextCtrl*>(m_window)->GetValue());
}

void CWxEditPeer::SetText(const CString& text)
{
    if (!m_window)
        return;
    const CPushGuard guard(m_pushing);
    auto* edit = static_cast<wxTextCtrl*>(m_window);
    const int limit = GetLimitText();
    // A limit of zero or less means no limit; with a limit of 3, "abcde" is shown as "abc".
    // ChangeValue, unlike SetValue, raises no wxEVT_TEXT.
    edit->ChangeValue(ToWx(limit > 0 ? text.Left(limit) : text));
    edit->SetInsertionPointEnd();
}

void CWxEditPeer::OnStyleChanged(DWORD oldStyle)
{
    if (!m_window)
        return;
    // The XOR keeps only the bits that differ, so the widget is touched only when ES_READONLY
    // itself flips.
    if ((oldStyle ^ GetStyle()) & ES_READONLY)
        static_cast<wxTextCtrl*>(m_window)->SetEditable(!(GetStyle() & ES_READONLY));
}

void CWxEditPeer::BindKindEvents()
{
    // A change the back end makes itself is not the user's.
    On(wxEVT_TEXT,
       [this](wxCommandEvent&)
       {
           if (!m_pushing)
               NotifyCommand(EN_CHANGE);
       });
    On(wxEVT_SET_FOCUS,
       [this](wxFocusEvent& e)
       {
           e.Skip();
           NotifyCommand(EN_SETFOCUS);
       });
    On(wxEVT_KILL_FOCUS,
       [this](wxFocusEvent& e)
       {
           e.Skip();
           NotifyCommand(EN_KILLFOCUS);
       });
}
