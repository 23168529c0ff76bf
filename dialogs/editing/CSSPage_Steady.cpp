// CSSPage_Steady: the steady panel's fields, their limits and the automatic Courant number.
#include "dialogs/editing/CSSPage_Steady.h"

#include "dialogs/editing/SolverSettingsIds.h"

#include "document/CGlobalSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"
#include "document/SolverAutoValues.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"
#include "ui/NumericExchange.h"

using namespace ss;

// Holds the steady-state settings in working members between OnInitDialog and Store. A Courant
// number of -1 in the settings stands for the automatic choice; the panel splits it into a check
// box and a displayed number and joins the two again in Store. ValidateData tests the members, so
// the controls must have been read by UpdateData(TRUE) before it runs. OnCourantAuto keeps the
// edit in step with its check box.
IMPLEMENT_DYNAMIC(CSSPage_Steady, CDlgPanelBase)

BEGIN_MESSAGE_MAP(CSSPage_Steady, CDlgPanelBase)
ON_BN_CLICKED(IDC_COURANT_AUTO, OnCourantAuto)
END_MESSAGE_MAP()

CSSPage_Steady::CSSPage_Steady(CSolverSettings* settings, CSorvikDoc* document)
    : m_pSettings(settings), m_pDocument(document)
{
    m_nIDTemplate = kSteadyPanelTemplate;
}

BOOL CSSPage_Steady::OnInitDialog()
{
    const CSolverSettings& s = *m_pSettings;
    m_nMaxIterations = s.nMaxIterations;
    m_fConvergPrec = s.fConvergPrec;
    m_fAutoCourant = m_pDocument ? GetAutoCurNum(*m_pDocument) : 0.0;
    // The comparison is exact because Store writes the same literal -1.0, which a double holds
    // without rounding.
    m_bAutoCourant = s.fCourantNumber == -1.0 ? 1 : 0;
    m_fCourantNumber = m_bAutoCourant ? m_fAutoCourant : s.fCourantNumber;
    m_bLocalTimeStepping = s.bLocalTimeStepping;
    m_fFanUrelax = s.fFanUrelax;
    m_fHeatSrcUrelax = s.fHeatSrcUrelax;
    const CGlobalSettings* global = m_pDocument ? m_pDocument->GetGlobalSettingsObject() : nullptr;
    m_bEnableHeatTransfer = global ? global->bEnableHeatTransfer : 0;
    // Mode 1 alone ticks the box. Without heat transfer the box is disabled, but its value is kept
    // and stored again.
    m_bHeatAlwaysOn = s.nConvectionMode == 1 ? 1 : 0;
    CDlgPanelBase::OnInitDialog();
    if (CWnd* box = GetDlgItem(IDC_HEAT_ALWAYS_ON))
        box->EnableWindow(m_bEnableHeatTransfer ? TRUE : FALSE);
    (void)UpdateData(FALSE);
    // This must follow the exchange, since the handler takes the state from the check box and
    // would otherwise overwrite the member with an unset box.
    OnCourantAuto();
    return TRUE;
}

void CSSPage_Steady::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_MAX_ITERATIONS, m_nMaxIterations);
    DDX_Double(pDX, IDC_CONVERGENCE, m_fConvergPrec, false);
    DDX_Check(pDX, IDC_COURANT_AUTO, m_bAutoCourant);
    DDX_Text(pDX, IDC_COURANT, m_fCourantNumber);
    DDX_Check(pDX, IDC_LOCAL_TIME_STEPPING, m_bLocalTimeStepping);
    DDX_Double(pDX, IDC_FAN_URELAX, m_fFanUrelax, false);
    DDX_Double(pDX, IDC_HEAT_URELAX, m_fHeatSrcUrelax, false);
    DDX_Check(pDX, IDC_HEAT_ALWAYS_ON, m_bHeatAlwaysOn);
}

BOOL CSSPage_Steady::ValidateData()
{
    if (!ValidateGreater(m_nMaxIterations, 0.0, nullptr, -1, this, IDC_MAX_ITERATIONS, false) ||
        !ValidateGreaterOrEqual(m_fConvergPrec, 0.0, nullptr, -1, this, IDC_CONVERGENCE, false))
        return FALSE;
    // Both factors must lie above 0 and at most at 1: 1 passes, while 0 and 1.2 are refused at the
    // field concerned.
    for (const auto& [value, id] : {std::pair{m_fFanUrelax, IDC_FAN_URELAX},
                                    std::pair{m_fHeatSrcUrelax, IDC_HEAT_URELAX}})
        if (!ValidateGreater(value, 0.0, nullptr, -1, this, id, false) ||
            !ValidateLessOrEqual(value, 1.0, nullptr, -1, this, id, false))
            return FALSE;
    return TRUE;
}

void CSSPage_Steady::OnCourantAuto()
{
    m_bAutoCourant = IsDlgButtonChecked(IDC_COURANT_AUTO) == BST_CHECKED ? 1 : 0;
    if (CWnd* edit = GetDlgItem(IDC_COURANT))
        edit->EnableWindow(m_bAutoCourant ? FALSE : TRUE);
    // The automatic value replaces the typed one in the edit. When the box is cleared again, that
    // number stays as the starting point for typing.
    if (m_bAutoCourant)
        SetDlgItemDouble(this, IDC_COURANT, m_fAutoCourant);
}

void CSSPage_Steady::Store(CSolverSettings& s) const
{
    s.nMaxIterations = m_nMaxIterations;
    s.fConvergPrec = m_fConvergPrec;
    // The marker is stored instead of the displayed number, so the next opening calculates the
    // automatic value afresh from the document.
    s.fCourantNumber = m_bAutoCourant ? -1.0 : m_fCourantNumber;
    s.bLocalTimeStepping = m_bLocalTimeStepping;
    s.nConvectionMode = m_bHeatAlwaysOn ? 1 : 0;
    s.fFanUrelax = m_fFanUrelax;
    s.fHeatSrcUrelax = m_fHeatSrcUrelax;
}
