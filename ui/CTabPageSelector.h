// CTabPageSelector: a tab control as the page selector of a CMultiPageAdaptor: one tab per
// page, and the page of the tab the user picks is shown.
#pragma once

#include "ui/IPageSelectorItf.h"

#include "platform/window/CTabCtrl.h"

class IMultiPageAdaptorItf;

class CTabPageSelector : public CTabCtrl, public IPageSelectorItf
{
    DECLARE_DYNAMIC(CTabPageSelector)

public:
    CTabPageSelector() = default;
    ~CTabPageSelector() override = default;

    void AddItem(const CString& title, CWnd* page) override;
    void SelectItem(int index) override;
    /// Only the adaptor is kept: the tabs need neither the dialog nor the placeholder.
    void SetAdaptor(IMultiPageAdaptorItf* adaptor, CWnd* parent, int placeholderId) override;

protected:
    BOOL OnSelChange(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    IMultiPageAdaptorItf* m_pAdaptor = nullptr;
};
