// The fan operating block shared by the fan kinds' dialogs.
#include "dialogs/parametric/FanOperatingBlock.h"

#include "dialogs/properties/FlowDialogIds.h"

#include "ui/CUtilDlgBase.h"
#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/IModelDocument.h"
#include "model/props/CProps_FAN.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <cmath>

namespace
{
// Carries one fan's operating values between a dialog and a CProps_FAN set. Attach wires the two
// binders and copies the plain values from the set; InitControls then fills the binders and builds
// their message maps, so it relies on Attach having run. Exchange moves data between controls and
// members, Validate checks what Exchange saved, and Write puts the result into a set.
// UpdateControls works from m_nFlowSpec and m_bFailed, which TakeFlowSpec and TakeFailed refresh
// from the buttons. The settings read in the constructor decide which turbulence quantity is meant
// and whether turbulence and power can be edited.
constexpr int kFanCurveTitleId = 358;
constexpr int kSpecVelocity = CProps_FANx::FLOW_INPUT_VELOCITY;
constexpr int kSpecRestart = CProps_FANx::FLOW_INPUT_RESTART;
// The closing -1 ends the list, because EnableDlgItems is given no length.
constexpr int kTurbulenceRowIds[] = {CFanOperatingBlock::IDC_TURBULENCE_LABEL,
                                     CFanOperatingBlock::IDC_TURBULENCE, -1};
} // namespace

CFanOperatingBlock::CFanOperatingBlock(const IModelDocument* document)
    : m_settings(TFlowSettings::Read(document))
{
}

void CFanOperatingBlock::Attach(CUtilDlgBase& host, IModelDocument* document, const CProps_FAN& fan,
                                double area, int notifyOwner)
{
    m_dFlowArea = area;
    m_flowEdit.Attach(&host, IDC_FLOW_RATE, IDC_FLOW_CURVE, document, flow::kUnitVolumetricFlowRate,
                      notifyOwner);
    // The shown velocity is flow rate times this factor: an area of 0.02 gives 50, so a flow rate
    // of 0.1 shows as 5. A zero or NaN area fails the comparison and gives 0 instead of a division
    // by zero.
    const double factor = std::fabs(area) > kSmallestArea ? 1.0 / area : 0.0;
    m_flowEdit.EnableBuddy(IDC_VELOCITY_SHOWN, flow::IDS_COLUMN_V, flow::kUnitVelocity, factor,
                           true);
    m_flowEdit.EnableTable(kFanCurveTitleId, flow::IDS_COLUMN_Q, flow::IDS_COLUMN_DP,
                           flow::kUnitPressure, true);
    (void)host.AddCmdTarget(&m_flowEdit);
    m_flowEdit.m_bAltitudeAvailable = 1;
    m_flowEdit.m_dAltitudeFactor = fan.GetAltitudeFactor(document);
    m_flowEdit.m_bAltitudeAdjusted = fan.Values().m_bAltitudeAdjusted ? 1 : 0;
    m_flowEdit.m_bEditHidden = 0;
    m_flowEdit.m_nLinkedId = -1;

    m_powerEdit.Attach(&host, IDC_POWER, IDC_POWER_TABLE, document, flow::kUnitPower, 0);
    (void)host.AddCmdTarget(&m_powerEdit);
    if (m_settings.thermal.transient)
        m_powerEdit.EnableTable(flow::IDS_TRANSIENT_POWER, flow::IDS_COLUMN_POWER,
                                flow::IDS_COLUMN_TIME, flow::kUnitTime, false);

    const CProps_FANx::TValues& values = fan.Values();
    m_bFailed = values.m_bFailed ? 1 : 0;
    m_nFlowSpec = values.m_nFlowSpec;
    // An index outside the radio group falls back to 0, the flow rate input, so the exchange and
    // UpdateControls start from a button that exists.
    if (m_nFlowSpec < 0 || m_nFlowSpec > kSpecRestart)
        m_nFlowSpec = 0;
    m_dVelocity = values.m_dVelocity;
    // One member serves two quantities. Write tests the same setting, so the number returns to the
    // field it came from and the other field keeps its value.
    m_dTurbulence =
        m_settings.dimensionlessTurbulence ? values.m_dTurbIntensity : values.m_dTurbViscosity;
}

void CFanOperatingBlock::InitControls(CUtilDlgBase& host, const CProps_FAN& fan, bool enablePower)
{
    const HWND dialog = host.GetSafeHwnd();
    CopyDlgItemPlacement(dialog, IDC_VELOCITY_SHOWN, IDC_VELOCITY);
    m_flowEdit.m_value.Assign(fan.Values().m_flowDp);
    // The pointer leads to a member of this block, so the block must stay at the same address
    // while the binder is in use. Edits reach m_value and leave the fan set alone until Write.
    m_flowEdit.m_pProp = &m_flowEdit.m_value;
    m_powerEdit.m_value.Assign(fan.GetPower());
    m_powerEdit.m_pProp = &m_powerEdit.m_value;
    m_flowEdit.BuildMessageMap();
    m_powerEdit.BuildMessageMap();
    if (enablePower)
        m_powerEdit.Enable(m_settings.thermal.heatTransfer ? TRUE : FALSE, FALSE);
    EnableDlgItems(dialog, kTurbulenceRowIds, m_settings.turbulence);
    EnableDlgItem(dialog, IDC_POWER_LABEL, m_settings.thermal.heatTransfer);
    EnableDlgItem(dialog, IDC_VELOCITY_SHOWN, false);
}

bool CFanOperatingBlock::Exchange(CDataExchange* pDX, const CUnitsTable* units)
{
    // The failed state and the flow input are exchanged first, so on saving they already hold
    // their new values when a binder refuses and the function returns early. Velocity and
    // turbulence then keep their old ones.
    DDX_Check(pDX, IDC_FAILED, m_bFailed);
    DDX_Radio(pDX, IDC_SPEC_FLOW_RATE, m_nFlowSpec);
    // A binder that refused its text has said so and focused its edit; the failing exchange
    // must leave the focus there, not on the control exchanged before.
    if (!m_flowEdit.Exchange(pDX->m_bSaveAndValidate))
    {
        (void)pDX->PrepareEditCtrl(IDC_FLOW_RATE);
        return false;
    }
    if (!m_powerEdit.Exchange(pDX->m_bSaveAndValidate))
    {
        (void)pDX->PrepareEditCtrl(IDC_POWER);
        return false;
    }
    m_settings.ExchangeTurbulence(pDX, IDC_TURBULENCE, m_dTurbulence, units);
    DDX_UnitDouble(pDX, IDC_VELOCITY, m_dVelocity, units, flow::kUnitVelocity, false);
    return true;
}

void CFanOperatingBlock::UpdateControls(CUtilDlgBase& host, const int* failedIds)
{
    const HWND dialog = host.GetSafeHwnd();
    const bool failed = m_bFailed != 0;
    const bool rate = m_nFlowSpec == 0;
    ShowDlgItem(dialog, IDC_VELOCITY_SHOWN, rate);
    // The two velocity fields share one place, so exactly one is shown. With the restart input the
    // editable one is shown but stays disabled.
    ShowDlgItem(dialog, IDC_VELOCITY, !rate);
    EnableDlgItem(dialog, IDC_VELOCITY, m_nFlowSpec == kSpecVelocity);
    EnableDlgItem(dialog, IDC_FLOW_RATE, rate);
    EnableDlgItem(dialog, IDC_FLOW_CURVE, rate);
    m_flowEdit.Enable(rate ? TRUE : FALSE, TRUE);
    if (failedIds)
        EnableDlgItems(dialog, failedIds, !failed);
    const bool power = !failed && m_settings.thermal.heatTransfer;
    EnableDlgItem(dialog, IDC_POWER_LABEL, power);
    m_powerEdit.Enable(power ? TRUE : FALSE, TRUE);
    EnableDlgItems(dialog, kTurbulenceRowIds, !failed && m_settings.turbulence);
}

bool CFanOperatingBlock::Validate(CWnd& host, const CUnitsTable* units) const
{
    // Turbulence is checked only when the settings let it be edited. The early return means that
    // one failure is reported at a time.
    if (m_settings.turbulence &&
        !m_settings.ValidateTurbulence(m_dTurbulence, units, &host, IDC_TURBULENCE))
        return false;
    // Checking the smallest value covers a whole table: powers of 5, 0 and 3 pass with 0, while 5
    // and -1 fail with -1.
    return ValidateGreaterOrEqual(m_powerEdit.GetSmallestValue(), 0.0, units, flow::kUnitPower,
                                  &host, IDC_POWER, false) != FALSE;
}

void CFanOperatingBlock::Write(CProps_FAN& fan) const
{
    CProps_FANx::TValues& values = fan.Values();
    values.m_flowDp.Assign(m_flowEdit.m_value);
    // The flow type is derived from the value itself, so it cannot disagree with the curve or
    // constant assigned just above.
    values.m_nFlowType = m_flowEdit.m_value.IsDependent() ? CProps_FANx::FLOW_SPEC_CURVE
                                                          : CProps_FANx::FLOW_SPEC_CONSTANT;
    if (m_settings.dimensionlessTurbulence)
        values.m_dTurbIntensity = m_dTurbulence;
    else
        values.m_dTurbViscosity = m_dTurbulence;
    fan.GetPower().Assign(m_powerEdit.m_value);
    values.m_bFailed = m_bFailed;
    values.m_nFlowSpec = m_nFlowSpec;
    values.m_dVelocity = m_dVelocity;
    values.m_bAltitudeAdjusted =
        m_flowEdit.m_bAltitudeAvailable && m_flowEdit.m_bAltitudeAdjusted ? 1 : 0;
}

void CFanOperatingBlock::OnVelocityChange(CUtilDlgBase& host, double area, const CUnitsTable* units)
{
    m_dFlowArea = area;
    // A zero outlet would make the factor 1/0: the shown velocity keeps its old factor.
    if (std::fabs(area) > kSmallestArea && std::isfinite(area))
        m_flowEdit.SetBuddyFactor(1.0 / area);
    if (m_nFlowSpec != kSpecVelocity || !host.GetSafeHwnd())
        return;
    double velocity = 0.0;
    // With the velocity input, a typed 2 and an area of 0.05 put 0.1 into the flow rate control.
    // Only the control's text is set here; the binder's value follows at the next Exchange. Text
    // that cannot be read leaves the flow rate as it was.
    if (GetDlgItemUnitDouble(&host, IDC_VELOCITY, velocity, units, flow::kUnitVelocity, false))
        SetDlgItemUnitDouble(&host, IDC_FLOW_RATE, velocity * area, units,
                             flow::kUnitVolumetricFlowRate);
}

bool CFanOperatingBlock::TakeFlowSpec(CUtilDlgBase& host)
{
    const int spec = GetRadioIndex(host.GetSafeHwnd(), IDC_SPEC_FLOW_RATE);
    // A negative index means that no button was found checked, and the old choice stays. Call this
    // before UpdateControls, which reads m_nFlowSpec and not the buttons.
    if (spec < 0 || spec == m_nFlowSpec)
        return false;
    m_nFlowSpec = spec;
    return true;
}

void CFanOperatingBlock::TakeFailed(CUtilDlgBase& host)
{
    m_bFailed = host.IsDlgButtonChecked(IDC_FAILED) == BST_CHECKED ? 1 : 0;
}
