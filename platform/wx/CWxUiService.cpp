// CWxUiService: the framework's button sets and icons on wxMessageDialog, and the queued
// answers that stand in for a click.
#include "platform/wx/CWxUiService.h"

#include "platform/wx/WxText.h"

// Takes the answer from the first source that applies: the queue, then a default when no
// application object exists to show a dialog, then a modal dialog. For the dialog, the type bits
// are split into button set, default button and icon and become toolkit style flags. Sets the
// toolkit lacks borrow its yes, no and cancel buttons.
int CWxUiService::MessageBox(const CString& text, const CString& caption, unsigned int type)
{
    if (m_queued.GetPendingAnswerCount() > 0)
        return m_queued.MessageBox(text, caption, type);
    if (!wxTheApp)
        return DefaultMessageBoxAnswer(type);
    long style = 0;
    const unsigned int kind = type & MB_TYPEMASK;
    // Counts from zero: MB_DEFBUTTON2 is 0x100, so def is 1 and the second button gets the
    // default.
    const unsigned int def = (type & MB_DEFMASK) >> 8;
    switch (kind)
    {
    case MB_OKCANCEL:
        style = wxOK | wxCANCEL | (def == 1 ? wxCANCEL_DEFAULT : 0);
        break;
    case MB_YESNO:
    case MB_RETRYCANCEL:
        style = wxYES_NO | (def == 1 ? wxNO_DEFAULT : 0);
        break;
    case MB_YESNOCANCEL:
    case MB_ABORTRETRYIGNORE:
        style = wxYES_NO | wxCANCEL | (def == 1 ? wxNO_DEFAULT : def == 2 ? wxCANCEL_DEFAULT : 0);
        break;
    default:
        // An unlisted button set also ends here, with OK alone and def ignored.
        style = wxOK;
        break;
    }
    switch (type & MB_ICONMASK)
    {
    case MB_ICONERROR:
        style |= wxICON_ERROR;
        break;
    case MB_ICONQUESTION:
        style |= wxICON_QUESTION;
        break;
    case MB_ICONWARNING:
        style |= wxICON_WARNING;
        break;
    case MB_ICONINFORMATION:
        style |= wxICON_INFORMATION;
        break;
    default:
        break;
    }
    wxMessageDialog box(wxGetActiveWindow(), ToWx(text), ToWx(caption), style);
    // New labels leave the button ids unchanged: "Retry" still returns wxID_YES, so the switch
    // below must use the same pairing.
    if (kind == MB_RETRYCANCEL)
        box.SetYesNoLabels("&Retry", "Cancel");
    else if (kind == MB_ABORTRETRYIGNORE)
        box.SetYesNoCancelLabels("&Abort", "&Retry", "&Ignore");
    const int answer = box.ShowModal();
    switch (answer)
    {
    case wxID_YES:
        return kind == MB_RETRYCANCEL ? IDRETRY : kind == MB_ABORTRETRYIGNORE ? IDABORT : IDYES;
    case wxID_NO:
        return kind == MB_RETRYCANCEL ? IDCANCEL : kind == MB_ABORTRETRYIGNORE ? IDRETRY : IDNO;
    case wxID_CANCEL:
        return kind == MB_ABORTRETRYIGNORE ? IDIGNORE : IDCANCEL;
    default:
        return IDOK;
    }
}
