// CPropDlgEWP: the enclosure wall patch's dialog: one of four thermal conditions (specified
// temperature, heat flux, power, or a heat transfer coefficient to the outside air), each on
// its own panel in the same place, and the emissivity and solar absorptivity below. The heat
// flux and the power panels show the other value beside theirs through the patch's area.
#pragma once

#include "dialogs/properties/CPropPanelHeatPower.h"
#include "dialogs/properties/CPropPanelHeatTransferEWP.h"
#include "dialogs/properties/CPropPanelTemperature.h"
#include "dialogs/properties/ObjectEditHints.h"
#include "dialogs/properties/TSavedProps.h"
#include "dialogs/properties/ThermalSettings.h"

#include "dialogs/properties/CPropDlgBase.h"

class CCompObj;
class CProps_EWP;
class IModelDocument;

class CPropDlgEWP : public CPropDlgBase, public IObjectEditHints
{
    DECLARE_DYNAMIC(CPropDlgEWP)

public:
    static constexpr UINT kTemplate = 237;
    static constexpr int IDC_MODE = 10491;
    static constexpr int IDC_PLACEHOLDER = 10505;
    static constexpr int IDC_EMISSIVITY = 10373;
    static constexpr int IDC_EMISSIVITY_LABEL = 10378;
    static constexpr int IDC_SOLAR_ABSORPTIVITY = 11241;
    static constexpr int IDC_SOLAR_ABSORPTIVITY_LABEL = 11240;
    static constexpr int IDC_SOLAR = 11548;

    /// The heat mode (`CProps_EWP` type) of each entry of the condition list.
    static constexpr int kModeOfIndex[4] = {0, 1, 3, 2};

    CPropDlgEWP(CProps_EWP& props, CCompObj* component, IModelDocument* document,
                CWnd* parent);
    ~CPropDlgEWP() override;

    /// Every panel is checked, shown or not: all four values are stored.
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    void ApplyData() override;
    /// Opening evens the time table's constant with the curve's in the set: Cancel gives the
    /// set back as it was.
    void RevertData() override;
    void EndObjectEdit(BOOL commit) override;
    std::uint64_t GetObjectEditHints() const override;

    /// The patch's area (x times y of the component; 1 without one).
    double GetArea() const { return m_dArea; }
    int GetModeIndex() const { return m_nModeIndex; }
    CPropPanelTemperature& GetTemperaturePanel() { return m_temperature; }
    CPropPanelHeatFlux& GetHeatFluxPanel() { return m_heatFlux; }
    CPropPanelHeatPower& GetPowerPanel() { return m_power; }
    CPropPanelHeatTransferEWP& GetHeatTransferPanel() { return m_heatTransfer; }
    /// The panel of a condition-list entry.
    CDlgPanelBase& GetPanel(int index);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnModeChange();
    void OnSolarCheck();

    DECLARE_MESSAGE_MAP()

private:
    void ShowModePanel();
    void EnableSolarRows();

    CProps_EWP& m_props;
    CCompObj* m_pComponent;
    IModelDocument* m_pModelDocument;
    TSavedProps m_saved;
    const TThermalSettings m_settings;
    double m_dArea = 1.0;
    CPropPanelTemperature m_temperature;
    CPropPanelHeatTransferEWP m_heatTransfer;
    CPropPanelHeatFlux m_heatFlux;
    CPropPanelHeatPower m_power;
    int m_nModeIndex = 0;
    double m_dEmissivity = 0.0;
    double m_dInitialEmissivity = 0.0;
    double m_dSolarAbsorptivity = 0.0;
    int m_bSolar = 0;
};
