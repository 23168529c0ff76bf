// The grille page and its twins.
#include "dialogs/properties/CLossModelPage_Grilles.h"

#include "dialogs/properties/FlowDialogIds.h"
#include "dialogs/properties/RangeValidation.h"

#include "ui/NumericExchange.h"

#include "model/props/CProps_EVT.h"
#include "model/props/CProps_PPR.h"

#include "platform/IUiService.h"

using namespace flow;

// Edits a grille by the thickness, pitch and angle of its slats. Members hold the entries between
// OnInitDialog, which reads the set, and Apply, which writes it; ValidateData has to succeed in
// between, because Apply stores whatever the members hold.
IMPLEMENT_DYNAMIC(CLossModelPage_Grilles, CLossModelPage)

CLossModelPage_Grilles::CLossModelPage_Grilles(TPlanarResistanceValues& values)
    : CLossModelPage(values, kTemplate)
{
}

CEVTPage_Grilles::CEVTPage_Grilles(CProps_EVT& props) : CLossModelPage_Grilles(props.Values()) {}

CPPRPage_Grilles::CPPRPage_Grilles(CProps_PPR& props) : CLossModelPage_Grilles(props.Values()) {}

BOOL CLossModelPage_Grilles::OnInitDialog()
{
    BindLabels({{IDC_THICKNESS_LABEL, kUnitLength},
                {IDC_PITCH_LABEL, kUnitLength},
                {IDC_ANGLE_LABEL, kUnitAngle}});
    m_dThickness = m_values.slatThickness;
    m_dPitch = m_values.slatPitch;
    m_dAngle = m_values.slatAngle;
    return CLossModelPage::OnInitDialog();
}

void CLossModelPage_Grilles::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    DDX_UnitDouble(pDX, IDC_THICKNESS, m_dThickness, units, kUnitLength, false);
    DDX_UnitDouble(pDX, IDC_PITCH, m_dPitch, units, kUnitLength, false);
    DDX_UnitDouble(pDX, IDC_ANGLE, m_dAngle, units, kUnitAngle, false);
}

BOOL CLossModelPage_Grilles::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    // The angle is held in radians, so its upper limit is about 1.047. Each value is checked alone
    // first; the comparison of pitch with thickness below can then rely on both being above 0.
    if (!ValidateRangeWithUnits(m_dAngle, 0.0, kMaxAngle, units, kUnitAngle, this, IDC_ANGLE,
                                false) ||
        !ValidateGreater(m_dThickness, 0.0, units, kUnitLength, this, IDC_THICKNESS, false) ||
        !ValidateGreater(m_dPitch, 0.0, units, kUnitLength, this, IDC_PITCH, false))
        return FALSE;
    // Equality fails too: a pitch of 10 with a thickness of 10 leaves no gap between the slats,
    // while 10 with 2 passes.
    if (m_dPitch > m_dThickness)
        return TRUE;
    (void)AfxMessageBox(IDS_SLAT_PITCH_NOT_ABOVE_THICKNESS, MB_OK | MB_ICONERROR);
    // The focus goes to the pitch, though a smaller thickness would also satisfy the rule.
    if (CWnd* pitch = GetDlgItem(IDC_PITCH))
        pitch->SetFocus();
    return FALSE;
}

void CLossModelPage_Grilles::Apply()
{
    m_values.type = RESISTANCE_GRILLE;
    m_values.slatThickness = m_dThickness;
    m_values.slatPitch = m_dPitch;
    m_values.slatAngle = m_dAngle;
}
