// The texture mapping dialog. A stretched texture has no scale to speak of, so the scale field
// is then neither editable nor checked.
#include "common/textures/CTexturePropsDlg.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

BEGIN_MESSAGE_MAP(CTexturePropsDlg, CDialog)
    ON_BN_CLICKED(IDC_STRETCH, OnStretchClicked)
END_MESSAGE_MAP()

CTexturePropsDlg::CTexturePropsDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

BOOL CTexturePropsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    EnableScale();
    return TRUE;
}

void CTexturePropsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_STRETCH, m_bStretch);
    if (pDX->m_bSaveAndValidate && m_bStretch)
        return;
    DDX_Text(pDX, IDC_SCALE, m_dScale);
    DDV_MinMaxDouble(pDX, m_dScale, kMinScale, kMaxScale);
}

void CTexturePropsDlg::OnStretchClicked()
{
    EnableScale();
}

void CTexturePropsDlg::EnableScale()
{
    if (CWnd* scale = GetDlgItem(IDC_SCALE))
        scale->EnableWindow(IsDlgButtonChecked(IDC_STRETCH) == BST_UNCHECKED);
}
