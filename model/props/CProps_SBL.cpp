// CProps_SBL: the solid block's defaults, accessors, conduction rules, copies for solver
// pieces, equality, description and its archive forms old and new.
#include "model/props/CProps_SBL.h"

#include "model/IReportWriter.h"
#include "model/ReportRows.h"

#include "model/IDefaultDocSettings.h"
#include "model/IModelDocument.h"
#include "model/IPropsDialogs.h"
#include "model/materials/MaterialNameLookup.h"
#include "model/props/CProps_HS3.h"
#include "model/props/CScalarPropImpl.h"
#include "model/props/CSurfacePropImpl.h"
#include "model/props/LoadStaged.h"
#include "model/props/PropsArchiveFields.h"
#include "model/props/PropsKindTable.h"

#include "foundation/ArchiveValues.h"
#include "foundation/CTransform.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

// Implements the solid block: its plain values sit together in m_values, while its volume heat
// source is a separate object held by the base class. A block made for use starts from the default
// settings; one made by an archive starts bare and is filled by Load, which reads schemas 0 to 14
// into a staged copy and then settles the heat source. The type value steers the rest, deciding
// whether the block conducts, whether its heat source counts and which report rows appear. Solver
// pieces are turned copies, and IsSolverCopyUnchanged tells when such a copy would equal the block
// itself.
IMPLEMENT_SERIAL_WITH_LOADING(CProps_SBL, CModelProps, VERSIONABLE_SCHEMA | CProps_SBL::kSchema)

namespace
{
/// Values taken when older forms lack them.
constexpr double kLegacySolarAbsorptivity = 0.9;
} // namespace

CProps_SBL::CProps_SBL() : CHeatSourceOwnerProps(RUNTIME_CLASS(CProps_HS3))
{
    // Inside a constructor this call resolves to this class's own SetDefaults, even while a
    // derived object is being built. The values come from the registered IDefaultDocSettings, so
    // no document is needed here.
    SetDefaults(nullptr);
}

// Loading sets every value but the initial temperature, which the oldest forms lack and
// which the values' own default gives as the defaults would; a set that cannot be read is
// dropped. The defaults and their settings are therefore not looked up.
CProps_SBL::CProps_SBL(TLoadingTag tag) : CHeatSourceOwnerProps(RUNTIME_CLASS(CProps_HS3), tag)
{
}

CObject* CProps_SBL::CreateObjectForLoading()
{
    // The tagged constructor leaves the block without a heat source; Load must run before anything
    // uses that source, since it is where EnsureHeatSource supplies a missing one.
    return new CProps_SBL(TLoadingTag{});
}

// The values are copied member by member and the heat source is left to the base copy constructor.
// Clone and CloneTransformed both build on this, so a new member outside TValues must be added
// here as well.
CProps_SBL::CProps_SBL(const CProps_SBL& other)
    : CHeatSourceOwnerProps(other), m_values(other.m_values)
{
}

void CProps_SBL::SetConductivity(double x, double y, double z)
{
    m_values.conductivity[0] = x;
    m_values.conductivity[1] = y;
    m_values.conductivity[2] = z;
}

void CProps_SBL::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
    {
        LoadKeepingHeatSource([&] { Load(ar); });
        return;
    }
    // The order of writes from here on is the schema 14 layout and has to match Load's reads for
    // that schema field by field. A new field needs a higher kSchema and its own schema test in
    // Load, or existing archives would be read out of step.
    const TValues& v = m_values;
    SerializePropsBasePart(ar, kSchema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
    // Types and switches are written as int32, which fixes their stored width whatever the size of
    // int.
    ar << static_cast<std::int32_t>(v.type);
    WriteDependentProp(ar, v.fixedTemperature);
    ar << v.conductivity[0] << v.conductivity[1] << v.conductivity[2];
    ar << v.initialTemperature;
    WriteDependentProp(ar, v.density);
    WriteDependentProp(ar, v.heatCapacity);
    ar << v.coolantTemperature << v.coolingResistance << v.coolantFlowRate;
    ar << v.emissivity << static_cast<std::int32_t>(v.emissivityEnabled);
    WriteDependentProp(ar, v.conductivityTable);
    ar << static_cast<std::int32_t>(v.resistorType)
       << static_cast<std::int32_t>(v.resistorOrientation);
    ar << v.resistanceJB << v.resistanceJC << v.solarAbsorptivity << v.resistanceJS;
    ar << v.maxTemperature;
    // The heat source goes out as an object of its own, between the maximum temperature and the
    // extra values; Load expects it at this very place from schema 12 on.
    ar.WriteObject(m_heatSource.Get());
    ar << static_cast<std::int32_t>(v.extraFlag) << static_cast<std::int32_t>(v.extraCode);
}

// Each older schema lacks some fields of the newer ones; the values read go into a copy that
// replaces the block's values only once the whole form was read, so a damaged file leaves the
// block as it was.
void CProps_SBL::Load(CArchive& ar)
{
    // A schema number above kSchema that passes the check is read as the newest form, so 15 would
    // be treated as 14.
    const unsigned int schema = std::min(CheckArchiveSchema(ar, kSchema), kSchema);
    // Schemas 0 and 1 carry no base-class tag.
    SerializePropsBasePart(ar, schema >= 2 ? schema : 0, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });

    // Schemas 0 to 11 store the power among the block's own fields. It is collected here during
    // the staged read and handed to the heat source only at the end, once one is sure to exist.
    CLegacyHeatSourcePower legacyPower;
    // Kept aside because the staging covers m_values only: if reading breaks off later in the
    // form, the block still has its previous heat source.
    ObjRefHolder<CProps_HSx> storedHeatSource;
    LoadStaged(m_values,
               [&](TValues& v)
               {
                   v.type = ReadValue<std::int32_t>(ar);
                   // The fixed temperature is stored in the plain form only in schemas 0 and 1,
                   // while density and specific heat stay plain up to schema 13, so the two tests
                   // differ.
                   if (schema <= 1)
                       ReadPlainDependentProp(ar, v.fixedTemperature);
                   else
                       ReadDependentProp(ar, v.fixedTemperature);
                   ar >> v.conductivity[0] >> v.conductivity[1] >> v.conductivity[2];
                   // These bytes lie directly after the conductivities and must be consumed here,
                   // although the power is applied only after the staged read.
                   if (schema <= 11)
                       legacyPower.ReadPower(ar, schema <= 1);
                   // Schemas 0 and 1 keep the initial temperature the block had.
                   if (schema >= 2)
                       ar >> v.initialTemperature;
                   if (schema >= 14)
                   {
                       ReadDependentProp(ar, v.density);
                       ReadDependentProp(ar, v.heatCapacity);
                   }
                   else
                   {
                       ReadPlainDependentProp(ar, v.density);
                       ReadPlainDependentProp(ar, v.heatCapacity);
                   }
                   // The staged copy begins with the block's current values, so a field that the
                   // schema lacks is first set to a fixed value; otherwise it would keep whatever
                   // the block held before. Schema 5, for example, reads the coolant temperature
                   // and resistance but gets flow rate 1e-4, resistances JB, JC and JS of 0, solar
                   // absorptivity 0.9 and maximum temperature 573.15.
                   v.coolantTemperature = kDefaultCoolantTemperature;
                   v.coolingResistance = kDefaultCoolingResistance;
                   if (schema >= 3)
                       ar >> v.coolantTemperature >> v.coolingResistance;
                   v.coolantFlowRate = kDefaultCoolantFlowRate;
                   if (schema >= 8)
                       ar >> v.coolantFlowRate;
                   ar >> v.emissivity;
                   // Schema 0 has no radiation switch, and its blocks count as radiating.
                   v.emissivityEnabled = schema >= 1 ? ReadValue<std::int32_t>(ar) : 1;
                   // Forms before schema 4 have no table. It is then built as a constant from the
                   // x component, which must already have been read above.
                   if (schema >= 4)
                       ReadDependentProp(ar, v.conductivityTable);
                   else
                       v.conductivityTable = CDependentPropImpl(v.conductivity[0]);
                   v.resistorType = kNoResistor;
                   v.resistorOrientation = 0;
                   if (schema >= 5)
                   {
                       v.resistorType = ReadValue<std::int32_t>(ar);
                       v.resistorOrientation = ReadValue<std::int32_t>(ar);
                   }
                   v.resistanceJB = 0.0;
                   v.resistanceJC = 0.0;
                   if (schema >= 6)
                       ar >> v.resistanceJB >> v.resistanceJC;
                   // Taken from the fixed legacy value and not from the default settings, so
                   // loading a form before schema 7 gives the same result whatever the settings
                   // are.
                   v.solarAbsorptivity = kLegacySolarAbsorptivity;
                   if (schema >= 7)
                       ar >> v.solarAbsorptivity;
                   v.resistanceJS = 0.0;
                   if (schema >= 9)
                       ar >> v.resistanceJS;
                   // Only schemas 10 and 11 hold this data. In schema 10 it is the last thing
                   // read; in schema 11 the maximum temperature still follows.
                   if (schema == 10 || schema == 11)
                       legacyPower.ReadPowerVsTemperature(ar);
                   v.maxTemperature = kDefaultMaxTemperature;
                   if (schema >= 11)
                       ar >> v.maxTemperature;
                   if (schema >= 12)
                       ReadEmbeddedHeatSource(ar, storedHeatSource);
                   v.extraCode = kDefaultExtraCode;
                   if (schema >= 13)
                   {
                       ReadValue<std::int32_t>(ar); // the stored extra flag is never kept
                       v.extraCode = ReadValue<std::int32_t>(ar);
                   }
                   v.extraFlag = 0;
               });
    // The order matters: first the stored source, then a new one if there is still none, then the
    // older power, because ApplyTo needs an existing heat source. For schemas 0 to 11 nothing was
    // stored, so the power goes into the source the block already had or has just received.
    if (storedHeatSource)
        m_heatSource = std::move(storedHeatSource);
    EnsureHeatSource(); // a missing one leaves the block its own
    if (schema <= 11)
        legacyPower.ApplyTo(*m_heatSource);
}

CModelProps* CProps_SBL::Clone() const
{
    return new CProps_SBL(*this);
}

void CProps_SBL::CopyFrom(const CModelProps& other)
{
    // A set of another kind is ignored without any report, and copying a block onto itself does
    // nothing.
    const CProps_SBL* source = DynamicDowncast<CProps_SBL>(&other);
    if (!source || source == this)
        return;
    m_values = source->m_values;
    CopyHeatSourceFrom(*source);
}

void CProps_SBL::SetDefaults(IModelDocument* document)
{
    const IDefaultDocSettings& defaults = TRegistry<const IDefaultDocSettings>::Get();
    // Starting from a fresh TValues gives every member not set below its initializer from the
    // class, such as the conducting type, resistor type -1 and maximum temperature 573.15. Nothing
    // of the block's earlier values survives.
    TValues v;
    v.conductivity[0] = v.conductivity[1] = v.conductivity[2] = defaults.GetSolidConductivity();
    v.conductivityTable = CDependentPropImpl(defaults.GetSolidConductivity());
    // The fixed temperature was just made with its default constant, so the initial temperature
    // starts at 293.15 too.
    v.initialTemperature = v.fixedTemperature.GetIndependentValue();
    v.density = CDependentPropImpl(defaults.GetDensity());
    v.heatCapacity = CDependentPropImpl(defaults.GetHeatCapacity());
    v.emissivity = defaults.GetEmissivity();
    v.solarAbsorptivity = defaults.GetSolarAbsorptivity();
    m_values = v;
    SetHeatSourceDefaults(document); // none yet when made for loading
}

void CProps_SBL::ApplyDocumentSettings(IModelDocument* document)
{
    // The document receives the member itself to fill in; without a document the initial
    // temperature stays as it is.
    if (document)
        document->GetAmbientTemperature(m_values.initialTemperature);
}

int CProps_SBL::GetTypeCode() const
{
    return PROPS_SBL;
}

bool CProps_SBL::GetEmissivityProp(TObjRef<ISurfaceProp>& prop)
{
    // The same address is passed for both sides, so a change made through either side changes the
    // one emissivity.
    return MakeSwitchedSurfaceProp(m_values.emissivityEnabled != 0, &m_values.emissivity,
                                   &m_values.emissivity, prop);
}

bool CProps_SBL::GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const
{
    return MakeSwitchedSurfaceProp(m_values.emissivityEnabled != 0, &m_values.emissivity,
                                   &m_values.emissivity, prop);
}

bool CProps_SBL::GetTemperatureProp(TObjRef<IScalarProp>& prop)
{
    // The accessor is built on the member's address, not on a copy of its value, so the block must
    // outlive it.
    prop = new CScalarPropImpl(&m_values.initialTemperature);
    return true;
}

bool CProps_SBL::GetTemperatureProp(TObjRef<IScalarPropConst>& prop) const
{
    prop = new CScalarPropConstImpl(&m_values.initialTemperature);
    return true;
}

bool CProps_SBL::GetConductivityProp(TObjRef<IScalarProp>& prop, bool smallest)
{
    // Only the three constant components are considered, not the conductivity table. With (5, 0,
    // 2) the largest is 5 on x and the smallest is 2 on z, because the 0 is skipped.
    return GetSelectedConductivityProp(m_values.conductivity, smallest, prop);
}

bool CProps_SBL::GetConductivityProp(TObjRef<IScalarPropConst>& prop, bool smallest) const
{
    return GetSelectedConductivityProp(m_values.conductivity, smallest, prop);
}

bool CProps_SBL::GetMassDensity(double& density) const
{
    density = m_values.density.GetIndependentValue();
    return true;
}

bool CProps_SBL::IsConductivityZero() const
{
    // The comparison is exact: -0 counts as zero, a tiny value does not. The table is not looked
    // at, which is why IsConducting asks about it separately.
    const double* k = m_values.conductivity;
    return k[0] == 0.0 && k[1] == 0.0 && k[2] == 0.0;
}

bool CProps_SBL::IsConducting() const
{
    switch (m_values.type)
    {
    case SOLID_FIXED_TEMPERATURE:
        return false;
    case SOLID_CONDUCTING:
        // A NaN component counts as not 0.
        return !IsConductivityZero() || m_values.conductivityTable.IsDependent();
    // Takes in cold plates and any other type number, as SetType accepts every int.
    default:
        return true;
    }
}

void CProps_SBL::DisableEmissivity()
{
    // The test is IsConducting and not the type, so a cold plate loses its radiation as well,
    // while a block at a fixed temperature keeps it.
    if (IsConducting())
        m_values.emissivityEnabled = 0;
}

bool CProps_SBL::GetSolarAbsorptivityProp(TObjRef<IScalarProp>& prop)
{
    prop = new CScalarPropImpl(&m_values.solarAbsorptivity);
    return true;
}

bool CProps_SBL::GetSolarAbsorptivityProp(TObjRef<IScalarPropConst>& prop) const
{
    prop = new CScalarPropConstImpl(&m_values.solarAbsorptivity);
    return true;
}

bool CProps_SBL::CloneTransformed(CCompObj* component, const CTransform& placement, double fraction,
                                  ObjRefHolder<CModelProps>& clone)
{
    ObjRefHolder<CProps_SBL> copy(new CProps_SBL(*this));
    // Only the copy's constant components are turned; this block is left alone, and the table has
    // no direction to turn.
    TurnConductivity(placement, copy->m_values.conductivity);
    TakeHeatSourcePiece(*copy, component, placement, fraction);

    clone = ObjRefHolder<CModelProps>(copy.Get());
    return true;
}

bool CProps_SBL::IsSolverCopyUnchanged(const CTransform& placement, double fraction) const
{
    // A piece with only part of the power needs a heat source that differs from the block's, so
    // the placement need not be checked.
    if (fraction != 1.0)
        return false;
    double turned[3] = {m_values.conductivity[0], m_values.conductivity[1],
                        m_values.conductivity[2]};
    // Runs the same turn as CloneTransformed on a scratch array, so both agree on the outcome. A
    // quarter turn about z swaps x and y: (5, 5, 2) comes back the same, (5, 3, 2) becomes (3, 5,
    // 2) and needs a copy.
    TurnConductivity(placement, turned);
    // Bit for bit: the copy holds magnitudes, and a -0 would be written as 0.
    for (int axis = 0; axis < 3; ++axis)
        if (std::bit_cast<std::uint64_t>(turned[axis]) !=
            std::bit_cast<std::uint64_t>(m_values.conductivity[axis]))
            return false;
    return true;
}

int CProps_SBL::GetMaxTableSize() const
{
    // Lists every table-carrying member of TValues besides the heat source. A new one has to be
    // added here, or the reported size could be too small for its table.
    return std::max({m_heatSource->GetMaxTableSize(),
                     GetDependentPropTableSize(m_values.fixedTemperature),
                     GetDependentPropTableSize(m_values.conductivityTable),
                     GetDependentPropTableSize(m_values.density),
                     GetDependentPropTableSize(m_values.heatCapacity)});
}

bool CProps_SBL::HasPropertiesDialog() const
{
    return true;
}

bool CProps_SBL::EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().RunPropsDialog(*this, component, document, parent,
                                                          nullptr);
}

bool CProps_SBL::EditPropertiesDialogAt(CCompObj* component, IModelDocument* document, CWnd* parent,
                                        int& distributePower)
{
    return RunPropsDialogWithPowerPanel(*this, component, document, parent, distributePower);
}

CWnd* CProps_SBL::CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                         CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().CreatePropsDialog(*this, component, document, parent);
}

// The base compares the solar absorptivity, the emissivity while radiation is on, the initial
// temperature, the power while conducting and the three conductivities. Beyond the block's own
// values, the fixed temperature, density, specific heat and the radiation switch with its
// emissivity are compared too: without them two blocks of different materials would count as
// equal, and a block with radiation off as equal to one with it on but not the other way.
bool CProps_SBL::IsEqual(const CModelProps& other) const
{
    if (!CHeatSourceOwnerProps::IsEqual(other))
        return false;
    const CProps_SBL* source = DynamicDowncast<CProps_SBL>(&other);
    if (!source)
        return false;
    const TValues& a = m_values;
    const TValues& b = source->m_values;
    // Numbers are compared exactly and whatever the type is, so two fixed-temperature blocks that
    // differ only in coolant flow rate are not equal.
    return a.conductivityTable.IsEqual(b.conductivityTable) &&
           a.coolantTemperature == b.coolantTemperature &&
           a.coolingResistance == b.coolingResistance && a.coolantFlowRate == b.coolantFlowRate &&
           a.type == b.type && a.resistorType == b.resistorType &&
           a.resistorOrientation == b.resistorOrientation && a.resistanceJB == b.resistanceJB &&
           a.resistanceJC == b.resistanceJC && a.solarAbsorptivity == b.solarAbsorptivity &&
           a.resistanceJS == b.resistanceJS && a.maxTemperature == b.maxTemperature &&
           a.extraFlag == b.extraFlag && a.extraCode == b.extraCode &&
           a.fixedTemperature.IsEqual(b.fixedTemperature) && a.density.IsEqual(b.density) &&
           a.heatCapacity.IsEqual(b.heatCapacity) && a.emissivityEnabled == b.emissivityEnabled &&
           a.emissivity == b.emissivity;
}

CString CProps_SBL::GetDescription() const
{
    const TValues& v = m_values;
    double k[3] = {v.conductivity[0], v.conductivity[1], v.conductivity[2]};
    // A table in force replaces the constant components, and its largest value stands for all
    // three axes. With constants (200, 150, 200) and a table peaking at 210, the lookup uses 210
    // three times.
    if (v.conductivityTable.IsDependent())
        k[0] = k[1] = k[2] = GetDependentPropMax(v.conductivityTable, false);
    const CString name = FindSolidName(k[0], k[1], k[2], GetDependentPropMax(v.density, false),
                                       GetDependentPropMax(v.heatCapacity, false));
    return name.IsEmpty() ? CModelProps::GetDescription() : name;
}

bool CProps_SBL::IsParamSupported(int type) const
{
    return IsSolidParamSupported(m_values.conductivity, type);
}

bool CProps_SBL::GetParamValue(int type, double& value) const
{
    return GetSolidParamValue(*m_heatSource, m_values.conductivity, type, value);
}

bool CProps_SBL::SetParamValue(int type, double value)
{
    // The conductivity codes reach only the constant components; a dependent conductivity table is
    // not changed by them and stays in force.
    return SetSolidParamValue(*m_heatSource, m_values.conductivity, type, value);
}

void CProps_SBL::SetPcbCylinderMaterial()
{
    SetConductivity(2.0, 2.0, 2.0);
    // Assigning a new constant value also discards any table the density had, and the next line
    // does the same for the specific heat.
    m_values.density = CDependentPropImpl(1900.0);
    m_values.heatCapacity = CDependentPropImpl(2500.0);
}

bool CProps_SBL::IsHeatSourceInUse() const
{
    // Lets the base class leave the power out of its comparison for blocks that do not conduct;
    // the stored heat source itself is kept.
    return m_values.type == SOLID_CONDUCTING;
}

void CProps_SBL::WriteReport(IReportWriter& writer, const CTransform* transform, CNodeObj* node,
                             IModelDocument* document)
{
    using namespace ReportRow;
    const TSwitches sw = SwitchesOf(document);
    const TValues& v = m_values;
    writer.BeginSection(kProperties);
    // Without heat transfer the section is still opened and closed, but holds no rows.
    if (sw.heatTransfer)
    {
        Enum(writer, kThermalModel, v.type);
        // This table runs over time, so the steady or transient state is passed along; the other
        // dependent values below pass false.
        if (v.type == SOLID_FIXED_TEMPERATURE)
            v.fixedTemperature.WriteReport(writer, kTemperature, kTemperatureTable, !sw.transient,
                                           0.0);
        else if (v.type == SOLID_CONDUCTING)
        {
            Text(writer, kMaterial, GetDescription());
            if (v.conductivityTable.IsDependent())
                v.conductivityTable.WriteReport(writer, kConductivity, kConductivityTable, false,
                                                0.0);
            else
                Vector(writer, kConductivityVector,
                       {v.conductivity[0], v.conductivity[1], v.conductivity[2]});
            // Density, specific heat and the initial temperature have no influence on a steady
            // conduction result, so they are listed for transient projects only.
            if (sw.transient)
            {
                v.density.WriteReport(writer, kDensity, kDensityTable, false, 0.0);
                v.heatCapacity.WriteReport(writer, kHeatCapacity, kHeatCapacityTable, false, 0.0);
                Real(writer, kInitialTemperature, v.initialTemperature);
            }
            GetHeatSource().WriteReport(writer, transform, node, document);
        }
        else if (v.type == SOLID_COLD_PLATE)
        {
            Real(writer, kInletTemperature, v.coolantTemperature);
            Real(writer, kThermalResistance, v.coolingResistance);
            Real(writer, kFlowRate, v.coolantFlowRate);
        }
        // These last rows stand outside the type branches and appear for every type, even one that
        // matches none of them.
        Real(writer, kMaxTemperature, v.maxTemperature);
        RadiationBlock(writer, sw, v.emissivityEnabled != 0, v.emissivity, v.solarAbsorptivity);
    }
    writer.EndSection();
}
