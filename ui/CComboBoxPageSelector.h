// CComboBoxPageSelector: a drop-down list as the page selector of a CMultiPageAdaptor: one
// entry per page, and the page of the entry the user picks is shown.
#pragma once

#include "ui/IPageSelectorItf.h"

#include "platform/window/CComboBox.h"

class IMultiPageAdaptorItf;

class CComboBoxPageSelector : public CComboBox, public IPageSelectorItf
{
    DECLARE_DYNAMIC(CComboBoxPageSelector)

public:
    CComboBoxPageSelector() = default;
    ~CComboBoxPageSelector() override = default;

    /// Appends the title; an empty title adds nothing.
    void AddItem(const CString& title, CWnd* page) override;
    void SelectItem(int index) override;
    /// Only the adaptor is kept.
    void SetAdaptor(IMultiPageAdaptorItf* adaptor, CWnd* parent, int placeholderId) override;

protected:
    BOOL OnSelChange();

    DECLARE_MESSAGE_MAP()

private:
    IMultiPageAdaptorItf* m_pAdaptor = nullptr;
};
