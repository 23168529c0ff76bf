// IGlobalSettings: the global physics settings of a project document as model objects read
// them: the ambient temperature and pressure, the conductivity and kinematic viscosity of the
// document's fluid medium and the turbulence model. The document's settings object implements it; a document may have
// none.
#pragma once

class IGlobalSettings
{
public:
    /// Ambient temperature, K.
    virtual double GetTemperature() const = 0;
    /// Thermal conductivity of the document's medium (gas, liquid, water or vacuum) at the
    /// ambient temperature, W/(m·K).
    virtual double GetFluidConductivity() const = 0;
    /// Reference (ambient) pressure, Pa: gauge pressures are relative to it.
    virtual double GetPressure() const = 0;
    /// Kinematic viscosity of the document's medium at the ambient conditions, m²/s.
    virtual double GetKinematicViscosity() const = 0;
    /// The turbulence model of the flow settings; 1 selects the second turbulence value that
    /// boundary sets carry.
    virtual int GetTurbulenceModel() const = 0;

protected:
    IGlobalSettings() = default;
    IGlobalSettings(const IGlobalSettings&) = default;
    IGlobalSettings& operator=(const IGlobalSettings&) = default;
    ~IGlobalSettings() = default;
};
