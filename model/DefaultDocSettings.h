// The application's default settings for new documents, as property sets read them when they
// take their defaults: ambient temperature, gauge pressure and the default material values. The
// application registers the source that holds them; without one (tests, batch tools, or before
// the application's settings exist) the built-in values stand.
#pragma once

/// The default values; a default-constructed record holds the built-in ones.
struct TDefaultDocSettings
{
    double ambientTemperature = 293.15;
    double gaugePressure = 0.0;
    double solidConductivity = 167.473;
    double density = 2702.31;
    double specificHeat = 879.265;
    double emissivity = 0.9;
    double solarAbsorptivity = 0.9;
};

/// Knows the application's current defaults (implemented by the application).
class IDefaultDocSettingsSource
{
public:
    /// Fills `settings` and answers true; false, leaving it alone, while the application's
    /// settings do not exist.
    virtual bool GetDefaultDocSettings(TDefaultDocSettings& settings) const = 0;

protected:
    IDefaultDocSettingsSource() = default;
    IDefaultDocSettingsSource(const IDefaultDocSettingsSource&) = default;
    IDefaultDocSettingsSource& operator=(const IDefaultDocSettingsSource&) = default;
    ~IDefaultDocSettingsSource() = default;
};

/// Registers the source (non-owning); null removes it. Returns the source registered before.
IDefaultDocSettingsSource* SetDefaultDocSettingsSource(IDefaultDocSettingsSource* source);

/// Fills `settings` from the registered source and answers true; false, leaving `settings` as
/// it was, when no source is registered or the source has no settings yet.
bool GetDefaultDocSettings(TDefaultDocSettings& settings);

/// The defaults in force now: the application's, or the built-in values when it has none.
TDefaultDocSettings GetCurrentDefaultDocSettings();

/// Registers a source for the lifetime of this object and then puts back the one before.
class CDefaultDocSettingsRegistration
{
public:
    explicit CDefaultDocSettingsRegistration(IDefaultDocSettingsSource& source)
        : m_previous(SetDefaultDocSettingsSource(&source))
    {
    }
    ~CDefaultDocSettingsRegistration() { SetDefaultDocSettingsSource(m_previous); }
    CDefaultDocSettingsRegistration(const CDefaultDocSettingsRegistration&) = delete;
    CDefaultDocSettingsRegistration& operator=(const CDefaultDocSettingsRegistration&) = delete;

private:
    IDefaultDocSettingsSource* m_previous;
};
