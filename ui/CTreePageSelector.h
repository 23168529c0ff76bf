// CTreePageSelector: a tree as the page selector of a CMultiPageAdaptor. Each page's title is
// a path of backslash-separated names; the folders along it are made once and shared, so the
// pages form a tree. Picking a page's item shows the page; picking a folder that is no page's
// item shows none.
#pragma once

#include "ui/IPageSelectorItf.h"

#include "platform/window/CTreeCtrl.h"

#include <vector>

class IMultiPageAdaptorItf;

class CTreePageSelector : public CTreeCtrl, public IPageSelectorItf
{
    DECLARE_DYNAMIC(CTreePageSelector)

public:
    CTreePageSelector() = default;
    ~CTreePageSelector() override = default;

    /// Inserts the title's path and takes its last item as the next page's (one item may
    /// stand for several pages: the first of them is shown).
    void AddItem(const CString& title, CWnd* page) override;
    /// Selects the page's item without telling the adaptor; an index of no page selects
    /// nothing.
    void SelectItem(int index) override;
    /// Only the adaptor is kept.
    void SetAdaptor(IMultiPageAdaptorItf* adaptor, CWnd* parent, int placeholderId) override;

    /// Finds or appends each name of the backslash-separated path below the one before
    /// (names compared exactly); the last one's item. Null for an empty path.
    HTREEITEM InsertPath(const CString& path);
    /// The page items in page order.
    const std::vector<HTREEITEM>& GetPageItems() const { return m_pageItems; }

protected:
    BOOL OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    /// The child of `parent` named `name`, appended when there is none.
    HTREEITEM FindOrInsert(HTREEITEM parent, const CString& name);

    IMultiPageAdaptorItf* m_pAdaptor = nullptr;
    std::vector<HTREEITEM> m_pageItems;
    /// Set while the selector selects an item itself.
    bool m_selecting = false;
};
