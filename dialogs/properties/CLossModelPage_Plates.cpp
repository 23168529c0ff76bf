// The perforated-plate page and its twins.
#include "dialogs/properties/CLossModelPage_Plates.h"

#include "dialogs/properties/FlowDialogIds.h"
#include "dialogs/properties/RangeValidation.h"

#include "ui/NumericExchange.h"

#include "model/props/CProps_EVT.h"
#include "model/props/CProps_PPR.h"

using namespace flow;

// Edits the hole diameter and open share of a perforated plate held in a shared set of resistance
// values. OnInitDialog copies them into the page's members, the exchange moves those to and from
// the controls, and ValidateData checks them. Nothing goes back to the shared values until Apply.
IMPLEMENT_DYNAMIC(CLossModelPage_Plates, CLossModelPage)

CLossModelPage_Plates::CLossModelPage_Plates(TPlanarResistanceValues& values)
    : CLossModelPage(values, kTemplate)
{
}

CEVTPage_Plates::CEVTPage_Plates(CProps_EVT& props) : CLossModelPage_Plates(props.Values()) {}

CPPRPage_Plates::CPPRPage_Plates(CProps_PPR& props) : CLossModelPage_Plates(props.Values()) {}

BOOL CLossModelPage_Plates::OnInitDialog()
{
    BindLabels({{IDC_DIAMETER_LABEL, kUnitLength}});
    m_dDiameter = m_values.holeDiameter;
    // A ratio of 1 becomes kPercent itself, the upper end of the range that ValidateData checks.
    m_dPercent = m_values.plateOpenRatio * kPercent;
    // Runs last, because the standard dialog initialisation loads the controls from the members
    // set above.
    return CLossModelPage::OnInitDialog();
}

void CLossModelPage_Plates::DoDataExchange(CDataExchange* pDX)
{
    DDX_UnitDouble(pDX, IDC_DIAMETER, m_dDiameter, GetUnitsTable(), kUnitLength, false);
    DDX_Double(pDX, IDC_PERCENT_OPEN, m_dPercent, false);
}

BOOL CLossModelPage_Plates::ValidateData()
{
    return ValidateGreater(m_dDiameter, 0.0, GetUnitsTable(), kUnitLength, this, IDC_DIAMETER,
                           false) &&
           ValidateOpenRange(m_dPercent, 0.0, kPercent, GetUnitsTable(), kUnitNone, this,
                             IDC_PERCENT_OPEN, false);
}

void CLossModelPage_Plates::Apply()
{
    // Set on every Apply, so accepting this page selects the plate model even if neither number
    // changed.
    m_values.type = RESISTANCE_PERFORATED_PLATE;
    m_values.holeDiameter = m_dDiameter;
    m_values.plateOpenRatio = m_dPercent * kRatioPerPercent;
}
