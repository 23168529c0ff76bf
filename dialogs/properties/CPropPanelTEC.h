// The three tab pages of the thermoelectric cooler dialog: what the cooler is driven by (a cold
// side temperature, a current or a voltage), its couples (number, G-factor, resistivity and
// Seebeck coefficient, maximum current, surface), and the couples' material (conductivity,
// density, heat capacity). The dialog fills the working values before the windows exist.
#pragma once

#include "dialogs/properties/CDependentPropEdit.h"
#include "dialogs/properties/ThermalSettings.h"

#include "dialogs/properties/CDlgPanelBase.h"

#include "foundation/dialogs/CUnitLabel.h"

#include "platform/window/CSpinButtonCtrl.h"

#include <array>

class IModelDocument;

class CPropPanelTEC_Model : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CPropPanelTEC_Model)

public:
    static constexpr UINT kTemplate = 342;
    static constexpr int IDC_BY_TEMPERATURE = 10996;
    static constexpr int IDC_BY_CURRENT = 10997;
    static constexpr int IDC_BY_VOLTAGE = 11063;
    static constexpr int IDC_TEMPERATURE = 10998;
    static constexpr int IDC_CURRENT = 10999;
    static constexpr int IDC_VOLTAGE = 10825;

    CPropPanelTEC_Model();
    ~CPropPanelTEC_Model() override;

    /// The cold side temperature must lie above 0 K.
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    /// Enables only the edit of the chosen requirement.
    void UpdateMode();

    int m_nMode = 0;
    double m_coldSideTemperature = 0.0;
    double m_current = 0.0;
    double m_voltage = 0.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnModeClicked();

    DECLARE_MESSAGE_MAP()

private:
    std::array<CUnitLabel, 3> m_labels;
};

class CPropPanelTEC_Main : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CPropPanelTEC_Main)

public:
    static constexpr UINT kTemplate = 338;
    static constexpr int IDC_COUPLES = 10976;
    static constexpr int IDC_COUPLES_SPIN = 10995;
    static constexpr int IDC_G_FACTOR = 10978;
    static constexpr int IDC_RESISTIVITY = 10981;
    static constexpr int IDC_RESISTIVITY_TABLE = 10982;
    static constexpr int IDC_SEEBECK = 10823;
    static constexpr int IDC_SEEBECK_TABLE = 10824;
    static constexpr int IDC_MAX_CURRENT = 11001;
    static constexpr int IDC_ENABLE_EMISSIVITY = 10381;
    static constexpr int IDC_EMISSIVITY = 10373;
    static constexpr int IDC_SOLAR = 11241;

    static constexpr int kMinCouples = 1;
    static constexpr int kMaxCouples = 1000;

    CPropPanelTEC_Main(IModelDocument* document, const TThermalSettings& settings);
    ~CPropPanelTEC_Main() override;

    BOOL ValidateData() override;
    void UpdateUnitLabels() override;

    int m_nCouples = 0;
    double m_gFactor = 0.0;
    double m_maxCurrent = 0.0;
    int m_bEmissivityEnabled = 1;
    double m_emissivity = 0.0;
    double m_solarAbsorptivity = 0.0;
    CDependentPropEdit m_resistivity;
    CDependentPropEdit m_seebeck;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnEmissivityCheck();

    DECLARE_MESSAGE_MAP()

private:
    const TThermalSettings m_settings;
    CSpinButtonCtrl m_spin;
    std::array<CUnitLabel, 4> m_labels;
};

class CPropPanelTEC_Elements : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CPropPanelTEC_Elements)

public:
    static constexpr UINT kTemplate = 341;
    static constexpr int IDC_CONDUCTIVITY = 10469;
    static constexpr int IDC_CONDUCTIVITY_TABLE = 10819;
    static constexpr int IDC_DENSITY = 10363;
    static constexpr int IDC_HEAT_CAPACITY = 10398;

    CPropPanelTEC_Elements(IModelDocument* document, const TThermalSettings& settings);
    ~CPropPanelTEC_Elements() override;

    /// Density and heat capacity not negative; the conductivity a table or above 0.
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;

    double m_density = 0.0;
    double m_heatCapacity = 0.0;
    CDependentPropEdit m_conductivity;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    const bool m_bTransient;
    std::array<CUnitLabel, 3> m_labels;
};
