// The global physics settings: defaults, the archive form of every schema, the JSON form, the
// derived fluid properties, humid air, the standard atmosphere and the solar direction.
#include "document/CGlobalSettings.h"

#include "document/IMaterialNames.h"
#include "document/ISettingsDocument.h"

#include "model/IDefaultDocSettings.h"
#include "model/IReportWriter.h"

#include "foundation/ArchiveValues.h"
#include "foundation/JsonHelpers.h"
#include "foundation/TBox3D.h"
#include "foundation/TMatrix3x3.h"

#include "platform/CArchive.h"
#include "platform/CStringTable.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

// Holds the physical inputs of a simulation and works out from them what the solver and the report
// need. Values arrive from SetDefaults, an archive or JSON; the getters then compute density,
// viscosity and conductivity on demand for the chosen medium, replacing unusable inputs by
// fallbacks. The Update methods instead write their results back into the fields, so they have to
// run again after an input such as gravity, temperature or a solar angle changes. The sun vector
// is derived in this way and is not stored; loading an archive recomputes it as its last step.
IMPLEMENT_SERIAL(CGlobalSettings, CObject, VERSIONABLE_SCHEMA | CGlobalSettings::kSchema)

namespace
{
constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kHalfPi = 1.5707963267948966;

// Inputs the derived properties fall back on when a stored or typed value is zero, negative
// or not finite: a division by it would carry inf or NaN into the solver's files.
constexpr double kFallbackTemperature = 293.15;
constexpr double kFallbackPressure = 101325.0;
constexpr double kFallbackMolecularMass = 28.96;

// Serves both as the constant behind the default density table and as the stand-by divisor in
// GetLiquidDensity and GetKinematicViscosity.
constexpr double kLiquidDensityDefault = 1000.0;

// String resource shown in the report when the material lookup finds no name for the fluid's
// values.
constexpr unsigned int kUnknownMaterial = 1023;

/// Densities of water, kg/m³, at 273.15 K to 373.15 K in steps of 2 K.
constexpr double kWaterDensities[51] = {
    999.87, 999.97, 1000.0, 999.97, 999.88, 999.73, 999.53, 999.27, 998.97, 998.62, 998.23,
    997.8,  997.33, 996.81, 996.26, 995.68, 995.06, 994.4,  993.72, 993.0,  992.25, 991.47,
    990.7,  989.8,  989.0,  988.1,  987.2,  986.2,  985.3,  984.3,  983.2,  982.2,  981.1,
    980.1,  978.9,  977.8,  976.7,  975.5,  974.3,  973.1,  971.8,  970.6,  969.3,  968.0,
    966.7,  965.3,  964.0,  962.6,  961.2,  959.8,  958.4};

// The finiteness test is needed beside the comparison because +inf is greater than 0; a NaN would
// fail either one.
double Usable(double value, double fallback)
{
    return std::isfinite(value) && value > 0.0 ? value : fallback;
}

/// The value of a dependent property at its table's first point when it follows a table with
/// points, else its constant.
double FirstValue(const CDependentPropImpl& prop)
{
    const CPieceLinearFunc* func = prop.GetFunc();
    if (prop.IsDependent() && func && func->GetCount() > 0)
        return func->GetPoints()[0].value;
    return prop.GetIndependentValue();
}

// Ideal gas law with m in kg/kmol, hence the gas constant 8314.34 J/(kmol K). For example 101325
// Pa, 28.96 and 293.15 K give about 1.204 kg/m³. The caller must pass a nonzero temperature.
double GasDensity(double p, double m, double t)
{
    return p * m / t / 8314.34;
}

// Kinematic viscosity of water, so it must not be divided by a density again. At 293.15 K, t is
// 20.15, the denominator about 1.769 and the result about 1.006e-6 m²/s.
double WaterViscosity(double temperature)
{
    const double t = temperature - 273.0;
    return 1.78e-6 / (1.0 + 0.0337 * t + 2.21e-4 * t * t);
}

/// The collision integral of the viscosity of a gas at the reduced temperature t.
double CollisionIntegral(double t)
{
    // Above 5.5 a power law takes over from the polynomial in ln t. For air, with its 78.6 K, the
    // switch comes at about 432 K; at room temperature the polynomial is used.
    if (t > 5.5)
        return 1.157 * std::pow(t, -0.1472);
    const double x = std::log(t);
    return ((((0.010213004 * x - 0.052694092) * x + 0.02679945) * x + 0.28896971) * x - 0.7949629) *
               x +
           1.5883268;
}

// Mixes the properties of dry air (molecular mass 28.96) and water vapour (18). The relative
// humidity is in percent, which makes the vapour pressure come out in Pa: 50 at 293.15 K and
// normal pressure gives pv of about 1167 and a water mass fraction w of about 0.0072. Nothing is
// checked here; ComputeHumidAir guards the inputs and the result.
CGlobalSettings::THumidAir HumidAir(double p, double temperature, double rh)
{
    const double t = temperature - 273.15;
    const double pv = 6.1078 * rh * std::pow(10.0, 7.665 * t / (t + 243.33));
    // When the vapour pressure reaches the total pressure the mix counts as pure vapour. The
    // formula would otherwise produce a negative share of air.
    const double w = p > pv ? 18.0 * pv / (28.96 * (p - pv) + 18.0 * pv) : 1.0;
    const double a = 1.0 - w;
    // Viscosity of each pure gas from kinetic theory: the root of mass times temperature over the
    // collision integral and the squared collision diameter. For air at 293.15 K this is about
    // 1.81e-5 Pa s. The air constants are the ones SetDefaults gives the gas medium, but they are
    // fixed here and do not follow the Gas_ fields.
    const double muA = 2.6697e-6 * std::sqrt(28.96 * temperature) /
                       (CollisionIntegral(temperature / 78.6) * 3.711 * 3.711);
    const double muW = 2.6697e-6 * std::sqrt(18.0 * temperature) /
                       (CollisionIntegral(temperature / 809.1) * 2.641 * 2.641);
    // Interaction factors of Wilke's mixing rule, one for each direction; swapping the two gases
    // turns one formula into the other.
    const double phiAW = std::pow(1.0 + std::sqrt(muA / muW) * std::pow(18.0 / 28.96, 0.25), 2) /
                         std::sqrt(8.0 * (1.0 + 28.96 / 18.0));
    const double phiWA = std::pow(1.0 + std::sqrt(muW / muA) * std::pow(28.96 / 18.0, 0.25), 2) /
                         std::sqrt(8.0 * (1.0 + 18.0 / 28.96));
    // The mass ratios turn mass fractions into mole ratios. The rule is multiplied through by the
    // mass fraction, so a gas that is absent contributes 0 instead of a division by zero: with w =
    // 0 the viscosity below is just muA.
    const double dA = phiAW * w * (28.96 / 18.0);
    const double dW = phiWA * a * (18.0 / 28.96);
    CGlobalSettings::THumidAir air{};
    air.viscosity = muW * w / (dW + w) + muA * a / (dA + a);
    // Each pure gas conducts in proportion to its viscosity; dry air at 293.15 K gets about 0.0265
    // W/(m K). The mix is weighted like the viscosity, with the interaction terms raised by the
    // factor 1.065.
    const double kW = 1731.25 * 1.6485740072202166 * muW;
    const double kA = 1076.0531767955802 * 1.3573108158844767 * muA;
    air.conductivity = kW * w / (1.065 * dW + w) + kA * a / (1.065 * dA + a);
    // 521.28 is 18 * 28.96, so the first quotient is the mean molecular mass of the mix: 28.96 for
    // dry air, 18 for pure vapour. The rest is the ideal gas law, giving about 1.205 kg/m³ for dry
    // air at 101325 Pa and 293.15 K.
    air.density = 521.28 / (28.96 * w + 18.0 * a) * p / (8310.0 * temperature);
    return air;
}

bool IsFinite(const CGlobalSettings::THumidAir& air)
{
    return std::isfinite(air.viscosity) && std::isfinite(air.conductivity) &&
           std::isfinite(air.density);
}

void SetInt(nlohmann::json& value, const char* name, int number)
{
    value[name] = number;
}
} // namespace

CGlobalSettings::CGlobalSettings(ISettingsDocument* document) : m_pDocument(document)
{
    // SetDefaults leaves the derived sun vector alone, so the update has to follow it.
    SetDefaults();
    UpdateSolarVector();
}

// Most values are fixed, while the reference temperature and pressure, the radiation model and the
// flow regime come from the registered profile. That profile must therefore be in the registry
// before a settings object is constructed, since the constructor calls this.
void CGlobalSettings::SetDefaults()
{
    const IDefaultDocSettings& profile = TRegistry<const IDefaultDocSettings>::Get();
    nMediumType = kGas;
    Gas_fMolecularMass = 28.96;
    Gas_fHeatCapacity = 1007.0;
    Gas_fCharEnergyK = 78.6;
    Gas_fCollisionDiam = 3.711;
    Gas_bMonoatomic = 0;
    Gas_fRelHumidity = 0.0;
    Liq_fDynViscosity = 0.000959;
    Liq_fConductivity = 0.606;
    Liq_fDensity = 1000.0;
    Liq_fHeatCapacity = 4181.0;
    Liq_fBeta = 0.0002275;
    depLiq_fDynViscosity.SetIndependentValue(Liq_fDynViscosity);
    Array<CPieceLinearFunc::TPoint> points;
    points.Reserve(51);
    // Point i lies at 273.15 + 2i K, so i = 2 puts the largest density, 1000.0, at 277.15 K and
    // the last point falls on 373.15 K. The loop bound, the reserve and the table size have to
    // change together.
    for (int i = 0; i < 51; ++i)
        points.Add({273.15 + 2.0 * i, kWaterDensities[i]});
    depLiq_fDensity.SetIndependentValue(kLiquidDensityDefault);
    depLiq_fDensity.SetDependenceFunc(new CPieceLinearFunc(std::move(points)));
    depLiq_fConductiity.SetIndependentValue(Liq_fConductivity);
    fGVector0 = 0.0;
    fGVector1 = -9.81;
    fGVector2 = 0.0;
    fTemperature = profile.GetReferenceTemperature();
    fPressure = profile.GetReferencePressure();
    fLengthScale = 1.0;
    bAutoLengthScale = 1;
    bEnableHeatTransfer = 1;
    // One profile number fills two fields: 0 switches radiation off, 1 switches it on with model
    // 0, and 2 switches it on with model 1.
    bEnableRadiation = profile.GetRadiationModel() == 0 ? 0 : 1;
    nRadiationModel = profile.GetRadiationModel() == 2 ? 1 : 0;
    fIRelMaxPatchSize = 0.1;
    fERelMaxPatchSize = 0.3;
    fRadUrelax = 1.0;
    // The flow regime is split in the same way: 0 means no flow, 1 means flow mode 0, and other
    // values mean flow mode 1. With 0 the mode still becomes 1, ready for flow being switched on
    // later.
    bEnableFlow = profile.GetFlowRegime() == 0 ? 0 : 1;
    nFlowMode = profile.GetFlowRegime() == 1 ? 0 : 1;
    nTurbModel = 5;
    fPrandtlNum = 0.9;
    fTurbulence = 0.00015;
    fTurbulenceDM = 0.01;
    fConstantC = 0.18;
    fUrelaxFactor = 0.3;
    fIntIterTol = 1.0;
    fTimeScaleSA = 1.0;
    bTurbCoarseGrid = 0;
    bUseSecundov = 0;
    fMinRadsrfRelSize = 0.01;
    bSpecifyAltitude = 0;
    fAltitude = 0.0;
    bSolarEnabled = 0;
    SolarAlpha = kQuarterPi;
    SolarBeta = 0.0;
    fSolarHeatFlux = 1100.0;
    // North starts along -x, at right angles to the default gravity along -y, so the sun's
    // direction is defined as soon as the solar load is enabled.
    fNVector0 = -1.0;
    fNVector1 = 0.0;
    fNVector2 = 0.0;
}

void CGlobalSettings::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        Store(ar);
        return;
    }
    // Read into a copy, so that a damaged archive leaves these settings as they were.
    CGlobalSettings loaded(*this);
    // When Load throws, the assignment after it is not reached and the half-read copy is dropped.
    loaded.Load(ar);
    *this = loaded;
}

// The order of the fields is the file format and must match what Load reads for the current
// schema. A new field goes at the end with a raised schema number, because older programs read a
// newer file as their own form and stop before the additions. The owner and the sun vector are
// left out: Load takes the first from the archive's context and recomputes the second.
void CGlobalSettings::Store(CArchive& ar) const
{
    ar << nMediumType << Gas_fMolecularMass << Gas_fHeatCapacity << Gas_fCharEnergyK
       << Gas_fCollisionDiam << Gas_bMonoatomic << Gas_fRelHumidity << Liq_fDynViscosity
       << Liq_fConductivity << Liq_fDensity << Liq_fHeatCapacity << Liq_fBeta;
    ar << fGVector0 << fGVector1 << fGVector2 << fTemperature << fPressure;
    ar << bEnableHeatTransfer << bEnableRadiation << nRadiationModel << fIRelMaxPatchSize
       << fERelMaxPatchSize << fRadUrelax;
    ar << bEnableFlow << nFlowMode << nTurbModel << fPrandtlNum << fTurbulence << fTurbulenceDM
       << fConstantC << fUrelaxFactor;
    ar << fMinRadsrfRelSize << bSpecifyAltitude << fAltitude;
    WriteDependentProp(ar, depLiq_fDynViscosity);
    WriteDependentProp(ar, depLiq_fDensity);
    ar << bSolarEnabled << SolarAlpha << SolarBeta << fSolarHeatFlux << fNVector0 << fNVector1
       << fNVector2;
    ar << bTurbCoarseGrid << bUseSecundov << fIntIterTol << fTimeScaleSA;
    WriteDependentProp(ar, depLiq_fConductiity);
    ar << fLengthScale << bAutoLengthScale;
}

void CGlobalSettings::Load(CArchive& ar)
{
    // The owner belongs to the project being loaded, not to the stored data, so it is looked up
    // before the fields are read.
    m_pDocument = GetArchiveSettingsDocument(ar);
    // A newer schema (and the all-ones of a direct call) is read like the current one: newer
    // programs only append to this form.
    const unsigned int schema = std::min(ar.GetObjectSchema(), kSchema);

    nMediumType = ReadValue<std::int32_t>(ar);
    Gas_fMolecularMass = ReadValue<double>(ar);
    // The first schema has its own field order and a single heat capacity, which is given to gas
    // and liquid alike. The gas constants it lacks become those of air.
    if (schema == 0)
    {
        ar >> Liq_fDynViscosity >> Liq_fConductivity;
        Gas_fHeatCapacity = Liq_fHeatCapacity = ReadValue<double>(ar);
        ar >> Liq_fDensity >> Liq_fBeta;
        Gas_fCharEnergyK = 78.6;
        Gas_fCollisionDiam = 3.711;
        Gas_bMonoatomic = 0;
        Gas_fRelHumidity = 0.0;
    }
    else
    {
        ar >> Gas_fHeatCapacity >> Gas_fCharEnergyK >> Gas_fCollisionDiam >> Gas_bMonoatomic;
        // Humidity was added in the middle of the gas fields, so the test has to sit exactly here;
        // reading it for schema 3 or less would shift the values that follow.
        Gas_fRelHumidity = schema >= 4 ? ReadValue<double>(ar) : 0.0;
        ar >> Liq_fDynViscosity >> Liq_fConductivity >> Liq_fDensity >> Liq_fHeatCapacity >>
            Liq_fBeta;
    }

    ar >> fGVector0 >> fGVector1 >> fGVector2 >> fTemperature >> fPressure;
    ar >> bEnableHeatTransfer >> bEnableRadiation;
    if (schema >= 3)
    {
        ar >> nRadiationModel >> fIRelMaxPatchSize >> fERelMaxPatchSize >> fRadUrelax >>
            bEnableFlow;
    }
    else
    {
        nRadiationModel = 0;
        fIRelMaxPatchSize = 0.1;
        fERelMaxPatchSize = 0.3;
        fRadUrelax = 1.0;
        // Schema 2 stores the flow switch without the radiation fields in front of it. Schemas 0
        // and 1 have no switch, and their projects are loaded with flow on.
        bEnableFlow = schema == 2 ? ReadValue<std::int32_t>(ar) : 1;
    }

    ar >> nFlowMode >> nTurbModel >> fPrandtlNum >> fTurbulence >> fTurbulenceDM >> fConstantC >>
        fUrelaxFactor;

    fMinRadsrfRelSize = schema >= 5 ? ReadValue<double>(ar) : 0.01;
    if (schema >= 6)
    {
        ar >> bSpecifyAltitude >> fAltitude;
    }
    else
    {
        bSpecifyAltitude = 0;
        fAltitude = 0.0;
    }

    if (schema >= 7)
    {
        ReadDependentProp(ar, depLiq_fDynViscosity);
        ReadDependentProp(ar, depLiq_fDensity);
    }
    else
    {
        // Files without tables get constant properties from the plain liquid values read above.
        // Without this the copy would keep the properties it held before the load, such as the
        // default water table.
        depLiq_fDynViscosity.SetLoaded(false, Liq_fDynViscosity, nullptr);
        depLiq_fDensity.SetLoaded(false, Liq_fDensity, nullptr);
    }

    if (schema >= 8)
    {
        ar >> bSolarEnabled >> SolarAlpha >> SolarBeta >> fSolarHeatFlux;
    }
    else
    {
        bSolarEnabled = 0;
        SolarAlpha = kQuarterPi;
        SolarBeta = 0.0;
        fSolarHeatFlux = 1100.0;
    }
    if (schema >= 9)
    {
        ar >> fNVector0 >> fNVector1 >> fNVector2;
    }
    else
    {
        fNVector0 = -1.0;
        fNVector1 = 0.0;
        fNVector2 = 0.0;
    }

    // The value is cleared again by ApplyLoadRules, but it must still be read to bring the archive
    // to the next field. That is also why older schemas need no default here.
    if (schema >= 10)
        ar >> bTurbCoarseGrid;
    bUseSecundov = schema >= 11 ? ReadValue<std::int32_t>(ar) : 0;
    // Files from before these two fields get 0.1 and 0.3, not the 1.0 that SetDefaults gives both
    // in a new project. Aligning the two places would change how older projects are solved.
    fIntIterTol = schema >= 12 ? ReadValue<double>(ar) : 0.1;
    fTimeScaleSA = schema >= 13 ? ReadValue<double>(ar) : 0.3;
    // Older files do contain a relaxation factor, read above to keep the position in the archive,
    // but it is replaced by 0.3.
    if (schema < 14)
        fUrelaxFactor = 0.3;

    if (schema >= 15)
        ReadDependentProp(ar, depLiq_fConductiity);
    else
        depLiq_fConductiity.SetLoaded(false, Liq_fConductivity, nullptr);

    if (schema >= 16)
    {
        ar >> fLengthScale >> bAutoLengthScale;
    }
    else
    {
        fLengthScale = 1.0;
        bAutoLengthScale = 1;
    }
    // This must come last, since it computes the sun vector from the gravity, the north direction
    // and the solar angles just read.
    ApplyLoadRules();
}

// Brings loaded values in line with what is offered now; a stored turbulence model 2 becomes 3 and
// 4 becomes 5, while other numbers pass unchanged.
void CGlobalSettings::ApplyLoadRules()
{
    // The variants without wall functions are no longer offered: their projects get the model
    // with wall functions.
    if (nTurbModel == 2)
        nTurbModel = 3;
    else if (nTurbModel == 4)
        nTurbModel = 5;
    // The coarse-grid option is not offered any more, whatever a file says.
    bTurbCoarseGrid = 0;
    UpdateSolarVector();
}

// Reads by key into the current fields, so the order of the calls carries no meaning, unlike in
// Load. The result is true whatever the object contains. The sun vector is not refreshed here:
// UpdateSolarVector has to run afterwards when gravity, north or a solar value may have changed.
bool CGlobalSettings::FromJson(const nlohmann::json& value)
{
    JsonGetInt(value, "nMediumType", nMediumType);
    JsonGetDouble(value, "Gas_fMolecularMass", Gas_fMolecularMass);
    JsonGetDouble(value, "Gas_fHeatCapacity", Gas_fHeatCapacity);
    JsonGetDouble(value, "Gas_fCharEnergyK", Gas_fCharEnergyK);
    JsonGetDouble(value, "Gas_fCollisionDiam", Gas_fCollisionDiam);
    JsonGetInt(value, "Gas_bMonoatomic", Gas_bMonoatomic);
    JsonGetDouble(value, "Gas_fRelHumidity", Gas_fRelHumidity);
    JsonGetDouble(value, "Liq_fDynViscosity", Liq_fDynViscosity);
    JsonGetDouble(value, "Liq_fConductivity", Liq_fConductivity);
    JsonGetDouble(value, "Liq_fDensity", Liq_fDensity);
    JsonGetDouble(value, "Liq_fHeatCapacity", Liq_fHeatCapacity);
    JsonGetDouble(value, "Liq_fBeta", Liq_fBeta);
    JsonGetSerializable(value, "depLiq_fDynViscosity", depLiq_fDynViscosity);
    JsonGetSerializable(value, "depLiq_fDensity", depLiq_fDensity);
    // The key repeats the spelling of the member and has to stay the same as in ToJson, or the
    // conductivity in existing JSON data would no longer be found.
    JsonGetSerializable(value, "depLiq_fConductiity", depLiq_fConductiity);
    JsonGetDouble(value, "fGVector0", fGVector0);
    JsonGetDouble(value, "fGVector1", fGVector1);
    JsonGetDouble(value, "fGVector2", fGVector2);
    JsonGetDouble(value, "fTemperature", fTemperature);
    JsonGetDouble(value, "fPressure", fPressure);
    JsonGetInt(value, "bEnableHeatTransfer", bEnableHeatTransfer);
    JsonGetInt(value, "bEnableRadiation", bEnableRadiation);
    JsonGetInt(value, "nRadiationModel", nRadiationModel);
    JsonGetDouble(value, "fIRelMaxPatchSize", fIRelMaxPatchSize);
    JsonGetDouble(value, "fERelMaxPatchSize", fERelMaxPatchSize);
    JsonGetDouble(value, "fRadUrelax", fRadUrelax);
    JsonGetInt(value, "bEnableFlow", bEnableFlow);
    JsonGetInt(value, "nFlowMode", nFlowMode);
    JsonGetInt(value, "nTurbModel", nTurbModel);
    JsonGetDouble(value, "fPrandtlNum", fPrandtlNum);
    JsonGetDouble(value, "fTurbulence", fTurbulence);
    JsonGetDouble(value, "fTurbulenceDM", fTurbulenceDM);
    JsonGetDouble(value, "fConstantC", fConstantC);
    JsonGetDouble(value, "fUrelaxFactor", fUrelaxFactor);
    JsonGetDouble(value, "fIntIterTol", fIntIterTol);
    JsonGetDouble(value, "fTimeScaleSA", fTimeScaleSA);
    JsonGetInt(value, "bTurbCoarseGrid", bTurbCoarseGrid);
    JsonGetInt(value, "bUseSecundov", bUseSecundov);
    JsonGetDouble(value, "fMinRadsrfRelSize", fMinRadsrfRelSize);
    JsonGetInt(value, "bSpecifyAltitude", bSpecifyAltitude);
    JsonGetDouble(value, "fAltitude", fAltitude);
    JsonGetInt(value, "bSolarEnabled", bSolarEnabled);
    JsonGetDouble(value, "SolarAlpha", SolarAlpha);
    JsonGetDouble(value, "SolarBeta", SolarBeta);
    JsonGetDouble(value, "fSolarHeatFlux", fSolarHeatFlux);
    JsonGetDouble(value, "fNVector0", fNVector0);
    JsonGetDouble(value, "fNVector1", fNVector1);
    JsonGetDouble(value, "fNVector2", fNVector2);
    return true;
}

// The keys are the counterpart of those in FromJson, so a renamed or added key must change in
// both. The derived sun vector is not written.
void CGlobalSettings::ToJson(nlohmann::json& value) const
{
    SetInt(value, "nMediumType", nMediumType);
    JsonSetDouble(value, "Gas_fMolecularMass", Gas_fMolecularMass);
    JsonSetDouble(value, "Gas_fHeatCapacity", Gas_fHeatCapacity);
    JsonSetDouble(value, "Gas_fCharEnergyK", Gas_fCharEnergyK);
    JsonSetDouble(value, "Gas_fCollisionDiam", Gas_fCollisionDiam);
    SetInt(value, "Gas_bMonoatomic", Gas_bMonoatomic);
    JsonSetDouble(value, "Gas_fRelHumidity", Gas_fRelHumidity);
    JsonSetDouble(value, "Liq_fDynViscosity", Liq_fDynViscosity);
    JsonSetDouble(value, "Liq_fConductivity", Liq_fConductivity);
    JsonSetDouble(value, "Liq_fDensity", Liq_fDensity);
    JsonSetDouble(value, "Liq_fHeatCapacity", Liq_fHeatCapacity);
    JsonSetDouble(value, "Liq_fBeta", Liq_fBeta);
    JsonSetSerializable(value, "depLiq_fDynViscosity", depLiq_fDynViscosity);
    JsonSetSerializable(value, "depLiq_fDensity", depLiq_fDensity);
    JsonSetSerializable(value, "depLiq_fConductiity", depLiq_fConductiity);
    JsonSetDouble(value, "fGVector0", fGVector0);
    JsonSetDouble(value, "fGVector1", fGVector1);
    JsonSetDouble(value, "fGVector2", fGVector2);
    JsonSetDouble(value, "fTemperature", fTemperature);
    JsonSetDouble(value, "fPressure", fPressure);
    SetInt(value, "bEnableHeatTransfer", bEnableHeatTransfer);
    SetInt(value, "bEnableRadiation", bEnableRadiation);
    SetInt(value, "nRadiationModel", nRadiationModel);
    JsonSetDouble(value, "fIRelMaxPatchSize", fIRelMaxPatchSize);
    JsonSetDouble(value, "fERelMaxPatchSize", fERelMaxPatchSize);
    JsonSetDouble(value, "fRadUrelax", fRadUrelax);
    SetInt(value, "bEnableFlow", bEnableFlow);
    SetInt(value, "nFlowMode", nFlowMode);
    SetInt(value, "nTurbModel", nTurbModel);
    JsonSetDouble(value, "fPrandtlNum", fPrandtlNum);
    JsonSetDouble(value, "fTurbulence", fTurbulence);
    JsonSetDouble(value, "fTurbulenceDM", fTurbulenceDM);
    JsonSetDouble(value, "fConstantC", fConstantC);
    JsonSetDouble(value, "fUrelaxFactor", fUrelaxFactor);
    JsonSetDouble(value, "fIntIterTol", fIntIterTol);
    JsonSetDouble(value, "fTimeScaleSA", fTimeScaleSA);
    SetInt(value, "bTurbCoarseGrid", bTurbCoarseGrid);
    SetInt(value, "bUseSecundov", bUseSecundov);
    JsonSetDouble(value, "fMinRadsrfRelSize", fMinRadsrfRelSize);
    SetInt(value, "bSpecifyAltitude", bSpecifyAltitude);
    JsonSetDouble(value, "fAltitude", fAltitude);
    SetInt(value, "bSolarEnabled", bSolarEnabled);
    JsonSetDouble(value, "SolarAlpha", SolarAlpha);
    JsonSetDouble(value, "SolarBeta", SolarBeta);
    JsonSetDouble(value, "fSolarHeatFlux", fSolarHeatFlux);
    JsonSetDouble(value, "fNVector0", fNVector0);
    JsonSetDouble(value, "fNVector1", fNVector1);
    JsonSetDouble(value, "fNVector2", fNVector2);
}

double CGlobalSettings::GetLiquidDensity() const
{
    // A temperature table counts with its first point, not with its value at the reference
    // temperature: the default table gives 999.87 here.
    const double density = FirstValue(depLiq_fDensity);
    // 0 (and a value that is not a number at all) would make every kinematic value infinite.
    return density == 0.0 || !std::isfinite(density) ? kLiquidDensityDefault : density;
}

// The reference density of the selected medium. CFSRTransformer multiplies old volume flows by it,
// so a change here also changes the mass flows of converted projects.
double CGlobalSettings::GetFluidDensity() const
{
    const double t = Usable(fTemperature, kFallbackTemperature);
    switch (nMediumType)
    {
    case kGas:
        return GasDensity(Usable(fPressure, kFallbackPressure),
                          Usable(Gas_fMolecularMass, kFallbackMolecularMass), t);
    case kLiquid:
        return GetLiquidDensity();
    case kWater:
        // For a usable temperature, which is above 0, the divisor stays above 0.85, so this fit
        // needs no check of its result. At 293.15 K it gives about 1002 kg/m³.
        return 995.7 / ((t - 273.0) * 4.83e-4 + 0.984);
    default:
        // Vacuum and unknown medium numbers get 1, which leaves a product or quotient with the
        // density unchanged.
        return 1.0;
    }
}

double CGlobalSettings::GetKinematicViscosity() const
{
    const double t = Usable(fTemperature, kFallbackTemperature);
    switch (nMediumType)
    {
    case kGas:
        // A power law gives the dynamic viscosity, and dividing by the density makes it kinematic.
        // At 293.15 K, 101325 Pa and a molecular mass of 28.96 this is about 1.80e-5 / 1.204, or
        // 1.50e-5 m²/s. The divisor is above zero because GetFluidDensity replaces unusable
        // inputs.
        return 1.717e-5 * std::pow(t / 273.0, 0.683) / GetFluidDensity();
    case kLiquid:
    {
        // The stored liquid viscosity is dynamic despite the different units of the result; the
        // defaults give 0.000959 / 999.87, about 9.59e-7 m²/s. A viscosity that is not finite
        // falls back on the default pair.
        const double nu = FirstValue(depLiq_fDynViscosity) / GetLiquidDensity();
        return std::isfinite(nu) ? nu : 0.000959 / kLiquidDensityDefault;
    }
    case kWater:
    {
        // The fit has poles below freezing, at about 232 K and 161 K.
        const double nu = WaterViscosity(t);
        return std::isfinite(nu) ? nu : WaterViscosity(kFallbackTemperature);
    }
    default:
        return 1.0;
    }
}

double CGlobalSettings::GetFluidConductivity() const
{
    const double t = Usable(fTemperature, kFallbackTemperature);
    switch (nMediumType)
    {
    case kGas:
        // At 293.15 K this gives about 0.0259 W/(m K), and the water fit below about 0.586.
        return 0.0244 * std::pow(t / 273.0, 0.82);
    case kLiquid:
        return Liq_fConductivity;
    case kWater:
        return 0.553 * (1.0 + 0.003 * (t - 273.0));
    case kVacuum:
        // Vacuum keeps a small value above zero, whereas an unknown medium number gets 0.
        return 0.001;
    default:
        return 0.0;
    }
}

// Replaces the stored pressure by that of the standard atmosphere and returns it. Whether an
// altitude was specified at all is not looked at, so the caller has to test bSpecifyAltitude. At
// 1000 m the result is about 89,875 Pa.
double CGlobalSettings::PressureFromAltitude()
{
    const double h = fAltitude;
    double p = fPressure;
    // The two layers meet at 11,000 m, where the power law also gives about 22,633 Pa. Above
    // 25,000 m neither branch applies and the stored pressure stays.
    if (h <= 11000.0)
        p = 101325.0 * std::pow((288.15 - 0.006499 * h) / 288.15, 5.256616);
    else if (h <= 25000.0)
        p = 22632.8 * std::exp(-0.0001576812 * (h - 11000.0));
    // An altitude that is not a number, or so far below sea level that the power overflows,
    // leaves the pressure as it was.
    if (std::isfinite(p))
        fPressure = p;
    return fPressure;
}

// Gives humid air for any input by trying up to three times: with the cleaned inputs, then at the
// fallback temperature, and last as dry air at fallback pressure and temperature.
CGlobalSettings::THumidAir CGlobalSettings::ComputeHumidAir(double p, double t, double rh)
{
    p = Usable(p, kFallbackPressure);
    t = Usable(t, kFallbackTemperature);
    if (!std::isfinite(rh))
        rh = 0.0;
    THumidAir air = HumidAir(p, t, rh);
    // A positive temperature can still fail. At 40 K the collision integral of water comes out
    // negative, and with it the viscosity, so the root of the viscosity ratio is NaN. The pressure
    // and humidity are kept for the second attempt.
    if (!IsFinite(air))
        air = HumidAir(p, kFallbackTemperature, rh);
    if (!IsFinite(air))
        air = HumidAir(kFallbackPressure, kFallbackTemperature, 0.0);
    return air;
}

// Puts the properties of humid air into the liquid fields, overwriting what was entered there. The
// medium type is not changed here. Run it again after the pressure, temperature, humidity or
// gravity changes.
void CGlobalSettings::UpdateHumidAirProperties()
{
    const THumidAir air = ComputeHumidAir(fPressure, fTemperature, Gas_fRelHumidity);
    Liq_fDynViscosity = air.viscosity;
    depLiq_fDynViscosity.SetIndependentValue(air.viscosity);
    Liq_fConductivity = air.conductivity;
    // Gravity counts as absent when each component is below 0.001 in magnitude; a constant density
    // is then enough.
    if (std::fabs(fGVector0) < 0.001 && std::fabs(fGVector1) < 0.001 &&
        std::fabs(fGVector2) < 0.001)
    {
        depLiq_fDensity.SetIndependentValue(air.density);
        return;
    }
    // With gravity the solver needs the density's change with temperature for buoyancy.
    Array<CPieceLinearFunc::TPoint> points;
    points.Reserve(101);
    // 101 points, one per kelvin from 273.15 K to 373.15 K, each at the stored pressure and
    // relative humidity. The range is fixed and does not depend on the reference temperature.
    for (int i = 0; i <= 100; ++i)
    {
        const double t = 273.15 + i;
        points.Add({t, ComputeHumidAir(fPressure, t, Gas_fRelHumidity).density});
    }
    depLiq_fDensity.SetDependenceFunc(new CPieceLinearFunc(std::move(points)));
}

// Chooses the length scale from the model's size. A scale entered by hand (automatic off) and
// settings without an owner are left alone.
void CGlobalSettings::UpdateLengthScale()
{
    if (!bAutoLengthScale || !m_pDocument)
        return;
    // The whole model's largest dimension is the starting value and remains when one of the
    // conditions below fails.
    fLengthScale = m_pDocument->GetLargestModelDimension();
    int fans = 0;
    TBox3D interior;
    // The interior replaces it only when the fan count could be obtained and is zero. A box of 0.4
    // by 0.3 by 0.1 then gives 0.4, while an empty or flat-to-nothing box is rejected by the
    // DBL_MIN test.
    if (m_pDocument->GetActiveFanCount(fans) && fans == 0 && m_pDocument->GetInteriorBox(interior))
    {
        const TPoint3D size = interior.GetSize();
        const double extent = std::max({size.x, size.y, size.z});
        if (extent > DBL_MIN)
            fLengthScale = extent;
    }
}

// Finds the direction towards the sun from gravity, north, the elevation SolarAlpha and the
// azimuth SolarBeta, both in radians. It works in a frame whose z axis is gravity and turns the
// result back. Worked example with the default vectors and angles and the solar load enabled:
// north stays (-1, 0, 0), v becomes (-1, 0, -1), and the model gets (-1, 1, 0), half way up above
// north. The length is not normalised.
void CGlobalSettings::UpdateSolarVector()
{
    // Clearing first makes every early return below mean "no sun" instead of leaving the previous
    // direction.
    m_solarVector = TPoint3D();
    if (!bSolarEnabled)
        return;
    TPoint3D g{fGVector0, fGVector1, fGVector2};
    TPoint3D n{fNVector0, fNVector1, fNVector2};
    const double gLength = std::sqrt(g.x * g.x + g.y * g.y + g.z * g.z);
    const double nLength = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // Vectors this short have no usable direction, and scaling them to unit length could divide by
    // zero.
    if (gLength <= 1e-15 || nLength <= 1e-15)
        return;
    g = g * (1.0 / gLength);
    n = n * (1.0 / nLength);
    const TPoint3D cross{g.y * n.z - g.z * n.y, g.z * n.x - g.x * n.z, g.x * n.y - g.y * n.x};
    // A north direction parallel to gravity has no horizontal part, so no azimuth can be measured
    // from it.
    if (cross.x == 0.0 && cross.y == 0.0 && cross.z == 0.0)
        return;

    // North in the horizontal plane.
    const double unitG = std::sqrt(g.x * g.x + g.y * g.y + g.z * g.z);
    const double unitN = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    const double nDotG = n.x * g.x + n.y * g.y + n.z * g.z;
    // Taking away the part along gravity leaves the horizontal part. It is shorter than 1 when
    // north was given at a slant; the height in v is scaled by the same length, so the elevation
    // angle is kept.
    const TPoint3D north = n - g * (nDotG / (unitN * unitG));

    // The rotation that takes gravity to +z.
    TMatrix3x3 r;
    const double rr = std::sqrt(g.y * g.y + g.z * g.z);
    // Gravity along the x axis makes rr zero, and the general form divides by it. This branch uses
    // a quarter turn about y instead, with s choosing the sense so that gravity still ends on +z.
    if (rr <= 1e-8)
    {
        const double s = g.x > 0.0 ? 1.0 : -1.0;
        r.m[0][0] = 0.0;
        r.m[0][1] = 0.0;
        r.m[0][2] = -s;
        r.m[1][0] = 0.0;
        r.m[1][1] = 1.0;
        r.m[1][2] = 0.0;
        r.m[2][0] = s;
        r.m[2][1] = 0.0;
        r.m[2][2] = 0.0;
    }
    else
    {
        r.m[0][0] = rr;
        r.m[0][1] = -g.x * g.y / rr;
        r.m[0][2] = -g.x * g.z / rr;
        r.m[1][0] = 0.0;
        r.m[1][1] = g.z / rr;
        r.m[1][2] = -g.y / rr;
        r.m[2][0] = g.x;
        r.m[2][1] = g.y;
        r.m[2][2] = g.z;
    }
    const auto apply = [](const TMatrix3x3& m, const TPoint3D& p)
    {
        return TPoint3D{m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2] * p.z,
                        m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2] * p.z,
                        m.m[2][0] * p.x + m.m[2][1] * p.y + m.m[2][2] * p.z};
    };
    const TPoint3D h = apply(r, north);

    TPoint3D v;
    // Straight overhead there is no horizontal part, and the tangent would give a huge number. The
    // comparison is exact, so it catches the angle only when it equals this constant.
    if (SolarAlpha == kHalfPi)
    {
        v = TPoint3D{0.0, 0.0, -1.0};
    }
    else
    {
        const double hLength = std::sqrt(h.x * h.x + h.y * h.y + h.z * h.z);
        // North is turned by the azimuth about the vertical, then raised by its length times the
        // tangent of the elevation. The sign is negative because +z points down, along gravity.
        v = TPoint3D{std::cos(SolarBeta) * h.x - std::sin(SolarBeta) * h.y,
                     std::sin(SolarBeta) * h.x + std::cos(SolarBeta) * h.y,
                     -hLength * std::tan(SolarAlpha)};
    }
    TMatrix3x3 inverse = r;
    inverse.Invert();
    const TPoint3D sun = apply(inverse, v);
    // A damaged gravity, north or angle gives no direction rather than NaN in the solver's
    // input.
    if (std::isfinite(sun.x) && std::isfinite(sun.y) && std::isfinite(sun.z))
        m_solarVector = sun;
}

// Compares stored values exactly, without a tolerance, so a NaN in a field makes settings differ
// even from themselves. The owner and the derived sun vector are left out. A new setting has to be
// added here, or a change to it goes unnoticed.
bool CGlobalSettings::IsEqual(const CGlobalSettings& o) const
{
    return nMediumType == o.nMediumType && Gas_fMolecularMass == o.Gas_fMolecularMass &&
           Gas_fHeatCapacity == o.Gas_fHeatCapacity && Gas_fCharEnergyK == o.Gas_fCharEnergyK &&
           Gas_fCollisionDiam == o.Gas_fCollisionDiam && Gas_bMonoatomic == o.Gas_bMonoatomic &&
           Gas_fRelHumidity == o.Gas_fRelHumidity && Liq_fDynViscosity == o.Liq_fDynViscosity &&
           Liq_fConductivity == o.Liq_fConductivity && Liq_fDensity == o.Liq_fDensity &&
           Liq_fHeatCapacity == o.Liq_fHeatCapacity && Liq_fBeta == o.Liq_fBeta &&
           depLiq_fDynViscosity.IsEqual(o.depLiq_fDynViscosity) &&
           depLiq_fDensity.IsEqual(o.depLiq_fDensity) &&
           depLiq_fConductiity.IsEqual(o.depLiq_fConductiity) && fGVector0 == o.fGVector0 &&
           fGVector1 == o.fGVector1 && fGVector2 == o.fGVector2 && fTemperature == o.fTemperature &&
           fPressure == o.fPressure && fLengthScale == o.fLengthScale &&
           bAutoLengthScale == o.bAutoLengthScale && bEnableHeatTransfer == o.bEnableHeatTransfer &&
           bEnableRadiation == o.bEnableRadiation && nRadiationModel == o.nRadiationModel &&
           fIRelMaxPatchSize == o.fIRelMaxPatchSize && fERelMaxPatchSize == o.fERelMaxPatchSize &&
           fRadUrelax == o.fRadUrelax && bEnableFlow == o.bEnableFlow && nFlowMode == o.nFlowMode &&
           nTurbModel == o.nTurbModel && fPrandtlNum == o.fPrandtlNum &&
           fTurbulence == o.fTurbulence && fTurbulenceDM == o.fTurbulenceDM &&
           fConstantC == o.fConstantC && fUrelaxFactor == o.fUrelaxFactor &&
           fIntIterTol == o.fIntIterTol && fTimeScaleSA == o.fTimeScaleSA &&
           bTurbCoarseGrid == o.bTurbCoarseGrid && bUseSecundov == o.bUseSecundov &&
           fMinRadsrfRelSize == o.fMinRadsrfRelSize && bSpecifyAltitude == o.bSpecifyAltitude &&
           fAltitude == o.fAltitude && bSolarEnabled == o.bSolarEnabled &&
           SolarAlpha == o.SolarAlpha && SolarBeta == o.SolarBeta &&
           fSolarHeatFlux == o.fSolarHeatFlux && fNVector0 == o.fNVector0 &&
           fNVector1 == o.fNVector1 && fNVector2 == o.fNVector2;
}

// Writes the section chosen by kind, or all four for -1: 0 for reference conditions, 1 for the
// fluid, 2 for flow and 3 for heat transfer. Other kinds write nothing. The document is needed
// only for the model scale and may be null.
void CGlobalSettings::WriteReport(IReportWriter* writer, const ISettingsDocument* document,
                                  int kind) const
{
    if (!writer)
        return;
    IReportWriter& w = *writer;
    if (kind == -1 || kind == 0)
    {
        w.BeginSection(15);
        w.BeginProperty(166);
        w.WriteDouble(fTemperature);
        w.BeginProperty(165);
        w.WriteDouble(fPressure);
        if (bSpecifyAltitude)
        {
            w.BeginProperty(261);
            w.WriteDouble(fAltitude);
        }
        w.BeginProperty(128);
        w.WriteVector(fGVector0, fGVector1, fGVector2, false);
        w.EndSection();
    }
    if (kind == -1 || kind == 1)
    {
        w.BeginSection(32);
        CString name;
        const IMaterialNames& names = TRegistry<const IMaterialNames>::Get();
        // Only gas and liquid are described by editable values, so the name of the material has to
        // be found again by matching them.
        if (nMediumType == kGas || nMediumType == kLiquid)
        {
            if (nMediumType == kGas)
                name = names.FindGasName(Gas_fMolecularMass, Gas_fHeatCapacity, Gas_bMonoatomic,
                                         Gas_fCollisionDiam, Gas_fCharEnergyK);
            else
                name = names.FindLiquidName(GetDependentPropMax(depLiq_fConductiity, false),
                                            GetDependentPropMax(depLiq_fDensity, false),
                                            GetDependentPropMax(depLiq_fDynViscosity, false),
                                            Liq_fHeatCapacity);
            if (name.IsEmpty())
                name = LoadResString(kUnknownMaterial);
            // The name is appended to the text of the medium type, hence the separator in front.
            // For the other media it stays empty and the writer gets a null pointer.
            name = ", " + name;
        }
        w.BeginProperty(150);
        w.WriteEnum(nMediumType, name.IsEmpty() ? nullptr : name.GetString());
        if (nMediumType == kGas)
        {
            w.BeginProperty(151);
            w.WriteDouble(Gas_fMolecularMass);
            w.BeginProperty(130);
            w.WriteDouble(Gas_fHeatCapacity);
            w.BeginProperty(106);
            w.WriteDouble(Gas_fCharEnergyK);
            w.BeginProperty(107);
            w.WriteDouble(Gas_fCollisionDiam);
            w.BeginProperty(152);
            w.WriteBool(Gas_bMonoatomic != 0);
            w.BeginProperty(167);
            w.WriteDouble(Gas_fRelHumidity);
        }
        else if (nMediumType == kLiquid)
        {
            depLiq_fDynViscosity.WriteReport(w, 114, 440, false, 0.0);
            depLiq_fConductiity.WriteReport(w, 174, 439, false, 0.0);
            depLiq_fDensity.WriteReport(w, 113, 441, false, 0.0);
            w.BeginProperty(130);
            w.WriteDouble(Liq_fHeatCapacity);
        }
        w.EndSection();
    }
    if (kind == -1 || kind == 2)
    {
        w.BeginSection(24);
        w.BeginProperty(119);
        w.WriteBool(bEnableFlow != 0);
        if (bEnableFlow)
        {
            w.BeginProperty(126);
            w.WriteEnum(nFlowMode, nullptr);
            // The turbulence values have a meaning only in flow mode 1, so they are left out for
            // the other modes.
            if (nFlowMode == 1)
            {
                w.BeginProperty(181);
                w.WriteEnum(nTurbModel, nullptr);
                w.BeginProperty(162);
                w.WriteDouble(fPrandtlNum);
                switch (nTurbModel)
                {
                case 0:
                    w.BeginProperty(179);
                    w.WriteDouble(fTurbulence);
                    w.BeginProperty(110);
                    w.WriteDouble(fConstantC);
                    break;
                case 1:
                    w.BeginProperty(180);
                    w.WriteDouble(fTurbulenceDM);
                    break;
                // Model 2 can still turn up here in settings that have not gone through
                // ApplyLoadRules, which turns it into 3.
                case 2:
                case 3:
                    w.BeginProperty(179);
                    w.WriteDouble(fTurbulence);
                    w.BeginProperty(182);
                    w.WriteDouble(fUrelaxFactor);
                    break;
                // The remaining models, among them the default 5, have no parameters of their own
                // in the report.
                default:
                    break;
                }
            }
        }
        w.EndSection();
    }
    if (kind == -1 || kind == 3)
    {
        w.BeginSection(31);
        w.BeginProperty(120);
        w.WriteBool(bEnableHeatTransfer != 0);
        if (bEnableHeatTransfer)
        {
            w.BeginProperty(121);
            w.WriteBool(bEnableRadiation != 0);
            if (bEnableRadiation)
            {
                w.BeginProperty(164);
                w.WriteEnum(nRadiationModel, nullptr);
                if (nRadiationModel == 1)
                {
                    // Patch sizes are stored relative to the model and reported as lengths: 0.1
                    // with a scale of 0.5 gives 0.05. Without a document the scale is 0, and both
                    // sizes are reported as 0.
                    const double scale = document ? document->GetModelScale() : 0.0;
                    w.BeginProperty(148);
                    w.WriteDouble(scale * fIRelMaxPatchSize);
                    w.BeginProperty(147);
                    w.WriteDouble(scale * fERelMaxPatchSize);
                    w.BeginProperty(223);
                    // Stored as a fraction and reported as a percentage: the default 0.01 appears
                    // as 1.
                    w.WriteDouble(100.0 * fMinRadsrfRelSize);
                }
            }
            // The solar switch stands outside the radiation block, so it is reported with
            // radiation off, but not with heat transfer off.
            w.BeginProperty(122);
            w.WriteBool(bSolarEnabled != 0);
        }
        w.EndSection();
    }
}
