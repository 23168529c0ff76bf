// CAboutDlg: fills the title, the product line and the versions box on opening.
#include "app/frame/CAboutDlg.h"

#include "app/frame/AppDialogIds.h"

#include "platform/CStringTable.h"

CAboutDlg::CAboutDlg(const CString& appName, const CString& versions, BOOL b64Bit, CWnd* pParentWnd)
    : CDialog(IDD_ABOUTBOX, pParentWnd), m_appName(appName), m_versions(versions), m_b64Bit(b64Bit)
{
}

CString CAboutDlg::FormatVersionsText(const CString& versions, BOOL b64Bit)
{
    CString bits = LoadResString(IDS_ABOUT_OS_BITS);
    bits.Replace("%d", b64Bit ? "64" : "32");
    return versions + bits;
}

BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString title = LoadResString(IDS_ABOUT_TITLE);
    title.Replace("%s", m_appName.GetString());
    SetWindowText(title);
    // The product line's template holds two places that nothing fills: they are dropped so
    // the line reads as the product's name alone.
    CString product = GetDlgItemText(IDC_ABOUT_PRODUCT);
    product.Replace("%s", "");
    product.Trim();
    SetDlgItemText(IDC_ABOUT_PRODUCT, product);
    SetDlgItemText(IDC_ABOUT_VERSIONS, FormatVersionsText(m_versions, m_b64Bit));
    GotoDlgCtrl(GetDlgItem(IDOK));
    // The focus was placed here.
    return FALSE;
}
