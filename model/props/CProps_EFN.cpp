// CProps_EFN: the enclosure fan's outside air, archive forms old and new, parameters, density
// ratio and its copies for solver pieces, a failed fan's vent among them.
#include "model/props/CProps_EFN.h"

#include "model/ActiveDocument.h"
#include "model/IGlobalSettings.h"
#include "model/IModelDocument.h"
#include "model/IReportWriter.h"
#include "model/ReportRows.h"
#include "model/props/CFixedSurfacePropImpl.h"
#include "model/props/CProps_EVT.h"
#include "model/props/CScalarPropImpl.h"
#include "model/props/LoadStaged.h"
#include "model/props/OutsideAir.h"
#include "model/props/PropsArchiveFields.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"

#include <algorithm>
#include <cmath>

// Adds the outside air and a solar switch to the shared fan part, and prepares the copies that
// stand for the fan in solver pieces. Most methods let CProps_FANx do its share and then handle
// the gauge pressure, the ambient temperature and the switch. Loading goes through a staged object
// that is copied here afterwards, so Load and CopyFrom together decide what a loaded fan holds.
// CloneTransformed branches on the failed flag: a working fan yields a transformed fan, a failed
// one a vent built from the component's size.
IMPLEMENT_SERIAL(CProps_EFN, CProps_FANx, VERSIONABLE_SCHEMA | CProps_EFN::kSchema)

CProps_EFN::CProps_EFN()
{
    SetDefaults(nullptr);
}

void CProps_EFN::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
    {
        // A direct call knows no stored schema: it reads the newest form.
        const unsigned int schema = std::min(CheckArchiveSchema(ar, kSchema), kSchema);
        LoadStaged(
            *this, [&](CProps_EFN& staged) { staged.Load(ar, schema); },
            [this](const CProps_EFN& staged)
            {
                CopyFrom(staged);
                // CopyFrom leaves this value out, so it has to be taken over separately or a
                // loaded fan would lose it.
                m_nExtraCode = staged.m_nExtraCode;
            });
        return;
    }

    // The fan part comes first, then the pressure, the temperature and the two integers; Load
    // reads them in this same order.
    SerializePropsBasePart(ar, kSchema, RUNTIME_CLASS(CProps_FANx),
                           [&] { CProps_FANx::Serialize(ar); });
    WriteDependentProp(ar, m_gaugePressure);
    WriteDependentProp(ar, m_ambTemperature);
    WriteInt32s(ar, {m_nExtraCode, m_bSolar});
}

// Schema 0 has no tag for the fan part, which it stores in its earliest form, and plain
// doubles for the outside air; the stored word came with schema 2, the solar switch with 4.
void CProps_EFN::Load(CArchive& ar, unsigned int schema)
{
    SerializePropsBasePart(ar, schema, RUNTIME_CLASS(CProps_FANx),
                           [&] { CProps_FANx::Serialize(ar); });
    if (schema == 0)
    {
        ReadPlainDependentProp(ar, m_gaugePressure);
        ReadPlainDependentProp(ar, m_ambTemperature);
    }
    else
    {
        ReadDependentProp(ar, m_gaugePressure);
        ReadDependentProp(ar, m_ambTemperature);
    }
    if (schema >= 2)
        ReadInt32(ar, m_nExtraCode);
    // Forms before schema 4 hold no switch and mean a fan that takes part in solar radiation. A
    // schema 3 archive, for example, supplies the stored word above and keeps the 1 set here.
    m_bSolar = 1;
    if (schema >= 4)
        ReadInt32(ar, m_bSolar);
}

CModelProps* CProps_EFN::Clone() const
{
    return new CProps_EFN(*this);
}

void CProps_EFN::CopyFrom(const CModelProps& other)
{
    if (&other == this)
        return;
    // The fan part is copied from whatever kind the source is, as far as the base accepts it; the
    // outside air and the switch need a source of this class.
    CProps_FANx::CopyFrom(other);
    if (const auto* source = DynamicDowncast<CProps_EFN>(&other))
    {
        m_gaugePressure.Assign(source->m_gaugePressure);
        m_ambTemperature.Assign(source->m_ambTemperature);
        m_bSolar = source->m_bSolar;
    }
}

void CProps_EFN::SetDefaults(IModelDocument* document)
{
    // The document reaches only the fan part; the outside air defaults are set without it.
    CProps_FANx::SetDefaults(document);
    m_nExtraCode = 0;
    m_bSolar = 1;
    SetOutsideAirDefaults(m_gaugePressure, m_ambTemperature, EMissingAirDefaults::KeepBoth);
}

int CProps_EFN::GetTypeCode() const
{
    return PROPS_EFN;
}

bool CProps_EFN::GetEmissivityProp(TObjRef<ISurfaceProp>& prop)
{
    prop = new CFixedSurfacePropImpl(1.0);
    return true;
}

bool CProps_EFN::GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const
{
    prop = new CFixedSurfacePropImpl(1.0);
    return true;
}

bool CProps_EFN::GetAmbientTemperatureProp(TObjRef<IDependentProp>& prop)
{
    prop = &m_ambTemperature;
    return true;
}

bool CProps_EFN::GetAmbientTemperatureProp(TObjRef<IDependentPropConst>& prop) const
{
    prop = m_ambTemperature.AsConstProp();
    return true;
}

bool CProps_EFN::GetSolarAbsorptivityProp(TObjRef<IScalarProp>& prop)
{
    // Cleared first, so that a fan with its solar switch off returns false with an empty reference
    // and not with one left from an earlier call.
    prop.Clear();
    return m_bSolar && CProps_FANx::GetSolarAbsorptivityProp(prop);
}

bool CProps_EFN::GetSolarAbsorptivityProp(TObjRef<IScalarPropConst>& prop) const
{
    prop.Clear();
    return m_bSolar && CProps_FANx::GetSolarAbsorptivityProp(prop);
}

bool CProps_EFN::CloneTransformed(CCompObj* component, const CTransform& placement,
                                  double /*fraction*/, ObjRefHolder<CModelProps>& clone)
{
    if (Values().m_bFailed)
    {
        // The plate takes the component's size, which its shape holds: a component still
        // being built has no shape and so no size yet.
        if (!component || !component->GetGeometry())
        {
            // The result is then this set itself, not a copy, and the return value false tells the
            // caller that nothing was transformed.
            clone.Assign(this);
            return false;
        }
        clone.Assign(MakeFailedFanVent(component->GetSize()));
        return true;
    }
    ObjRefHolder<CModelProps> copy(Clone());
    // The density ratio counts only for a fan marked as altitude adjusted; otherwise the factor 1
    // leaves the arguments as they are.
    const double argumentFactor = Values().m_bAltitudeAdjusted ? GetDensityRatio() : 1.0;
    // The cast holds because Clone above creates a CProps_EFN. The copy takes its fan part from
    // this set, which stays unchanged.
    static_cast<CProps_EFN*>(copy.Get())->TransformFanPart(*this, placement, 1.0, argumentFactor);
    clone = std::move(copy);
    return true;
}

int CProps_EFN::GetMaxTableSize() const
{
    // The largest table of the three sources decides, so a long table for the outside air counts
    // even when the fan's own is short.
    return std::max({CProps_FANx::GetMaxTableSize(), GetDependentPropTableSize(m_gaugePressure),
                     GetDependentPropTableSize(m_ambTemperature)});
}

bool CProps_EFN::InterceptsSolarRadiation(double& /*transmittance*/) const
{
    // The transmittance is left untouched, so the caller's value stands.
    return m_bSolar != 0;
}

bool CProps_EFN::IsParamSupported(int type) const
{
    return type == kParamOutsideTemperature || CProps_FANx::IsParamSupported(type);
}

bool CProps_EFN::GetParamValue(int type, double& value) const
{
    // The member holds a gauge pressure while the parameter is absolute, so the helper converts
    // it, and its result tells whether a value could be given.
    if (type == kParamOutsidePressure)
        return GetAbsoluteOutsidePressure(m_gaugePressure, value);
    if (type == kParamOutsideTemperature)
    {
        value = m_ambTemperature.GetIndependentValue();
        return true;
    }
    return CProps_FANx::GetParamValue(type, value);
}

bool CProps_EFN::SetParamValue(int type, double value)
{
    if (type == kParamOutsideTemperature)
    {
        m_ambTemperature.SetIndependentValue(value);
        return true;
    }
    return CProps_FANx::SetParamValue(type, value);
}

double CProps_EFN::GetDensityRatio() const
{
    // This takes the active document, unlike GetAltitudeFactor, which uses the one it is given.
    // Without a document or its settings the ratio is 1, meaning no correction.
    const IModelDocument* document = GetActiveSorvikDoc();
    const IGlobalSettings* settings = document ? document->GetGlobalSettings() : nullptr;
    if (!settings)
        return 1.0;
    return ComputeDensityRatio(settings->GetPressure(), m_ambTemperature.GetIndependentValue());
}

CProps_EVT* CProps_EFN::MakeFailedFanVent(const TPoint3D& componentSize) const
{
    auto* vent = new CProps_EVT;
    CProps_EVT::TValues& v = vent->Values();
    v.type = RESISTANCE_PERFORATED_PLATE;
    v.thickness = 0.01;
    v.reVelocity = 1.0;
    // The size follows from the component's x and y extents only: 0.12 by 0.12 m gives 0.66 * 0.12
    // = 0.0792 m.
    v.holeDiameter = 0.66 * std::sqrt(componentSize.x * componentSize.y);
    v.plateOpenRatio = 0.5;
    v.turbulence = Values().m_dTurbViscosity;
    v.turbulenceModel1 = Values().m_dTurbIntensity;
    // The outside air and the stored word move to the vent, so the opening still faces the same
    // surroundings as the fan did.
    v.ambientTemperature.Assign(m_ambTemperature);
    v.gaugePressure.Assign(m_gaugePressure);
    v.extraCode = m_nExtraCode;
    // Marks the vent as standing in for a failed fan, which its other values alone would not show.
    v.failedFan = 1;
    return vent;
}

double CProps_EFN::GetAltitudeFactor(const IModelDocument* document) const
{
    return AirDensityRatio(document, m_ambTemperature.GetIndependentValue());
}

void CProps_EFN::WriteFanReport(IReportWriter& writer, const TPoint3D& componentSize,
                                IModelDocument* document) const
{
    using namespace ReportRow;
    // Both outside air rows get the same flag: true for a steady document, false for a transient
    // one.
    const bool scalar = !SwitchesOf(document).transient;
    writer.BeginSection(kProperties);
    WriteSharedFanRows(writer, componentSize, document);
    m_ambTemperature.WriteReport(writer, kAmbientTemperature, kAmbientTemperatureTable, scalar,
                                 0.0);
    m_gaugePressure.WriteReport(writer, kGaugePressure, kGaugePressureTable, scalar, 0.0);
    writer.EndSection();
}
