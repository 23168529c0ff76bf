// CProps_FAN: the fan's power, archive forms old and new, parameters, density ratio, heat
// source and its copies for solver pieces, a failed fan's perforated plate among them.
#include "model/props/CProps_FAN.h"

#include "model/ActiveDocument.h"
#include "model/IGlobalSettings.h"
#include "model/IModelDocument.h"
#include "model/IReportWriter.h"
#include "model/ReportRows.h"
#include "model/props/CProps_HS2.h"
#include "model/props/CProps_PPR.h"
#include "model/props/LoadStaged.h"
#include "model/props/PorousLossCoefficients.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"

#include <algorithm>
#include <cmath>

// Adds the motor's heat to the shared fan part and makes what the solver gets for a piece of the
// fan. The archive, copy, default and parameter methods deal with m_power here and leave the rest
// to CProps_FANx. CloneTransformed builds a turned and scaled copy, or the plate from
// MakeFailedFanPlate when the base part's failed flag is set. The heat can also leave as a
// separate source through GetHeatSourceProps.
IMPLEMENT_SERIAL(CProps_FAN, CProps_FANx, VERSIONABLE_SCHEMA | CProps_FAN::kSchema)

CProps_FAN::CProps_FAN(const CProps_FAN& other) : CProps_FANx(other), m_power(other.m_power)
{
}

void CProps_FAN::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
    {
        // A direct call knows no stored schema: it reads the newest form.
        const unsigned int schema = std::min(CheckArchiveSchema(ar, kSchema), kSchema);
        // The staged set is of this kind, so CopyFrom brings over both the fan part and the power.
        LoadStaged(
            *this, [&](CProps_FAN& staged) { staged.Load(ar, schema); },
            [this](const CProps_FAN& staged) { CopyFrom(staged); });
        return;
    }

    // The fan part goes first and keeps a schema number of its own, apart from the one of this
    // class.
    SerializePropsBasePart(ar, kSchema, RUNTIME_CLASS(CProps_FANx),
                           [&] { CProps_FANx::Serialize(ar); });
    WriteDependentProp(ar, m_power);
}

// Schema 0 has no tag for the fan part, which it stores in its earliest form; the power came
// with schema 2.
void CProps_FAN::Load(CArchive& ar, unsigned int schema)
{
    SerializePropsBasePart(ar, schema, RUNTIME_CLASS(CProps_FANx),
                           [&] { CProps_FANx::Serialize(ar); });
    // A fan from schema 0 or 1 gets zero power, for which GetHeatSourceProps creates no source.
    if (schema >= 2)
        ReadDependentProp(ar, m_power);
    else
        m_power.Assign(CDependentPropImpl(0.0));
}

CModelProps* CProps_FAN::Clone() const
{
    return new CProps_FAN(*this);
}

void CProps_FAN::CopyFrom(const CModelProps& other)
{
    if (&other == this)
        return;
    // Does nothing for a set that is no fan. From a fan of another kind the shared values are
    // taken and this set's power stays.
    CProps_FANx::CopyFrom(other);
    if (const auto* source = DynamicDowncast<CProps_FAN>(&other))
        m_power.Assign(source->m_power);
}

void CProps_FAN::SetDefaults(IModelDocument* document)
{
    CProps_FANx::SetDefaults(document);
    m_power.Assign(CDependentPropImpl(0.0));
}

int CProps_FAN::GetTypeCode() const
{
    return PROPS_FAN;
}

bool CProps_FAN::GetHeatPowerProp(TObjRef<IDependentProp>& prop)
{
    prop.Clear();
    // Both overloads leave the reference empty for a failed fan, though m_power keeps its value.
    if (Values().m_bFailed)
        return false;
    prop = &m_power;
    return true;
}

bool CProps_FAN::GetHeatPowerProp(TObjRef<IDependentPropConst>& prop) const
{
    prop.Clear();
    if (Values().m_bFailed)
        return false;
    prop = m_power.AsConstProp();
    return true;
}

bool CProps_FAN::CloneTransformed(CCompObj* component, const CTransform& placement, double fraction,
                                  ObjRefHolder<CModelProps>& clone)
{
    if (Values().m_bFailed)
    {
        // The plate takes the component's size, which its shape holds: a component still
        // being built has no shape and so no size yet.
        if (!component || !component->GetGeometry())
        {
            clone.Assign(this);
            return false;
        }
        // The plate is sized by the whole component, so the fraction plays no part. The holder
        // takes the first reference to the new plate.
        clone.Assign(MakeFailedFanPlate(component->GetSize()));
        return true;
    }
    ObjRefHolder<CModelProps> copy(Clone());
    auto* fan = static_cast<CProps_FAN*>(copy.Get());
    // The fan curve's argument is a pressure drop, which follows the air density. At a pressure of
    // 81060 and a temperature of 293.15 the ratio is 0.8, and a curve point at a drop of 50 moves
    // to 40.
    const double argumentFactor = Values().m_bAltitudeAdjusted ? GetDensityRatio() : 1.0;
    // Works from this set's values, not from those already in the copy, so nothing is scaled
    // twice.
    fan->TransformFanPart(*this, placement, fraction, argumentFactor);
    fan->Values().m_flowT.AssignScaled(Values().m_flowT, fraction, argumentFactor);
    fan->Values().m_flowTransient.AssignScaled(Values().m_flowTransient, fraction, argumentFactor);
    // The factor 1.0 leaves the times of a power table alone: 8 W with a fraction of 0.25 become 2
    // W at the same times.
    fan->m_power.AssignScaled(m_power, fraction, 1.0);
    clone = std::move(copy);
    return true;
}

bool CProps_FAN::GetHeatSourceProps(ObjRefHolder<CProps_HSx>& heatSource)
{
    heatSource.Clear();
    if (m_power.IsZero())
        return false;
    heatSource.Assign(new CProps_HS2(m_power, 1.0));
    return true;
}

int CProps_FAN::GetMaxTableSize() const
{
    // The base covers the three flow tables; the power table is added here.
    return std::max(CProps_FANx::GetMaxTableSize(), GetDependentPropTableSize(m_power));
}

bool CProps_FAN::IsParamSupported(int type) const
{
    return type == kParamPower || CProps_FANx::IsParamSupported(type);
}

bool CProps_FAN::GetParamDependent(int type, CDependentPropImpl& value) const
{
    // The power's type is caught before the base sees it. The three other parameter accessors
    // below split the types the same way.
    if (type != kParamPower)
        return CProps_FANx::GetParamDependent(type, value);
    value.Assign(m_power);
    return true;
}

bool CProps_FAN::GetParamValue(int type, double& value) const
{
    if (type != kParamPower)
        return CProps_FANx::GetParamValue(type, value);
    value = m_power.GetIndependentValue();
    return true;
}

bool CProps_FAN::SetParamDependent(int type, const CDependentPropImpl& value)
{
    if (type != kParamPower)
        return CProps_FANx::SetParamDependent(type, value);
    m_power.Assign(value);
    return true;
}

bool CProps_FAN::SetParamValue(int type, double value)
{
    if (type != kParamPower)
        return CProps_FANx::SetParamValue(type, value);
    m_power.SetIndependentValue(value);
    return true;
}

double CProps_FAN::GetDensityRatio() const
{
    const IModelDocument* document = GetActiveSorvikDoc();
    // A missing document and missing settings both end in the ratio 1, which leaves the curve
    // uncorrected.
    const IGlobalSettings* settings = document ? document->GetGlobalSettings() : nullptr;
    if (!settings)
        return 1.0;
    return ComputeDensityRatio(settings->GetPressure(), settings->GetTemperature());
}

CProps_PPR* CProps_FAN::MakeFailedFanPlate(const TPoint3D& componentSize) const
{
    auto* plate = new CProps_PPR;
    CProps_PPR::TValues& v = plate->Values();
    v.type = RESISTANCE_PERFORATED_PLATE;
    v.thickness = 0.01;
    v.reVelocity = 1.0;
    // Sizes of 0.4 and 0.1 have the root 0.2 and give a hole diameter of 0.132.
    v.holeDiameter = 0.66 * std::sqrt(componentSize.x * componentSize.y);
    v.plateOpenRatio = 0.5;
    v.failedFan = 1;
    return plate;
}

double CProps_FAN::GetAltitudeFactor(const IModelDocument* document) const
{
    // Takes the given document and falls back on the application's defaults, where GetDensityRatio
    // asks the active document and falls back on 1.
    return AirDensityRatio(document, ReferenceTemperature(document));
}

void CProps_FAN::WriteFanReport(IReportWriter& writer, const TPoint3D& componentSize,
                                IModelDocument* document) const
{
    using namespace ReportRow;
    const TSwitches switches = SwitchesOf(document);
    writer.BeginSection(kProperties);
    WriteSharedFanRows(writer, componentSize, document);
    // The power is reported only when heat transfer is part of the calculation. The closing 0.0
    // stands where the flow curves pass their area factor, which a power does not have.
    if (switches.heatTransfer)
        m_power.WriteReport(writer, kPower, kPowerVsTime, !switches.transient, 0.0);
    writer.EndSection();
}
