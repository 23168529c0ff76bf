// CChipPropsTabs: the tab panel of one package type: a tab control over the type's pages,
// placed over a placeholder of its host (the package properties dialog, or the packages
// library browser). The panel hands a layout to its pages and back, checks them page by page
// (each type adds its cross-page relations), and remembers, for the whole run and per type,
// the page last shown.
#pragma once

#include "dialogs/packages/CChipEditPage.h"

#include "dialogs/properties/CDlgPanelBase.h"
#include "ui/CMultiPageAdaptor.h"
#include "ui/CTabPageSelector.h"

#include <memory>
#include <vector>

class CChipObjLayout;
class IModelDocument;

class CChipPropsTabs : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CChipPropsTabs)

public:
    static constexpr UINT kTemplate = 4931;
    static constexpr int IDC_TABS = 12917;
    static constexpr int IDC_PAGE_PLACE = 13099;

    /// `rememberedPage`: the type's page index, kept for the whole run.
    CChipPropsTabs(IModelDocument* document, int& rememberedPage);
    ~CChipPropsTabs() override;

    /// Creates the panel over the host's placeholder; the library browser's placeholder makes
    /// the panel (and its pages) work without a document.
    virtual BOOL Create(int placeholderId, CWnd* host);
    /// The pages' fields into the layout, in page order; false at the first page that fails.
    virtual bool SaveToLayout(CChipObjLayout& layout);
    /// Every page loads from the layout.
    virtual void LoadFromLayout(const CChipObjLayout& layout);
    virtual void SetReadOnly(bool readOnly);
    virtual void UpdateUnits();
    /// Whether "Material..." applies to the page now shown.
    virtual bool CanEditMaterial() const { return false; }
    /// Hiding saves the shown page's fields, showing reloads them.
    virtual void Show(bool show);

    /// The page now shown gets the host's material command; false when no page is shown.
    bool EditMaterial();

    BOOL ValidateData() override;
    void UpdateUnitLabels() override { UpdateUnits(); }
    void DoDataExchange(CDataExchange* pDX) override;

    bool IsInLibraryHost() const { return m_bInLibraryHost != 0; }
    CMultiPageAdaptor& GetAdaptor() { return m_adaptor; }
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CChipEditPage* GetPage(int index) const;
    int GetCurrentPage() const { return m_adaptor.GetCurrentPage(); }
    /// The page shown, or -1 before the panel is made.
    int GetShownPage() const;

protected:
    BOOL OnInitDialog() override;
    /// A page and its tab title (a string id).
    void AddPage(std::unique_ptr<CChipEditPage> page, unsigned int titleId, const char* title);
    /// Shows the page and runs its own checks.
    BOOL CheckPage(int index);
    /// Shows the page, tells message `messageId` and focuses the page's control; FALSE.
    BOOL RefusePage(int index, unsigned int messageId, int controlId);
    /// Each page in order (the page shown when it runs), then the page shown before is shown
    /// again; the family's cross checks come in between through CheckAfterPage.
    BOOL CheckAllPages();
    /// The family's cross checks after the page's own; FALSE refuses.
    virtual BOOL CheckAfterPage(int /*index*/) { return TRUE; }
    /// A field's value on a table-driven page (0 for other pages).
    double PageValue(int page, int id) const;
    /// Refuses (RefusePage) unless `holds`.
    BOOL Require(bool holds, int page, unsigned int messageId, int controlId)
    {
        return holds ? TRUE : RefusePage(page, messageId, controlId);
    }
    /// The length, width and thickness fields of a part's page.
    struct TPartFields
    {
        int page;
        int length;
        int width;
        int thickness;
    };
    /// The die of a lead-frame package shorter, narrower and thinner than the limits, else
    /// "The die size must be smaller than the mold size." on the first field that is not.
    BOOL RequireDieInside(const TPartFields& die, double length, double width,
                          double thickness);
    /// The paddle shorter and narrower than the limits, and it and the attach (`attach`, on
    /// the paddle's page) thinner than half of what the mold leaves beside the die.
    BOOL RequirePaddleInside(const TPartFields& paddle, int attach, double length, double width,
                             double moldThickness, double dieThickness);
    LRESULT OnPageChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    IModelDocument* m_pDocument;
    CWnd* m_pHost = nullptr;
    int m_nPlaceholderId = 0;
    int m_bInLibraryHost = 0;
    int m_bReadOnly = 0;

private:
    struct TPageEntry
    {
        std::unique_ptr<CChipEditPage> page;
        unsigned int titleId;
        const char* title;
    };
    std::vector<TPageEntry> m_pages;
    CTabPageSelector m_tabs;
    CMultiPageAdaptor m_adaptor;
    int& m_rememberedPage;
};
