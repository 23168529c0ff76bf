// CPropDlgSBL: the solid block's dialog. The thermal mode (a specified temperature, conduction
// inside the block, or a cold plate) picks one of three panels shown over one placeholder;
// below them the surface: emissivity with its enable box (as the radiation settings allow) and
// solar absorptivity. "Material..." fills the conduction and surface values from the material
// library. The caption names the known solid nearest to the conduction values.
//
// The power-distribution variant, opened for several selected blocks at once, shows the power
// panel whose "Distribute Power among selected components" state goes in and comes back out.
#pragma once

#include "dialogs/properties/CPropPanelColdPlate.h"
#include "dialogs/properties/CPropPanelHeatTransferSBL.h"
#include "dialogs/properties/CPropPanelTemperature.h"
#include "dialogs/properties/ObjectEditHints.h"
#include "dialogs/properties/ThermalModePanels.h"
#include "dialogs/properties/ThermalSettings.h"

#include "dialogs/properties/TSavedProps.h"

#include "dialogs/properties/CPropDlgBase.h"

#include <memory>

class CProps_SBL;
class IModelDocument;

class CPropDlgSBL : public CPropDlgBase, public ICaptionHost, public IObjectEditHints
{
    DECLARE_DYNAMIC(CPropDlgSBL)

public:
    static constexpr UINT kTemplate = 244;
    static constexpr int IDC_MODE = 10491;
    static constexpr int IDC_ENABLE_EMISSIVITY = 10381;
    static constexpr int IDC_EMISSIVITY = 10373;
    static constexpr int IDC_EMISSIVITY_LABEL = 10378;
    static constexpr int IDC_SOLAR = 11241;
    static constexpr int IDC_SOLAR_LABEL = 11240;

    /// `distributePower` (power variant only, else null): the initial state of the power
    /// panel's "Distribute Power among selected components"; OK writes the final state back.
    CPropDlgSBL(CProps_SBL& props, IModelDocument* document, CWnd* parent,
                int* distributePower = nullptr, bool importedBody = false);
    ~CPropDlgSBL() override;

    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    void ApplyData() override;
    /// Cancel after Apply: the set gets back what it held when the dialog opened.
    void RevertData() override;
    /// A committed edit that changed the emissivity or its switch tells every listener.
    void EndObjectEdit(BOOL commit) override;
    /// After a modal OK: the emissivity notice when the emissivity or its switch changed.
    std::uint64_t GetObjectEditHints() const override;

    void RefreshCaption() override;

    CPropPanelHeatTransferSBL& GetHeatTransferPanel() { return *m_pHeatTransfer; }
    CPropPanelTemperature& GetTemperaturePanel() { return m_temperature; }
    CPropPanelColdPlate& GetColdPlatePanel() { return m_coldPlate; }
    /// The panel the mode index shows.
    CDlgPanelBase* GetShownPanel();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnEmissivityCheck();
    void OnMaterial();
    void OnModeChange();

    DECLARE_MESSAGE_MAP()

private:
    TThermalModePanels ModePanels();
    void ShowModePanel();
    bool EmissivityChanged() const;

    CProps_SBL& m_props;
    TSavedProps m_saved;
    IModelDocument* m_pModelDocument;
    int* m_pDistributePower;
    const bool m_bImportedBody;
    TThermalSettings m_settings;
    std::unique_ptr<CPropPanelHeatTransferSBL> m_pHeatTransfer;
    CPropPanelTemperature m_temperature;
    CPropPanelColdPlate m_coldPlate;

    double m_emissivity = 0.0;
    double m_solarAbsorptivity = 0.0;
    int m_bEmissivityEnabled = 1;
    int m_nMode = 0;
    double m_initialEmissivity = 0.0;
    int m_bInitialEmissivityEnabled = 1;
    CString m_caption;
};
