// CDocPropertiesDlg: "Project Properties": the five descriptive texts of the project (title,
// subject, author, company and comments), written back on OK.
#pragma once

#include "platform/CString.h"
#include "platform/window/CDialog.h"

class CDocProperties;

class CDocPropertiesDlg : public CDialog
{
public:
    static constexpr UINT IDD = 191;
    static constexpr int IDC_AUTHOR = 10069;
    static constexpr int IDC_COMMENTS = 10070;
    static constexpr int IDC_COMPANY = 10071;
    static constexpr int IDC_SUBJECT = 10072;
    static constexpr int IDC_TITLE = 10073;

    CDocPropertiesDlg(CDocProperties& properties, CWnd* parent);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CDocProperties& m_properties;
    CString m_strTitle;
    CString m_strSubject;
    CString m_strAuthor;
    CString m_strCompany;
    CString m_strComments;
};
