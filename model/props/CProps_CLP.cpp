// CProps_CLP: the cooling pipe's defaults, accessors, equality and archive forms.
#include "model/props/CProps_CLP.h"

#include "model/IReportWriter.h"
#include "model/ReportRows.h"

#include "model/props/CScalarPropImpl.h"
#include "model/IDefaultDocSettings.h"
#include "model/IPropsDialogs.h"
#include "model/props/PropsKindTable.h"
#include "model/props/SolidPropsCommon.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <cstdint>

// Holds the cooling pipe's values as six doubles and two integer switches, filled by SetDefaults
// when a set is constructed and replaced by Serialize or CopyFrom. The accessors expose density,
// heat capacity and conductivity through small objects built on the members' addresses. The
// inherited IsEqual compares these three, and the override here adds the flow rate, the two
// temperatures and the switches. A new field therefore has to be added to SetDefaults, CopyFrom,
// IsEqual and both halves of Serialize.
IMPLEMENT_SERIAL(CProps_CLP, CModelProps, VERSIONABLE_SCHEMA | CProps_CLP::kSchema)

CProps_CLP::CProps_CLP()
{
    // During construction the virtual call resolves to this class's own version. It reads the
    // registered default settings, so these are consulted even for a set that is about to be
    // loaded from an archive.
    SetDefaults(nullptr);
}

void CProps_CLP::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        SerializePropsBasePart(ar, kSchema, RUNTIME_CLASS(CModelProps),
                               [&] { CModelProps::Serialize(ar); });
        // The order is the file format: the loading half takes these as values[0] to values[5],
        // followed by the two switches.
        ar << m_density << m_heatCapacity << m_conductivity << m_flowRate << m_inletTemperature
           << m_outletTemperature;
        // The fixed 32-bit width keeps the stored form independent of the size of int.
        ar << static_cast<std::int32_t>(m_nInletTemperatureOn)
           << static_cast<std::int32_t>(m_nOutletTemperatureOn);
        return;
    }
    // The result is capped at kSchema, the newest layout handled here. Schema 0 matters below:
    // SerializePropsBasePart then expects no class tag before the base part.
    const unsigned int schema = std::min(CheckArchiveSchema(ar, kSchema), kSchema);
    SerializePropsBasePart(ar, schema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
    // Read whole before anything changes, so a damaged file leaves the set as it was.
    double values[6] = {};
    for (double& value : values)
        ar >> value;
    std::int32_t inletOn = 0;
    std::int32_t outletOn = 0;
    ar >> inletOn >> outletOn;
    // No read follows from here on, so the set takes over either all eight values or none.
    m_density = values[0];
    m_heatCapacity = values[1];
    m_conductivity = values[2];
    m_flowRate = values[3];
    m_inletTemperature = values[4];
    m_outletTemperature = values[5];
    m_nInletTemperatureOn = inletOn;
    m_nOutletTemperatureOn = outletOn;
}

CModelProps* CProps_CLP::Clone() const
{
    return new CProps_CLP(*this);
}

void CProps_CLP::CopyFrom(const CModelProps& other)
{
    const CProps_CLP* source = DynamicDowncast<CProps_CLP>(&other);
    // A set of another class is ignored without notice, and copying onto itself has nothing to do.
    // The props flags are not among the values copied.
    if (!source || source == this)
        return;
    m_density = source->m_density;
    m_heatCapacity = source->m_heatCapacity;
    m_conductivity = source->m_conductivity;
    m_flowRate = source->m_flowRate;
    m_inletTemperature = source->m_inletTemperature;
    m_outletTemperature = source->m_outletTemperature;
    m_nInletTemperatureOn = source->m_nInletTemperatureOn;
    m_nOutletTemperatureOn = source->m_nOutletTemperatureOn;
}

void CProps_CLP::SetDefaults(IModelDocument* /*document*/)
{
    // Two values come from the application's settings and the rest are constants of the class. The
    // document is not consulted, so passing null, as the constructor does, gives the same result.
    const IDefaultDocSettings& defaults = TRegistry<const IDefaultDocSettings>::Get();
    m_density = defaults.GetDensity();
    m_heatCapacity = defaults.GetHeatCapacity();
    m_conductivity = kDefaultConductivity;
    m_flowRate = kDefaultFlowRate;
    m_inletTemperature = kDefaultTemperature;
    m_outletTemperature = kDefaultTemperature;
    m_nInletTemperatureOn = 1;
    m_nOutletTemperatureOn = 1;
}

int CProps_CLP::GetTypeCode() const
{
    return PROPS_CLP;
}

bool CProps_CLP::GetConductivityProp(TObjRef<IScalarProp>& prop, bool /*smallest*/)
{
    // The pipe has a single conductivity for all directions, so the largest and the smallest are
    // the same and `smallest` is ignored. The object is given the address of the member, so it
    // should not be used after the set is gone.
    prop = new CScalarPropImpl(&m_conductivity);
    return true;
}

bool CProps_CLP::GetConductivityProp(TObjRef<IScalarPropConst>& prop, bool /*smallest*/) const
{
    prop = new CScalarPropConstImpl(&m_conductivity);
    return true;
}

bool CProps_CLP::GetDensityProp(TObjRef<IScalarProp>& prop)
{
    prop = new CScalarPropImpl(&m_density);
    return true;
}

// This overload is also what the inherited GetMassDensity asks, so the pipe's mass is reckoned
// with m_density.
bool CProps_CLP::GetDensityProp(TObjRef<IScalarPropConst>& prop) const
{
    prop = new CScalarPropConstImpl(&m_density);
    return true;
}

bool CProps_CLP::GetHeatCapacityProp(TObjRef<IScalarProp>& prop)
{
    prop = new CScalarPropImpl(&m_heatCapacity);
    return true;
}

bool CProps_CLP::GetHeatCapacityProp(TObjRef<IScalarPropConst>& prop) const
{
    prop = new CScalarPropConstImpl(&m_heatCapacity);
    return true;
}

bool CProps_CLP::HasPropertiesDialog() const
{
    return true;
}

bool CProps_CLP::EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().RunPropsDialog(*this, component, document, parent,
                                                          nullptr);
}

CWnd* CProps_CLP::CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                         CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().CreatePropsDialog(*this, component, document, parent);
}

bool CProps_CLP::IsEqual(const CModelProps& other) const
{
    if (!CModelProps::IsEqual(other))
        return false;
    const CProps_CLP* source = DynamicDowncast<CProps_CLP>(&other);
    // The values are compared whatever the switches say: two sets with the inlet switch at 0 and
    // inlet temperatures of 20 and 25 are unequal.
    return source && m_nInletTemperatureOn == source->m_nInletTemperatureOn &&
           m_nOutletTemperatureOn == source->m_nOutletTemperatureOn &&
           m_flowRate == source->m_flowRate && m_inletTemperature == source->m_inletTemperature &&
           m_outletTemperature == source->m_outletTemperature;
}

bool CProps_CLP::GetParamValue(int type, double& value) const
{
    // X, Y and Z all answer with the one conductivity; for any other type `value` is left alone.
    // SameConductivity in the base relies on this, and for two pipes it compares the same pair
    // three times.
    if (type < kParamConductivityX || type > kParamConductivityZ)
        return false;
    value = m_conductivity;
    return true;
}

void CProps_CLP::WriteReport(IReportWriter& writer, const CTransform* /*transform*/,
                             CNodeObj* /*node*/, IModelDocument* /*document*/)
{
    using namespace ReportRow;
    // The rows appear in the order of the calls, between the paired BeginSection and EndSection.
    // Both temperatures are written whatever their switches hold.
    writer.BeginSection(kProperties);
    Real(writer, kDensity, m_density);
    Real(writer, kHeatCapacity, m_heatCapacity);
    Real(writer, kConductivity, m_conductivity);
    Real(writer, kFlowRate, m_flowRate);
    Real(writer, kInletTemperature, m_inletTemperature);
    Real(writer, kOutletTemperature, m_outletTemperature);
    writer.EndSection();
}
