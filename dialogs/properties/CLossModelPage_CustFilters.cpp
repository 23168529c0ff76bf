// The custom-filter page and its twins.
#include "dialogs/properties/CLossModelPage_CustFilters.h"

#include "dialogs/properties/CustomFlowInput.h"
#include "dialogs/properties/FlowDialogIds.h"
#include "dialogs/properties/RangeValidation.h"

#include "document/CSorvikDoc.h"

#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/ActiveDocument.h"
#include "model/props/CProps_EVT.h"
#include "model/props/CProps_PPR.h"
#include "model/tree/CNodeObj.h"

#include "platform/window/DDX.h"

#include <cmath>

using namespace flow;

// Edits a filter's flow resistance as a flow rate or an approach velocity, each with a pressure
// drop, plus the percent open. OnInitDialog copies the set's values into the page's members, the
// exchange moves them to and from the controls, ValidateData checks them and Apply alone writes
// them back. The rules of the flow entry sit in shared helpers, which get the binder, the control
// ids and the mode. Apply checks nothing itself, so ValidateData must have passed first.
IMPLEMENT_DYNAMIC(CLossModelPage_CustFilters, CLossModelPage)

BEGIN_MESSAGE_MAP(CLossModelPage_CustFilters, CLossModelPage)
    ON_BN_CLICKED(CLossModelPage_CustFilters::IDC_MODE_FLOW_RATE, OnModeClicked)
    ON_BN_CLICKED(CLossModelPage_CustFilters::IDC_MODE_VELOCITY, OnModeClicked)
    ON_MESSAGE(CDependentPropEdit::kCheckChangedMessage, OnCurveChanged)
END_MESSAGE_MAP()

namespace
{
// The mode doubles as the position of the button in its radio group, since DDX_Radio moves it
// unchanged.
constexpr int kModeFlowRate = kCustomFlowByFlowRate;
constexpr int kModeVelocity = kCustomFlowByVelocity;

// Filled by position with plain control ids, so the order must follow the fields of
// TCustomFlowIds; the compiler would accept two swapped entries.
constexpr TCustomFlowIds kIds = {
    CLossModelPage_CustFilters::IDC_FLOW_RATE_LABEL, CLossModelPage_CustFilters::IDC_FLOW_RATE,
    CLossModelPage_CustFilters::IDC_FLOW_RATE_CURVE, CLossModelPage_CustFilters::IDC_VELOCITY_LABEL,
    CLossModelPage_CustFilters::IDC_VELOCITY, CLossModelPage_CustFilters::IDC_PRESSURE_DROP_LABEL,
    CLossModelPage_CustFilters::IDC_PRESSURE_DROP};
} // namespace

double CLossModelPage_CustFilters::GetFaceArea(const IModelDocument* document)
{
    if (!document)
        document = GetActiveSorvikDoc();
    // A null document, or one of another type, gives null here and ends in the fallback area of 1,
    // with which velocity and flow rate have equal numbers.
    const auto* doc = dynamic_cast<const CSorvikDoc*>(document);
    const CNodeObj* current = doc ? doc->GetCurrentObject() : nullptr;
    if (!current)
        return 1.0;
    const TPoint3D size = current->GetSize();
    const double area = size.x * size.y;
    // A face without area would make every velocity infinite.
    return std::isfinite(area) && area > 0.0 ? area : 1.0;
}

CLossModelPage_CustFilters::CLossModelPage_CustFilters(TPlanarResistanceValues& values,
                                                       IModelDocument* document,
                                                       int curveCaptionId,
                                                       bool curveFromZeroAllowed)
    : CLossModelPage(values, kTemplate), m_bCurveFromZeroAllowed(curveFromZeroAllowed)
{
    m_flowRate.Attach(this, IDC_FLOW_RATE, IDC_FLOW_RATE_CURVE, document, kUnitVolumetricFlowRate,
                      1);
    // The factor turns flow rate into velocity: a face of 0.5 by 0.4 has area 0.2 and factor 5, so
    // a flow of 0.1 shows as 0.5. It is worked out once, when the page is constructed. GetFaceArea
    // returns a finite area above 0, so the division cannot be by zero.
    m_flowRate.EnableBuddy(IDC_VELOCITY, IDS_COLUMN_V, kUnitVelocity, 1.0 / GetFaceArea(document),
                           true);
    m_flowRate.EnableTable(curveCaptionId, IDS_COLUMN_Q, IDS_COLUMN_DP, kUnitPressure, true);
    (void)AddCmdTarget(&m_flowRate);
}

CEVTPage_CustFilters::CEVTPage_CustFilters(CProps_EVT& props, IModelDocument* document)
    : CLossModelPage_CustFilters(props.Values(), document, IDS_VENT_CURVE, false)
{
}

CPPRPage_CustFilters::CPPRPage_CustFilters(CProps_PPR& props, IModelDocument* document)
    : CLossModelPage_CustFilters(props.Values(), document, IDS_PLANAR_RESISTANCE_CURVE, true)
{
}

BOOL CLossModelPage_CustFilters::OnInitDialog()
{
    BindLabels({{IDC_FLOW_RATE_LABEL, kUnitVolumetricFlowRate},
                {IDC_VELOCITY_LABEL, kUnitVelocity},
                {IDC_PRESSURE_DROP_LABEL, kUnitPressure}});
    // A mode that is neither (a damaged file) shows the flow rate; OK stores that.
    m_nMode = m_values.customInput == kModeVelocity ? kModeVelocity : kModeFlowRate;
    // The binder edits its own copy, and m_pProp points at that copy instead of the set's
    // property. Edits that are never applied therefore leave the set as it was.
    m_flowRate.m_value.Assign(m_values.customFlowRate);
    m_flowRate.m_pProp = &m_flowRate.m_value;
    m_flowRate.BuildMessageMap();
    m_dVelocity = m_values.customVelocity;
    m_dPressureDrop = m_values.customPressureDrop;
    m_dPercent = m_values.customOpenRatio * kPercent;
    // Runs last, so the members already hold the set's values when the base initialises the
    // window.
    return CLossModelPage::OnInitDialog();
}

void CLossModelPage_CustFilters::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_MODE_FLOW_RATE, m_nMode);
    ExchangeCustomFlow(pDX, *this, m_flowRate, kIds, m_nMode, m_dVelocity, m_dPressureDrop);
    DDX_Double(pDX, IDC_PERCENT_OPEN, m_dPercent, false);
    // Only loading sets which controls are enabled; when saving, OnModeClicked has already done
    // it.
    if (!pDX->m_bSaveAndValidate)
        UpdateModeControls(m_nMode);
}

void CLossModelPage_CustFilters::UpdateModeControls(int mode)
{
    EnableCustomFlowControls(*this, m_flowRate, kIds, mode);
}

void CLossModelPage_CustFilters::OnModeClicked()
{
    const int mode = IsDlgButtonChecked(IDC_MODE_FLOW_RATE) == BST_CHECKED ? kModeFlowRate
                                                                           : kModeVelocity;
    // Clicking the button already chosen changes nothing. Otherwise only the mode is taken over
    // here; the typed numbers stay in their controls until the next exchange.
    if (mode == m_nMode)
        return;
    m_nMode = mode;
    UpdateModeControls(m_nMode);
}

LRESULT CLossModelPage_CustFilters::OnCurveChanged(WPARAM, LPARAM)
{
    OnCustomFlowCurveChanged(*this, m_flowRate, kIds);
    return 0;
}

BOOL CLossModelPage_CustFilters::ValidateData()
{
    // The && stops at the first failed check, so the percent is not looked at until the flow entry
    // is valid. The limits 0 and 100 are percents, as m_dPercent is; the ratio appears only in
    // Apply.
    return ValidateCustomFlow(*this, m_flowRate, kIds, m_nMode, m_dVelocity, m_dPressureDrop,
                              m_bCurveFromZeroAllowed) &&
           ValidateOpenRange(m_dPercent, 0.0, kPercent, GetUnitsTable(), kUnitNone, this,
                             IDC_PERCENT_OPEN, false);
}

void CLossModelPage_CustFilters::Apply()
{
    m_values.type = RESISTANCE_CUSTOM_FILTER;
    // The values of both modes are stored, whichever is chosen, so the other entry is still there
    // when the dialog is opened again.
    m_values.customInput = m_nMode;
    m_values.customFlowRate.Assign(m_flowRate.m_value);
    m_values.customVelocity = m_dVelocity;
    m_values.customPressureDrop = m_dPressureDrop;
    // Undoes the scaling of OnInitDialog: a stored 0.35 is shown as 35 and goes back as 0.35.
    m_values.customOpenRatio = m_dPercent * kRatioPerPercent;
}
