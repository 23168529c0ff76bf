// CSSAMGPage: one equation's multigrid parameters, their lists and defaults.
#include "dialogs/editing/CSSAMGPage.h"

#include "dialogs/editing/CSSSolMethodPage.h"
#include "dialogs/editing/SolverSettingsIds.h"

#include "document/CSolverSettings.h"
#include "ui/NumericExchange.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <initializer_list>

using namespace ss;

// Copies one equation's slot of the multigrid arrays into working members, shows them in the
// controls and writes them back to the same slot in StoreSettings. Until then the settings stay
// untouched, so edits and a reset remain local to the page. The use check box is tied to the
// solver method page: OnUseAmg reports a click to that page, and SetUseAmg takes over a change
// made there. Both also enable or disable the dependent fields.
IMPLEMENT_DYNAMIC(CSSAMGPage, CSSPageBase)

BEGIN_MESSAGE_MAP(CSSAMGPage, CSSPageBase)
ON_BN_CLICKED(IDC_AMG_RESET, OnReset)
ON_BN_CLICKED(IDC_USE_AMG, OnUseAmg)
END_MESSAGE_MAP()

namespace
{
/// The six lists and their items, the solver's codes (index 0 first).
struct TAmgList
{
    int id;
    std::initializer_list<const char*> items;
};
// The exchange stores the index of an item, not its text: coarsening "21" is stored as 12 and
// relaxation "9" as 10. Inserting or reordering items therefore changes what saved settings
// select, and the combo boxes must keep this order. The number of rows must match the size of
// m_lists, because OnInitDialog indexes both arrays together.
const TAmgList kLists[] = {
    {IDC_AMG_COARSEN_TYPE,
     {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "21", "22"}},
    {IDC_AMG_CYCLE_TYPE, {"V", "W"}},
    {IDC_AMG_RELAX_TYPE, {"0", "1", "2", "3", "4", "5", "6", "8", "17", "18", "9"}},
    {IDC_AMG_COARSE_RELAX_TYPE, {"0", "1", "2", "3", "4", "5", "6", "8", "17", "18", "9"}},
    {IDC_AMG_INTERP_TYPE, {"0", "2", "3", "4", "5", "6", "7", "8", "9", "12", "13", "14"}},
    {IDC_AMG_AGG_INTERP_TYPE, {"1", "2", "3", "4"}},
};

/// The controls that follow "Use AMG".
constexpr int kFieldIds[] = {
    IDC_AMG_TOLERANCE,      IDC_AMG_MAX_ITERATIONS,  IDC_USE_AS_PRECONDITIONER,
    IDC_AMG_MAX_LEVELS,     IDC_AMG_MAX_COARSE_SIZE, IDC_AMG_STRONG_THRESHOLD,
    IDC_AMG_MAX_ROW_SUM,    IDC_AMG_NUM_SWEEPS,      IDC_AMG_COARSEN_TYPE,
    IDC_AMG_CYCLE_TYPE,     IDC_AMG_RELAX_TYPE,      IDC_AMG_COARSE_RELAX_TYPE,
    IDC_AMG_INTERP_TYPE,    IDC_AMG_AGG_NUM_LEVELS,  IDC_AMG_AGG_INTERP_TYPE,
    IDC_AMG_AGG_NUM_PATHS,  IDC_AMG_RESET};
} // namespace

CSSAMGPage::CSSAMGPage(CSolverSettings* settings, CSorvikDoc* document, int equation,
                       CSSSolMethodPage* solMethodPage)
    : CSSPageBase(kAmgTemplate, settings, document), m_nEquation(equation),
      m_pSolMethodPage(solMethodPage)
{
}

// The source need not be the page's own settings: OnReset passes a temporary that holds defaults.
// Only members change here, and the controls follow at the next UpdateData(FALSE).
void CSSAMGPage::LoadFrom(const CSolverSettings& settings, bool keepUse)
{
    const TAmgParams& a = settings.AmgParams;
    const int e = m_nEquation;
    if (!keepUse)
        m_bUseAmg = a.nUseAmg[e];
    m_bUseAsPreconditioner = a.nUseAsPreconditioner[e];
    m_fTolerance = a.fTolerance[e];
    m_nMaxIterations = a.nMaxIterations[e];
    m_nMaxLevels = a.nMaxLevels[e];
    m_nMaxCoarseSize = a.nMaxCoarseSize[e];
    m_fStrongThreshold = a.fStrongThreshold[e];
    m_fMaxRowSum = a.fMaxRowSum[e];
    m_nCoarsenType = a.nCoarsenType[e];
    m_nCycleType = a.nCycleType[e];
    m_nNumSweeps = a.nNumSweeps[e];
    m_nRelaxType = a.nRelaxType[e];
    m_nCoarseRelaxType = a.nCoarseRelaxType[e];
    m_nInterpType = a.nInterpType[e];
    m_nAggNumLevels = a.nAggNumLevels[e];
    m_nAggInterpType = a.nAggInterpType[e];
    m_nAggNumPaths = a.nAggNumPaths[e];
}

BOOL CSSAMGPage::OnInitDialog()
{
    // The lists get their items before the base call, because an index can be selected only once
    // its item exists.
    for (std::size_t i = 0; i < m_lists.size(); ++i)
    {
        if (!m_lists[i].SubclassDlgItem(kLists[i].id, this))
            continue;
        for (const char* item : kLists[i].items)
            (void)m_lists[i].AddString(item);
    }
    LoadFrom(*m_pSettings, false);
    if (m_pSolMethodPage && m_pSolMethodPage->GetSafeHwnd())
    {
        // While the method page has a window, its button overrides the stored use, since the user
        // may have switched the solver there without saving yet. Equation 0 reads the P button,
        // any other equation the T button.
        const int fast = m_nEquation == 0 ? IDC_P_FAST : IDC_T_FAST;
        m_bUseAmg = m_pSolMethodPage->IsDlgButtonChecked(fast) == BST_CHECKED ? 1 : 0;
    }
    CSSPageBase::OnInitDialog();
    EnableFields(m_bUseAmg != 0);
    return TRUE;
}

void CSSAMGPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_USE_AMG, m_bUseAmg);
    DDX_Check(pDX, IDC_USE_AS_PRECONDITIONER, m_bUseAsPreconditioner);
    DDX_Double(pDX, IDC_AMG_TOLERANCE, m_fTolerance, false);
    DDX_Text(pDX, IDC_AMG_MAX_ITERATIONS, m_nMaxIterations);
    DDX_Text(pDX, IDC_AMG_MAX_LEVELS, m_nMaxLevels);
    DDX_Text(pDX, IDC_AMG_MAX_COARSE_SIZE, m_nMaxCoarseSize);
    DDX_Double(pDX, IDC_AMG_STRONG_THRESHOLD, m_fStrongThreshold, false);
    DDX_Double(pDX, IDC_AMG_MAX_ROW_SUM, m_fMaxRowSum, false);
    DDX_CBIndex(pDX, IDC_AMG_COARSEN_TYPE, m_nCoarsenType);
    DDX_CBIndex(pDX, IDC_AMG_CYCLE_TYPE, m_nCycleType);
    DDX_Text(pDX, IDC_AMG_NUM_SWEEPS, m_nNumSweeps);
    DDX_CBIndex(pDX, IDC_AMG_RELAX_TYPE, m_nRelaxType);
    DDX_CBIndex(pDX, IDC_AMG_COARSE_RELAX_TYPE, m_nCoarseRelaxType);
    DDX_CBIndex(pDX, IDC_AMG_INTERP_TYPE, m_nInterpType);
    DDX_Text(pDX, IDC_AMG_AGG_NUM_LEVELS, m_nAggNumLevels);
    DDX_CBIndex(pDX, IDC_AMG_AGG_INTERP_TYPE, m_nAggInterpType);
    DDX_Text(pDX, IDC_AMG_AGG_NUM_PATHS, m_nAggNumPaths);
}

BOOL CSSAMGPage::StoreSettings()
{
    // A failed exchange leaves before the first assignment, so the arrays are not half updated.
    if (!UpdateData(TRUE))
        return FALSE;
    TAmgParams& a = m_pSettings->AmgParams;
    const int e = m_nEquation;
    a.nUseAmg[e] = m_bUseAmg;
    a.nUseAsPreconditioner[e] = m_bUseAsPreconditioner;
    a.fTolerance[e] = m_fTolerance;
    a.nMaxIterations[e] = m_nMaxIterations;
    a.nMaxLevels[e] = m_nMaxLevels;
    a.nMaxCoarseSize[e] = m_nMaxCoarseSize;
    a.fStrongThreshold[e] = m_fStrongThreshold;
    a.fMaxRowSum[e] = m_fMaxRowSum;
    a.nCoarsenType[e] = m_nCoarsenType;
    a.nCycleType[e] = m_nCycleType;
    a.nNumSweeps[e] = m_nNumSweeps;
    a.nRelaxType[e] = m_nRelaxType;
    a.nCoarseRelaxType[e] = m_nCoarseRelaxType;
    a.nInterpType[e] = m_nInterpType;
    a.nAggNumLevels[e] = m_nAggNumLevels;
    a.nAggInterpType[e] = m_nAggInterpType;
    a.nAggNumPaths[e] = m_nAggNumPaths;
    return TRUE;
}

void CSSAMGPage::EnableFields(bool enable)
{
    for (int id : kFieldIds)
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(enable ? TRUE : FALSE);
}

void CSSAMGPage::OnUseAmg()
{
    const bool use = IsDlgButtonChecked(IDC_USE_AMG) == BST_CHECKED;
    m_bUseAmg = use ? 1 : 0;
    EnableFields(use);
    if (m_pSolMethodPage)
        m_pSolMethodPage->SetUseAmg(m_nEquation, use);
}

// Without a window there is nothing to update, and OnInitDialog later reads the choice from the
// method page itself. This method does not call back to that page, so the two cannot notify each
// other in a loop.
void CSSAMGPage::SetUseAmg(bool use)
{
    if (!GetSafeHwnd())
        return;
    CheckDlgButton(IDC_USE_AMG, use ? BST_CHECKED : BST_UNCHECKED);
    m_bUseAmg = use ? 1 : 0;
    EnableFields(use);
}

void CSSAMGPage::OnReset()
{
    CSolverSettings defaults;
    defaults.SetAmgDefaults(0);
    // The tick is read before the defaults are loaded and put back into the member afterwards,
    // because UpdateData(FALSE) writes m_bUseAmg into the box. As the use does not change, the
    // enabled state of the fields still fits.
    const int use = GetSafeHwnd() && IsDlgButtonChecked(IDC_USE_AMG) == BST_CHECKED ? 1 : 0;
    LoadFrom(defaults, true);
    m_bUseAmg = GetSafeHwnd() ? use : m_bUseAmg;
    if (GetSafeHwnd())
        (void)UpdateData(FALSE);
}
