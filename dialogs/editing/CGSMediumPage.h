// CGSMediumPage: the "Fluid" page of the global settings: gas, liquid, water or vacuum, with a
// panel of the gas's and one of the liquid's properties over one place of the page. Both
// panels are checked and stored whatever fluid is chosen. Vacuum switches the Flow page off.
#pragma once

#include "dialogs/editing/CGSPageBase.h"
#include "dialogs/properties/CDependentPropEdit.h"
#include "dialogs/properties/CDlgPanelBase.h"

#include "foundation/dialogs/CUnitLabel.h"

#include <array>
#include <memory>

class CGSPage_Gas : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CGSPage_Gas)

public:
    explicit CGSPage_Gas(CGlobalSettingsDlg* sheet);

    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    /// Copies the gas values from and to the settings.
    void Load(const CGlobalSettings& settings);
    void Store(CGlobalSettings& settings) const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnMaterials();

    DECLARE_MESSAGE_MAP()

private:
    CGlobalSettingsDlg* m_pGSSheet;
    std::array<CUnitLabel, 2> m_labels;
    bool m_bInitialised = false;
    double m_molecularMass = 0.0;
    double m_heatCapacity = 0.0;
    double m_charEnergy = 0.0;
    double m_collisionDiameter = 0.0;
    double m_humidity = 0.0;
    int m_bMonatomic = 0;
};

class CGSPage_Liquid : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CGSPage_Liquid)

public:
    explicit CGSPage_Liquid(CGlobalSettingsDlg* sheet);

    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    void Load(const CGlobalSettings& settings);
    void Store(CGlobalSettings& settings) const;

    CDependentPropEdit& GetViscosity() { return m_viscosity; }
    CDependentPropEdit& GetConductivity() { return m_conductivity; }
    CDependentPropEdit& GetDensity() { return m_density; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnMaterials();

    DECLARE_MESSAGE_MAP()

private:
    CGlobalSettingsDlg* m_pGSSheet;
    CDependentPropEdit m_viscosity;
    CDependentPropEdit m_conductivity;
    CDependentPropEdit m_density;
    std::array<CUnitLabel, 4> m_labels;
    double m_heatCapacity = 0.0;
    bool m_bInitialised = false;
};

class CGSMediumPage : public CGSPageBase
{
    DECLARE_DYNAMIC(CGSMediumPage)

public:
    CGSMediumPage(CGlobalSettings* settings, CGlobalSettingsDlg* sheet);
    ~CGSMediumPage() override;

    BOOL StoreSettings() override;
    void UpdateUnitLabels() override;

    CGSPage_Gas& GetGasPanel() const { return *m_pGas; }
    CGSPage_Liquid& GetLiquidPanel() const { return *m_pLiquid; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnFluidType();

    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CGSPage_Gas> m_pGas;
    std::unique_ptr<CGSPage_Liquid> m_pLiquid;
    int m_fluid = 0;
};
