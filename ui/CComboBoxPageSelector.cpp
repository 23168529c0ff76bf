// CComboBoxPageSelector: list entries for the page titles; the user's pick shows its page.
#include "ui/CComboBoxPageSelector.h"

#include "ui/IMultiPageAdaptorItf.h"

IMPLEMENT_DYNAMIC(CComboBoxPageSelector, CComboBox)

BEGIN_MESSAGE_MAP(CComboBoxPageSelector, CComboBox)
    ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

void CComboBoxPageSelector::AddItem(const CString& title, CWnd* page)
{
    (void)page;
    if (!title.IsEmpty())
        (void)AddString(title);
}

void CComboBoxPageSelector::SelectItem(int index)
{
    (void)SetCurSel(index);
}

void CComboBoxPageSelector::SetAdaptor(IMultiPageAdaptorItf* adaptor, CWnd* parent,
                                       int placeholderId)
{
    (void)parent;
    (void)placeholderId;
    m_pAdaptor = adaptor;
}

BOOL CComboBoxPageSelector::OnSelChange()
{
    if (m_pAdaptor)
        m_pAdaptor->ShowPage(GetCurSel());
    // The selector handles the change for its dialog: the dialog is not told again.
    return TRUE;
}
