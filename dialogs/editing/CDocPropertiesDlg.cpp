// The project properties dialog.
#include "dialogs/editing/CDocPropertiesDlg.h"

#include "document/CDocProperties.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

// Edits copies of the project's five texts: they are taken from the properties object when the
// dialog opens, exchanged with the controls, and copied back once OK has read the controls
// successfully. The object is held by reference, so it must outlive the dialog.
CDocPropertiesDlg::CDocPropertiesDlg(CDocProperties& properties, CWnd* parent)
    : CDialog(IDD, parent), m_properties(properties)
{
}

BOOL CDocPropertiesDlg::OnInitDialog()
{
    m_strTitle = m_properties.m_strTitle;
    m_strSubject = m_properties.m_strSubject;
    m_strAuthor = m_properties.m_strAuthor;
    m_strCompany = m_properties.m_strCompany;
    m_strComments = m_properties.m_strComments;
    // The members must be filled before this call, because the base class sends them to the
    // controls.
    return CDialog::OnInitDialog();
}

void CDocPropertiesDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_TITLE, m_strTitle);
    DDX_Text(pDX, IDC_SUBJECT, m_strSubject);
    DDX_Text(pDX, IDC_AUTHOR, m_strAuthor);
    DDX_Text(pDX, IDC_COMPANY, m_strCompany);
    DDX_Text(pDX, IDC_COMMENTS, m_strComments);
}

void CDocPropertiesDlg::OnOK()
{
    // A failed exchange keeps the dialog open and the project's texts untouched.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
    m_properties.m_strTitle = m_strTitle;
    m_properties.m_strSubject = m_strSubject;
    m_properties.m_strAuthor = m_strAuthor;
    m_properties.m_strCompany = m_strCompany;
    m_properties.m_strComments = m_strComments;
}
