// The application's default document settings for model tests, with values the test chooses;
// a test registers them (TScopedRegistration<const IDefaultDocSettings>) where the application
// would have its settings, and leaves them unregistered where it would have none.
#pragma once

#include "model/IDefaultDocSettings.h"

// Answers each settings query from a public member of its own, read at the moment of the call, so
// a test can assign a member before or after registering the object and the next query sees it.
// Untouched members give the CBuiltInDocSettings values. Nothing checks or converts what is
// assigned. The registry hands out the registered object itself, so an instance has to outlive its
// registration.
class CDocDefaultsFake : public IDefaultDocSettings
{
public:
    double GetReferenceTemperature() const override { return m_referenceTemperature; }
    double GetReferencePressure() const override { return m_referencePressure; }
    int GetFlowRegime() const override { return m_flowRegime; }
    int GetRadiationModel() const override { return m_radiationModel; }
    int GetTemporalBehavior() const override { return m_temporalBehavior; }
    double GetAmbientTemperature() const override { return m_ambientTemperature; }
    double GetGaugePressure() const override { return m_gaugePressure; }
    double GetSolidConductivity() const override { return m_solidConductivity; }
    double GetDensity() const override { return m_density; }
    double GetHeatCapacity() const override { return m_heatCapacity; }
    double GetEmissivity() const override { return m_emissivity; }
    double GetSolarAbsorptivity() const override { return m_solarAbsorptivity; }

    // The members start from the named constants instead of repeated figures, so they follow a
    // change of the built-in values. A test that must tell this object's answers from the built-in
    // ones has to assign a different value first, since equal numbers would not show which object
    // replied.
    double m_referenceTemperature = CBuiltInDocSettings::kReferenceTemperature;
    double m_referencePressure = CBuiltInDocSettings::kReferencePressure;
    int m_flowRegime = CBuiltInDocSettings::kFlowRegime;
    int m_radiationModel = CBuiltInDocSettings::kRadiationModel;
    int m_temporalBehavior = CBuiltInDocSettings::kTemporalBehavior;
    double m_ambientTemperature = CBuiltInDocSettings::kAmbientTemperature;
    double m_gaugePressure = CBuiltInDocSettings::kGaugePressure;
    double m_solidConductivity = CBuiltInDocSettings::kSolidConductivity;
    double m_density = CBuiltInDocSettings::kDensity;
    double m_heatCapacity = CBuiltInDocSettings::kHeatCapacity;
    double m_emissivity = CBuiltInDocSettings::kEmissivity;
    double m_solarAbsorptivity = CBuiltInDocSettings::kSolarAbsorptivity;
};
