// The two panels of the fluid region dialog: the liquid's values (viscosity and density, each a
// constant or a temperature table, conductivity and heat capacity) and the gas's (molecular
// mass, heat capacity, monatomic, the collision values and the relative humidity). Water has
// no panel. The dialog fills the working values before the windows exist.
#pragma once

#include "dialogs/properties/CDependentPropEdit.h"

#include "dialogs/properties/CDlgPanelBase.h"

#include "foundation/dialogs/CUnitLabel.h"

#include <array>

class IModelDocument;

class CPropPanelRGN_Liquid : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CPropPanelRGN_Liquid)

public:
    static constexpr UINT kTemplate = 475;
    static constexpr int IDC_VISCOSITY = 10166;
    static constexpr int IDC_VISCOSITY_TABLE = 11189;
    static constexpr int IDC_CONDUCTIVITY = 10200;
    static constexpr int IDC_HEAT_CAPACITY = 10175;
    static constexpr int IDC_DENSITY = 10164;
    static constexpr int IDC_DENSITY_TABLE = 11190;

    explicit CPropPanelRGN_Liquid(IModelDocument* document);
    ~CPropPanelRGN_Liquid() override;

    /// Conductivity >= 0, heat capacity > 0, viscosity and density tables or above 0.
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;

    double m_conductivity = 0.0;
    double m_heatCapacity = 0.0;
    CDependentPropEdit m_viscosity;
    CDependentPropEdit m_density;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    std::array<CUnitLabel, 4> m_labels;
    bool m_bTransient;
};

class CPropPanelRGN_Gas : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CPropPanelRGN_Gas)

public:
    static constexpr UINT kTemplate = 477;
    static constexpr int IDC_HUMIDITY = 10704;
    static constexpr int IDC_MOLECULAR_MASS = 10187;
    static constexpr int IDC_HEAT_CAPACITY = 10180;
    static constexpr int IDC_MONATOMIC = 10189;
    static constexpr int IDC_COLLISION_DIAMETER = 10160;
    static constexpr int IDC_ENERGY = 10158;

    CPropPanelRGN_Gas();
    ~CPropPanelRGN_Gas() override;

    /// Molecular mass, heat capacity, energy and diameter above 0; humidity in [0, 100].
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;

    double m_molecularMass = 0.0;
    double m_heatCapacity = 0.0;
    double m_energy = 0.0;
    double m_collisionDiameter = 0.0;
    double m_humidity = 0.0;
    int m_bMonatomic = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    std::array<CUnitLabel, 2> m_labels;
};
