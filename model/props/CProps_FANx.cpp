// CProps_FANx: the fan part's archive forms old and new, copies, equality, parameters, flow
// sign and the turning of a copy for a solver piece.
#include "model/props/CProps_FANx.h"

#include "model/ActiveDocument.h"
#include "model/IDefaultDocSettings.h"
#include "model/IGlobalSettings.h"
#include "model/IModelDocument.h"
#include "model/IPropsDialogs.h"
#include "model/IReportWriter.h"
#include "model/ReportRows.h"
#include "model/props/CScalarPropImpl.h"
#include "model/props/PropsArchiveFields.h"
#include "model/tree/CNodeObj.h"

#include "foundation/ArchiveValues.h"
#include "foundation/CTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Holds the values that fan kinds share, with their archive forms, comparison, report and turning
// for a solver piece. m_nFlowSpec decides between a velocity and a flow rate; for a rate,
// m_nFlowType picks one of three stored values through FlowValueOf, which the sign and the
// comparison both use. m_flowT also carries probe names, so copies assign it a second time with
// AssignWithNames. A derived kind makes the copy for a piece and then has TransformFanPart fill in
// the turned values. The density helpers take document settings first and application defaults
// second.
IMPLEMENT_SERIAL_ABSTRACT(CProps_FANx, CModelProps, VERSIONABLE_SCHEMA | CProps_FANx::kSchema)

namespace
{
/// A stored direction that is no unit vector becomes the z axis with the sign of its z
/// component (0 for none, or for a NaN).
void SettleFlowDirection(TPoint3D& direction)
{
    const double length = std::sqrt(direction.x * direction.x + direction.y * direction.y +
                                    direction.z * direction.z);
    // A NaN length fails this test and is replaced too. The vector (0, 0, -2) has length 2 and
    // becomes (0, 0, -1); (3, 4, 0) has length 5 and no z part, so it becomes the zero vector.
    if (std::fabs(length - 1.0) <= 1e-5)
        return;
    const double sign = direction.z > 0.0 ? 1.0 : (direction.z < 0.0 ? -1.0 : 0.0);
    direction = TPoint3D{0.0, 0.0, sign};
}

int SignOf(double value)
{
    // A NaN fails both comparisons and counts as 0.
    return value < 0.0 ? -1 : (value > 0.0 ? 1 : 0);
}
} // namespace

CProps_FANx::CProps_FANx(const CProps_FANx& other) : CModelProps(other), m_values(other.m_values)
{
    // A whole copy: the probe names still waiting to be resolved go along.
    m_values.m_flowT.AssignWithNames(other.m_values.m_flowT);
}

void CProps_FANx::Serialize(CArchive& ar)
{
    // There is no staging at this level: CProps_FAN stages the whole load, and its fan part then
    // arrives here already inside the staged set.
    if (ar.IsLoading())
    {
        // A direct call knows no stored schema: it reads the newest form.
        Load(ar, std::min(CheckArchiveSchema(ar, kSchema), kSchema));
        return;
    }

    const TValues& v = m_values;
    SerializePropsBasePart(ar, kSchema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
    // The order from here on is the archive form. Load reads the same sequence and stops earlier
    // for older schemas, so a new field can only go at the end, under a higher schema.
    WriteDoubles(ar, {v.m_dAngularVelocity, v.m_dTurbViscosity, v.m_dTurbIntensity});
    WriteDependentProp(ar, v.m_flowDp);
    WriteDoubles(ar, {v.m_flowDirection.x, v.m_flowDirection.y, v.m_flowDirection.z});
    WriteInt32(ar, v.m_bFailed);
    WriteInt32(ar, v.m_nFlowSpec);
    ar << v.m_dVelocity;
    WriteInt32(ar, v.m_bAltitudeAdjusted);
    WriteDoubles(ar, {v.m_dSlipFactor, v.m_dSolarAbsorptivity});
    // The count must precede the names, as Load has no other sign of where they end.
    WriteInt32(ar, v.m_gauges.GetCount());
    for (const CString& gauge : v.m_gauges)
        ar.WriteCString(gauge);
    WriteInt32(ar, v.m_nFlowType);
    // This value depends on nodes and has its own stored form, so Load must read it with
    // ReadDependentPropObj and not like its neighbours.
    WriteDependentPropObj(ar, v.m_flowT);
    WriteDependentProp(ar, v.m_flowTransient);
}

// Each older form lacks the fields added after it; schema 0 has no base tag, stores the flow
// rate as a plain table and no direction.
void CProps_FANx::Load(CArchive& ar, unsigned int schema)
{
    TValues& v = m_values;
    SerializePropsBasePart(ar, schema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
    ReadDoubles(ar, {&v.m_dAngularVelocity, &v.m_dTurbViscosity, &v.m_dTurbIntensity});
    if (schema == 0)
    {
        ReadLegacyTableProp(ar, v.m_flowDp);
        v.m_flowDirection = TPoint3D{0.0, 0.0, 1.0};
    }
    else
    {
        ReadDependentProp(ar, v.m_flowDp);
        ReadDoubles(ar, {&v.m_flowDirection.x, &v.m_flowDirection.y, &v.m_flowDirection.z});
        // Only a stored direction needs this; the one set for schema 0 is a unit vector already.
        SettleFlowDirection(v.m_flowDirection);
    }
    // Each field gets its fallback before the read that may replace it. An archive of schema 4
    // thus brings the failed flag, the flow choice, the velocity and the altitude flag, and ends
    // with a slip factor of 5.0, an absorptivity of 0.9 and no gauges.
    v.m_bFailed = 0;
    if (schema >= 2)
        ReadInt32(ar, v.m_bFailed);
    v.m_nFlowSpec = FLOW_INPUT_RATE;
    v.m_dVelocity = 0.0;
    if (schema >= 3)
    {
        ReadInt32(ar, v.m_nFlowSpec);
        ar >> v.m_dVelocity;
    }
    v.m_bAltitudeAdjusted = 0;
    if (schema >= 4)
        ReadInt32(ar, v.m_bAltitudeAdjusted);
    v.m_dSlipFactor = 5.0;
    if (schema >= 5)
        ar >> v.m_dSlipFactor;
    v.m_dSolarAbsorptivity = 0.9;
    if (schema >= 6)
        ar >> v.m_dSolarAbsorptivity;

    // Names collect in a local list that then replaces the old one. A read that throws midway
    // leaves m_gauges as it was, and a form before schema 7 empties it.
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
    v.m_gauges = std::move(gauges);

    if (schema >= 8)
    {
        ReadInt32(ar, v.m_nFlowType);
        ReadDependentPropObj(ar, v.m_flowT);
        ReadDependentProp(ar, v.m_flowTransient);
    }
    else
    {
        // Forms before schema 8 store only m_flowDp, so the choice follows from its content: a
        // table means a fan curve, a single number a constant rate.
        v.m_nFlowType = v.m_flowDp.IsDependent() ? FLOW_SPEC_CURVE : FLOW_SPEC_CONSTANT;
    }
}

void CProps_FANx::CopyFrom(const CModelProps& other)
{
    const auto* source = DynamicDowncast<CProps_FANx>(&other);
    // A set that is no fan leaves this one unchanged. Copying a set onto itself ends here as well.
    if (!source || source == this)
        return;
    // The plain assignment has to come first. After AssignWithNames it would have the last word on
    // m_flowT, and names still waiting could be lost.
    m_values = source->m_values;
    m_values.m_flowT.AssignWithNames(source->m_values.m_flowT);
}

void CProps_FANx::SetDefaults(IModelDocument* /*document*/)
{
    m_values = TValues();
    // Takes the names of a fresh value along, so that none waiting from before the reset stay
    // behind.
    m_values.m_flowT.AssignWithNames(CDependentPropObjImpl(0.0));
}

bool CProps_FANx::GetSolarAbsorptivityProp(TObjRef<IScalarProp>& prop)
{
    // The accessor gets the member's address, not a copy of the number.
    prop = new CScalarPropImpl(&m_values.m_dSolarAbsorptivity);
    return true;
}

bool CProps_FANx::GetSolarAbsorptivityProp(TObjRef<IScalarPropConst>& prop) const
{
    prop = new CScalarPropConstImpl(&m_values.m_dSolarAbsorptivity);
    return true;
}

int CProps_FANx::GetMaxTableSize() const
{
    // All three tables count, also the two that the flow choice leaves out of force.
    return std::max({GetDependentPropTableSize(m_values.m_flowDp),
                     GetDependentPropTableSize(m_values.m_flowT),
                     GetDependentPropTableSize(m_values.m_flowTransient)});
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
    const auto* source = DynamicDowncast<CProps_FANx>(&other);
    if (!source)
        return false;
    const TValues& a = m_values;
    const TValues& b = source->m_values;
    // Equal counts are checked first, which keeps the index below valid for both lists. The order
    // of the gauges matters: the same names in another order make the sets unequal.
    if (a.m_gauges.GetCount() != b.m_gauges.GetCount())
        return false;
    for (int i = 0; i < a.m_gauges.GetCount(); ++i)
        if (a.m_gauges[i] != b.m_gauges[i])
            return false;
    if (a.m_bAltitudeAdjusted != b.m_bAltitudeAdjusted || a.m_bFailed != b.m_bFailed)
        return false;
    // The flow value this set's choice puts in force, compared in both sets.
    if (!FlowValueOf(a, a.m_nFlowType).IsEqual(FlowValueOf(b, a.m_nFlowType)))
        return false;
    // These are exact comparisons without a tolerance, and a NaN in one of the numbers makes even
    // identical sets unequal. The velocity counts also while a flow rate is in force.
    if (a.m_nFlowSpec != b.m_nFlowSpec || a.m_dVelocity != b.m_dVelocity ||
        a.m_dAngularVelocity != b.m_dAngularVelocity || a.m_dSlipFactor != b.m_dSlipFactor ||
        a.m_dTurbViscosity != b.m_dTurbViscosity || a.m_dTurbIntensity != b.m_dTurbIntensity ||
        !(a.m_flowDirection == b.m_flowDirection))
        return false;
    // The solar absorptivity counts only where the set offers it.
    TObjRef<IScalarPropConst> mine;
    // The accessor is virtual, so a derived kind can withhold the value. The comparison then ends
    // as equal without asking the other set.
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
        // This parameter means m_flowDp, whichever of the three flow values is in force.
        value = m_values.m_flowDp.GetIndependentValue();
        return true;
    case kParamAngularVelocity:
        value = m_values.m_dAngularVelocity;
        return true;
    case kParamVelocity:
        value = m_values.m_dVelocity;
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
        m_values.m_flowDp.SetIndependentValue(value);
        return true;
    case kParamAngularVelocity:
        m_values.m_dAngularVelocity = value;
        return true;
    case kParamVelocity:
        m_values.m_dVelocity = value;
        // Setting the velocity also chooses the input: 2.0 puts the velocity in force, 0.0 goes
        // back to the flow rate.
        m_values.m_nFlowSpec = value != 0.0 ? FLOW_INPUT_VELOCITY : FLOW_INPUT_RATE;
        return true;
    default:
        return false;
    }
}

double CProps_FANx::GetDensityRatio() const
{
    // The ratio 1 leaves pressure drops as they are; CProps_FAN overrides it with the active
    // document's air.
    return 1.0;
}

int CProps_FANx::GetFlowSign() const
{
    // With a velocity as input the flow values have no say: -1.5 gives -1 whatever the tables
    // hold.
    if (m_values.m_nFlowSpec == FLOW_INPUT_VELOCITY)
        return SignOf(m_values.m_dVelocity);
    if (m_values.m_nFlowSpec != FLOW_INPUT_RATE)
        return 0;
    const CDependentPropImpl& value = GetFlowValueInForce();
    const int sign = value.GetValueSign();
    if (sign != 0)
        return sign;
    // A table for which no sign was found counts as forward flow, whereas a constant 0 means no
    // flow.
    return value.IsDependent() ? 1 : 0;
}

const CDependentPropImpl& CProps_FANx::GetFlowValueInForce() const
{
    return FlowValueOf(m_values, m_values.m_nFlowType);
}

const CDependentPropImpl& CProps_FANx::FlowValueOf(const TValues& values, int flowType)
{
    if (flowType == FLOW_SPEC_TEMPERATURE)
        return values.m_flowT;
    // Every number from FLOW_SPEC_TIME upwards is taken as the table over time, so an unknown
    // higher number from an archive still finds a value. The constant rate and the fan curve share
    // m_flowDp below.
    if (flowType >= FLOW_SPEC_TIME)
        return values.m_flowTransient;
    return values.m_flowDp;
}

double CProps_FANx::ComputeDensityRatio(double pressure, double temperature)
{
    // Values that allow no ratio give 1, so a caller can always multiply by the result.
    if (!std::isfinite(pressure) || !std::isfinite(temperature) || pressure <= 0.0 ||
        temperature <= 0.0)
        return 1.0;
    // The temperature must be absolute, as it stands in a quotient. A pressure of 101325 at 586.3
    // gives 0.5.
    return (pressure / 101325.0) * (293.15 / temperature);
}

void CProps_FANx::ScaleFlowRates(double factor)
{
    // Each value is its own source, so the factors of repeated calls multiply: 0.5 applied twice
    // leaves a quarter. All three are scaled, which keeps them in step if the flow choice changes
    // later.
    m_values.m_flowDp.AssignScaled(m_values.m_flowDp, factor, 1.0);
    m_values.m_flowT.AssignScaled(m_values.m_flowT, factor, 1.0);
    m_values.m_flowTransient.AssignScaled(m_values.m_flowTransient, factor, 1.0);
}

void CProps_FANx::TransformFanPart(const CProps_FANx& source, const CTransform& placement,
                                   double valueFactor, double argumentFactor)
{
    const TAxesOrientation& orientation = placement.GetOrientation();
    const int parentAxis = placement.GetLocalAxis(2);
    // The rotation belongs to the fan's own z axis (index 2). Where the orientation holds a
    // negative sign for it, an angular velocity of 10 becomes -10.
    m_values.m_dAngularVelocity =
        source.m_values.m_dAngularVelocity * orientation.entry[parentAxis].sign;
    // Read from the source and written here, so the turned vector never overwrites components
    // still to be read, provided the source is another set.
    orientation.Apply(source.m_values.m_flowDirection, m_values.m_flowDirection);
    // Only the fan curve is scaled here; the caller has to deal with m_flowT and m_flowTransient
    // itself, as CProps_FAN::CloneTransformed does.
    m_values.m_flowDp.AssignScaled(source.m_values.m_flowDp, valueFactor, argumentFactor);
}

namespace
{
/// The settings that count: the document's, else the application's defaults (null).
const IGlobalSettings* SettingsOf(const IModelDocument* document)
{
    if (!document)
        document = GetActiveSorvikDoc();
    // Null covers both a missing document and a document without settings.
    return document ? document->GetGlobalSettings() : nullptr;
}
} // namespace

double CProps_FANx::ReferenceTemperature(const IModelDocument* document)
{
    const IGlobalSettings* settings = SettingsOf(document);
    // The application's defaults must be registered by the time a fan is rated without document
    // settings.
    return settings ? settings->GetTemperature()
                    : TRegistry<const IDefaultDocSettings>::Get().GetReferenceTemperature();
}

double CProps_FANx::AirDensityRatio(const IModelDocument* document, double temperature)
{
    // Only the pressure is looked up. The temperature comes from the caller, so a fan kind can
    // choose which air it is rated for; CProps_FAN passes the reference temperature.
    const IGlobalSettings* settings = SettingsOf(document);
    const double pressure =
        settings ? settings->GetPressure()
                 : TRegistry<const IDefaultDocSettings>::Get().GetReferencePressure();
    // A temperature at or below absolute zero has no density ratio: the curve is left as is.
    if (!(temperature > 0.0) || !std::isfinite(pressure))
        return 1.0;
    return pressure / 101325.0 * 293.15 / temperature;
}

void CProps_FANx::WriteReport(IReportWriter& writer, const CTransform* /*transform*/,
                              CNodeObj* node, IModelDocument* document)
{
    // Without a node the size is zero on all axes, which ends in an area factor of 0 further down.
    WriteFanReport(writer, node ? node->GetSize() : TPoint3D{}, document);
}

void CProps_FANx::WriteFanReport(IReportWriter& writer, const TPoint3D& componentSize,
                                 IModelDocument* document) const
{
    // The shared rows open no section themselves, so an override such as the one in CProps_FAN can
    // add rows before closing it.
    writer.BeginSection(ReportRow::kProperties);
    WriteSharedFanRows(writer, componentSize, document);
    writer.EndSection();
}

void CProps_FANx::WriteSharedFanRows(IReportWriter& writer, const TPoint3D& componentSize,
                                     IModelDocument* document) const
{
    using namespace ReportRow;
    const TSwitches switches = SwitchesOf(document);
    const TValues& v = m_values;
    // A failed fan reports that state in place of its flow data; the absorptivity below is still
    // written.
    if (v.m_bFailed)
        Bool(writer, kFanFailed, true);
    else
    {
        // The velocity column of a curve divides the flow rate by the opening's area, taken
        // from the two sizes of the flat component.
        const TPoint3D& s = componentSize;
        // The flat axis is the one with a size of at most 1e-6. A component of 0.1 by 0.2 by 0 has
        // an area of 0.02 and the factor 50, so a flow rate of 0.01 shows as a velocity of 0.5.
        // With no flat axis the factor stays 1.
        double areaFactor = 1.0;
        if (std::fabs(s.x) <= 1e-6)
            areaFactor = 1.0 / (s.y * s.z);
        else if (std::fabs(s.y) <= 1e-6)
            areaFactor = 1.0 / (s.x * s.z);
        else if (std::fabs(s.z) <= 1e-6)
            areaFactor = 1.0 / (s.x * s.y);
        // A second size of zero makes the division infinite, and 0 takes its place.
        if (!std::isfinite(areaFactor))
            areaFactor = 0.0;
        if (v.m_nFlowSpec != FLOW_INPUT_VELOCITY)
        {
            Enum(writer, kFlowCurveMode, v.m_nFlowType);
            switch (v.m_nFlowType)
            {
            case FLOW_SPEC_CONSTANT:
                Real(writer, kFlowRate, v.m_flowDp.GetIndependentValue());
                break;
            case FLOW_SPEC_CURVE:
                v.m_flowDp.WriteReport(writer, kFlowRate, kFanCurve, false, areaFactor);
                break;
            case FLOW_SPEC_TEMPERATURE:
                // The first temperature is always read at a node, hence the fixed 0. The second is
                // a node (0) or a constant (1), depending on the argument mode.
                Enum(writer, kFirstSource, 0);
                Text(writer, kProbeName, GetDependentPropNodePath(v.m_flowT, 0));
                if (v.m_flowT.GetArgumentMode() == CDependentPropObjImpl::kNodeAndConstant)
                {
                    Enum(writer, kSecondSource, 1);
                    Real(writer, kTemperature, v.m_flowT.GetConstC());
                }
                else
                {
                    Enum(writer, kSecondSource, 0);
                    Text(writer, kProbeName, GetDependentPropNodePath(v.m_flowT, 1));
                }
                // The curve's argument is a temperature difference.
                writer.SetDifference(true);
                v.m_flowT.WriteReport(writer, kFlowRate, kFanCurveTemperature, false, areaFactor);
                // Must be switched off again, or later temperatures would be converted as
                // differences: 10 K as a difference is 10 °C, as a temperature -263.15 °C.
                writer.SetDifference(false);
                break;
            default:
                v.m_flowTransient.WriteReport(writer, kFlowRate, kFanCurveTime, false, areaFactor);
                break;
            }
        }
        else
            Real(writer, kVelocity, v.m_dVelocity);
        Real(writer, kAngularVelocity, v.m_dAngularVelocity);
        Real(writer, kSlipFactor, v.m_dSlipFactor);
        Real(writer, kTurbulenceLevel, v.m_dTurbViscosity);
        // Only the sign of the z component is reported; a direction without a z part falls under
        // 1.
        Enum(writer, kFanDirection, v.m_flowDirection.z > 0.0 ? 0 : 1);
    }
    if (switches.solar)
    {
        TObjRef<IScalarPropConst> absorptivity;
        // Asked through the virtual accessor, so a fan kind that offers no absorptivity gets no
        // row.
        if (GetSolarAbsorptivityProp(absorptivity))
            Real(writer, kAbsorptivity, absorptivity->Get());
    }
}
