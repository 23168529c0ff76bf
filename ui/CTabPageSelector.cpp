// CTabPageSelector: tabs for the page titles; the user's pick shows its page.
#include "ui/CTabPageSelector.h"

#include "ui/IMultiPageAdaptorItf.h"

IMPLEMENT_DYNAMIC(CTabPageSelector, CTabCtrl)

BEGIN_MESSAGE_MAP(CTabPageSelector, CTabCtrl)
    ON_NOTIFY_REFLECT_EX(TCN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

void CTabPageSelector::AddItem(const CString& title, CWnd* page)
{
    (void)page;
    InsertItem(GetItemCount(), title);
}

void CTabPageSelector::SelectItem(int index)
{
    SetCurSel(index);
}

void CTabPageSelector::SetAdaptor(IMultiPageAdaptorItf* adaptor, CWnd* parent, int placeholderId)
{
    (void)parent;
    (void)placeholderId;
    m_pAdaptor = adaptor;
}

BOOL CTabPageSelector::OnSelChange(NMHDR* pNMHDR, LRESULT* pResult)
{
    (void)pNMHDR;
    if (m_pAdaptor)
        m_pAdaptor->ShowPage(GetCurSel());
    *pResult = 0;
    // The selector handles the change for its dialog: the dialog is not told again.
    return TRUE;
}
