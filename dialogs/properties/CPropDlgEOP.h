// CPropDlgEOP: the enclosure opening's dialog: the outside air's gauge pressure and
// temperature (constants, or tables over time in a transient run), the turbulence level of the
// entering air, and for radiation the opening's emissivity and the sky temperature it sees,
// which may simply follow the outside air's temperature.
#pragma once

#include "dialogs/properties/CDependentPropEdit.h"
#include "dialogs/properties/FlowSettings.h"
#include "dialogs/properties/ObjectEditHints.h"
#include "dialogs/properties/TSavedProps.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "foundation/dialogs/CUnitLabel.h"

#include <array>

class CCompObj;
class CProps_EOP;
class IModelDocument;

class CPropDlgEOP : public CPropDlgBase, public IObjectEditHints
{
    DECLARE_DYNAMIC(CPropDlgEOP)

public:
    static constexpr UINT kTemplate = 235;
    static constexpr int IDC_GAUGE_PRESSURE = 10351;
    static constexpr int IDC_GAUGE_PRESSURE_TABLE = 10352;
    static constexpr int IDC_GAUGE_PRESSURE_LABEL = 10353;
    static constexpr int IDC_TEMPERATURE = 10357;
    static constexpr int IDC_TEMPERATURE_TABLE = 10358;
    static constexpr int IDC_TEMPERATURE_LABEL = 10359;
    static constexpr int IDC_TURBULENCE = 10489;
    static constexpr int IDC_TURBULENCE_LABEL = 10490;
    static constexpr int IDC_EMISSIVITY = 10373;
    static constexpr int IDC_EMISSIVITY_LABEL = 10378;
    static constexpr int IDC_SKY_TEMPERATURE = 11009;
    static constexpr int IDC_SKY_TEMPERATURE_LABEL = 11008;
    static constexpr int IDC_SKY_FROM_AMBIENT = 10686;

    CPropDlgEOP(CProps_EOP& props, CCompObj* component, IModelDocument* document, CWnd* parent);
    ~CPropDlgEOP() override;

    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    void ApplyData() override;
    /// The sky temperature typed while the box is clear reaches the set at once: Cancel
    /// gives it back.
    void RevertData() override;
    void EndObjectEdit(BOOL commit) override;
    std::uint64_t GetObjectEditHints() const override;

    void OnSkyCheck();
    void OnAmbientChange();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()

private:
    CProps_EOP& m_props;
    CCompObj* m_pComponent;
    IModelDocument* m_pModelDocument;
    TSavedProps m_saved;
    const TFlowSettings m_settings;
    CDependentPropEdit m_gaugePressure;
    CDependentPropEdit m_ambientTemperature;
    std::array<CUnitLabel, 4> m_labels;
    double m_dTurbulence = 0.0;
    double m_dEmissivity = 0.0;
    double m_dInitialEmissivity = 0.0;
    double m_dSkyTemperature = 0.0;
    int m_bSkyFromAmbient = 0;
};
