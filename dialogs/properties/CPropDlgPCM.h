// CPropDlgPCM: the dialog of a block of phase-change material: its conduction values
// (conductivity, density and heat capacity, each a constant or a temperature table), the
// melting temperature and range, the latent heat, initial and maximum temperature, and the
// surface (emissivity with its enable box, solar absorptivity). "Material..." fills the values
// from the library's phase-change materials and surfaces.
#pragma once

#include "dialogs/properties/CDependentPropEdit.h"
#include "dialogs/properties/ObjectEditHints.h"
#include "dialogs/properties/TSavedProps.h"
#include "dialogs/properties/ThermalSettings.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "foundation/dialogs/CUnitLabel.h"

#include <array>

class CProps_PCM;
class IModelDocument;

class CPropDlgPCM : public CPropDlgBase, public IObjectEditHints
{
    DECLARE_DYNAMIC(CPropDlgPCM)

public:
    static constexpr UINT kTemplate = 1828;
    static constexpr int IDC_CONDUCTIVITY = 10471;
    static constexpr int IDC_CONDUCTIVITY_TABLE = 11028;
    static constexpr int IDC_DENSITY = 10363;
    static constexpr int IDC_DENSITY_TABLE = 11494;
    static constexpr int IDC_HEAT_CAPACITY = 10398;
    static constexpr int IDC_HEAT_CAPACITY_TABLE = 11495;
    static constexpr int IDC_INITIAL = 10408;
    static constexpr int IDC_MELTING = 11499;
    static constexpr int IDC_MELTING_RANGE = 11501;
    static constexpr int IDC_LATENT_HEAT = 11504;
    static constexpr int IDC_MAX = 11347;
    static constexpr int IDC_ENABLE_EMISSIVITY = 10381;
    static constexpr int IDC_EMISSIVITY = 10373;
    static constexpr int IDC_SOLAR = 11241;

    CPropDlgPCM(CProps_PCM& props, IModelDocument* document, CWnd* parent);
    ~CPropDlgPCM() override;

    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    void ApplyData() override;
    /// Cancel after Apply: the set gets back what it held when the dialog opened.
    void RevertData() override;
    void EndObjectEdit(BOOL commit) override;
    /// The emissivity notice when the emissivity or its switch changed.
    std::uint64_t GetObjectEditHints() const override;

    CDependentPropEdit m_conductivity;
    CDependentPropEdit m_density;
    CDependentPropEdit m_heatCapacity;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnEmissivityCheck();
    void OnMaterial();

    DECLARE_MESSAGE_MAP()

private:
    bool EmissivityChanged() const;

    CProps_PCM& m_props;
    TSavedProps m_saved;
    IModelDocument* m_pModelDocument;
    TThermalSettings m_settings;
    std::array<CUnitLabel, 8> m_labels;

    double m_initialTemperature = 0.0;
    double m_maxTemperature = 0.0;
    double m_meltingRange = 0.0;
    double m_meltingTemperature = 0.0;
    double m_latentHeat = 0.0;
    int m_bEmissivityEnabled = 1;
    double m_emissivity = 0.0;
    double m_solarAbsorptivity = 0.0;
    double m_initialEmissivity = 0.0;
    int m_bInitialEmissivityEnabled = 1;
};
