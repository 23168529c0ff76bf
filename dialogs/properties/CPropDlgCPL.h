// CPropDlgCPL: the cold plate's dialog: the plate's thermal resistivity and its coolant (water,
// glycol or one of the user's own), with the flow rate and inlet temperature. Water and glycol
// fix density and heat capacity; "Material..." takes them from the material library.
#pragma once

#include "dialogs/properties/TSavedProps.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "foundation/dialogs/CUnitLabel.h"

#include <array>

class CProps_CPL;
class IModelDocument;

class CPropDlgCPL : public CPropDlgBase
{
    DECLARE_DYNAMIC(CPropDlgCPL)

public:
    static constexpr UINT kTemplate = 1783;
    static constexpr int IDC_RESISTIVITY = 11345;
    static constexpr int IDC_COOLANT = 11464;
    static constexpr int IDC_FLOW_RATE = 10720;
    static constexpr int IDC_INLET = 11466;
    static constexpr int IDC_HEAT_CAPACITY = 11417;

    CPropDlgCPL(CProps_CPL& props, IModelDocument* document, CWnd* parent);
    ~CPropDlgCPL() override;

    /// Every value > 0: resistivity, density, heat capacity, flow rate, inlet temperature.
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    void ApplyData() override;
    /// Cancel after Apply: the set gets back what it held when the dialog opened.
    void RevertData() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnCoolantChange();
    void OnMaterial();

    DECLARE_MESSAGE_MAP()

private:
    void UpdateCoolant();

    CProps_CPL& m_props;
    TSavedProps m_saved;
    std::array<CUnitLabel, 5> m_labels;
    double m_resistivity;
    int m_nCoolant;
    double m_flowRate;
    double m_inlet;
    double m_density;
    double m_heatCapacity;
};
