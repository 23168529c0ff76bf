// IPageSelectorItf: the control that shows the titles of a dialog's pages and reports the
// user's choice to the page adaptor (a tab control, CTabPageSelector).
#pragma once

#include "platform/CString.h"

class CWnd;
class IMultiPageAdaptorItf;

class IPageSelectorItf
{
public:
    /// Adds the title of the next page at the end.
    virtual void AddItem(const CString& title, CWnd* page) = 0;
    /// Marks the page of the index as chosen, without telling the adaptor.
    virtual void SelectItem(int index) = 0;
    /// The adaptor to tell of the user's choices, the dialog and its placeholder control.
    virtual void SetAdaptor(IMultiPageAdaptorItf* adaptor, CWnd* parent, int placeholderId) = 0;

protected:
    ~IPageSelectorItf() = default;
};
