// CProps_TEC: the cooler's default material tables, copies, archive forms, accessors,
// parameters and objective functions.
#include "model/props/CProps_TEC.h"

#include "model/props/CScalarPropImpl.h"
#include "model/props/CSurfacePropImpl.h"
#include "model/IDefaultDocSettings.h"
#include "model/IPropsDialogs.h"
#include "model/props/PropsKindTable.h"

#include "foundation/ObjRefCounterImpl.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

// Keeps the values that describe one thermoelectric cooler and moves them between defaults,
// copies, archives, accessors and numbered parameters. A new object is filled by SetDefaults,
// while the copy constructor and CopyFrom share CopyMembers. Loading collects the fields in locals
// before assigning them. The three material values each hold a constant and a table over
// temperature, and the conductivity accessors see the constant alone. Setting a parameter through
// SetParamValue also changes the drive type, which the plain setters do not.
IMPLEMENT_SERIAL(CProps_TEC, CModelProps, VERSIONABLE_SCHEMA | CProps_TEC::kSchema)

namespace
{
// The temperatures shared by the three tables below: entry i of each table belongs to temperature
// i, so a point is added or removed in all four arrays together. At 300 the tables hold 1.51,
// 0.000202 and 1.01e-5, the same numbers as the constant defaults in the class.
constexpr std::array<double, 11> kTableTemperatures = {225, 250, 273, 300, 325, 350,
                                                       375, 400, 425, 450, 475};
// Not monotonic: it falls to 1.51 at 300 and then climbs to 2.09 at 475.
constexpr std::array<double, 11> kConductivityTable = {1.87, 1.77, 1.61, 1.51, 1.53, 1.55,
                                                       1.58, 1.63, 1.73, 1.88, 2.09};
// Peaks at 350 with 0.00021 and drops on both sides.
constexpr std::array<double, 11> kSeebeckTable = {0.00017,  0.000184, 0.000194, 0.000202,
                                                  0.000207, 0.00021,  0.0002,   0.000196,
                                                  0.00019,  0.000185, 0.000179};
// Rises over the whole range, from 6.89e-6 at 225 to 1.76e-5 at 475.
constexpr std::array<double, 11> kResistivityTable = {6.89e-6, 8.04e-6, 9.2e-6,  1.01e-5,
                                                      1.15e-5, 1.28e-5, 1.37e-5, 1.48e-5,
                                                      1.58e-5, 1.68e-5, 1.76e-5};

/// A new table over the default temperatures.
ObjRefHolder<CPieceLinearFunc> MakeTable(const std::array<double, 11>& values)
{
    // Values are paired with temperatures by index: for the Seebeck table, i = 3 gives the point
    // {300, 0.000202}.
    Array<CPieceLinearFunc::TPoint> points;
    points.Reserve(static_cast<int>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        points.Add({kTableTemperatures[i], values[i]});
    return ObjRefHolder<CPieceLinearFunc>(new CPieceLinearFunc(std::move(points)));
}

/// A scalar accessor that holds its own value, taken when it is made.
class CScalarPropSnapshot : public ObjRefCounterImpl<IScalarProp>
{
public:
    // Takes a number and not an address, so the accessor keeps no link to the cooler and stays
    // usable after the cooler is gone.
    explicit CScalarPropSnapshot(double value) : m_value(value) {}

    double Get() const override { return m_value; }
    void Set(double value) override { m_value = value; }

private:
    double m_value;
};
} // namespace

CProps_TEC::CProps_TEC()
{
    // The document is ignored by SetDefaults, so null will do. The call is needed because the
    // member initialisers give no tables and leave emissivity and solar absorptivity at 0. It also
    // means the application's default settings must be registered before a cooler is constructed.
    SetDefaults(nullptr);
}

CProps_TEC::CProps_TEC(const CProps_TEC& other) : CModelProps(other)
{
    // The base part has been copied by the base's copy constructor; this adds the cooler's own
    // members.
    CopyMembers(other);
}

// The one list of members behind both the copy constructor and CopyFrom: a new member has to be
// added here or copies lose it. The base's part is not touched.
void CProps_TEC::CopyMembers(const CProps_TEC& other)
{
    m_nType = other.m_nType;
    m_nCouplesCount = other.m_nCouplesCount;
    m_maxCurrent = other.m_maxCurrent;
    m_gFactor = other.m_gFactor;
    m_resistivity.Assign(other.m_resistivity);
    m_seebeck.Assign(other.m_seebeck);
    m_couplesConductivity.Assign(other.m_couplesConductivity);
    m_couplesDensity = other.m_couplesDensity;
    m_couplesHeatCapacity = other.m_couplesHeatCapacity;
    m_coldSideTemperature = other.m_coldSideTemperature;
    m_current = other.m_current;
    m_voltage = other.m_voltage;
    m_emissivity = other.m_emissivity;
    m_nEmissivityEnabled = other.m_nEmissivityEnabled;
    m_solarAbsorptivity = other.m_solarAbsorptivity;
}

// The fields carry no names in the archive, so the reads must follow the order of the writes
// exactly. Storing produces only the newest form; the schema tests are all on the loading side.
void CProps_TEC::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        SerializePropsBasePart(ar, kSchema, RUNTIME_CLASS(CModelProps),
                               [&] { CModelProps::Serialize(ar); });
        // Integers go out as 32 bits whatever the size of int, and loading reads them back into
        // the same fixed type.
        ar << static_cast<std::int32_t>(m_nType) << static_cast<std::int32_t>(m_nCouplesCount)
           << m_gFactor;
        WriteDependentProp(ar, m_resistivity);
        WriteDependentProp(ar, m_seebeck);
        WriteDependentProp(ar, m_couplesConductivity);
        // Maximum current stands after the emissivity switch because loading expects it there in
        // every schema. Voltage and solar absorptivity close the record, since these are the
        // fields that older schemas end without.
        ar << m_couplesDensity << m_couplesHeatCapacity << m_coldSideTemperature << m_current
           << m_emissivity << static_cast<std::int32_t>(m_nEmissivityEnabled) << m_maxCurrent
           << m_voltage << m_solarAbsorptivity;
        return;
    }

    // A direct call knows no stored schema: it reads the newest form.
    const unsigned int schema = std::min(CheckArchiveSchema(ar, kSchema), kSchema);
    // Every form carries the base tag, so it is read as for a tagged schema.
    SerializePropsBasePart(ar, 1, RUNTIME_CLASS(CModelProps), [&] { CModelProps::Serialize(ar); });

    // Read into locals first, so that a damaged file leaves the set as it was.
    std::int32_t type = 0;
    std::int32_t couplesCount = 0;
    double gFactor = 0.0;
    CDependentPropImpl resistivity;
    CDependentPropImpl seebeck;
    CDependentPropImpl couplesConductivity;
    double couplesDensity = 0.0;
    double couplesHeatCapacity = 0.0;
    double coldSideTemperature = 0.0;
    double current = 0.0;
    double emissivity = 0.0;
    std::int32_t emissivityEnabled = 0;
    double maxCurrent = 0.0;
    // Stays 0 for a schema 0 file; the 12 V default is not put in its place.
    double voltage = 0.0;
    double solarAbsorptivity = kOldFileSolarAbsorptivity;

    ar >> type >> couplesCount >> gFactor;
    ReadDependentProp(ar, resistivity);
    ReadDependentProp(ar, seebeck);
    ReadDependentProp(ar, couplesConductivity);
    ar >> couplesDensity >> couplesHeatCapacity >> coldSideTemperature >> current >> emissivity;
    if (schema >= 3)
    {
        ar >> emissivityEnabled;
    }
    else
    {
        // The switch was once stored as a double.
        double enabled = 0.0;
        ar >> enabled;
        // Any nonzero number counts as on, so 1.0 and 2.0 both become 1. The double has to be read
        // in full even though one bit of it matters, or the maximum current after it would be read
        // from the wrong place.
        emissivityEnabled = enabled != 0.0 ? 1 : 0;
    }
    ar >> maxCurrent;
    // The two tests build on each other: schema 0 reads neither field, schema 1 the voltage,
    // schemas 2 and 3 both.
    if (schema >= 1)
        ar >> voltage;
    if (schema >= 2)
        ar >> solarAbsorptivity;

    // Reached only when every read above has returned; no archive access may be added below this
    // point.
    m_nType = type;
    m_nCouplesCount = couplesCount;
    m_gFactor = gFactor;
    m_resistivity.Assign(resistivity);
    m_seebeck.Assign(seebeck);
    m_couplesConductivity.Assign(couplesConductivity);
    m_couplesDensity = couplesDensity;
    m_couplesHeatCapacity = couplesHeatCapacity;
    m_coldSideTemperature = coldSideTemperature;
    m_current = current;
    m_emissivity = emissivity;
    m_nEmissivityEnabled = emissivityEnabled;
    m_maxCurrent = maxCurrent;
    m_voltage = voltage;
    m_solarAbsorptivity = solarAbsorptivity;
}

CModelProps* CProps_TEC::Clone() const
{
    return new CProps_TEC(*this);
}

void CProps_TEC::CopyFrom(const CModelProps& other)
{
    // A set of another kind gives null here and is ignored without a report. The self test keeps
    // the material values from being assigned to themselves.
    if (const CProps_TEC* source = DynamicDowncast<CProps_TEC>(&other))
        if (source != this)
            CopyMembers(*source);
}

void CProps_TEC::SetDefaults(IModelDocument* /*document*/)
{
    const IDefaultDocSettings& defaults = TRegistry<const IDefaultDocSettings>::Get();
    m_nType = TEC_DRIVE_COLD_SIDE_TEMPERATURE;
    m_nCouplesCount = kDefaultCouplesCount;
    m_maxCurrent = kDefaultMaxCurrent;
    m_gFactor = kDefaultGFactor;
    // Constant and table are both set and serve different callers: the conductivity accessors and
    // IsConductivityZero use the constant, whatever the table says.
    m_resistivity.SetIndependentValue(kDefaultResistivity);
    m_seebeck.SetIndependentValue(kDefaultSeebeck);
    m_couplesConductivity.SetIndependentValue(kDefaultCouplesConductivity);
    // The holder returned by MakeTable lives until the end of the statement, so the raw pointer is
    // valid for the whole call.
    m_couplesConductivity.SetDependenceFunc(MakeTable(kConductivityTable).Get());
    m_seebeck.SetDependenceFunc(MakeTable(kSeebeckTable).Get());
    m_resistivity.SetDependenceFunc(MakeTable(kResistivityTable).Get());
    m_couplesDensity = kDefaultCouplesDensity;
    m_couplesHeatCapacity = kDefaultCouplesHeatCapacity;
    m_coldSideTemperature = kDefaultColdSideTemperature;
    m_current = kDefaultCurrent;
    m_voltage = kDefaultVoltage;
    m_emissivity = defaults.GetEmissivity();
    m_nEmissivityEnabled = 1;
    m_solarAbsorptivity = defaults.GetSolarAbsorptivity();
}

int CProps_TEC::GetTypeCode() const
{
    return PROPS_TEC;
}

bool CProps_TEC::GetEmissivityProp(TObjRef<ISurfaceProp>& prop)
{
    return MakeSwitchedSurfaceProp(IsEmissivityEnabled(), &m_emissivity, &m_emissivity, prop);
}

bool CProps_TEC::GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const
{
    return MakeSwitchedSurfaceProp(IsEmissivityEnabled(), &m_emissivity, &m_emissivity, prop);
}

bool CProps_TEC::GetConductivityProp(TObjRef<IScalarProp>& prop, bool /*smallest*/)
{
    // Takes the constant and skips the table, so a cooler with default values answers 1.51 at any
    // temperature.
    prop = new CScalarPropSnapshot(m_couplesConductivity.GetIndependentValue());
    return true;
}

bool CProps_TEC::GetConductivityProp(TObjRef<IScalarPropConst>& prop, bool /*smallest*/) const
{
    prop = new CScalarPropSnapshot(m_couplesConductivity.GetIndependentValue());
    return true;
}

bool CProps_TEC::IsConductivityZero() const
{
    // An exact test of the constant: a table with nonzero values does not change the answer.
    return m_couplesConductivity.GetIndependentValue() == 0.0;
}

bool CProps_TEC::GetDensityProp(TObjRef<IScalarProp>& prop)
{
    // Unlike the conductivity accessor, this one is given the member's address: a write reaches
    // the cooler, and the accessor must not be used after the cooler is destroyed.
    prop = new CScalarPropImpl(&m_couplesDensity);
    return true;
}

bool CProps_TEC::GetDensityProp(TObjRef<IScalarPropConst>& prop) const
{
    prop = new CScalarPropConstImpl(&m_couplesDensity);
    return true;
}

bool CProps_TEC::GetHeatCapacityProp(TObjRef<IScalarProp>& prop)
{
    prop = new CScalarPropImpl(&m_couplesHeatCapacity);
    // The accessor is filled in although the answer is false, so callers must go by the return
    // value and not by whether prop is set.
    return false;
}

bool CProps_TEC::GetHeatCapacityProp(TObjRef<IScalarPropConst>& prop) const
{
    prop = new CScalarPropConstImpl(&m_couplesHeatCapacity);
    return false;
}

bool CProps_TEC::GetSolarAbsorptivityProp(TObjRef<IScalarProp>& prop)
{
    prop = new CScalarPropImpl(&m_solarAbsorptivity);
    return true;
}

bool CProps_TEC::GetSolarAbsorptivityProp(TObjRef<IScalarPropConst>& prop) const
{
    prop = new CScalarPropConstImpl(&m_solarAbsorptivity);
    return true;
}

bool CProps_TEC::CloneTransformed(CCompObj* /*component*/, const CTransform& /*placement*/,
                                  double /*fraction*/, ObjRefHolder<CModelProps>& clone)
{
    // Nothing is scaled by the fraction: a cooler of 127 couples cloned with fraction 0.5 still
    // has 127.
    clone.Assign(Clone());
    return true;
}

int CProps_TEC::GetMaxTableSize() const
{
    // The three tables can be edited separately and differ in length, so the largest size is the
    // one that covers them all.
    return std::max({GetDependentPropTableSize(m_resistivity), GetDependentPropTableSize(m_seebeck),
                     GetDependentPropTableSize(m_couplesConductivity)});
}

bool CProps_TEC::HasPropertiesDialog() const
{
    return true;
}

bool CProps_TEC::EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().RunPropsDialog(*this, component, document, parent,
                                                          nullptr);
}

CWnd* CProps_TEC::CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                         CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().CreatePropsDialog(*this, component, document, parent);
}

bool CProps_TEC::IsEqual(const CModelProps& other) const
{
    // Both the base's comparison and the one below must agree. The doubles are compared exactly,
    // so a difference in the last digit makes two coolers unequal.
    if (!CModelProps::IsEqual(other))
        return false;
    const CProps_TEC* source = DynamicDowncast<CProps_TEC>(&other);
    // The radiation switch is compared too: the base compares the emissivity only where this
    // cooler radiates, which would make a radiating and a silent cooler equal one way round.
    return source && m_coldSideTemperature == source->m_coldSideTemperature &&
           m_resistivity.IsEqual(source->m_resistivity) && m_seebeck.IsEqual(source->m_seebeck) &&
           m_couplesConductivity.IsEqual(source->m_couplesConductivity) &&
           m_current == source->m_current && m_couplesDensity == source->m_couplesDensity &&
           m_gFactor == source->m_gFactor &&
           m_couplesHeatCapacity == source->m_couplesHeatCapacity &&
           m_maxCurrent == source->m_maxCurrent && m_voltage == source->m_voltage &&
           m_nCouplesCount == source->m_nCouplesCount && m_nType == source->m_nType &&
           IsEmissivityEnabled() == source->IsEmissivityEnabled();
}

bool CProps_TEC::IsParamSupported(int type) const
{
    // Must name the same types as the switches in GetParamValue and SetParamValue. The voltage
    // drive has no parameter.
    return type == kParamColdSideTemperature || type == kParamCurrent;
}

bool CProps_TEC::GetParamValue(int type, double& value) const
{
    switch (type)
    {
    case kParamColdSideTemperature:
        value = m_coldSideTemperature;
        return true;
    case kParamCurrent:
        value = m_current;
        return true;
    default:
        // The caller's value is left as it was.
        return false;
    }
}

bool CProps_TEC::SetParamValue(int type, double value)
{
    switch (type)
    {
    case kParamColdSideTemperature:
        m_coldSideTemperature = value;
        // The parameter takes effect only under its own drive, so the drive is switched with it.
        // Setting kParamCurrent to 2.5, for example, stores 2.5 and makes the cooler
        // current-driven, while the cold-side temperature keeps its number for a later switch
        // back.
        m_nType = TEC_DRIVE_COLD_SIDE_TEMPERATURE;
        return true;
    case kParamCurrent:
        m_current = value;
        m_nType = TEC_DRIVE_CURRENT;
        return true;
    default:
        return false;
    }
}

bool CProps_TEC::IsObjFuncSupported(int index) const
{
    // The answer is the same for every drive type.
    return index == kObjFuncColdSideTemperature || index == kObjFuncHotSideTemperature;
}
