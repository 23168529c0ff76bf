// CPropPanelPVR2_Heat: the "Heat Properties" tab of the porous volume resistance dialog. The
// heat mode (a specified temperature or conjugate heat transfer) and the flow model pick the
// sub-panel: the temperature panel; for a library filter, whose material the library fixes, only
// power and initial temperature; otherwise the solid block's conduction panel. Below it the open
// area of the custom models, the emissivity with its enable box and the solar absorptivity.
#pragma once

#include "dialogs/properties/CPropPanelHeatTransferFiltersPVR.h"
#include "dialogs/properties/CPropPanelHeatTransferSBL.h"
#include "dialogs/properties/CPropPanelPVR2.h"
#include "dialogs/properties/CPropPanelTemperature.h"
#include "dialogs/properties/ThermalSettings.h"

class IModelDocument;

class CPropPanelPVR2_Heat : public CPropPanelPVR2
{
    DECLARE_DYNAMIC(CPropPanelPVR2_Heat)

public:
    static constexpr UINT kTemplate = 448;
    static constexpr int IDC_HEAT_MODE = 10491;
    static constexpr int IDC_PERCENT = 10446;
    static constexpr int IDC_ENABLE_EMISSIVITY = 10381;
    static constexpr int IDC_EMISSIVITY = 10373;
    static constexpr int IDC_SOLAR = 11241;
    /// The maximum temperature the conduction panel shows; the set does not keep one.
    static constexpr double kMaxTemperature = 573.15;

    CPropPanelPVR2_Heat(CProps_PVR& props, IModelDocument* document, CPropDlgPVR2& dialog);
    ~CPropPanelPVR2_Heat() override;

    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    void ApplyData() override;

    /// Chooses the sub-panel for the flow model and the heat mode; with `refresh` it is shown,
    /// the others hidden, and the open-area row follows the model.
    void SelectPanel(int flowModel, bool refresh);
    /// "Material..." of the dialog: only while the conduction panel is current.
    void OnMaterial();
    bool IsConjugateCurrent() const { return m_pCurrent == &m_conjugate; }
    CDlgPanelBase* GetCurrentPanel() const { return m_pCurrent; }

    CPropPanelTemperature& GetTemperaturePanel() { return m_temperature; }
    CPropPanelHeatTransferSBL& GetConjugatePanel() { return m_conjugate; }
    CPropPanelHeatTransferFiltersPVR& GetFilterHeatPanel() { return m_filterHeat; }

    /// The emissivity and its switch as the panel holds them now.
    double GetEmissivity() const { return m_dEmissivity; }
    int GetEmissivityEnabled() const { return m_bEmissivityEnabled; }

    int m_nHeatMode = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnHeatModeChange();
    void OnEmissivityCheck();

    DECLARE_MESSAGE_MAP()

private:
    void LoadFromProps();
    /// 100 x the open-area ratio the model keeps.
    double PercentOfModel(int flowModel) const;

    IModelDocument* m_pDocument;
    CPropDlgPVR2& m_dialog;
    TThermalSettings m_settings;
    CPropPanelTemperature m_temperature;
    CPropPanelHeatTransferSBL m_conjugate;
    CPropPanelHeatTransferFiltersPVR m_filterHeat;
    CDlgPanelBase* m_pCurrent = nullptr;
    int m_bEmissivityEnabled = 1;
    double m_dEmissivity = 0.0;
    double m_dSolarAbsorptivity = 0.0;
    double m_dPercent = 0.0;
};
