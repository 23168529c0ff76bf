// CMultiPageAdaptor: page list, switching and the pages' part in the dialog's exchange.
#include "ui/CMultiPageAdaptor.h"

#include "ui/IPageSelectorItf.h"

#include "platform/CUserException.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/CDialog.h"

// Keeps a list of child dialogs laid over a placeholder control, swaps them by hiding one and
// showing the next, and runs their UpdateData as part of the dialog's exchange. Attach has to run
// before AddPage, which places pages by the rectangle measured here and hands their titles to the
// selector stored here. m_nCurrentPage, -1 until a page is added, is shared by switching and
// saving.
void CMultiPageAdaptor::Attach(IPageSelectorItf* selector, CWnd* parent, int placeholderId,
                               BOOL notifyParent)
{
    m_pSelector = selector;
    if (m_pSelector)
        m_pSelector->SetAdaptor(this, parent, placeholderId);
    m_pParent = parent;
    m_nPlaceholderId = placeholderId;
    m_nNotifyParent = notifyParent ? 1 : 0;
    m_rcPlaceholder = CRect();
    if (CWnd* placeholder = parent ? parent->GetDlgItem(placeholderId) : nullptr)
    {
        placeholder->GetWindowRect(&m_rcPlaceholder);
        parent->ScreenToClient(&m_rcPlaceholder);
    }
}

CDialog* CMultiPageAdaptor::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

void CMultiPageAdaptor::AddPage(const CString& title, CDialog* page)
{
    // A null page is dropped before the selector hears of it, so the selector's items and m_pages
    // keep the same indices.
    if (!page)
        return;
    if (m_pSelector)
        m_pSelector->AddItem(title, page);
    m_pages.push_back(page);
    if (m_pages.size() == 1)
    {
        // Set before SelectItem, so a selector that answers with ShowPage(0) finds the page
        // current already and changes nothing.
        m_nCurrentPage = 0;
        if (m_pSelector)
            m_pSelector->SelectItem(0);
        page->ShowWindow(SW_SHOW);
    }
    else
        page->ShowWindow(SW_HIDE);
    const CWnd* placeholder = m_pParent ? m_pParent->GetDlgItem(m_nPlaceholderId) : nullptr;
    page->SetWindowPos(placeholder, m_rcPlaceholder.left, m_rcPlaceholder.top,
                       m_rcPlaceholder.Width(), m_rcPlaceholder.Height(), SWP_NOACTIVATE);
}

void CMultiPageAdaptor::ShowPage(int index)
{
    // An index past the pages would show nothing and leave the adaptor pointing nowhere.
    if (index == m_nCurrentPage || index >= GetPageCount())
        return;
    if (CDialog* current = GetPage(m_nCurrentPage))
        current->ShowWindow(SW_HIDE);
    m_nCurrentPage = index;
    if (CDialog* page = GetPage(index))
        page->ShowWindow(SW_SHOW);
    if (m_nNotifyParent && m_pParent)
        m_pParent->PostMessage(kPageChangedMessage, static_cast<WPARAM>(index), 0);
}

void CMultiPageAdaptor::SelectPage(int index)
{
    ShowPage(index);
    if (m_pSelector)
        m_pSelector->SelectItem(index);
}

void CMultiPageAdaptor::DoDataExchange(CDataExchange* pDX, BOOL allPages)
{
    const BOOL saving = pDX->m_bSaveAndValidate;
    if (saving && !allPages)
    {
        CDialog* current = GetPage(m_nCurrentPage);
        // The page's own exchange has focused its failing field already.
        if (current && !current->UpdateData(TRUE))
            throw CUserException();
        return;
    }
    // Saving walks through the pages with ShowPage and comes back to this one at the end. With
    // three pages and page 1 current it shows 0, 1, 2 and 1 again, posting four page changes if
    // the dialog asked for them.
    const int previous = m_nCurrentPage;
    for (int i = 0; i < GetPageCount(); ++i)
    {
        if (saving)
            ShowPage(i);
        if (!m_pages[static_cast<size_t>(i)]->UpdateData(saving))
        {
            // The failing page stays shown; its tab is marked, so title and page agree.
            if (saving && m_pSelector)
                m_pSelector->SelectItem(i);
            throw CUserException();
        }
    }
    if (saving)
        ShowPage(previous);
}
