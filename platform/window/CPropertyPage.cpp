// CPropertyPage: activation, apply and modified state.
#include "platform/window/CPropertyPage.h"

#include "platform/window/CDialogTemplate.h"
#include "platform/window/CPropertySheet.h"

// Supplies the page's side of the sheet's protocol: the sheet calls the activation, apply and
// reset handlers, and the page reaches back through m_pSheet, which is null while it belongs to no
// sheet.
IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate, nullptr)
{
    (void)nIDCaption;
    m_bChildWindow = true;
}

BOOL CPropertyPage::OnSetActive()
{
    // The sheet also reads this flag to tell whether the page was shown, so an override should
    // call this base method.
    if (m_bFirstSetActive)
        m_bFirstSetActive = false;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    // The Apply button is not touched here; the sheet refreshes it after its loop over the pages.
    m_bModified = FALSE;
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    m_bModified = bChanged;
    if (m_pSheet)
        m_pSheet->UpdateApplyButton();
}

CString CPropertyPage::GetCaption()
{
    if (!m_strCaption.IsEmpty())
        return m_strCaption;
    const CDialogTemplate* tpl = GetDialogTemplate();
    return tpl ? tpl->m_caption : CString();
}

LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam)
{
    return m_pSheet ? m_pSheet->QuerySiblings(wParam, lParam, this) : 0;
}
