// CSSSolMethodPage: the solver choices, the cores field and its "All", and the multigrid use
// kept in step with the AMG pages.
#include "dialogs/editing/CSSSolMethodPage.h"

#include "dialogs/editing/CSSAMGPage.h"
#include "dialogs/editing/SolverSettingsIds.h"

#include "document/CSolverSettings.h"
#include "ui/NumericExchange.h"
#include "foundation/dialogs/DialogUtils.h"
#include "platform/CUserException.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

using namespace ss;

// Edits the solver choices, number format, core count and momentum iteration limits held in the
// shared CSolverSettings. OnInitDialog copies the settings into members, DoDataExchange moves them
// to and from the controls, and StoreSettings writes them back once the exchange has passed. Each
// solver radio pair mirrors the "Use AMG" box of another page: a click here is pushed out by
// OnPressureSolver or OnTemperatureSolver, and a change there comes in through SetUseAmg. Index 0
// means pressure and 1 temperature, both in the page array and in nUseAmg.
IMPLEMENT_DYNAMIC(CSSSolMethodPage, CSSPageBase)

BEGIN_MESSAGE_MAP(CSSSolMethodPage, CSSPageBase)
ON_BN_CLICKED(IDC_ALL_CORES, OnAllCores)
ON_BN_CLICKED(IDC_P_ECONOMY, OnPressureSolver)
ON_BN_CLICKED(IDC_P_FAST, OnPressureSolver)
ON_BN_CLICKED(IDC_T_ECONOMY, OnTemperatureSolver)
ON_BN_CLICKED(IDC_T_FAST, OnTemperatureSolver)
END_MESSAGE_MAP()

CSSSolMethodPage::CSSSolMethodPage(CSolverSettings* settings, CSorvikDoc* document)
    : CSSPageBase(kSolMethodTemplate, settings, document)
{
}

// Keeps plain pointers without taking ownership. Either may be null, and the users of the array
// test for that.
void CSSSolMethodPage::SetAmgPages(CSSAMGPage* pressure, CSSAMGPage* temperature)
{
    m_pAmgPages[0] = pressure;
    m_pAmgPages[1] = temperature;
}

// Fills the members before the base class call, so that the transfer to the controls finds them
// ready.
BOOL CSSSolMethodPage::OnInitDialog()
{
    const CSolverSettings& s = *m_pSettings;
    m_nPrecision = s.bDoublePrecision ? 1 : 0;
    m_nCpuCores = s.nCpuCores;
    // A stored core count of 0 stands for all cores; StoreSettings writes the same 0 back.
    m_bAllCores = s.nCpuCores == 0 ? 1 : 0;
    int* solvers[2] = {&m_nPressureSolver, &m_nTemperatureSolver};
    for (int e = 0; e < 2; ++e)
    {
        // An AMG page that is open already has the last word.
        const CSSAMGPage* page = m_pAmgPages[e];
        // The box can be read only once that page has a window; until then the stored flag
        // decides. If nUseAmg[0] is 1 but the open pressure page has its box cleared, the radio
        // starts at 0, "Economy".
        const bool use = page && page->GetSafeHwnd()
                             ? page->IsDlgButtonChecked(IDC_USE_AMG) == BST_CHECKED
                             : s.AmgParams.nUseAmg[e] != 0;
        *solvers[e] = use ? 1 : 0;
    }
    m_nMomentumIterations = s.nADIIterations;
    m_fMomentumPrecision = s.fADIPrecision;
    m_bAdvancedOutlet = s.bAdvOpenBC;
    CSSPageBase::OnInitDialog();
    ShowCores();
    // Only the control is hidden. Its value still takes part in the exchange and is stored, so a
    // setting made earlier is kept.
    ShowDlgItem(GetSafeHwnd(), IDC_ADVANCED_OUTLET, false);
    return TRUE;
}

void CSSSolMethodPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_P_ECONOMY, m_nPressureSolver);
    DDX_Radio(pDX, IDC_T_ECONOMY, m_nTemperatureSolver);
    DDX_Radio(pDX, IDC_32BIT, m_nPrecision);
    DDX_Check(pDX, IDC_ALL_CORES, m_bAllCores);
    // With "All" ticked the field holds the word "All", which cannot be read as a number, so the
    // exchange leaves it alone. The check box must therefore be exchanged first.
    if (!m_bAllCores)
        DDX_Text(pDX, IDC_CPU_CORES, m_nCpuCores);
    DDX_Text(pDX, IDC_MOMENTUM_ITERATIONS, m_nMomentumIterations);
    DDX_Double(pDX, IDC_MOMENTUM_PRECISION, m_fMomentumPrecision, false);
    DDX_Check(pDX, IDC_ADVANCED_OUTLET, m_bAdvancedOutlet);
    // The precision must be above 0 and the iterations at least 1. The exception ends the
    // exchange, UpdateData returns FALSE and StoreSettings then writes nothing.
    if (pDX->m_bSaveAndValidate &&
        (!ValidateGreater(m_fMomentumPrecision, 0.0, nullptr, -1, this, IDC_MOMENTUM_PRECISION,
                          false) ||
         !ValidateGreaterOrEqual(m_nMomentumIterations, 1.0, nullptr, -1, this,
                                 IDC_MOMENTUM_ITERATIONS, false)))
        throw CUserException();
    // ShowCores reads the check box itself, so it can run only after DDX_Check has set it.
    if (!pDX->m_bSaveAndValidate)
        ShowCores();
}

// Writes to the settings only after the whole page has been read and validated, so a rejected
// value leaves them untouched.
BOOL CSSSolMethodPage::StoreSettings()
{
    if (!UpdateData(TRUE))
        return FALSE;
    CSolverSettings& s = *m_pSettings;
    s.AmgParams.nUseAmg[0] = m_nPressureSolver == 1 ? 1 : 0;
    s.AmgParams.nUseAmg[1] = m_nTemperatureSolver == 1 ? 1 : 0;
    s.bDoublePrecision = m_nPrecision == 1 ? 1 : 0;
    s.nADIIterations = m_nMomentumIterations;
    s.fADIPrecision = m_fMomentumPrecision;
    s.bAdvOpenBC = m_bAdvancedOutlet;
    s.nCpuCores = m_bAllCores ? 0 : m_nCpuCores;
    return TRUE;
}

// Goes by the check box on screen, not by m_bAllCores, and puts either "All" or m_nCpuCores in the
// field; callers update m_nCpuCores first.
void CSSSolMethodPage::ShowCores()
{
    const bool all = IsDlgButtonChecked(IDC_ALL_CORES) == BST_CHECKED;
    if (CWnd* edit = GetDlgItem(IDC_CPU_CORES))
        edit->EnableWindow(all ? FALSE : TRUE);
    if (all)
        SetDlgItemText(IDC_CPU_CORES, "All");
    else
        SetDlgItemInt(IDC_CPU_CORES, static_cast<UINT>(m_nCpuCores), TRUE);
}

void CSSSolMethodPage::OnAllCores()
{
    const bool all = IsDlgButtonChecked(IDC_ALL_CORES) == BST_CHECKED;
    // m_bAllCores still holds the state before the click. Clearing the box after "All" gives 1,
    // since 0 would mean all cores again: from 8, ticking gives 0 and clearing gives 1, not 8.
    if (all)
        m_nCpuCores = 0;
    else if (m_bAllCores)
        m_nCpuCores = 1;
    m_bAllCores = all ? 1 : 0;
    ShowCores();
}

// Serves both radios of the pair, so it reads the state of "Fast" instead of assuming which one
// was clicked. m_nPressureSolver itself changes only at the next UpdateData.
void CSSSolMethodPage::OnPressureSolver()
{
    const bool fast = IsDlgButtonChecked(IDC_P_FAST) == BST_CHECKED;
    if (m_pAmgPages[0])
        m_pAmgPages[0]->SetUseAmg(fast);
}

void CSSSolMethodPage::OnTemperatureSolver()
{
    const bool fast = IsDlgButtonChecked(IDC_T_FAST) == BST_CHECKED;
    if (m_pAmgPages[1])
        m_pAmgPages[1]->SetUseAmg(fast);
}

void CSSSolMethodPage::SetUseAmg(int equation, bool use)
{
    // Before the page has a window there are no radios to set; OnInitDialog reads the AMG page's
    // box later instead. CheckRadioButton sends no click notification, so the change does not
    // bounce back to the AMG page.
    if (!GetSafeHwnd())
        return;
    if (equation == 0)
        CheckRadioButton(IDC_P_ECONOMY, IDC_P_FAST, use ? IDC_P_FAST : IDC_P_ECONOMY);
    else if (equation == 1)
        CheckRadioButton(IDC_T_ECONOMY, IDC_T_FAST, use ? IDC_T_FAST : IDC_T_ECONOMY);
}

BOOL CSSSolMethodPage::PreTranslateMessage(MSG* pMsg)
{
    // The key reveals the control once, and the message still goes on to the base class.
    if (!m_bAdvancedShown && IsSolverExpertKey(pMsg))
    {
        m_bAdvancedShown = true;
        ShowDlgItem(GetSafeHwnd(), IDC_ADVANCED_OUTLET, true);
    }
    return CSSPageBase::PreTranslateMessage(pMsg);
}
