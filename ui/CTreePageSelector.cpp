// CTreePageSelector: page paths as tree items; the user's pick shows the page of its item.
#include "ui/CTreePageSelector.h"

#include "ui/IMultiPageAdaptorItf.h"
#include "ui/TFlagScope.h"

#include <algorithm>
#include <string>

// Maps page indexes to tree items and back. AddItem turns a title into a branch and appends its
// last item to m_pageItems, so a page's index is its position there and pages must be added in the
// adaptor's order. SelectItem goes from index to item with m_selecting raised; OnSelChanged goes
// from the picked item to an index for ShowPage. The flag keeps the first from setting off the
// second.
IMPLEMENT_DYNAMIC(CTreePageSelector, CTreeCtrl)

BEGIN_MESSAGE_MAP(CTreePageSelector, CTreeCtrl)
    ON_NOTIFY_REFLECT_EX(TVN_SELCHANGED, OnSelChanged)
END_MESSAGE_MAP()

void CTreePageSelector::AddItem(const CString& title, CWnd* page)
{
    (void)page;
    // An empty title stores a null item, which keeps the indexes of later pages aligned.
    m_pageItems.push_back(InsertPath(title));
}

void CTreePageSelector::SelectItem(int index)
{
    if (index < 0 || index >= static_cast<int>(m_pageItems.size()))
        return;
    const TFlagScope selecting(m_selecting, true);
    (void)CTreeCtrl::SelectItem(m_pageItems[static_cast<std::size_t>(index)]);
}

void CTreePageSelector::SetAdaptor(IMultiPageAdaptorItf* adaptor, CWnd* parent, int placeholderId)
{
    (void)parent;
    (void)placeholderId;
    m_pAdaptor = adaptor;
}

HTREEITEM CTreePageSelector::FindOrInsert(HTREEITEM parent, const CString& name)
{
    for (HTREEITEM child = GetChildItem(parent); child; child = GetNextSiblingItem(child))
        if (GetItemText(child) == name)
            return child;
    return InsertItem(name, parent, TVI_LAST);
}

HTREEITEM CTreePageSelector::InsertPath(const CString& path)
{
    const std::string text = static_cast<const char*>(path);
    if (text.empty())
        return nullptr;
    HTREEITEM item = TVI_ROOT;
    std::size_t start = 0;
    while (true)
    {
        // For "Audio\Input" the first pass finds the backslash at 5, takes "Audio" and moves start
        // to 6; the second finds none, takes "Input" and returns its item.
        const std::size_t slash = text.find('\\', start);
        const std::string name =
            text.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        item = FindOrInsert(item, CString(name.c_str()));
        if (slash == std::string::npos || !item)
            return item;
        start = slash + 1;
    }
}

BOOL CTreePageSelector::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (m_selecting || !m_pAdaptor)
        return TRUE;
    const auto* change = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
    // A plain folder is not in the list and gives -1.
    const auto found = std::find(m_pageItems.begin(), m_pageItems.end(), change->itemNew.hItem);
    m_pAdaptor->ShowPage(
        found == m_pageItems.end() ? -1 : static_cast<int>(found - m_pageItems.begin()));
    // The selector handles the change for its dialog: the dialog is not told again.
    return TRUE;
}
