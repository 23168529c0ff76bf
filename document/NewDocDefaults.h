// The values of the user's default document settings that a new project's settings start
// from: reference conditions, flow regime, radiation model and temporal behaviour. The
// application registers its profile's values; without them the factory values stand.
#pragma once

struct TNewDocDefaults
{
    /// K.
    double referenceTemperature = 293.15;
    /// Pa.
    double referencePressure = 101325.0;
    /// 0 no flow, 1 laminar, 2 turbulent.
    int flowRegime = 2;
    /// 0 none, 1 fast, 2 advanced.
    int radiationModel = 1;
    /// 0 steady, 1 transient.
    int temporalBehavior = 0;
};

/// Registers the application's values (non-owning); null removes them. Returns the values
/// registered before.
const TNewDocDefaults* SetNewDocDefaults(const TNewDocDefaults* defaults);
/// The registered values, or the factory values while none are registered.
const TNewDocDefaults& GetNewDocDefaults();

/// Registers values for the lifetime of this object and then puts back the ones before.
class CNewDocDefaultsRegistration
{
public:
    explicit CNewDocDefaultsRegistration(const TNewDocDefaults& defaults)
        : m_previous(SetNewDocDefaults(&defaults))
    {
    }
    ~CNewDocDefaultsRegistration() { SetNewDocDefaults(m_previous); }
    CNewDocDefaultsRegistration(const CNewDocDefaultsRegistration&) = delete;
    CNewDocDefaultsRegistration& operator=(const CNewDocDefaultsRegistration&) = delete;

private:
    const TNewDocDefaults* m_previous;
};
