// CPropDlgRGN: the fluid region's dialog: the fluid (a liquid with its own values, water, or a
// gas), each of the two with its panel over one placeholder, and the initial temperature.
// "Material..." fills the shown panel from the material library; a library liquid with an
// expansion coefficient gets a two-point density table over temperature.
#pragma once

#include "dialogs/properties/CPropPanelRGN.h"
#include "dialogs/properties/TSavedProps.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "foundation/dialogs/CUnitLabel.h"

class CDependentPropImpl;
class CProps_RGN;
class IModelDocument;

class CPropDlgRGN : public CPropDlgBase
{
    DECLARE_DYNAMIC(CPropDlgRGN)

public:
    static constexpr UINT kTemplate = 464;
    static constexpr int IDC_LIQUID = 11199;
    static constexpr int IDC_WATER = 11200;
    static constexpr int IDC_GAS = 11201;
    static constexpr int IDC_PANEL_PLACE = 11203;
    static constexpr int IDC_INITIAL = 11349;

    /// Temperatures of the density table made from an expansion coefficient, K.
    static constexpr double kExpansionLowTemperature = 293.15;
    static constexpr double kExpansionHighTemperature = 373.15;

    CPropDlgRGN(CProps_RGN& props, IModelDocument* document, CWnd* parent);
    ~CPropDlgRGN() override;

    /// The density of a liquid of density `rho` (at the lower temperature) and expansion
    /// coefficient `beta` (1/K): the two points (293.15 K, rho) and (373.15 K,
    /// rho / (1 + 80 beta)) as its table; a constant rho when `beta` is null or would make the
    /// upper density infinite, negative or no number.
    static void SetDensityFromExpansion(CDependentPropImpl& density, double rho,
                                        const double* beta);

    /// Initial temperature above 0 K, then both panels, whatever the fluid.
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    void ApplyData() override;
    /// Cancel after Apply: the set gets back what it held when the dialog opened.
    void RevertData() override;

    int GetFluidType() const { return m_nFluidType; }
    CPropPanelRGN_Liquid& GetLiquidPanel() { return m_liquid; }
    CPropPanelRGN_Gas& GetGasPanel() { return m_gas; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnFluidType();
    void OnMaterial();

    DECLARE_MESSAGE_MAP()

private:
    void ShowFluid();

    CProps_RGN& m_props;
    TSavedProps m_saved;
    IModelDocument* m_pModelDocument;
    CPropPanelRGN_Liquid m_liquid;
    CPropPanelRGN_Gas m_gas;
    CUnitLabel m_label;
    double m_initialTemperature = 0.0;
    int m_nFluidType = 0;
};
