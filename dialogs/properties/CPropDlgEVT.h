// CPropDlgEVT: the enclosure vent's dialog. Beside the loss model and its page: the outside
// air's gauge pressure and temperature (constants, or tables over time in a transient run),
// the vent's conductivity, the turbulence level of the entering air (as the turbulence model
// asks it), the emissivity and the solar values.
#pragma once

#include "dialogs/properties/CDependentPropEdit.h"
#include "dialogs/properties/CLossModelDlgBase.h"
#include "dialogs/properties/FlowSettings.h"

#include "foundation/dialogs/CUnitLabel.h"

#include <array>

class CProps_EVT;

class CPropDlgEVT : public CLossModelDlgBase
{
    DECLARE_DYNAMIC(CPropDlgEVT)

public:
    static constexpr UINT kTemplate = 236;
    static constexpr int IDC_GAUGE_PRESSURE = 10351;
    static constexpr int IDC_GAUGE_PRESSURE_TABLE = 10352;
    static constexpr int IDC_GAUGE_PRESSURE_LABEL = 10353;
    static constexpr int IDC_TEMPERATURE = 10357;
    static constexpr int IDC_TEMPERATURE_TABLE = 10358;
    static constexpr int IDC_TEMPERATURE_LABEL = 10359;
    static constexpr int IDC_TURBULENCE = 10489;
    static constexpr int IDC_TURBULENCE_LABEL = 10490;
    static constexpr int IDC_SOLAR_TRANSMISSIVITY = 11559;
    static constexpr int IDC_SOLAR_TRANSMISSIVITY_LABEL = 11560;
    static constexpr int IDC_SOLAR = 11548;

    CPropDlgEVT(CProps_EVT& props, CCompObj* component, IModelDocument* document, CWnd* parent);
    ~CPropDlgEVT() override;

    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    void ApplyData() override;

    CDependentPropEdit m_gaugePressure;
    CDependentPropEdit m_ambientTemperature;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSolarCheck();
    bool EmissivityChanged() const override;
    void SendEmissivityNotice() override;

    DECLARE_MESSAGE_MAP()

private:
    void EnableSolarRows();

    CProps_EVT& m_props;
    const TFlowSettings m_settings;
    std::array<CUnitLabel, 4> m_labels;
    double m_dTurbulence = 0.0;
    double m_dSolarTransmissivity = 0.0;
    int m_bSolar = 0;
};
