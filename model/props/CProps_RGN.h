// CProps_RGN: the fluid region, kind "Fluid Region" (type code 23): a part of the domain filled
// with another fluid than the document's: a liquid with its own properties, water, or a gas
// with its own properties, and the region's initial temperature.
#pragma once

#include "model/props/CDependentPropImpl.h"
#include "model/props/CModelProps.h"

#include <array>

/// The fluid of a region.
enum EFluidRegionType : int
{
    /// Viscosity, conductivity, density and specific heat of the region's own.
    FLUID_REGION_LIQUID = 0,
    /// The solver's built-in water.
    FLUID_REGION_WATER = 1,
    /// Molecular mass, specific heat, collision diameter, characteristic energy, the monatomic
    /// flag, relative humidity and conductivity of the region's own.
    FLUID_REGION_GAS = 2,
};

class CProps_RGN : public CModelProps
{
    DECLARE_SERIAL(CProps_RGN)

public:
    /// The newest archive form.
    static constexpr unsigned int kSchema = 3;

    static constexpr double kDefaultConductivity = 0.606;
    static constexpr double kDefaultHeatCapacity = 4181.0;
    static constexpr double kDefaultDynamicViscosity = 9.59e-4;
    static constexpr double kDefaultDensity = 1000.0;
    static constexpr double kDefaultMolecularMass = 28.96;
    static constexpr double kDefaultGasHeatCapacity = 1007.0;
    static constexpr double kDefaultCharacteristicEnergy = 78.6;
    static constexpr double kDefaultCollisionDiameter = 3.711;
    static constexpr double kDefaultInitialTemperature = 293.15;

    /// Water density (kg/m³) from 273.15 K to 373.15 K in steps of 2 K.
    static constexpr double kWaterDensityFirstTemperature = 273.15;
    static constexpr double kWaterDensityStep = 2.0;
    static const std::array<double, 51> kWaterDensity;

    CProps_RGN();
    CProps_RGN(const CProps_RGN& other) = default;
    CProps_RGN& operator=(const CProps_RGN&) = delete;
    ~CProps_RGN() override = default;

    /// Archive form, schema 3 (older forms are read too); the base tag is in every schema.
    void Serialize(CArchive& ar) override;
    CModelProps* Clone() const override;
    void CopyFrom(const CModelProps& other) override;
    /// The defaults, with a new water density table in force.
    void SetDefaults(IModelDocument* document) override;
    int GetTypeCode() const override;
    /// The set's solver lines (see PropsSolverInput.cpp).
    void WriteSolverInput(CStdioFile& file, const TSolverElement* element, IModelDocument* document,
                          CSolverGrid* grid) const override;
    /// The larger point count of the viscosity and the density.
    int GetMaxTableSize() const override;
    bool HasPropertiesDialog() const override;
    bool EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent) override;
    CWnd* CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                 CWnd* parent) override;
    /// The fluid type and initial temperature, then only the members of that fluid.
    bool IsEqual(const CModelProps& other) const override;

    /// EFluidRegionType.
    int GetFluidType() const { return m_values.fluidType; }
    void SetFluidType(int type) { m_values.fluidType = type; }
    /// W/(m·K), of the liquid or the gas.
    double GetConductivity() const { return m_values.conductivity; }
    void SetConductivity(double value) { m_values.conductivity = value; }
    /// The liquid's specific heat, J/(kg·K).
    double GetHeatCapacity() const { return m_values.heatCapacity; }
    void SetHeatCapacity(double value) { m_values.heatCapacity = value; }
    /// The liquid's dynamic viscosity, Pa·s; its table's argument is temperature.
    CDependentPropImpl& GetDynamicViscosity() { return m_values.dynamicViscosity; }
    const CDependentPropImpl& GetDynamicViscosity() const { return m_values.dynamicViscosity; }
    /// The liquid's density, kg/m³; its table's argument is temperature.
    CDependentPropImpl& GetDensity() { return m_values.density; }
    const CDependentPropImpl& GetDensity() const { return m_values.density; }
    /// The gas's molecular mass, g/mol.
    double GetMolecularMass() const { return m_values.molecularMass; }
    void SetMolecularMass(double value) { m_values.molecularMass = value; }
    /// The gas's specific heat, J/(kg·K).
    double GetGasHeatCapacity() const { return m_values.gasHeatCapacity; }
    void SetGasHeatCapacity(double value) { m_values.gasHeatCapacity = value; }
    /// The gas's characteristic energy over Boltzmann's constant, K.
    double GetCharacteristicEnergy() const { return m_values.characteristicEnergy; }
    void SetCharacteristicEnergy(double value) { m_values.characteristicEnergy = value; }
    /// The gas's collision diameter, Å.
    double GetCollisionDiameter() const { return m_values.collisionDiameter; }
    void SetCollisionDiameter(double value) { m_values.collisionDiameter = value; }
    int GetMonatomic() const { return m_values.monatomic; }
    void SetMonatomic(int monatomic) { m_values.monatomic = monatomic; }
    /// The gas's relative humidity in percent, 0 to 100.
    double GetRelativeHumidity() const { return m_values.relativeHumidity; }
    void SetRelativeHumidity(double value) { m_values.relativeHumidity = value; }
    /// K.
    double GetInitialTemperature() const { return m_values.initialTemperature; }
    void SetInitialTemperature(double value) { m_values.initialTemperature = value; }

private:
    struct TValues
    {
        int fluidType = FLUID_REGION_LIQUID;
        double conductivity = kDefaultConductivity;
        double heatCapacity = kDefaultHeatCapacity;
        CDependentPropImpl dynamicViscosity{kDefaultDynamicViscosity};
        CDependentPropImpl density{kDefaultDensity};
        double molecularMass = kDefaultMolecularMass;
        double gasHeatCapacity = kDefaultGasHeatCapacity;
        double characteristicEnergy = kDefaultCharacteristicEnergy;
        double collisionDiameter = kDefaultCollisionDiameter;
        int monatomic = 0;
        double relativeHumidity = 0.0;
        double initialTemperature = kDefaultInitialTemperature;
    };

    void Load(CArchive& ar);

    TValues m_values;
};
