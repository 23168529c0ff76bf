// CProps_FSR: the flow source's defaults, accessors, copies for solver pieces, equality and
// its archive forms old and new, with the inlet identifiers of cooling devices.
#include "model/props/CProps_FSR.h"

#include "model/props/CScalarPropImpl.h"
#include "model/props/CSurfacePropImpl.h"
#include "model/IPropsDialogs.h"
#include "model/props/PropsArchiveFields.h"
#include "model/props/PropsKindTable.h"

#include "foundation/ArchiveValues.h"
#include "foundation/CTransform.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

IMPLEMENT_SERIAL(CProps_FSR, CModelProps, VERSIONABLE_SCHEMA | CProps_FSR::kSchema)

namespace
{
/// Bytes of one stored identifier: a 32-bit, two 16-bit and eight 8-bit fields.
constexpr std::uint64_t kStoredGuidSize = 16;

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
    SerializePropsBasePart(ar, kSchema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
    ar << v.legacyFlowRate;
    ar << v.flowDirection.x << v.flowDirection.y << v.flowDirection.z;
    WriteDependentProp(ar, v.ambientTemperature);
    ar << v.turbulence << v.turbulenceModel1 << v.emissivity;
    ar << static_cast<std::int32_t>(v.emissivityEnabled);
    ar << static_cast<std::int32_t>(v.massFlowInput) << v.massFlowRate;
    ar << v.solarAbsorptivity;
    ar << v.returnAirTemperature << v.supplyAirTemperature << v.slope << v.thermostatTemperature;
    ar << static_cast<std::int32_t>(v.inlets.GetCount());
    for (const GUID& id : v.inlets)
        WriteGuid(ar, id);
    ar << static_cast<std::int32_t>(v.sink);
}

// The values read go into a copy that replaces the set's values only once the whole form was
// read, so a damaged file leaves the set as it was.
void CProps_FSR::Load(CArchive& ar)
{
    const unsigned int schema = std::min(CheckArchiveSchema(ar, kSchema), kSchema);
    // Every schema carries the base-class tag.
    SerializePropsBasePart(ar, std::max(schema, 1u), RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });

    TValues v = m_values;
    ar >> v.legacyFlowRate;
    ar >> v.flowDirection.x >> v.flowDirection.y >> v.flowDirection.z;
    ReadDependentProp(ar, v.ambientTemperature);
    ar >> v.turbulence >> v.turbulenceModel1 >> v.emissivity;
    v.emissivityEnabled = ReadValue<std::int32_t>(ar);
    v.legacyLoad = 0;
    if (schema >= 1)
    {
        v.massFlowInput = ReadValue<std::int32_t>(ar);
        ar >> v.massFlowRate;
        if (schema == 1 && v.massFlowInput == 0)
            v.legacyLoad = 1;
    }
    else
    {
        v.massFlowInput = 0;
        v.massFlowRate = 0.0;
        v.legacyLoad = 1;
    }
    v.solarAbsorptivity = kDefaultSolarAbsorptivity;
    if (schema >= 3)
        ar >> v.solarAbsorptivity;
    v.returnAirTemperature = kDefaultAirTemperature;
    v.supplyAirTemperature = kDefaultAirTemperature;
    v.slope = kDefaultSlope;
    v.thermostatTemperature = 0.0;
    // The stored list replaces the inlets: reading into a set that has some must not double
    // them.
    v.inlets.RemoveAll();
    if (schema >= 4)
    {
        ar >> v.returnAirTemperature >> v.supplyAirTemperature >> v.slope >>
            v.thermostatTemperature;
        const std::int32_t count = ReadStoredCount(ar, kStoredGuidSize);
        for (std::int32_t i = 0; i < count; ++i)
            v.inlets.Add(ReadGuid(ar));
    }
    if (schema >= 5)
    {
        v.sink = ReadValue<std::int32_t>(ar);
    }
    else
    {
        // Older forms keep the direction in the sign of the flow.
        const double flow = v.massFlowInput != 0 ? v.massFlowRate : v.legacyFlowRate;
        v.sink = flow < 0.0 ? FLOW_SINK : FLOW_SOURCE;
        v.massFlowRate = std::fabs(v.massFlowRate);
        v.legacyFlowRate = std::fabs(v.legacyFlowRate);
    }
    m_values = std::move(v);
}

CModelProps* CProps_FSR::Clone() const
{
    return new CProps_FSR(*this);
}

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
    return MakeSwitchedSurfaceProp(m_values.emissivityEnabled != 0, &m_values.emissivity,
                                   &m_values.emissivity, prop);
}

bool CProps_FSR::GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const
{
    return MakeSwitchedSurfaceProp(m_values.emissivityEnabled != 0, &m_values.emissivity,
                                   &m_values.emissivity, prop);
}

bool CProps_FSR::GetAmbientTemperatureProp(TObjRef<IDependentProp>& prop)
{
    prop = &m_values.ambientTemperature;
    return true;
}

bool CProps_FSR::GetAmbientTemperatureProp(TObjRef<IDependentPropConst>& prop) const
{
    prop = m_values.ambientTemperature.AsConstProp();
    return true;
}

bool CProps_FSR::IsConducting() const
{
    return true;
}

void CProps_FSR::DisableEmissivity()
{
    m_values.emissivityEnabled = 0;
}

bool CProps_FSR::GetSolarAbsorptivityProp(TObjRef<IScalarProp>& prop)
{
    prop = new CScalarPropImpl(&m_values.solarAbsorptivity);
    return true;
}

bool CProps_FSR::GetSolarAbsorptivityProp(TObjRef<IScalarPropConst>& prop) const
{
    prop = new CScalarPropConstImpl(&m_values.solarAbsorptivity);
    return true;
}

bool CProps_FSR::CloneTransformed(CCompObj* /*component*/, const CTransform& placement,
                                  double fraction, ObjRefHolder<CModelProps>& clone)
{
    ObjRefHolder<CProps_FSR> copy(new CProps_FSR(*this));
    TValues& v = copy->m_values;
    placement.GetOrientation().Apply(m_values.flowDirection, v.flowDirection);
    v.massFlowRate *= fraction;
    v.legacyFlowRate *= fraction;
    clone = ObjRefHolder<CModelProps>(copy.Get());
    return true;
}

int CProps_FSR::GetMaxTableSize() const
{
    return std::max(m_values.inlets.GetCount(),
                    GetDependentPropTableSize(m_values.ambientTemperature));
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
    return a.legacyLoad == b.legacyLoad && a.legacyFlowRate == b.legacyFlowRate &&
           a.massFlowRate == b.massFlowRate && a.turbulence == b.turbulence &&
           a.turbulenceModel1 == b.turbulenceModel1 && a.massFlowInput == b.massFlowInput &&
           a.flowDirection.x == b.flowDirection.x && a.flowDirection.y == b.flowDirection.y &&
           a.flowDirection.z == b.flowDirection.z &&
           a.returnAirTemperature == b.returnAirTemperature &&
           a.supplyAirTemperature == b.supplyAirTemperature && a.slope == b.slope &&
           a.thermostatTemperature == b.thermostatTemperature && a.sink == b.sink &&
           a.emissivityEnabled == b.emissivityEnabled && a.emissivity == b.emissivity;
}
