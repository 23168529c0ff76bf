// CModelErrorsCSpcPage: the Model Check page of closely spaced grid lines. It lists the pairs
// of lines of one zone and axis that lie closer than the threshold, shows the objects and
// zones whose faces lie on either line, leads to them or to the editable line in grid mode,
// and fixes the pairs: it removes an editable line of a generated pair or raises the zones'
// anchor tolerances, each fix one undoable edit.
#pragma once

#include "dialogs/check/CModelErrorsBasePage.h"

#include "check/CModelError.h"
#include "foundation/dialogs/CUnitLabel.h"

#include "platform/window/CListBox.h"
#include "platform/window/CListCtrl.h"

#include <array>
#include <vector>

class CGroupObj;

class CModelErrorsCSpcPage : public CModelErrorsBasePage
{
public:
    /// A grid zone of the findings without the generated-grid flag, with its largest
    /// spacing (m) per axis (0 for an axis without such a finding).
    struct CZoneEntry
    {
        CString name;
        /// The zone group's path; the "Package" text stands for the package tree's root.
        CString path;
        std::array<double, 3> spacing{0.0, 0.0, 0.0};
    };
    /// One of the two line lists.
    struct CLineList
    {
        int listId;
        int captionId;
        int countId;
        CListBox list;
        CString format;
    };

    CModelErrorsCSpcPage(CSorvikDoc& document, CModelErrorsDlg* dialog);
    ~CModelErrorsCSpcPage() override;

    int GetCategoryBit() const override { return MODEL_ERROR_CLOSE_SPACING; }
    void UpdateUnitLabels() override;
    void Refill() override;
    BOOL StoreSettings() override;

    /// The copy index of the selected row; -1 when none is selected.
    int GetSelectedWarning() const;
    const std::vector<CCloseSpcWarning>& GetWarnings() const { return m_warnings; }
    const std::vector<CZoneEntry>& GetZones() const { return m_zones; }
    /// The zones of the findings without the generated-grid flag.
    void BuildZoneList();
    /// Removes one editable line of each generated pair (of the selected one with the
    /// selected-only flag) in one undoable edit; re-runs the check when any was treated.
    void FixEditableLines();
    void OnFixAll();
    void OnFixSelected();
    /// The check pass (`apply` false) finds whether a zone's tolerance must grow and whether
    /// "Do Not Join Components" starts ticked; the apply pass writes the suggestions.
    void ApplyZoneTolerances(bool apply, const std::vector<CZoneEntry>& zones, int& doNotJoin);
    /// The anchor tolerance suggested for a spacing in a model of scale S: spacing / S, at
    /// most S / 10.
    static double SuggestTolerance(double spacing, double scale);

protected:
    bool HasUnitLabels() const override { return true; }
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnThresholdChange();
    void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSelectionChange(NMHDR* pNMHDR, LRESULT* pResult);
    void OnMinLineDblClk();
    void OnMaxLineDblClk();

    DECLARE_MESSAGE_MAP()

private:
    void CopyWarnings();
    void InsertWarningRow(int index);
    void FillLineLists();
    void SortRows();
    void OnLineListDblClk(int which);
    static int CompareWarnings(LPARAM a, LPARAM b, LPARAM page);
    /// The zone group a path names below the package tree's root ("Package": the root).
    CGroupObj* FindZoneGroup(const CString& path) const;

    CUnitLabel m_listLabel;
    CListCtrl m_list;
    std::vector<CCloseSpcWarning> m_warnings;
    std::vector<CZoneEntry> m_zones;
    std::vector<CZoneEntry> m_selectedZones;
    std::array<CLineList, 2> m_lines;
    bool m_bSelectedOnly = false;
    bool m_bTyping = false;
    bool m_bLoading = false;
    bool m_bMustGrow = false;
    CString m_strEditableLine;
    /// Where "Editable Grid Line" leads: the zone path, the line of each list and the axis.
    CString m_strTargetZone;
    std::array<double, 2> m_targetCoordinates{0.0, 0.0};
    int m_nTargetAxis = 0;
    double m_threshold = 0.001;
    int m_nSortColumn = -1;
    bool m_bSortAscending = true;
};

/// Of two editable lines at i and j (i < j; -1 when not found) that carry a closely spaced
/// pair, the one to remove: the only one found, else j when the gap below i is wider than the
/// gap above j, else i. A line beyond the first or the last of the axis does not exist: its
/// gap counts as infinite. -1 when neither was found.
int ChooseEditableLineToRemove(const std::vector<double>& lines, int i, int j);
