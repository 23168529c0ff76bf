// CGridSettingsDlg: the modal "Grid Settings" sheet over the generation settings of one grid
// zone at a time. Above its two pages (Grid Size and Parameters) a band shows the zones of
// the model, the cell counts of the chosen zone's grid and the total of all grids; Apply (in
// grid mode) regenerates the grid at once as one undoable step. CGridSettingsSheets makes the
// sheets for the grid-editing command.
#pragma once

#include "grid/edit/IGridSettingsSheet.h"

#include "foundation/IUpdateListener.h"
#include "model/tree/INodeProcessor.h"
#include "ui/CPropertySheetWithControls.h"

#include <memory>
#include <vector>

class CGRSDistribPage;
class CGRSParamsPage;
class CGridGenSettings;
class CGridUi;
class CGroupObj;
class CProjectSettings;
class CSorvikDoc;

/// Collects the groups of a walk that own an object grid, in walk order.
class CGridZonesCollector : public INodeProcessor
{
public:
    int Process(const NodeTraversal& record) override;
    const std::vector<CGroupObj*>& GetZones() const { return m_zones; }

private:
    std::vector<CGroupObj*> m_zones;
};

class CGridSettingsDlg : public CPropertySheetWithControls, public IUpdateListener
{
    DECLARE_DYNAMIC(CGridSettingsDlg)

public:
    CGridSettingsDlg(CGridUi* gridUi, CGridGenSettings* settings, bool gridMode, double modelScale,
                     CWnd* parent, CProjectSettings* projectSettings);
    ~CGridSettingsDlg() override;

    /// The page the last sheet of this program run closed on; new sheets start there.
    static int GetLastPage();
    static void SetLastPage(int page);

    CGRSDistribPage& GetSizePage() const { return *m_pSizePage; }
    CGRSParamsPage& GetParamsPage() const { return *m_pParamsPage; }
    /// The zone chosen in the combo box; null before it is filled or when none matched.
    CGroupObj* GetSelectedZone() const { return m_pZone; }
    /// The cell-count texts of the band, as shown.
    CString GetZoneCountText() const;
    CString GetTotalCountText() const;
    /// Whether the settings were changed in place (Reset) since the last undoable step.
    bool HasUncommittedChange() const { return m_bUncommitted; }

    /// The chosen zone's counts and the total of every grid, digits grouped as the user's
    /// locale groups them.
    void UpdateCellCounts();

    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override;
    BOOL OnInitDialog() override;

protected:
    const CDialogTemplate* GetDialogTemplate() override;
    void OnDestroy();
    void OnReset();
    void OnApplyButton();
    void OnZoneChange();

    DECLARE_MESSAGE_MAP()

private:
    void FillZones();

    CGridUi* m_pGridUi;
    CSorvikDoc* m_pDocument;
    std::unique_ptr<CGRSDistribPage> m_pSizePage;
    std::unique_ptr<CGRSParamsPage> m_pParamsPage;
    CString m_zoneLabel;
    CString m_totalLabel;
    CString m_zoneCountLabel;
    CString m_zoneCountFormat;
    CDialogTemplate m_withBand;
    /// The value statics of the band, once the window exists.
    HWND m_hZoneCount = nullptr;
    HWND m_hTotal = nullptr;
    CGroupObj* m_pZone = nullptr;
    bool m_bGridMode;
    bool m_bUncommitted = false;
};

/// Makes the grid settings sheets (the application registers it).
class CGridSettingsSheets : public IGridSettingsSheetFactory
{
public:
    std::unique_ptr<IGridSettingsSheet> Create(const TGridSettingsSheetArgs& args) override;
    /// The sheet of the last Create while it lives (tests drive it from inside DoModal).
    static CGridSettingsDlg* GetOpenSheet();
};
