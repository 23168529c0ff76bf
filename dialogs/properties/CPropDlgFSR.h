// CPropDlgFSR: the flow source's dialog: source or sink, the mass flow rate, the direction of
// the injected air (three components, or two angles, on the direction panel), its turbulence
// level and temperature (a table over time in a transient run), and the surface's emissivity
// and solar absorptivity. The direction is stored as a unit vector: one of length zero has no
// direction and is refused.
#pragma once

#include "dialogs/properties/CDependentPropEdit.h"
#include "dialogs/properties/FlowSettings.h"
#include "dialogs/properties/ObjectEditHints.h"

#include "dialogs/properties/CDirectionVectorPanel.h"
#include "dialogs/properties/CPropDlgBase.h"

#include "foundation/dialogs/CUnitLabel.h"

#include <array>

class CCompObj;
class CProps_FSR;
class IModelDocument;

class CPropDlgFSR : public CPropDlgBase, public IObjectEditHints
{
    DECLARE_DYNAMIC(CPropDlgFSR)

public:
    static constexpr UINT kTemplate = 239;
    static constexpr int IDC_MASS_FLOW_RATE = 11188;
    static constexpr int IDC_MASS_FLOW_RATE_LABEL = 11187;
    static constexpr int IDC_FLOW_KIND = 11528;
    static constexpr int IDC_DIRECTION_PLACEHOLDER = 10113;
    static constexpr int IDC_TURBULENCE = 10489;
    static constexpr int IDC_TURBULENCE_LABEL = 10490;
    static constexpr int IDC_TEMPERATURE = 10357;
    static constexpr int IDC_TEMPERATURE_TABLE = 10358;
    static constexpr int IDC_TEMPERATURE_LABEL = 10359;
    static constexpr int IDC_ENABLE_EMISSIVITY = 10381;
    static constexpr int IDC_EMISSIVITY = 10373;
    static constexpr int IDC_EMISSIVITY_LABEL = 10378;
    static constexpr int IDC_SOLAR_ABSORPTIVITY = 11241;
    static constexpr int IDC_SOLAR_ABSORPTIVITY_LABEL = 11240;
    /// "The velocity direction ... non-zero length".
    static constexpr UINT IDS_ZERO_DIRECTION = 1840;

    CPropDlgFSR(CProps_FSR& props, CCompObj* component, IModelDocument* document, CWnd* parent);
    ~CPropDlgFSR() override;

    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    void ApplyData() override;
    void EndObjectEdit(BOOL commit) override;
    std::uint64_t GetObjectEditHints() const override;

    CDirectionVectorPanel& GetDirectionPanel() { return m_direction; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnEnableEmissivity();
    void OnFlowKind();

    DECLARE_MESSAGE_MAP()

private:
    CProps_FSR& m_props;
    CCompObj* m_pComponent;
    IModelDocument* m_pModelDocument;
    const TFlowSettings m_settings;
    CDependentPropEdit m_ambientTemperature;
    CDirectionVectorPanel m_direction;
    std::array<CUnitLabel, 3> m_labels;
    double m_dMassFlowRate = 0.0;
    double m_dTurbulence = 0.0;
    double m_dEmissivity = 0.0;
    double m_dSolarAbsorptivity = 0.0;
    double m_dInitialEmissivity = 0.0;
    int m_bEmissivityEnabled = 1;
    int m_bInitialEmissivityEnabled = 1;
    int m_nFlowKind = 0;
};
