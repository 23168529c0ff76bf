// CProps_FANx: the fan part's archive forms old and new, copies, equality, parameters, flow
// sign and the turning of a copy for a solver piece.
#include "model/props/CProps_FANx.h"

#include "model/props/CScalarPropImpl.h"
#include "model/ActiveDocument.h"
#include "model/IDefaultDocSettings.h"
#include "model/IGlobalSettings.h"
#include "model/IModelDocument.h"
#include "model/IPropsDialogs.h"
#include "model/props/PropsArchiveFields.h"

#include "foundation/ArchiveValues.h"
#include "foundation/CTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// The kinds' class records name CModelProps as their base, as the stored files know them.
IMPLEMENT_SERIAL_ABSTRACT(CProps_FANx, CModelProps, VERSIONABLE_SCHEMA | CProps_FANx::kSchema)

namespace
{
/// A stored direction that is no unit vector becomes the z axis with the sign of its z
/// component (0 for none, or for a NaN).
void SettleFlowDirection(TPoint3D& direction)
{
    const double length = std::sqrt(direction.x * direction.x + direction.y * direction.y +
                                    direction.z * direction.z);
    if (std::fabs(length - 1.0) <= 1e-5)
        return;
    const double sign = direction.z > 0.0 ? 1.0 : (direction.z < 0.0 ? -1.0 : 0.0);
    direction = TPoint3D{0.0, 0.0, sign};
}

int SignOf(double value)
{
    return value < 0.0 ? -1 : (value > 0.0 ? 1 : 0);
}
} // namespace

CProps_FANx::CProps_FANx(const CProps_FANx& other) : CModelProps(other), m_values(other.m_values)
{
    // A whole copy: the probe names still waiting to be resolved go along.
    m_values.flowRateVsTemperature.AssignWithNames(other.m_values.flowRateVsTemperature);
}

void CProps_FANx::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
    {
        // A direct call knows no stored schema: it reads the newest form.
        Load(ar, std::min(CheckArchiveSchema(ar, kSchema), kSchema));
        return;
    }

    const TValues& v = m_values;
    SerializePropsBasePart(ar, kSchema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
    WriteDoubles(ar, {v.angularVelocity, v.turbulence, v.turbulenceModel1});
    WriteDependentProp(ar, v.flowRate);
    WriteDoubles(ar, {v.flowDirection.x, v.flowDirection.y, v.flowDirection.z});
    WriteInt32(ar, v.failed);
    WriteInt32(ar, v.flowInput);
    ar << v.velocity;
    WriteInt32(ar, v.densityCorrection);
    WriteDoubles(ar, {v.slipFactor, v.solarAbsorptivity});
    WriteInt32(ar, v.gauges.GetCount());
    for (const CString& gauge : v.gauges)
        ar.WriteCString(gauge);
    WriteInt32(ar, v.flowSpec);
    WriteDependentPropObj(ar, v.flowRateVsTemperature);
    WriteDependentProp(ar, v.flowRateVsTime);
}

// Each older form lacks the fields added after it; schema 0 has no base tag, stores the flow
// rate as a plain table and no direction.
void CProps_FANx::Load(CArchive& ar, unsigned int schema)
{
    TValues& v = m_values;
    SerializePropsBasePart(ar, schema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
    ReadDoubles(ar, {&v.angularVelocity, &v.turbulence, &v.turbulenceModel1});
    if (schema == 0)
    {
        ReadLegacyTableProp(ar, v.flowRate);
        v.flowDirection = TPoint3D{0.0, 0.0, 1.0};
    }
    else
    {
        ReadDependentProp(ar, v.flowRate);
        ReadDoubles(ar, {&v.flowDirection.x, &v.flowDirection.y, &v.flowDirection.z});
        SettleFlowDirection(v.flowDirection);
    }
    v.failed = 0;
    if (schema >= 2)
        ReadInt32(ar, v.failed);
    v.flowInput = FLOW_INPUT_RATE;
    v.velocity = 0.0;
    if (schema >= 3)
    {
        ReadInt32(ar, v.flowInput);
        ar >> v.velocity;
    }
    v.densityCorrection = 0;
    if (schema >= 4)
        ReadInt32(ar, v.densityCorrection);
    v.slipFactor = 5.0;
    if (schema >= 5)
        ar >> v.slipFactor;
    v.solarAbsorptivity = 0.9;
    if (schema >= 6)
        ar >> v.solarAbsorptivity;

    Array<CString> gauges;
    if (schema >= 7)
    {
        // Each name takes at least its length byte.
        const std::int32_t count = ReadStoredCount(ar, 1);
        for (std::int32_t i = 0; i < count; ++i)
        {
            CString name;
            ar.ReadCString(name);
            gauges.Add(name);
        }
    }
    v.gauges = std::move(gauges);

    if (schema >= 8)
    {
        ReadInt32(ar, v.flowSpec);
        ReadDependentPropObj(ar, v.flowRateVsTemperature);
        ReadDependentProp(ar, v.flowRateVsTime);
    }
    else
    {
        v.flowSpec = v.flowRate.IsDependent() ? FLOW_SPEC_CURVE : FLOW_SPEC_CONSTANT;
    }
}

void CProps_FANx::CopyFrom(const CModelProps& other)
{
    // The kinds' class records do not name this class as their base: ask the language.
    const auto* source = dynamic_cast<const CProps_FANx*>(&other);
    if (!source || source == this)
        return;
    m_values = source->m_values;
    m_values.flowRateVsTemperature.AssignWithNames(source->m_values.flowRateVsTemperature);
}

void CProps_FANx::SetDefaults(IModelDocument* /*document*/)
{
    m_values = TValues();
    m_values.flowRateVsTemperature.AssignWithNames(CDependentPropObjImpl(0.0));
}

bool CProps_FANx::GetSolarAbsorptivityProp(TObjRef<IScalarProp>& prop)
{
    prop = new CScalarPropImpl(&m_values.solarAbsorptivity);
    return true;
}

bool CProps_FANx::GetSolarAbsorptivityProp(TObjRef<IScalarPropConst>& prop) const
{
    prop = new CScalarPropConstImpl(&m_values.solarAbsorptivity);
    return true;
}

int CProps_FANx::GetMaxTableSize() const
{
    return std::max({GetDependentPropTableSize(m_values.flowRate),
                     GetDependentPropTableSize(m_values.flowRateVsTemperature),
                     GetDependentPropTableSize(m_values.flowRateVsTime)});
}

bool CProps_FANx::HasPropertiesDialog() const
{
    return true;
}

bool CProps_FANx::EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().RunPropsDialog(*this, component, document, parent,
                                                          nullptr);
}

CWnd* CProps_FANx::CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                          CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().CreatePropsDialog(*this, component, document, parent);
}

bool CProps_FANx::IsEqual(const CModelProps& other) const
{
    if (!CModelProps::IsEqual(other))
        return false;
    const auto* source = dynamic_cast<const CProps_FANx*>(&other);
    if (!source)
        return false;
    const TValues& a = m_values;
    const TValues& b = source->m_values;
    if (a.gauges.GetCount() != b.gauges.GetCount())
        return false;
    for (int i = 0; i < a.gauges.GetCount(); ++i)
        if (a.gauges[i] != b.gauges[i])
            return false;
    if (a.densityCorrection != b.densityCorrection || a.failed != b.failed)
        return false;
    // The flow value this set's choice puts in force, compared in both sets.
    if (!FlowValueOf(a, a.flowSpec).IsEqual(FlowValueOf(b, a.flowSpec)))
        return false;
    if (a.flowInput != b.flowInput || a.velocity != b.velocity ||
        a.angularVelocity != b.angularVelocity || a.slipFactor != b.slipFactor ||
        a.turbulence != b.turbulence || a.turbulenceModel1 != b.turbulenceModel1 ||
        !(a.flowDirection == b.flowDirection))
        return false;
    // The solar absorptivity counts only where the set offers it.
    TObjRef<IScalarPropConst> mine;
    if (!GetSolarAbsorptivityProp(mine))
        return true;
    TObjRef<IScalarPropConst> theirs;
    return source->GetSolarAbsorptivityProp(theirs) && mine->Get() == theirs->Get();
}

bool CProps_FANx::IsParamSupported(int type) const
{
    return type == kParamFlowRate || type == kParamAngularVelocity || type == kParamVelocity;
}

bool CProps_FANx::GetParamValue(int type, double& value) const
{
    switch (type)
    {
    case kParamFlowRate:
        value = m_values.flowRate.GetIndependentValue();
        return true;
    case kParamAngularVelocity:
        value = m_values.angularVelocity;
        return true;
    case kParamVelocity:
        value = m_values.velocity;
        return true;
    default:
        return false;
    }
}

bool CProps_FANx::SetParamValue(int type, double value)
{
    switch (type)
    {
    case kParamFlowRate:
        // The fan curve goes out of force.
        m_values.flowRate.SetIndependentValue(value);
        return true;
    case kParamAngularVelocity:
        m_values.angularVelocity = value;
        return true;
    case kParamVelocity:
        m_values.velocity = value;
        m_values.flowInput = value != 0.0 ? FLOW_INPUT_VELOCITY : FLOW_INPUT_RATE;
        return true;
    default:
        return false;
    }
}

double CProps_FANx::GetDensityRatio() const
{
    return 1.0;
}

int CProps_FANx::GetFlowSign() const
{
    if (m_values.flowInput == FLOW_INPUT_VELOCITY)
        return SignOf(m_values.velocity);
    if (m_values.flowInput != FLOW_INPUT_RATE)
        return 0;
    const CDependentPropImpl& value = GetFlowValueInForce();
    const int sign = value.GetValueSign();
    if (sign != 0)
        return sign;
    return value.IsDependent() ? 1 : 0;
}

const CDependentPropImpl& CProps_FANx::GetFlowValueInForce() const
{
    return FlowValueOf(m_values, m_values.flowSpec);
}

const CDependentPropImpl& CProps_FANx::FlowValueOf(const TValues& values, int flowSpec)
{
    if (flowSpec == FLOW_SPEC_TEMPERATURE)
        return values.flowRateVsTemperature;
    if (flowSpec >= FLOW_SPEC_TIME)
        return values.flowRateVsTime;
    return values.flowRate;
}

double CProps_FANx::ComputeDensityRatio(double pressure, double temperature)
{
    if (!std::isfinite(pressure) || !std::isfinite(temperature) || pressure <= 0.0 ||
        temperature <= 0.0)
        return 1.0;
    return (pressure / 101325.0) * (293.15 / temperature);
}

void CProps_FANx::TransformFanPart(const CProps_FANx& source, const CTransform& placement,
                                   double valueFactor, double argumentFactor)
{
    const TAxesOrientation& orientation = placement.GetOrientation();
    const int parentAxis = placement.GetLocalAxis(2);
    m_values.angularVelocity = source.m_values.angularVelocity * orientation.entry[parentAxis].sign;
    orientation.Apply(source.m_values.flowDirection, m_values.flowDirection);
    m_values.flowRate.AssignScaled(source.m_values.flowRate, valueFactor, argumentFactor);
}

namespace
{
/// The settings that count: the document's, else the application's defaults (null).
const IGlobalSettings* SettingsOf(const IModelDocument* document)
{
    if (!document)
        document = GetActiveSorvikDoc();
    return document ? document->GetGlobalSettings() : nullptr;
}
} // namespace

double CProps_FANx::ReferenceTemperature(const IModelDocument* document)
{
    const IGlobalSettings* settings = SettingsOf(document);
    return settings ? settings->GetTemperature()
                    : TRegistry<const IDefaultDocSettings>::Get().GetReferenceTemperature();
}

double CProps_FANx::AirDensityRatio(const IModelDocument* document, double temperature)
{
    const IGlobalSettings* settings = SettingsOf(document);
    const double pressure = settings
                                ? settings->GetPressure()
                                : TRegistry<const IDefaultDocSettings>::Get().GetReferencePressure();
    // A temperature at or below absolute zero has no density ratio: the curve is left as is.
    if (!(temperature > 0.0) || !std::isfinite(pressure))
        return 1.0;
    return pressure / 101325.0 * 293.15 / temperature;
}
