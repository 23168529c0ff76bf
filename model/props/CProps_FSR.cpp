// CProps_FSR: the flow source's defaults, accessors, copies for solver pieces, equality and
// its archive forms old and new, with the inlet identifiers of cooling devices.
#include "model/props/CProps_FSR.h"

#include "model/IReportWriter.h"
#include "model/ReportRows.h"

#include "model/IPropsDialogs.h"
#include "model/props/CScalarPropImpl.h"
#include "model/props/CSurfacePropImpl.h"
#include "model/props/LoadStaged.h"
#include "model/props/PropsArchiveFields.h"
#include "model/props/PropsKindTable.h"

#include "foundation/ArchiveValues.h"
#include "foundation/CTransform.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Holds a flow source's settings in the single struct m_values and lets the rest of the program
// edit, copy, compare, store and report them. Property objects handed out to callers are built on
// the fields of m_values themselves, so edits through them reach the set without a write-back
// step. Storing writes just the newest form; loading branches on the stored schema, fills what an
// older form lacks and turns signed flows into a magnitude plus a flow kind. Serialize and Load
// must therefore keep the same field order, and a new field needs a schema step and a default for
// older files.
IMPLEMENT_SERIAL(CProps_FSR, CModelProps, VERSIONABLE_SCHEMA | CProps_FSR::kSchema)

namespace
{
/// Bytes of one stored identifier: a 32-bit, two 16-bit and eight 8-bit fields.
constexpr std::uint64_t kStoredGuidSize = 16;

// Writes field by field in the order that ReadGuid reads, 4 + 2 + 2 + 8 × 1 = 16 bytes, which must
// stay equal to kStoredGuidSize.
void WriteGuid(CArchive& ar, const GUID& id)
{
    ar << id.Data1 << id.Data2 << id.Data3;
    for (const std::uint8_t byte : id.Data4)
        ar << byte;
}

GUID ReadGuid(CArchive& ar)
{
    GUID id;
    ar >> id.Data1 >> id.Data2 >> id.Data3;
    for (std::uint8_t& byte : id.Data4)
        ar >> byte;
    return id;
}
} // namespace

CProps_FSR::CProps_FSR()
{
    // A null document is fine here because SetDefaults ignores its argument. Called from the
    // constructor, the call resolves to this class's own version, not to an override further down.
    SetDefaults(nullptr);
}

CProps_FSR::CProps_FSR(const CProps_FSR& other) : CModelProps(other), m_values(other.m_values)
{
}

void CProps_FSR::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
    {
        Load(ar);
        return;
    }
    const TValues& v = m_values;
    // The base part has to come first, since Load reads it before any of the set's own fields.
    SerializePropsBasePart(ar, kSchema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
    ar << v.m_dLegacyFlowRate;
    ar << v.m_direction.x << v.m_direction.y << v.m_direction.z;
    WriteDependentProp(ar, v.m_ambTemperature);
    ar << v.m_dTurbViscosity << v.m_dTurbIntensity << v.m_dEmissivity;
    // The casts pin switches, choices and counts to 32 bits in the archive, matching the
    // ReadValue<std::int32_t> calls in Load.
    ar << static_cast<std::int32_t>(v.m_bEmissivityEnabled);
    ar << static_cast<std::int32_t>(v.m_nMassFlowInput) << v.m_dMassFlowRate;
    ar << v.m_dSolarAbsorptivity;
    ar << v.m_dReturnAirTemperature << v.m_dSupplyAirTemperature << v.m_dSlope
       << v.m_dThermostatTemperature;
    // The count precedes the identifiers so that Load knows how many to read; an empty list is
    // stored as a plain 0.
    ar << static_cast<std::int32_t>(v.m_inlets.GetCount());
    for (const GUID& id : v.m_inlets)
        WriteGuid(ar, id);
    ar << static_cast<std::int32_t>(v.m_nFlowKind);
}

// The values read go into a copy that replaces the set's values only once the whole form was
// read, so a damaged file leaves the set as it was.
void CProps_FSR::Load(CArchive& ar)
{
    // The clamp means no branch below sees a number above kSchema. The base part gets at least 1,
    // while the field branches still test the unraised value, so a schema 0 file takes its own
    // path there.
    const unsigned int schema = std::min(CheckArchiveSchema(ar, kSchema), kSchema);
    // Every schema carries the base-class tag.
    SerializePropsBasePart(ar, std::max(schema, 1u), RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });

    LoadStaged(m_values,
               [&](TValues& v)
               {
                   ar >> v.m_dLegacyFlowRate;
                   ar >> v.m_direction.x >> v.m_direction.y >> v.m_direction.z;
                   ReadDependentProp(ar, v.m_ambTemperature);
                   ar >> v.m_dTurbViscosity >> v.m_dTurbIntensity >> v.m_dEmissivity;
                   v.m_bEmissivityEnabled = ReadValue<std::int32_t>(ar);
                   // This marker is derived from the schema, not read. Schema 0 sets it to 1,
                   // schema 1 does so only when the mass flow input is 0, and from schema 2 on it
                   // stays 0, even with a mass flow input of 0.
                   v.m_nLegacyLoad = 0;
                   if (schema >= 1)
                   {
                       v.m_nMassFlowInput = ReadValue<std::int32_t>(ar);
                       ar >> v.m_dMassFlowRate;
                       if (schema == 1 && v.m_nMassFlowInput == 0)
                           v.m_nLegacyLoad = 1;
                   }
                   else
                   {
                       // Schema 0 has no mass flow fields, so the input is forced to 0 and
                       // m_dLegacyFlowRate is the flow in force.
                       v.m_nMassFlowInput = 0;
                       v.m_dMassFlowRate = 0.0;
                       v.m_nLegacyLoad = 1;
                   }
                   // The default goes in before the schema test, so that a form older than 3 ends
                   // with the default and not with whatever the set held before. The air
                   // temperatures, slope and thermostat temperature below follow the same pattern
                   // for schema 4.
                   v.m_dSolarAbsorptivity = kDefaultSolarAbsorptivity;
                   if (schema >= 3)
                       ar >> v.m_dSolarAbsorptivity;
                   v.m_dReturnAirTemperature = kDefaultAirTemperature;
                   v.m_dSupplyAirTemperature = kDefaultAirTemperature;
                   v.m_dSlope = kDefaultSlope;
                   v.m_dThermostatTemperature = 0.0;
                   // The stored list replaces the inlets: reading into a set that has some must not
                   // double them.
                   v.m_inlets.RemoveAll();
                   if (schema >= 4)
                   {
                       ar >> v.m_dReturnAirTemperature >> v.m_dSupplyAirTemperature >> v.m_dSlope >>
                           v.m_dThermostatTemperature;
                       const std::int32_t count = ReadStoredCount(ar, kStoredGuidSize);
                       for (std::int32_t i = 0; i < count; ++i)
                           v.m_inlets.Add(ReadGuid(ar));
                   }
                   if (schema >= 5)
                   {
                       v.m_nFlowKind = ReadValue<std::int32_t>(ar);
                   }
                   else
                   {
                       // Older forms keep the direction in the sign of the flow.
                       const double flow =
                           v.m_nMassFlowInput != 0 ? v.m_dMassFlowRate : v.m_dLegacyFlowRate;
                       // The kind must be taken before the signs are dropped. For example, a
                       // schema 4 file with input 0 and a legacy flow of -0.2 becomes a sink with
                       // a flow of 0.2. Only the flow in force decides the kind, but both lose
                       // their sign; a flow of exactly 0 counts as a source.
                       v.m_nFlowKind = flow < 0.0 ? FLOW_SINK : FLOW_SOURCE;
                       v.m_dMassFlowRate = std::fabs(v.m_dMassFlowRate);
                       v.m_dLegacyFlowRate = std::fabs(v.m_dLegacyFlowRate);
                   }
               });
}

CModelProps* CProps_FSR::Clone() const
{
    return new CProps_FSR(*this);
}

// A set of another kind is silently ignored and leaves this one unchanged. The copy covers all of
// m_values, inlets included, but does not touch the base class.
void CProps_FSR::CopyFrom(const CModelProps& other)
{
    const CProps_FSR* source = DynamicDowncast<CProps_FSR>(&other);
    if (source && source != this)
        m_values = source->m_values;
}

void CProps_FSR::SetDefaults(IModelDocument* /*document*/)
{
    m_values = TValues();
}

int CProps_FSR::GetTypeCode() const
{
    return PROPS_FSR;
}

bool CProps_FSR::IsFlowSource() const
{
    return true;
}

bool CProps_FSR::GetEmissivityProp(TObjRef<ISurfaceProp>& prop)
{
    // The same field is passed twice, so both values the surface property is built from are one
    // number, and the switch decides whether it applies.
    return MakeSwitchedSurfaceProp(m_values.m_bEmissivityEnabled != 0, &m_values.m_dEmissivity,
                                   &m_values.m_dEmissivity, prop);
}

bool CProps_FSR::GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const
{
    return MakeSwitchedSurfaceProp(m_values.m_bEmissivityEnabled != 0, &m_values.m_dEmissivity,
                                   &m_values.m_dEmissivity, prop);
}

bool CProps_FSR::GetAmbientTemperatureProp(TObjRef<IDependentProp>& prop)
{
    // Hands out the member itself, not a copy, so the property is tied to this set's storage.
    prop = &m_values.m_ambTemperature;
    return true;
}

bool CProps_FSR::GetAmbientTemperatureProp(TObjRef<IDependentPropConst>& prop) const
{
    prop = m_values.m_ambTemperature.AsConstProp();
    return true;
}

bool CProps_FSR::IsConducting() const
{
    return true;
}

void CProps_FSR::DisableEmissivity()
{
    // Only the switch is cleared; the emissivity value stays and is in force again once the switch
    // is set.
    m_values.m_bEmissivityEnabled = 0;
}

bool CProps_FSR::GetSolarAbsorptivityProp(TObjRef<IScalarProp>& prop)
{
    prop = new CScalarPropImpl(&m_values.m_dSolarAbsorptivity);
    return true;
}

bool CProps_FSR::GetSolarAbsorptivityProp(TObjRef<IScalarPropConst>& prop) const
{
    prop = new CScalarPropConstImpl(&m_values.m_dSolarAbsorptivity);
    return true;
}

// Makes the set for one piece of a placed source: the direction is turned by the placement's
// orientation, and the flow is cut to the piece's share. With a mass flow of 0.4 and a fraction of
// 0.25 the piece gets 0.1. Temperatures, inlets and the flow kind carry over unchanged, and this
// set is not modified.
bool CProps_FSR::CloneTransformed(CCompObj* /*component*/, const CTransform& placement,
                                  double fraction, ObjRefHolder<CModelProps>& clone)
{
    ObjRefHolder<CProps_FSR> copy(new CProps_FSR(*this));
    TValues& v = copy->m_values;
    placement.GetOrientation().Apply(m_values.m_direction, v.m_direction);
    // Both flow rates are scaled, so the share is right whichever one m_nMassFlowInput puts in
    // force.
    v.m_dMassFlowRate *= fraction;
    v.m_dLegacyFlowRate *= fraction;
    clone = ObjRefHolder<CModelProps>(copy.Get());
    return true;
}

int CProps_FSR::GetMaxTableSize() const
{
    // The larger of two unrelated lists, not their sum: 3 inlets and a temperature table of size
    // 10 give 10.
    return std::max(m_values.m_inlets.GetCount(),
                    GetDependentPropTableSize(m_values.m_ambTemperature));
}

bool CProps_FSR::HasPropertiesDialog() const
{
    return true;
}

bool CProps_FSR::EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().RunPropsDialog(*this, component, document, parent,
                                                          nullptr);
}

CWnd* CProps_FSR::CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                         CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().CreatePropsDialog(*this, component, document, parent);
}

// The base compares the solar absorptivity, the ambient temperature and the emissivity while
// radiation is on. The radiation switch and the emissivity are compared too, so that a source
// with radiation off never counts as equal to one with it on. The inlets are not compared.
bool CProps_FSR::IsEqual(const CModelProps& other) const
{
    if (!CModelProps::IsEqual(other))
        return false;
    const CProps_FSR* source = DynamicDowncast<CProps_FSR>(&other);
    if (!source)
        return false;
    const TValues& a = m_values;
    const TValues& b = source->m_values;
    // Numbers are compared exactly, without a tolerance. Both flow rates count, including the one
    // not in force, so two sets that act alike can still compare as different.
    return a.m_nLegacyLoad == b.m_nLegacyLoad && a.m_dLegacyFlowRate == b.m_dLegacyFlowRate &&
           a.m_dMassFlowRate == b.m_dMassFlowRate && a.m_dTurbViscosity == b.m_dTurbViscosity &&
           a.m_dTurbIntensity == b.m_dTurbIntensity && a.m_nMassFlowInput == b.m_nMassFlowInput &&
           a.m_direction.x == b.m_direction.x && a.m_direction.y == b.m_direction.y &&
           a.m_direction.z == b.m_direction.z &&
           a.m_dReturnAirTemperature == b.m_dReturnAirTemperature &&
           a.m_dSupplyAirTemperature == b.m_dSupplyAirTemperature && a.m_dSlope == b.m_dSlope &&
           a.m_dThermostatTemperature == b.m_dThermostatTemperature &&
           a.m_nFlowKind == b.m_nFlowKind && a.m_bEmissivityEnabled == b.m_bEmissivityEnabled &&
           a.m_dEmissivity == b.m_dEmissivity;
}

void CProps_FSR::WriteReport(IReportWriter& writer, const CTransform* /*transform*/,
                             CNodeObj* /*node*/, IModelDocument* document)
{
    using namespace ReportRow;
    const TSwitches sw = SwitchesOf(document);
    const TValues& v = m_values;
    writer.BeginSection(kProperties);
    // Every kind other than FLOW_SINK is reported as 0, the source, which matters because Load
    // takes the stored kind without checking its range.
    Enum(writer, kSourceDirection, v.m_nFlowKind == FLOW_SINK ? 1 : 0);
    // Just the flow in force is reported, under its own row, because the two rates are different
    // quantities. Both are shown as magnitudes, with the direction row above telling which way the
    // air goes.
    if (v.m_nMassFlowInput == 0)
        Real(writer, kFlowRate, v.m_dLegacyFlowRate);
    else
        Real(writer, kMassFlowRate, v.m_dMassFlowRate);
    // The ambient temperature describes the air a source brings in, so a sink has no such row, nor
    // does a model without heat transfer.
    if (sw.heatTransfer && v.m_nFlowKind != FLOW_SINK)
        v.m_ambTemperature.WriteReport(writer, kAmbientTemperature, kAmbientTemperatureTable,
                                       !sw.transient, 0.0);
    writer.EndSection();
}
