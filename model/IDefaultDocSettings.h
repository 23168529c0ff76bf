// IDefaultDocSettings: the application's defaults for new documents and components, as the
// property sets read them when they take their defaults. The application registers its
// settings at start-up; without them (before start-up, in tests and batch tools) the
// built-in values stand.
#pragma once

#include "platform/TRegistry.h"

class IDefaultDocSettings
{
public:
    /// K.
    virtual double GetReferenceTemperature() const = 0;
    /// Pa.
    virtual double GetReferencePressure() const = 0;
    /// 0 no flow, 1 laminar, 2 turbulent.
    virtual int GetFlowRegime() const = 0;
    /// 0 none, 1 fast, 2 advanced.
    virtual int GetRadiationModel() const = 0;
    /// 0 steady, 1 transient.
    virtual int GetTemporalBehavior() const = 0;
    /// K.
    virtual double GetAmbientTemperature() const = 0;
    /// Pa.
    virtual double GetGaugePressure() const = 0;
    /// W/(m·K).
    virtual double GetSolidConductivity() const = 0;
    /// kg/m³.
    virtual double GetDensity() const = 0;
    /// J/(kg·K).
    virtual double GetHeatCapacity() const = 0;
    virtual double GetEmissivity() const = 0;
    virtual double GetSolarAbsorptivity() const = 0;

protected:
    IDefaultDocSettings() = default;
    IDefaultDocSettings(const IDefaultDocSettings&) = default;
    IDefaultDocSettings& operator=(const IDefaultDocSettings&) = default;
    ~IDefaultDocSettings() = default;
};

/// The values that stand while the application has no settings.
class CBuiltInDocSettings : public IDefaultDocSettings
{
public:
    static constexpr double kReferenceTemperature = 293.15;
    static constexpr double kReferencePressure = 101325.0;
    static constexpr int kFlowRegime = 2;
    static constexpr int kRadiationModel = 1;
    static constexpr int kTemporalBehavior = 0;
    static constexpr double kAmbientTemperature = 293.15;
    static constexpr double kGaugePressure = 0.0;
    static constexpr double kSolidConductivity = 167.473;
    static constexpr double kDensity = 2702.31;
    static constexpr double kHeatCapacity = 879.265;
    static constexpr double kEmissivity = 0.9;
    static constexpr double kSolarAbsorptivity = 0.9;

    double GetReferenceTemperature() const override { return kReferenceTemperature; }
    double GetReferencePressure() const override { return kReferencePressure; }
    int GetFlowRegime() const override { return kFlowRegime; }
    int GetRadiationModel() const override { return kRadiationModel; }
    int GetTemporalBehavior() const override { return kTemporalBehavior; }
    double GetAmbientTemperature() const override { return kAmbientTemperature; }
    double GetGaugePressure() const override { return kGaugePressure; }
    double GetSolidConductivity() const override { return kSolidConductivity; }
    double GetDensity() const override { return kDensity; }
    double GetHeatCapacity() const override { return kHeatCapacity; }
    double GetEmissivity() const override { return kEmissivity; }
    double GetSolarAbsorptivity() const override { return kSolarAbsorptivity; }
};

/// Headless: the built-in values. Callers that take nothing while the application has no
/// settings ask IsRegistered first.
template <> const IDefaultDocSettings& TRegistry<const IDefaultDocSettings>::Headless();
