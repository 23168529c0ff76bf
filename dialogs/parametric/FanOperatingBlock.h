// CFanOperatingBlock: the group of controls that sets how a fan kind's fan drives the flow
// (a flow rate as a constant or a fan curve, a velocity, or the restart file's value), its
// failed state, the turbulence of the air it blows and the power it dissipates. The blower's
// dialog and the fan pages of the axial and crossflow fans own one each; the controls carry
// the same ids in every template. The values live in the block from the host's initialisation
// to its Apply, which writes them into the working copy's fan set.
#pragma once

#include "dialogs/properties/CDependentPropEdit.h"
#include "dialogs/properties/FlowSettings.h"

class CDataExchange;
class CProps_FAN;
class CUnitsTable;
class CUtilDlgBase;
class CWnd;
class IModelDocument;

class CFanOperatingBlock
{
public:
    static constexpr int IDC_FAILED = 10915;
    static constexpr int IDC_SPEC_FLOW_RATE = 10948;
    static constexpr int IDC_SPEC_VELOCITY = 10949;
    static constexpr int IDC_SPEC_RESTART = 11522;
    static constexpr int IDC_FLOW_RATE_LABEL = 10397;
    static constexpr int IDC_FLOW_RATE = 10395;
    static constexpr int IDC_FLOW_CURVE = 10396;
    static constexpr int IDC_VELOCITY_LABEL = 10495;
    static constexpr int IDC_VELOCITY_SHOWN = 10494;
    static constexpr int IDC_VELOCITY = 10738;
    static constexpr int IDC_TURBULENCE_LABEL = 10490;
    static constexpr int IDC_TURBULENCE = 10489;
    static constexpr int IDC_POWER_LABEL = 10451;
    static constexpr int IDC_POWER = 10448;
    static constexpr int IDC_POWER_TABLE = 10449;
    /// The smallest flow area that still gives a velocity factor.
    static constexpr double kSmallestArea = 2.2250738585072014e-308;

    explicit CFanOperatingBlock(const IModelDocument* document);

    /// The binders wired to the host: flow rate with its fan curve and the velocity beside it
    /// (1 / `area`), power with its transient table in transient runs; the failed state,
    /// flow input, velocity and turbulence taken from the set.
    void Attach(CUtilDlgBase& host, IModelDocument* document, const CProps_FAN& fan, double area,
                int notifyOwner);
    /// The host's initialisation: the set's flow rate and power into the binders, the
    /// velocity edit put where the shown velocity is, the rows that the settings rule out
    /// disabled. `enablePower`: the power binder follows the heat-transfer switch.
    void InitControls(CUtilDlgBase& host, const CProps_FAN& fan, bool enablePower);
    /// The group's part of the host's data exchange; false when a binder refused its text.
    [[nodiscard]] bool Exchange(CDataExchange* pDX, const CUnitsTable* units);
    /// The enable and show rules of the flow input, the failed state, the power and the
    /// turbulence rows. `failedIds` (ending in -1) are disabled while the fan has failed.
    void UpdateControls(CUtilDlgBase& host, const int* failedIds);
    /// The turbulence (when editable) and the power's smallest value, the failing control
    /// focused.
    [[nodiscard]] bool Validate(CWnd& host, const CUnitsTable* units) const;
    /// The group's values into the set; the flow type becomes 1 for a fan curve, else 0.
    void Write(CProps_FAN& fan) const;
    /// A new area: the factor of the shown velocity follows (areas not above kSmallestArea
    /// keep the old factor); with the velocity input, the flow rate typed becomes
    /// velocity x area.
    void OnVelocityChange(CUtilDlgBase& host, double area, const CUnitsTable* units);
    /// The radio group's new index; false when it did not change.
    bool TakeFlowSpec(CUtilDlgBase& host);
    void TakeFailed(CUtilDlgBase& host);

    const TFlowSettings& Settings() const { return m_settings; }
    double GetFlowArea() const { return m_dFlowArea; }

    CDependentPropEdit m_flowEdit;
    CDependentPropEdit m_powerEdit;
    int m_bFailed = 0;
    int m_nFlowSpec = 0;
    double m_dVelocity = 0.0;
    double m_dTurbulence = 0.0;

private:
    const TFlowSettings m_settings;
    double m_dFlowArea = 0.0;
};
