// CGridSettingsDlg: the band of zones and cell counts above the pages, Reset, Apply and the
// zone switch through the grid-editing target, and the sheets' factory.
#include "dialogs/editing/CGridSettingsDlg.h"

#include "dialogs/editing/CGRSDistribPage.h"
#include "dialogs/editing/CGRSParamsPage.h"
#include "dialogs/editing/GridSettingsIds.h"
#include "dialogs/editing/IResetPage.h"

#include "grid/CGridAndElements.h"
#include "grid/edit/CGridUi.h"
#include "grid/lines/CObjectGrid.h"
#include "grid/lines/CSolverGrid.h"
#include "views/base/IProjViewHost.h"

#include "document/CSorvikDoc.h"
#include "document/IUserNumberFormat.h"
#include "foundation/UpdateHints.h"
#include "foundation/dialogs/WindowUtils.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeTree.h"
#include "platform/CStringTable.h"
#include "platform/window/CComboBox.h"

using namespace grs;

// Puts a band with a zone list and cell counts above two property pages and keeps it in step with
// the grid. The pages edit copies of the settings; Apply writes them and has the grid target
// regenerate, while a zone switch asks the target for the other zone's settings and hands them to
// both pages. A reset not yet applied is tracked in m_bUncommitted, so that a zone switch or a
// cancelled modal run can still turn it into an undo step. The factory at the end wraps the sheet
// for the command that opens it.
IMPLEMENT_DYNAMIC(CGridSettingsDlg, CPropertySheetWithControls)

BEGIN_MESSAGE_MAP(CGridSettingsDlg, CPropertySheetWithControls)
    ON_WM_DESTROY()
    ON_COMMAND(ID_GRID_RESET, OnReset)
    ON_BN_CLICKED(ID_GRID_APPLY, OnApplyButton)
    ON_CBN_SELCHANGE(IDC_GRID_ZONES, OnZoneChange)
END_MESSAGE_MAP()

namespace
{
/// The page the last sheet closed on, for this program run only.
int g_lastPage = 0;
// Set when the window initialises and cleared by the destructor, so it can still name a sheet
// whose window has closed but whose object lives on.
CGridSettingsDlg* g_openSheet = nullptr;

constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 23;
constexpr int kButtonSpacing = 4;
// Each id list runs parallel to its caption list, and the constructor passes the lengths 5 and 4
// as plain numbers. Adding a button means changing all three.
constexpr int kGridModeIds[] = {IDHELP, ID_GRID_RESET, ID_GRID_APPLY, IDCANCEL, IDOK};
constexpr const char* kGridModeCaptions[] = {"Help", "Reset", "Apply", "Cancel", "OK"};
constexpr int kOtherIds[] = {IDHELP, ID_GRID_RESET, IDCANCEL, IDOK};
constexpr const char* kOtherCaptions[] = {"Help", "Reset", "Cancel", "OK"};
/// The band's rows: zone, zone count, total; the controls before the tab in template order.
constexpr int kBandRows = 3;
// Positions in the order in which GetDialogTemplate adds the band: zone label 0, combo 1, count
// label 2, count value 3, total label 4, total value 5. The value texts share IDC_STATIC with
// their labels, so they are found by position and not by id.
constexpr std::size_t kZoneCountIndex = 3;
constexpr std::size_t kTotalIndex = 5;

CControlTemplate BandStatic(const CString& text, int row, int column)
{
    CControlTemplate c;
    c.id = IDC_STATIC;
    c.kind = EWndKind::Static;
    c.text = text;
    c.style = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE;
    c.row = row;
    c.column = column;
    c.size = CSize(column == 0 ? 100 : 120, 10);
    return c;
}
} // namespace

// Keeps the groups that have an object grid of their own; other nodes are passed over. The result
// is 1 for each node, kept or not.
int CGridZonesCollector::Process(const NodeTraversal& record)
{
    CGroupObj* group = record.node ? record.node->AsGroupObj() : nullptr;
    if (group && group->GetObjectGrid())
        m_zones.push_back(group);
    return 1;
}

int CGridSettingsDlg::GetLastPage()
{
    return g_lastPage;
}

void CGridSettingsDlg::SetLastPage(int page)
{
    g_lastPage = page;
}

CGridSettingsDlg::CGridSettingsDlg(CGridUi* gridUi, CGridGenSettings* settings, bool gridMode,
                                   double modelScale, CWnd* parent,
                                   CProjectSettings* projectSettings)
    : CPropertySheetWithControls(kCaption, parent, static_cast<UINT>(g_lastPage)),
      m_pGridUi(gridUi), m_pDocument(gridUi ? gridUi->GetDocument() : nullptr),
      m_bGridMode(gridMode)
{
    // Hides the framework's own Apply button. In grid mode the sheet adds one of its own through
    // AddButtons.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_pSizePage = std::make_unique<CGRSDistribPage>(gridUi, settings);
    m_pParamsPage = std::make_unique<CGRSParamsPage>(gridUi, settings, modelScale, projectSettings);
    AddPage(m_pSizePage.get());
    AddPage(m_pParamsPage.get());
    if (gridMode)
        AddButtons(5, kGridModeIds, kGridModeCaptions);
    else
        AddButtons(4, kOtherIds, kOtherCaptions);
    SetButtonSize(kButtonWidth, kButtonHeight, kButtonSpacing);
    m_zoneLabel = LoadResString(kZoneLabel) + " :";
    m_totalLabel = LoadResString(kTotalLabel);
    m_zoneCountLabel = LoadResString(kZoneCountLabel);
    m_zoneCountFormat = LoadResString(kZoneCountFormat);
    // The document then calls OnUpdate on this sheet until the destructor removes it. Without a
    // grid target there is no document, and the counts are not refreshed by notifications.
    if (m_pDocument)
        (void)m_pDocument->AddListener(this);
}

CGridSettingsDlg::~CGridSettingsDlg()
{
    // Must happen before the object is gone, or the document would go on notifying a destroyed
    // sheet.
    if (m_pDocument)
        (void)m_pDocument->RemoveListener(this);
    if (g_openSheet == this)
        g_openSheet = nullptr;
    // The pages are members and are destroyed before the base class, so they are taken out of the
    // sheet first.
    while (GetPageCount() > 0)
        RemovePage(0);
}

// Takes the framework's template and rebuilds it with the band on top. The result points into
// m_withBand, so it lives as long as the sheet and is overwritten by the next call.
const CDialogTemplate* CGridSettingsDlg::GetDialogTemplate()
{
    const CDialogTemplate* sheet = CPropertySheetWithControls::GetDialogTemplate();
    if (!sheet)
        return nullptr;
    m_withBand = *sheet;
    // The band above the tabs: two columns of label and value in three rows.
    std::vector<CControlTemplate> controls;
    controls.push_back(BandStatic(m_zoneLabel, 0, 0));
    CControlTemplate combo;
    combo.id = IDC_GRID_ZONES;
    combo.kind = EWndKind::ComboBox;
    combo.style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
    combo.row = 0;
    combo.column = 1;
    combo.fillWidth = true;
    controls.push_back(combo);
    controls.push_back(BandStatic(m_zoneCountLabel, 1, 0));
    controls.push_back(BandStatic(CString(), 1, 1));
    controls.push_back(BandStatic(m_totalLabel, 2, 0));
    controls.push_back(BandStatic(CString(), 2, 1));
    // The framework's controls move down by the height of the band and span both columns: its row
    // 0 becomes row 3, its row 1 becomes row 4. They follow the band in the list, which keeps the
    // positions 3 and 5 of the value texts valid.
    for (CControlTemplate c : sheet->m_controls)
    {
        c.row += kBandRows;
        c.columnSpan = 2;
        controls.push_back(c);
    }
    m_withBand.m_controls = std::move(controls);
    m_withBand.m_grid.columns = 2;
    m_withBand.m_grid.growColumns = {1};
    // Rows count from 0, so kBandRows is the first row below the band. Extra height goes there and
    // the band keeps its own.
    m_withBand.m_grid.growRows = {kBandRows};
    return &m_withBand;
}

BOOL CGridSettingsDlg::OnInitDialog()
{
    g_openSheet = this;
    const std::vector<HWND> controls = GetControls();
    // Position 5 exists only with six controls or more. With fewer, both handles stay null and
    // UpdateCellCounts returns early.
    if (controls.size() > kTotalIndex)
    {
        m_hZoneCount = controls[kZoneCountIndex];
        m_hTotal = controls[kTotalIndex];
    }
    FillZones();
    UpdateCellCounts();
    return CPropertySheetWithControls::OnInitDialog();
}

// Lists the zones found under the document's package root and selects the one whose grid is being
// edited. Each entry carries its group as item data, which OnZoneChange casts back, so the group
// must outlive the entry.
void CGridSettingsDlg::FillZones()
{
    CWnd* combo = GetDlgItem(IDC_GRID_ZONES);
    if (!combo || !m_pDocument || !m_pDocument->GetPackageRoot())
        return;
    CGridZonesCollector collector;
    NodeTraversalSetup setup;
    setup.processor = &collector;
    setup.visitGroups = true;
    (void)TraverseNodeTree(setup, m_pDocument->GetPackageRoot());
    const CSolverGrid* grid = m_pGridUi ? m_pGridUi->GetGrids() : nullptr;
    const CGroupObj* current =
        grid && grid->m_pObjectGrid ? grid->m_pObjectGrid->GetOwner() : nullptr;
    for (CGroupObj* zone : collector.GetZones())
        (void)ComboAddItem(combo->m_hWnd, zone->GetName(), reinterpret_cast<DWORD_PTR>(zone));
    // Stays null when the current grid has no owner or its owner is not in the list. Any zone
    // picked afterwards then counts as a switch.
    m_pZone = nullptr;
    if (current && ComboSelectByData(combo->m_hWnd, reinterpret_cast<DWORD_PTR>(current)) >= 0)
        m_pZone = const_cast<CGroupObj*>(current);
}

// Refreshes both value texts. The zone's count is written first and needs only the grid target;
// the total needs the pipeline as well, and without one it keeps its former text.
void CGridSettingsDlg::UpdateCellCounts()
{
    if (!m_hZoneCount || !m_pGridUi)
        return;
    int cells[3] = {0, 0, 0};
    const std::int64_t product = m_pGridUi->GetCellCounts(cells);
    // The format resource must take its arguments in this order: the total as already formatted
    // text, then the three counts as integers.
    if (CWnd* zoneCount = CWnd::FromHandle(m_hZoneCount))
        zoneCount->SetWindowText(FormatString(m_zoneCountFormat.GetString(),
                                              FormatUserInteger(product).GetString(), cells[0],
                                              cells[1], cells[2]));
    CGridAndElements* pipeline = m_pGridUi->GetPipeline();
    if (!pipeline)
        return;
    CGridAndElements::TGridCellCounts counts;
    CGridAndElements::CountGridCells(pipeline->GetRootGrid(), counts);
    if (CWnd* total = CWnd::FromHandle(m_hTotal))
        total->SetWindowText(FormatUserInteger(counts.cells));
}

// Gives an empty string before the window is initialised and after it is destroyed, since the
// handle is null at those times.
CString CGridSettingsDlg::GetZoneCountText() const
{
    const CWnd* text = m_hZoneCount ? CWnd::FromHandle(m_hZoneCount) : nullptr;
    return text ? text->GetWindowText() : CString();
}

CString CGridSettingsDlg::GetTotalCountText() const
{
    const CWnd* text = m_hTotal ? CWnd::FromHandle(m_hTotal) : nullptr;
    return text ? text->GetWindowText() : CString();
}

// The hints are a bit set, so a notification that carries other changes too still refreshes the
// counts.
void CGridSettingsDlg::OnUpdate(const void*, std::uint64_t hints, CObject*)
{
    if (hints & kHintGridChanged)
        UpdateCellCounts();
}

void CGridSettingsDlg::OnDestroy()
{
    if (GetActiveIndex() >= 0)
        g_lastPage = GetActiveIndex();
    // The sheet stays a listener of the document until its destructor runs. With the handles
    // cleared, a notification that arrives in between finds no text to write to and returns.
    m_hZoneCount = m_hTotal = nullptr;
}

void CGridSettingsDlg::OnReset()
{
    // Resets the page in front. A page that does not implement IResetPage makes the command do
    // nothing.
    auto* page = dynamic_cast<IResetPage*>(GetActivePage());
    if (!page)
        return;
    page->Reset();
    // Both pages write their copies on OK and Apply: the other one shows the defaults too, or
    // it would write its old values back over them.
    if (page != static_cast<IResetPage*>(m_pSizePage.get()))
        m_pSizePage->LoadFromSettings(true);
    if (page != static_cast<IResetPage*>(m_pParamsPage.get()))
        m_pParamsPage->LoadFromSettings(true);
    // The reset has changed the settings but is not an undo step yet. Apply clears the mark, a
    // zone switch commits the change, and DoModal commits it when the sheet ends with anything but
    // OK.
    m_bUncommitted = true;
}

void CGridSettingsDlg::OnApplyButton()
{
    // Outside grid mode the sheet has no Apply (the framework's own, hidden, shares the id).
    if (!m_bGridMode || !Apply() || !m_pGridUi)
        return;
    // Runs only after Apply has succeeded, so the target works with values that both pages
    // accepted and wrote.
    CGridGenSettings* settings = m_pGridUi->ApplySettingsFromDialog();
    m_bUncommitted = false;
    // Regeneration may have given the zone a new settings object: the pages follow it.
    if (settings && settings != m_pSizePage->GetSettings())
    {
        // Each page is told whether it is the active one. The two SetSettings functions take their
        // arguments in opposite order.
        const CPropertyPage* active = GetActivePage();
        m_pSizePage->SetSettings(settings, active == m_pSizePage.get());
        m_pParamsPage->SetSettings(active == m_pParamsPage.get(), settings);
    }
    (void)m_pGridUi->GetGrids();
    // The status line shows the new grid under the cursor.
    TRegistry<IProjViewHost>::Get().RefreshActiveViewStatus();
    // Comes after GetGrids, so that the texts describe the regenerated grid and not the one before
    // it.
    UpdateCellCounts();
    if (GetActivePage() == m_pParamsPage.get())
        m_pParamsPage->RefreshAfterApply();
}

void CGridSettingsDlg::OnZoneChange()
{
    CWnd* combo = GetDlgItem(IDC_GRID_ZONES);
    auto* zone = combo ? reinterpret_cast<CGroupObj*>(ComboGetSelData(combo->m_hWnd)) : nullptr;
    // Choosing the zone already being edited does nothing; in particular it does not commit a
    // pending reset.
    if (!zone || zone == m_pZone || !m_pGridUi)
        return;
    m_pZone = zone;
    // A reset of the zone left behind stays in the history rather than vanishing with the
    // edit the switch closes.
    if (m_bUncommitted)
    {
        // Must come before SwitchDialogZone, while the target's open edit still belongs to the
        // zone being left.
        m_pGridUi->CommitDialogEdit();
        m_bUncommitted = false;
    }
    double zoneScale = 0.0;
    // Without settings for the new zone there is nothing to give the pages, and they keep showing
    // the ones they had.
    CGridGenSettings* settings = m_pGridUi->SwitchDialogZone(zone, zoneScale);
    if (!settings)
        return;
    // The pages take over the new zone's settings in the same way as after Apply, but here in
    // every case, not only when the object differs.
    const CPropertyPage* active = GetActivePage();
    m_pSizePage->SetSettings(settings, active == m_pSizePage.get());
    m_pParamsPage->SetSettings(active == m_pParamsPage.get(), settings);
    (void)m_pGridUi->GetGrids();
    // The status line shows the new grid under the cursor.
    TRegistry<IProjViewHost>::Get().RefreshActiveViewStatus();
    UpdateCellCounts();
}

namespace
{
/// The command's view of one sheet: the sheet run modally, and a change left uncommitted by
/// Cancel made one undoable step.
class CGridSettingsSheet : public IGridSettingsSheet
{
public:
    CGridSettingsSheet(const TGridSettingsSheetArgs& args, CGridUi* gridUi)
        : m_pTarget(args.target), m_sheet(gridUi, args.settings, args.gridMode, args.modelScale,
                                          args.parent, args.projectSettings)
    {
    }
    int DoModal() override
    {
        const int result = static_cast<int>(m_sheet.DoModal());
        // An OK needs no commit from here. After any other result a reset may still stand in the
        // settings, and committing it gives the user an undo step for it.
        if (result != IDOK && m_sheet.HasUncommittedChange() && m_pTarget)
            m_pTarget->CommitDialogEdit();
        return result;
    }
    void ActivateAndShow() override
    {
        (void)m_sheet.SetActivePage(CGridSettingsDlg::GetLastPage());
        // The page is chosen before the window is shown, so the remembered page is the first one
        // the user sees.
        m_sheet.ShowWindow(SW_SHOW);
    }

private:
    // The same object that the sheet holds as its CGridUi, kept here through the interface that
    // the command passed in. It is not owned.
    IGridSettingsTarget* m_pTarget;
    CGridSettingsDlg m_sheet;
};
} // namespace

// The sheet needs the concrete CGridUi, so a null target or one of another class gives no sheet,
// and so do missing settings. The caller must be ready for null.
std::unique_ptr<IGridSettingsSheet> CGridSettingsSheets::Create(const TGridSettingsSheetArgs& args)
{
    auto* gridUi = dynamic_cast<CGridUi*>(args.target);
    if (!gridUi || !args.settings)
        return nullptr;
    return std::make_unique<CGridSettingsSheet>(args, gridUi);
}

// Null until a sheet has initialised its window. The pointer is borrowed: it ends with the sheet
// and must not be kept or deleted.
CGridSettingsDlg* CGridSettingsSheets::GetOpenSheet()
{
    return g_openSheet;
}
