// IDefaultDocSettings: the application's defaults for new documents and components, as the
// property sets read them when they take their defaults. The application registers its
// settings at start-up; without them (before start-up, in tests and batch tools) the
// built-in values stand.
#pragma once

class IDefaultDocSettings
{
public:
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
    static constexpr double kAmbientTemperature = 293.15;
    static constexpr double kGaugePressure = 0.0;
    static constexpr double kSolidConductivity = 167.473;
    static constexpr double kDensity = 2702.31;
    static constexpr double kHeatCapacity = 879.265;
    static constexpr double kEmissivity = 0.9;
    static constexpr double kSolarAbsorptivity = 0.9;

    double GetAmbientTemperature() const override { return kAmbientTemperature; }
    double GetGaugePressure() const override { return kGaugePressure; }
    double GetSolidConductivity() const override { return kSolidConductivity; }
    double GetDensity() const override { return kDensity; }
    double GetHeatCapacity() const override { return kHeatCapacity; }
    double GetEmissivity() const override { return kEmissivity; }
    double GetSolarAbsorptivity() const override { return kSolarAbsorptivity; }
};

/// Registers the application's settings (non-owning); null removes them. Returns the
/// settings registered before.
const IDefaultDocSettings* SetDefaultDocSettings(const IDefaultDocSettings* settings);
/// The application's settings; null while it has none.
const IDefaultDocSettings* GetDefaultDocSettings();
/// The application's settings, or the built-in values while it has none.
const IDefaultDocSettings& GetDefaultDocSettingsOrBuiltIn();

/// Registers settings for the lifetime of this object and then puts back the ones before.
class CDefaultDocSettingsRegistration
{
public:
    explicit CDefaultDocSettingsRegistration(const IDefaultDocSettings& settings)
        : m_previous(SetDefaultDocSettings(&settings))
    {
    }
    ~CDefaultDocSettingsRegistration() { SetDefaultDocSettings(m_previous); }
    CDefaultDocSettingsRegistration(const CDefaultDocSettingsRegistration&) = delete;
    CDefaultDocSettingsRegistration& operator=(const CDefaultDocSettingsRegistration&) = delete;

private:
    const IDefaultDocSettings* m_previous;
};
