// CSSSteadyPage: the mode, its two panels and what OK writes of them.
#include "dialogs/editing/CSSSteadyPage.h"

#include "dialogs/editing/CSSPage_Steady.h"
#include "dialogs/editing/CSSPage_Transient.h"
#include "dialogs/editing/CSSPlotPage.h"
#include "dialogs/editing/CSSRestartPage.h"
#include "dialogs/editing/SolverSettingsIds.h"

#include "document/CSolverSettings.h"
#include "platform/CUserException.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

using namespace ss;

// Switches the solver settings between steady and transient mode. OnInitDialog creates both panels
// over the same placeholder, and OnMode shows the one that matches the radios and passes the mode
// on to the plot and restart pages. StoreSettings runs one exchange that covers the radios and
// both panels, then lets each panel write its own part.
IMPLEMENT_DYNAMIC(CSSSteadyPage, CSSPageBase)

BEGIN_MESSAGE_MAP(CSSSteadyPage, CSSPageBase)
ON_BN_CLICKED(IDC_STEADY, OnMode)
ON_BN_CLICKED(IDC_TRANSIENT, OnMode)
END_MESSAGE_MAP()

CSSSteadyPage::CSSSteadyPage(CSolverSettings* settings, CSorvikDoc* document,
                             CSolverSettingsDlg* sheet)
    : CSSPageBase(kSteadyTransientTemplate, settings, document),
      m_pSteady(std::make_unique<CSSPage_Steady>(settings, document)),
      m_pTransient(std::make_unique<CSSPage_Transient>(settings, document, sheet))
{
}

// Defined here because the unique_ptr members need the complete panel classes, which the header
// only declares.
CSSSteadyPage::~CSSSteadyPage() = default;

// The pages are not owned, and OnMode skips one that is null.
void CSSSteadyPage::SetFilePages(CSSPlotPage* plot, CSSRestartPage* restart)
{
    m_pPlotPage = plot;
    m_pRestartPage = restart;
}

BOOL CSSSteadyPage::OnInitDialog()
{
    // Any non-zero stored mode counts as transient, which keeps the value a valid radio index.
    m_nMode = m_pSettings->nTemporalMode != 0 ? 1 : 0;
    (void)m_pSteady->CreateOverControl(kSteadyPanelTemplate, IDC_PANEL_PLACE, this);
    (void)m_pTransient->CreateOverControl(kTransientPanelTemplate, IDC_PANEL_PLACE, this);
    // The panels are created before this call because the page's exchange includes them.
    CSSPageBase::OnInitDialog();
    // Must follow the base call: OnMode takes the mode from the radios, which have to be set by
    // then.
    OnMode();
    return TRUE;
}

void CSSSteadyPage::OnMode()
{
    m_nMode = IsDlgButtonChecked(IDC_TRANSIENT) == BST_CHECKED ? 1 : 0;
    const bool transient = m_nMode == 1;
    // The results of creating the panels are not checked, so a panel may have no window here.
    if (m_pSteady->GetSafeHwnd())
        m_pSteady->ShowWindow(transient ? SW_HIDE : SW_SHOW);
    if (m_pTransient->GetSafeHwnd())
        m_pTransient->ShowWindow(transient ? SW_SHOW : SW_HIDE);
    // The page's layout makes room for the panel now shown.
    Relayout();
    if (m_pPlotPage)
        m_pPlotPage->SetTransient(transient);
    if (m_pRestartPage)
        m_pRestartPage->SetTransient(transient);
}

void CSSSteadyPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_STEADY, m_nMode);
    DDX_Panel(pDX, *m_pSteady);
    DDX_Panel(pDX, *m_pTransient);
    // The panel of the other mode is checked too: OK writes both. The check has focused its
    // field already.
    if (pDX->m_bSaveAndValidate && (!m_pSteady->ValidateData() || !m_pTransient->ValidateData()))
        throw CUserException();
}

BOOL CSSSteadyPage::StoreSettings()
{
    // A failed check in either panel ends here, before the mode or any panel value is written.
    if (!UpdateData(TRUE))
        return FALSE;
    CSolverSettings& s = *m_pSettings;
    s.nTemporalMode = m_nMode;
    m_pSteady->Store(s);
    m_pTransient->Store(s);
    return TRUE;
}
