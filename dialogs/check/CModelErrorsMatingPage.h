// CModelErrorsMatingPage: the Mates page of the Model Check window. It lists the document's
// mate anchors and, for the selected one, its members, aligned or broken, searched by name and
// filtered to the broken ones; it moves mated objects back onto their anchors and deletes
// mates. It reads the document's mates, not the check's findings.
#pragma once

#include "dialogs/check/CModelErrorsBasePage.h"

#include "check/CModelError.h"
#include "foundation/dialogs/CUnitLabel.h"

#include "platform/window/CImageList.h"
#include "platform/window/CListCtrl.h"

#include <vector>

class CNodeObj;

class CModelErrorsMatingPage : public CModelErrorsBasePage
{
public:
    /// Rows drawn in this colour match the search.
    static constexpr COLORREF kMatchColor = RGB(87, 65, 47);
    /// Row images: broken and aligned.
    static constexpr int kImageBroken = 0;
    static constexpr int kImageAligned = 1;
    /// The filter.
    static constexpr int kFilterAll = 0;
    static constexpr int kFilterBroken = 1;

    struct CMemberEntry
    {
        CString name;
        CNodeObj* node = nullptr;
        int axis = 0;
        double coordinate = 0.0;
        bool aligned = true;
        bool matches = false;
        int mate = -1;
        int member = -1;
    };
    struct CAnchorEntry : CMemberEntry
    {
        std::vector<CMemberEntry> members;
    };

    CModelErrorsMatingPage(CSorvikDoc& document, CModelErrorsDlg* dialog);
    ~CModelErrorsMatingPage() override;

    int GetCategoryBit() const override { return MODEL_ERROR_MATES; }
    void UpdateUnitLabels() override;
    void Refill() override;
    BOOL StoreSettings() override;
    /// Searches for the text (written into the search field, which refills the page).
    void SetSearchText(const CString& text);
    const std::vector<CAnchorEntry>& GetAnchorEntries() const { return m_anchors; }

    void OnMateAll();
    void OnMateSelected();
    void OnDelete();

protected:
    bool HasUnitLabels() const override { return true; }
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSearchChange();
    void OnFilter();
    void OnAnchorChange(NMHDR* pNMHDR, LRESULT* pResult);
    void OnAnchorDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnMemberDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
    void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    void BuildAnchorEntries();
    void FillMemberList();
    /// The selected anchor row's entry; null when none.
    const CAnchorEntry* SelectedAnchor() const;
    void SelectAnchorRow(int row);
    /// Moves the objects of one anchor (-1: of all) onto their anchor faces in one undoable
    /// edit.
    void ApplyMates(int mate, std::uint64_t hint);
    void SortList(CListCtrl& list, int column, bool ascending);
    static int CompareEntries(LPARAM a, LPARAM b, LPARAM page);

    CUnitLabel m_anchorLabel;
    CImageList m_images;
    CListCtrl m_anchorList;
    CListCtrl m_memberList;
    std::vector<CAnchorEntry> m_anchors;
    int m_nFilter = kFilterBroken;
    CString m_strSearch;
    bool m_bLoading = false;
    /// The list being sorted, its column and direction.
    CListCtrl* m_pSortList = nullptr;
    int m_nSortColumn = -1;
    bool m_bSortAscending = true;
    /// Each list's own sort (-1: none), anchor list first.
    int m_sortColumns[2] = {-1, -1};
    bool m_sortAscending[2] = {true, true};
};
