// CModelErrorsDlg: the modeless "Model Check" window of a document. A tree on the left lists
// the check's categories with their counts and switches; the right side shows the page of the
// selected category. The window re-runs the check on demand, or follows the model by itself
// while "Automatic Update" is ticked, and leads from a finding to its object.
#pragma once

#include "foundation/IUpdateListener.h"

#include "platform/CString.h"
#include "platform/window/CDialog.h"
#include "platform/window/CImageList.h"
#include "platform/window/CTreeCtrl.h"

#include <array>
#include <memory>
#include <vector>

class CModelErrorSettings;
class CModelErrorsBasePage;
class CSorvikDoc;
class CUnitsTable;
struct NMHDR;

class CModelErrorsDlg : public CDialog, public IUpdateListener
{
public:
    /// One category of the tree and its page.
    struct CPageEntry
    {
        std::unique_ptr<CModelErrorsBasePage> page;
        CString caption;
        int bit = 0;
        HTREEITEM item = nullptr;
    };
    /// Page-table indices of the leaf categories, by the positions of ShowCategoryPage.
    static constexpr int kLeafCount = 7;
    /// Tree images: the two root kinds, then category off, on, and fixed on.
    static constexpr int kImageConflicts = 0;
    static constexpr int kImageWarnings = 1;
    static constexpr int kImageOff = 2;
    static constexpr int kImageOn = 3;
    static constexpr int kImageFixed = 4;

    CModelErrorsDlg(CSorvikDoc& document, CWnd* owner);
    ~CModelErrorsDlg() override;
    CModelErrorsDlg(const CModelErrorsDlg&) = delete;
    CModelErrorsDlg& operator=(const CModelErrorsDlg&) = delete;

    /// Creates the window modeless; it deletes itself when it goes.
    [[nodiscard]] BOOL CreateModeless();
    /// Stores the shown page's fields (stopping when they are refused), makes no object
    /// current, runs the check and shows the counts and the selected category's page.
    void RunCheck();
    /// The counts and the selected category's page follow the findings of a check that ran
    /// without the window.
    void RefreshFromModel();
    /// Shows the leaf page at `position` (0 to 6) without changing the tree's selection; the
    /// Mates page searches for `text`.
    void ShowCategoryPage(int position, const CString& text);
    /// Refills and shows the page of the page-table entry; hides every other page.
    void ShowPage(int index);
    /// Unit changes reach every page's labels.
    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override;

    CSorvikDoc& GetDocument() const { return m_document; }
    CTreeCtrl& GetTree() { return m_tree; }
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    const CPageEntry& GetPageEntry(int index) const { return m_pages.at(static_cast<size_t>(index)); }
    /// The page table's index of the shown page; -1 when none is shown.
    int GetShownPage() const { return m_nShownPage; }
    /// Where the window was when it last closed while the program runs (empty at first).
    static CRect& RememberedRect();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

    void OnTreeClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeSelChanging(NMHDR* pNMHDR, LRESULT* pResult);
    void OnUpdateButton();
    void OnAutomaticUpdate();

    DECLARE_MESSAGE_MAP()

private:
    void BuildTree();
    void RefreshTree();
    void SetCheckStateTree(HTREEITEM item, int state);
    /// The page-table index of the tree's selected item; -1 when none.
    int FindSelectedEntry() const;
    /// The selected category's page stores its fields; false when it refused them.
    bool StoreShownPage();
    void RememberRect();

    CSorvikDoc& m_document;
    CUnitsTable* m_pUnitsTable = nullptr;
    CModelErrorSettings& m_settings;
    int m_bModeless = 0;
    CTreeCtrl m_tree;
    CImageList m_images;
    std::vector<CPageEntry> m_pages;
    int m_bPageChangeAllowed = 1;
    /// The last selection change was refused by the page shown.
    int m_bSelectionRefused = 0;
    std::array<int, kLeafCount> m_positions{};
    int m_nShownPage = -1;
    CString m_strCannotSwitch;
};
