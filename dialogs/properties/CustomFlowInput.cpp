// The shared input of the custom filters.
#include "dialogs/properties/CustomFlowInput.h"

#include "dialogs/properties/CDependentPropEdit.h"
#include "dialogs/properties/FlowDialogIds.h"

#include "ui/NumericExchange.h"
#include "ui/CUtilDlgBase.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/props/CDependentPropImpl.h"

#include "platform/window/CButton.h"
#include "platform/window/CDataExchange.h"

using namespace flow;

namespace
{
// The dialogs keep their own units table, so the page is asked for it. A page that is not a
// CUtilDlgBase gives null.
const CUnitsTable* UnitsOf(CWnd& page)
{
    auto* dialog = dynamic_cast<CUtilDlgBase*>(&page);
    return dialog ? dialog->GetUnitsTable() : nullptr;
}
} // namespace

void ExchangeCustomFlow(CDataExchange* pDX, CWnd& page, CDependentPropEdit& flowRate,
                        const TCustomFlowIds& ids, int mode, double& velocity,
                        double& pressureDrop)
{
    const CUnitsTable* units = UnitsOf(page);
    // Saving reads the velocity after the flow rate in either mode. Loading in the flow-rate mode
    // writes the velocity first, so the value that the flow-rate exchange puts into its buddy is
    // the one that stays.
    const bool velocityLast = pDX->m_bSaveAndValidate || mode == kCustomFlowByVelocity;
    if (!velocityLast)
        DDX_UnitDouble(pDX, ids.velocity, velocity, units, kUnitVelocity, false);
    if (!flowRate.Exchange(pDX->m_bSaveAndValidate))
        pDX->Fail();
    if (velocityLast)
        DDX_UnitDouble(pDX, ids.velocity, velocity, units, kUnitVelocity, false);
    DDX_UnitDouble(pDX, ids.pressureDrop, pressureDrop, units, kUnitPressure, false);
}

void EnableCustomFlowControls(CWnd& page, CDependentPropEdit& flowRate, const TCustomFlowIds& ids,
                              int mode)
{
    // A mode other than these two leaves every control as it is.
    if (mode != kCustomFlowByFlowRate && mode != kCustomFlowByVelocity)
        return;
    const bool byFlowRate = mode == kCustomFlowByFlowRate;
    const HWND hwnd = page.GetSafeHwnd();
    for (const int id : {ids.flowRateLabel, ids.flowRate, ids.flowRateCurve})
        EnableDlgItem(hwnd, id, byFlowRate);
    if (CButton* table = flowRate.GetTableButton())
        table->EnableWindow(byFlowRate ? TRUE : FALSE);
    for (const int id : {ids.velocityLabel, ids.velocity})
        EnableDlgItem(hwnd, id, !byFlowRate);
    // The drop stays enabled for a velocity and for a constant flow rate; only a flow rate given
    // as a curve turns it off.
    const bool pressureDrop = !byFlowRate || !flowRate.m_pProp->IsDependent();
    for (const int id : {ids.pressureDropLabel, ids.pressureDrop})
        EnableDlgItem(hwnd, id, pressureDrop);
}

void OnCustomFlowCurveChanged(CWnd& page, CDependentPropEdit& flowRate, const TCustomFlowIds& ids)
{
    (void)flowRate.Exchange(TRUE);
    // The exchange above has to come first, as it brings the changed curve box into m_pProp. Its
    // result is dropped, so a flow rate that does not read yet cannot block the switch.
    const bool constant = !flowRate.m_pProp->IsDependent();
    for (const int id : {ids.pressureDropLabel, ids.pressureDrop})
        EnableDlgItem(page.GetSafeHwnd(), id, constant);
}

BOOL ValidateCustomFlow(CWnd& page, CDependentPropEdit& flowRate, const TCustomFlowIds& ids,
                        int mode, double velocity, double pressureDrop, bool curveFromZeroAllowed)
{
    const CUnitsTable* units = UnitsOf(page);
    // With a window the property is refreshed from the controls before it is checked; without one
    // it is checked as it stands.
    if (page.GetSafeHwnd() && !flowRate.Exchange(TRUE))
        return FALSE;
    const IDependentProp& flow = *flowRate.m_pProp;
    // For a curve the separate pressure drop is not checked, since the curve's argument takes its
    // place. The && stops at the first failed limit, so a single message appears. A curve starting
    // at pressure drop 0 passes only when curveFromZeroAllowed is true.
    if (mode == kCustomFlowByFlowRate && flow.IsDependent())
        return ValidateGreater(GetDependentPropMin(flow, false), 0.0, units,
                               kUnitVolumetricFlowRate, &page, ids.flowRate, false) &&
               (curveFromZeroAllowed ||
                ValidateGreater(GetDependentPropMinArgument(flow), 0.0, units, kUnitPressure,
                                &page, ids.flowRate, false));
    if (mode == kCustomFlowByFlowRate)
        return ValidateGreater(flow.GetIndependentValue(), 0.0, units, kUnitVolumetricFlowRate,
                               &page, ids.flowRate, false) &&
               ValidateGreater(pressureDrop, 0.0, units, kUnitPressure, &page, ids.pressureDrop,
                               false);
    // Any mode other than kCustomFlowByFlowRate is checked as a velocity.
    return ValidateGreater(velocity, 0.0, units, kUnitVelocity, &page, ids.velocity, false) &&
           ValidateGreater(pressureDrop, 0.0, units, kUnitPressure, &page, ids.pressureDrop,
                           false);
}
