// IDocSettingsSource: the settings that property sets read from the layers above them: the
// global physics settings of a project document (ambient temperature, reference pressure,
// turbulence model, kinematic viscosity) and the application's defaults for new documents.
// The application registers the source at start-up; without one, documents have no global
// settings and the application has no default settings, as in the tests and batch tools.
#pragma once

class IModelDocument;

/// The values of a document's global physics settings that property sets use.
struct TDocGlobalSettings
{
    /// Ambient temperature, K.
    double temperature = 293.15;
    /// Reference (ambient) pressure, Pa.
    double pressure = 101325.0;
    /// Turbulence model; 1 selects the second turbulence level of fans, vents and openings.
    int turbulenceModel = 0;
    /// Kinematic viscosity of the medium at the ambient conditions, m²/s.
    double kinematicViscosity = 1.5e-5;
};

/// The application's defaults for new documents and components (the built-in values here).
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

class IDocSettingsSource
{
public:
    /// The document's global settings; false when the document has none.
    virtual bool GetGlobalSettings(const IModelDocument& document,
                                   TDocGlobalSettings& settings) const = 0;
    /// The application's default document settings; false while the application has none.
    virtual bool GetDefaultDocSettings(TDefaultDocSettings& settings) const = 0;

protected:
    IDocSettingsSource() = default;
    IDocSettingsSource(const IDocSettingsSource&) = default;
    IDocSettingsSource& operator=(const IDocSettingsSource&) = default;
    ~IDocSettingsSource() = default;
};

/// Registers the source (non-owning); null removes it. Returns the source registered before.
IDocSettingsSource* SetDocSettingsSource(IDocSettingsSource* source);

/// The document's global settings; false (settings untouched) for no document, no registered
/// source or a document without global settings.
[[nodiscard]] bool GetDocGlobalSettings(const IModelDocument* document,
                                        TDocGlobalSettings& settings);
/// The application's default document settings; false (settings untouched) while there are
/// none.
[[nodiscard]] bool GetAppDefaultDocSettings(TDefaultDocSettings& settings);

/// Registers a source for the lifetime of this object and then puts back the one before.
class CDocSettingsSourceRegistration
{
public:
    explicit CDocSettingsSourceRegistration(IDocSettingsSource& source)
        : m_previous(SetDocSettingsSource(&source))
    {
    }
    ~CDocSettingsSourceRegistration() { SetDocSettingsSource(m_previous); }
    CDocSettingsSourceRegistration(const CDocSettingsSourceRegistration&) = delete;
    CDocSettingsSourceRegistration& operator=(const CDocSettingsSourceRegistration&) = delete;

private:
    IDocSettingsSource* m_previous;
};
