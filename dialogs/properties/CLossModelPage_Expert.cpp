// The custom page and its twins.
#include "dialogs/properties/CLossModelPage_Expert.h"

#include "dialogs/properties/FlowDialogIds.h"
#include "dialogs/properties/RangeValidation.h"

#include "ui/NumericExchange.h"

#include "model/props/CProps_EVT.h"
#include "model/props/CProps_PPR.h"

using namespace flow;

// Edits the resistance coefficients directly, with no model to derive them from. The values go
// from the set into members in OnInitDialog, through the controls, past ValidateData and back in
// Apply. The two twins differ only in the property set whose values they hand over.
IMPLEMENT_DYNAMIC(CLossModelPage_Expert, CLossModelPage)

CLossModelPage_Expert::CLossModelPage_Expert(TPlanarResistanceValues& values)
    : CLossModelPage(values, kTemplate)
{
}

CEVTPage_Expert::CEVTPage_Expert(CProps_EVT& props) : CLossModelPage_Expert(props.Values()) {}

CPPRPage_Expert::CPPRPage_Expert(CProps_PPR& props) : CLossModelPage_Expert(props.Values()) {}

BOOL CLossModelPage_Expert::OnInitDialog()
{
    BindLabels({{IDC_INERTIAL_LABEL, kUnitInertialResistance},
                {IDC_PERMEABILITY_LABEL, kUnitPermeability}});
    // Copied before the base's OnInitDialog, so that the members' defaults of 1 and 100 are not
    // what the base starts from.
    m_dInertialResistance = m_values.inertialResistance;
    m_dPermeability = m_values.permeability;
    m_dPercent = m_values.expertOpenRatio * kPercent;
    return CLossModelPage::OnInitDialog();
}

void CLossModelPage_Expert::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    // Each field is exchanged in the same quantity its label is bound to, so number and unit text
    // agree.
    DDX_UnitDouble(pDX, IDC_INERTIAL, m_dInertialResistance, units, kUnitInertialResistance,
                   false);
    DDX_UnitDouble(pDX, IDC_PERMEABILITY, m_dPermeability, units, kUnitPermeability, false);
    DDX_Double(pDX, IDC_PERCENT_OPEN, m_dPercent, false);
}

BOOL CLossModelPage_Expert::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    // An inertial resistance of 0 is accepted, but the permeability must be above 0: in Darcy's
    // law it stands in the denominator.
    return ValidateGreaterOrEqual(m_dInertialResistance, 0.0, units, kUnitInertialResistance,
                                  this, IDC_INERTIAL, false) &&
           ValidateGreater(m_dPermeability, 0.0, units, kUnitPermeability, this,
                           IDC_PERMEABILITY, false) &&
           ValidateOpenRange(m_dPercent, 0.0, kPercent, units, kUnitNone, this,
                             IDC_PERCENT_OPEN, false);
}

void CLossModelPage_Expert::Apply()
{
    m_values.inertialResistance = m_dInertialResistance;
    m_values.permeability = m_dPermeability;
    // The percent becomes a ratio again, for example 40 is stored as 0.4.
    m_values.expertOpenRatio = m_dPercent * kRatioPerPercent;
    m_values.type = RESISTANCE_COEFFICIENTS;
}
