// CMultiPageAdaptor: shows one of a dialog's child dialogs ("pages") at a time where the
// dialog's placeholder control lies, switched by a page selector, and runs the pages' data
// exchange as part of the dialog's. The pages belong to the dialog; the adaptor only keeps
// their list. A dialog that asked for it hears of every page change as a posted
// kPageChangedMessage (wParam: the new page's index).
#pragma once

#include "ui/IMultiPageAdaptorItf.h"

#include "platform/paint/GdiTypes.h"
#include "platform/window/WinTypes.h"

#include <vector>

class CDataExchange;
class CDialog;
class CString;
class CWnd;
class IPageSelectorItf;

class CMultiPageAdaptor : public IMultiPageAdaptorItf
{
public:
    static constexpr UINT kPageChangedMessage = 2143;

    CMultiPageAdaptor() = default;
    CMultiPageAdaptor(const CMultiPageAdaptor&) = delete;
    CMultiPageAdaptor& operator=(const CMultiPageAdaptor&) = delete;
    virtual ~CMultiPageAdaptor() = default;

    /// Binds the selector and the dialog, and takes the placeholder's rectangle in the
    /// dialog's client coordinates. `notifyParent`: post each page change to the dialog.
    void Attach(IPageSelectorItf* selector, CWnd* parent, int placeholderId, BOOL notifyParent);
    /// Adds a page with its title. The first page is shown and selected, later ones hidden;
    /// each lies on the placeholder's rectangle, behind the placeholder.
    void AddPage(const CString& title, CDialog* page);
    /// Shows the page and hides the current one; an index beyond the pages is ignored.
    void ShowPage(int index) override;
    /// As ShowPage, and the selector marks the page too.
    void SelectPage(int index);
    /// Loading, or saving with `allPages`, exchanges every page in order (a page being saved
    /// is shown first, so a field that fails is seen with its focus, and stays shown); saving
    /// without it saves only the current page. A page that fails fails `pDX`'s exchange.
    void DoDataExchange(CDataExchange* pDX, BOOL allPages);

    int GetCurrentPage() const { return m_nCurrentPage; }
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CDialog* GetPage(int index) const;
    const CRect& GetPlaceholderRect() const { return m_rcPlaceholder; }

private:
    IPageSelectorItf* m_pSelector = nullptr;
    CWnd* m_pParent = nullptr;
    int m_nCurrentPage = -1;
    std::vector<CDialog*> m_pages;
    CRect m_rcPlaceholder;
    int m_nPlaceholderId = 0;
    int m_nNotifyParent = 0;
};
