// CProps_CPL: the property set of a liquid-cooled plate, kind "Cold Plate" (type code 27): the
// thermal resistivity between plate and coolant, and the coolant (kind, density, specific
// heat, flow rate, inlet temperature).
#pragma once

#include "model/props/CModelProps.h"

struct TPoint3D;

/// The coolant of a cold plate.
enum EColdPlateCoolant : int
{
    COOLANT_WATER = 0,
    COOLANT_GLYCOL = 1,
    /// Density and specific heat as the user gives them.
    COOLANT_CUSTOM = 2,
};

class CProps_CPL : public CModelProps
{
    DECLARE_SERIAL(CProps_CPL)

public:
    /// The only archive form.
    static constexpr unsigned int kSchema = 0;

    static constexpr double kDefaultThermalResistivity = 0.0008;
    static constexpr double kDefaultCoolantDensity = 1000.0;
    static constexpr double kDefaultCoolantHeatCapacity = 4200.0;
    static constexpr double kDefaultCoolantFlowRate = 0.00012618;
    static constexpr double kDefaultCoolantTemperature = 293.15;

    CProps_CPL() = default;
    CProps_CPL(const CProps_CPL& other) = default;
    ~CProps_CPL() override = default;

    /// Archive form: the base tag, the resistivity, coolant density, specific heat, flow rate
    /// and inlet temperature (doubles), the coolant (int32).
    void Serialize(CArchive& ar) override;
    CModelProps* Clone() const override;
    void CopyFrom(const CModelProps& other) override;
    void SetDefaults(IModelDocument* document) override;
    int GetTypeCode() const override;
    /// The set's rows of a project report or the object information page.
    void WriteReport(IReportWriter& writer, const CTransform* transform, CNodeObj* node,
                     IModelDocument* document) override;
    bool HasPropertiesDialog() const override;
    bool EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent) override;
    CWnd* CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                 CWnd* parent) override;
    bool IsEqual(const CModelProps& other) const override;

    /// Density and specific heat of water and glycol; another coolant leaves both as they are.
    static void GetCoolantProperties(int coolant, double& density, double& heatCapacity);

    /// The plate that replaces a liquid-cooled solid block of an older project: a custom
    /// coolant with the block's density, specific heat, flow rate and inlet temperature, and
    /// the block's cooling resistance spread over the largest face of the component's size.
    void InitFromCooledBlock(double density, double heatCapacity, double flowRate,
                             double inletTemperature, double coolingResistance,
                             const TPoint3D& size);

    /// K·m²/W.
    double GetThermalResistivity() const { return m_thermalResistivity; }
    void SetThermalResistivity(double value) { m_thermalResistivity = value; }
    double GetCoolantDensity() const { return m_coolantDensity; }
    void SetCoolantDensity(double value) { m_coolantDensity = value; }
    double GetCoolantHeatCapacity() const { return m_coolantHeatCapacity; }
    void SetCoolantHeatCapacity(double value) { m_coolantHeatCapacity = value; }
    /// m³/s.
    double GetCoolantFlowRate() const { return m_coolantFlowRate; }
    void SetCoolantFlowRate(double value) { m_coolantFlowRate = value; }
    /// Inlet temperature, K.
    double GetCoolantTemperature() const { return m_coolantTemperature; }
    void SetCoolantTemperature(double value) { m_coolantTemperature = value; }
    /// An EColdPlateCoolant.
    int GetCoolant() const { return m_nCoolant; }
    void SetCoolant(int coolant) { m_nCoolant = coolant; }

private:
    double m_thermalResistivity = kDefaultThermalResistivity;
    double m_coolantDensity = kDefaultCoolantDensity;
    double m_coolantHeatCapacity = kDefaultCoolantHeatCapacity;
    double m_coolantFlowRate = kDefaultCoolantFlowRate;
    double m_coolantTemperature = kDefaultCoolantTemperature;
    int m_nCoolant = COOLANT_WATER;
};
