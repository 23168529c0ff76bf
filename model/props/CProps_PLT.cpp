// CProps_PLT: the plate's defaults, accessors, copies for solver pieces (with its sides
// exchanged when it is turned over), equality, description and its archive forms old and new.
#include "model/props/CProps_PLT.h"

#include "model/IReportWriter.h"
#include "model/ReportRows.h"

#include "model/IDefaultDocSettings.h"
#include "model/IPropsDialogs.h"
#include "model/materials/MaterialNameLookup.h"
#include "model/props/CProps_HS2.h"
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
#include <utility>

// Keeps the plate's values in one TValues block beside a separate heat source, and takes both
// through defaults, copying, comparison, reporting and the archive. Storing writes the newest form
// in a fixed field order; loading goes through Load, which reads schemas 0 to 7 into a staged copy
// and then settles the heat source. A plate made for loading has no heat source until Load has
// run, and methods such as GetMaxTableSize need one, so loading comes before any other use. The
// type value decides which of the stored values the report and the description use.
IMPLEMENT_SERIAL_WITH_LOADING(CProps_PLT, CModelProps, VERSIONABLE_SCHEMA | CProps_PLT::kSchema)

namespace
{
/// Solar absorptivity taken when older forms lack it.
constexpr double kLegacySolarAbsorptivity = 0.9;
} // namespace

// Inside a constructor SetDefaults resolves to this class's version, even when a derived object is
// being built. No document is known yet, so null is passed on to the heat source's defaults.
CProps_PLT::CProps_PLT() : CHeatSourceOwnerProps(RUNTIME_CLASS(CProps_HS2))
{
    SetDefaults(nullptr);
}

// Leaves the heat source empty because the archive may bring one; Load creates it afterwards if
// the archive did not.
CProps_PLT::CProps_PLT(TLoadingTag tag) : CHeatSourceOwnerProps(RUNTIME_CLASS(CProps_HS2), tag)
{
    SetDefaults(nullptr);
}

CObject* CProps_PLT::CreateObjectForLoading()
{
    return new CProps_PLT(TLoadingTag{});
}

CProps_PLT::CProps_PLT(const CProps_PLT& other)
    : CHeatSourceOwnerProps(other), m_values(other.m_values)
{
}

void CProps_PLT::SetConductivity(double x, double y, double z)
{
    m_values.conductivity[0] = x;
    m_values.conductivity[1] = y;
    m_values.conductivity[2] = z;
}

// The order of the writes is the file format: Load reads the same fields in the same order, so a
// new field needs a new schema number and a matching test there.
void CProps_PLT::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
    {
        LoadKeepingHeatSource([&] { Load(ar); });
        return;
    }
    const TValues& v = m_values;
    SerializePropsBasePart(ar, kSchema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
    // The cast fixes the stored width at 32 bits, which is what Load reads back with
    // ReadValue<std::int32_t>.
    ar << v.thickness << static_cast<std::int32_t>(v.type);
    WriteDependentProp(ar, v.fixedTemperature);
    ar << v.conductivity[0] << v.conductivity[1] << v.conductivity[2];
    ar << v.coolantTemperature << v.coolingResistance << v.coolantFlowRate;
    ar << v.emissivityPlus << v.emissivityMinus;
    ar << v.roughnessPlus << v.roughnessMinus;
    ar << static_cast<std::int32_t>(v.emissivityEnabled);
    ar << v.solarAbsorptivity;
    // Written last, after all plain values, where Load expects it for schema 7.
    ar.WriteObject(m_heatSource.Get());
}

// Each older schema lacks some fields of the newer ones; the values read go into a copy that
// replaces the plate's values only once the whole form was read.
void CProps_PLT::Load(CArchive& ar)
{
    // The clamp gives a larger number the newest layout, so the tests below only ever see 0 to 7.
    const unsigned int schema = std::min(CheckArchiveSchema(ar, kSchema), kSchema);
    // Schemas 0 and 1 carry no base-class tag.
    SerializePropsBasePart(ar, schema >= 2 ? schema : 0, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });

    // Older forms hold the power among the plate's own fields. It is collected here and applied at
    // the end, because a plate made for loading has no heat source to receive it yet.
    CLegacyHeatSourcePower legacyPower;
    // Held apart from m_heatSource so that a read that fails part way leaves the plate's present
    // heat source in place, just as the staging does for the values.
    ObjRefHolder<CProps_HSx> storedHeatSource;
    LoadStaged(m_values,
               [&](TValues& v)
               {
                   ar >> v.thickness;
                   v.type = ReadValue<std::int32_t>(ar);
                   // Schemas 0 and 1 stored the temperature in the plain form, later ones in the
                   // full dependent form; the wrong reader would shift every field after it.
                   if (schema <= 1)
                       ReadPlainDependentProp(ar, v.fixedTemperature);
                   else
                       ReadDependentProp(ar, v.fixedTemperature);
                   ar >> v.conductivity[0] >> v.conductivity[1] >> v.conductivity[2];
                   // The in-plane conductivities are one value.
                   v.conductivity[1] = v.conductivity[0];
                   // The power sits between the conductivities and the coolant values up to schema
                   // 6. The flag tells the two oldest forms apart, as with the fixed temperature.
                   if (schema <= 6)
                       legacyPower.ReadPower(ar, schema <= 1);
                   // Defaults are assigned before each schema test because v can still hold the
                   // plate's earlier values, which must not survive a load from a form without the
                   // field. A schema 4 archive, for example, supplies the coolant temperature, the
                   // resistance and the solar absorptivity, while the flow rate becomes 5e-6.
                   v.coolantTemperature = kDefaultCoolantTemperature;
                   v.coolingResistance = kDefaultCoolingResistance;
                   if (schema >= 3)
                       ar >> v.coolantTemperature >> v.coolingResistance;
                   v.coolantFlowRate = kDefaultCoolantFlowRate;
                   if (schema >= 5)
                       ar >> v.coolantFlowRate;
                   ar >> v.emissivityPlus >> v.emissivityMinus;
                   ar >> v.roughnessPlus >> v.roughnessMinus;
                   // Schema 0 has no switch, so its plates load with radiation on.
                   v.emissivityEnabled = schema >= 1 ? ReadValue<std::int32_t>(ar) : 1;
                   v.solarAbsorptivity = kLegacySolarAbsorptivity;
                   if (schema >= 4)
                       ar >> v.solarAbsorptivity;
                   // Only schema 6 has this block: earlier forms lack it, and from schema 7 on the
                   // embedded heat source takes its place.
                   if (schema == 6)
                       legacyPower.ReadPowerVsTemperature(ar);
                   if (schema >= 7)
                       ReadEmbeddedHeatSource(ar, storedHeatSource);
               });
    // Empty for schemas up to 6, and also when the archive held no heat source; the present one
    // then stays.
    if (storedHeatSource)
        m_heatSource = std::move(storedHeatSource);
    EnsureHeatSource(); // a missing one leaves the plate its own
    // Must follow EnsureHeatSource, since ApplyTo needs an object to write to.
    if (schema <= 6)
        legacyPower.ApplyTo(*m_heatSource);
}

CModelProps* CProps_PLT::Clone() const
{
    return new CProps_PLT(*this);
}

// Props of another kind are ignored without any sign to the caller, and copying from itself does
// nothing.
void CProps_PLT::CopyFrom(const CModelProps& other)
{
    const CProps_PLT* source = DynamicDowncast<CProps_PLT>(&other);
    if (!source || source == this)
        return;
    m_values = source->m_values;
    CopyHeatSourceFrom(*source);
}

// Starts from a fresh TValues, so every value is reset, including the type (back to conducting)
// and the fixed temperature. Only the conductivities, emissivities and solar absorptivity come
// from the registered default settings; the document matters to the heat source alone.
void CProps_PLT::SetDefaults(IModelDocument* document)
{
    const IDefaultDocSettings& defaults = TRegistry<const IDefaultDocSettings>::Get();
    TValues v;
    v.conductivity[0] = v.conductivity[1] = v.conductivity[2] = defaults.GetSolidConductivity();
    v.emissivityPlus = v.emissivityMinus = defaults.GetEmissivity();
    v.solarAbsorptivity = defaults.GetSolarAbsorptivity();
    m_values = v;
    SetHeatSourceDefaults(document); // none yet when made for loading
}

int CProps_PLT::GetTypeCode() const
{
    return PROPS_PLT;
}

bool CProps_PLT::GetThicknessProp(TObjRef<IScalarProp>& prop)
{
    prop = new CScalarPropImpl(&m_values.thickness);
    return true;
}

bool CProps_PLT::GetThicknessProp(TObjRef<IScalarPropConst>& prop) const
{
    prop = new CScalarPropConstImpl(&m_values.thickness);
    return true;
}

// The argument order sets the sides: the minus emissivity goes first and becomes side 0. The const
// version must keep the same order.
bool CProps_PLT::GetEmissivityProp(TObjRef<ISurfaceProp>& prop)
{
    return MakeSwitchedSurfaceProp(m_values.emissivityEnabled != 0, &m_values.emissivityMinus,
                                   &m_values.emissivityPlus, prop);
}

bool CProps_PLT::GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const
{
    return MakeSwitchedSurfaceProp(m_values.emissivityEnabled != 0, &m_values.emissivityMinus,
                                   &m_values.emissivityPlus, prop);
}

// With conductivities 200, 200 and 0.3 the largest is 200 and the smallest 0.3; with 200, 200 and
// 0 the smallest is 200, because zero components are passed over.
bool CProps_PLT::GetConductivityProp(TObjRef<IScalarProp>& prop, bool smallest)
{
    return GetSelectedConductivityProp(m_values.conductivity, smallest, prop);
}

bool CProps_PLT::GetConductivityProp(TObjRef<IScalarPropConst>& prop, bool smallest) const
{
    return GetSelectedConductivityProp(m_values.conductivity, smallest, prop);
}

// Tests z alone and exactly, so 200, 200, 0 counts as zero although the plate conducts in its
// plane.
bool CProps_PLT::IsConductivityZero() const
{
    return m_values.conductivity[2] == 0.0;
}

bool CProps_PLT::IsConducting() const
{
    return true;
}

// Clears only the switch; both emissivities keep their values and apply again once it is set.
void CProps_PLT::DisableEmissivity()
{
    m_values.emissivityEnabled = 0;
}

bool CProps_PLT::GetSolarAbsorptivityProp(TObjRef<IScalarProp>& prop)
{
    prop = new CScalarPropImpl(&m_values.solarAbsorptivity);
    return true;
}

bool CProps_PLT::GetSolarAbsorptivityProp(TObjRef<IScalarPropConst>& prop) const
{
    prop = new CScalarPropConstImpl(&m_values.solarAbsorptivity);
    return true;
}

// Works on a copy with its own heat source, so this plate stays unchanged however many pieces are
// taken from it. The fraction goes only to the heat source; thickness, temperatures and coolant
// values pass to each piece whole.
bool CProps_PLT::CloneTransformed(CCompObj* component, const CTransform& placement, double fraction,
                                  ObjRefHolder<CModelProps>& clone)
{
    ObjRefHolder<CProps_PLT> copy(new CProps_PLT(*this));
    TurnConductivity(placement, copy->m_values.conductivity);
    TakeHeatSourcePiece(*copy, component, placement, fraction);

    // The plate's normal (local z) pointing against its global axis turns the plate over.
    const int normalAxis = placement.GetLocalAxis(2);
    // The entry for the global axis that local z lies along carries the direction. With sign -1, a
    // plate with roughness 0.001 on plus and 0.002 on minus gives a piece with 0.002 on plus and
    // 0.001 on minus, so each surface keeps its properties in space.
    if (placement.GetOrientation().entry[normalAxis].sign < 0)
    {
        TValues& v = copy->m_values;
        std::swap(v.roughnessPlus, v.roughnessMinus);
        std::swap(v.emissivityPlus, v.emissivityMinus);
    }

    clone = ObjRefHolder<CModelProps>(copy.Get());
    return true;
}

// Both tables count whatever the type: a conducting plate with a 4-row heat source table and a
// 12-row temperature table gives 12.
int CProps_PLT::GetMaxTableSize() const
{
    return std::max(m_heatSource->GetMaxTableSize(),
                    GetDependentPropTableSize(m_values.fixedTemperature));
}

bool CProps_PLT::HasPropertiesDialog() const
{
    return true;
}

bool CProps_PLT::EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().RunPropsDialog(*this, component, document, parent,
                                                          nullptr);
}

bool CProps_PLT::EditPropertiesDialogAt(CCompObj* component, IModelDocument* document, CWnd* parent,
                                        int& distributePower)
{
    return RunPropsDialogWithPowerPanel(*this, component, document, parent, distributePower);
}

CWnd* CProps_PLT::CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                         CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().CreatePropsDialog(*this, component, document, parent);
}

// The base compares the solar absorptivity, the emissivities while radiation is on, the power
// while conducting, the three conductivities and the thickness. The fixed temperature and the
// radiation switch with both emissivities are compared too: without them plates held at
// different temperatures would count as equal, and a plate with radiation off as equal to one
// with it on but not the other way.
bool CProps_PLT::IsEqual(const CModelProps& other) const
{
    if (!CHeatSourceOwnerProps::IsEqual(other))
        return false;
    const CProps_PLT* source = DynamicDowncast<CProps_PLT>(&other);
    if (!source)
        return false;
    const TValues& a = m_values;
    const TValues& b = source->m_values;
    // Comparisons are exact and ignore the type, so two conducting plates that differ only in
    // coolant temperature are unequal.
    return a.coolantTemperature == b.coolantTemperature && a.roughnessPlus == b.roughnessPlus &&
           a.roughnessMinus == b.roughnessMinus && a.coolingResistance == b.coolingResistance &&
           a.coolantFlowRate == b.coolantFlowRate && a.type == b.type &&
           a.fixedTemperature.IsEqual(b.fixedTemperature) &&
           a.emissivityEnabled == b.emissivityEnabled && a.emissivityPlus == b.emissivityPlus &&
           a.emissivityMinus == b.emissivityMinus;
}

CString CProps_PLT::GetDescription() const
{
    if (m_values.type != SOLID_CONDUCTING)
        return CString();
    const double* k = m_values.conductivity;
    return FindSolidName(k[0], k[1], k[2], 0.0, 0.0);
}

bool CProps_PLT::IsParamSupported(int type) const
{
    return IsSolidParamSupported(m_values.conductivity, type);
}

bool CProps_PLT::GetParamValue(int type, double& value) const
{
    return GetSolidParamValue(*m_heatSource, m_values.conductivity, type, value);
}

bool CProps_PLT::SetParamValue(int type, double value)
{
    return SetSolidParamValue(*m_heatSource, m_values.conductivity, type, value);
}

// Matches WriteReport, which writes the heat source for this type only.
bool CProps_PLT::IsHeatSourceInUse() const
{
    return m_values.type == SOLID_CONDUCTING;
}

void CProps_PLT::WriteReport(IReportWriter& writer, const CTransform* transform, CNodeObj* node,
                             IModelDocument* document)
{
    using namespace ReportRow;
    const TSwitches sw = SwitchesOf(document);
    const TValues& v = m_values;
    writer.BeginSection(kProperties);
    // The thermal rows depend on the type, so values kept for another type stay out of the report;
    // roughness is written even without heat transfer.
    if (sw.heatTransfer)
    {
        Enum(writer, kThermalModel, v.type);
        if (v.type == SOLID_FIXED_TEMPERATURE)
            v.fixedTemperature.WriteReport(writer, kTemperature, kTemperatureTable, !sw.transient,
                                           0.0);
        else if (v.type == SOLID_CONDUCTING)
        {
            Text(writer, kMaterial, GetDescription());
            // One in-plane row is enough because loading and the defaults keep x and y equal.
            Real(writer, kInPlane, v.conductivity[0]);
            Real(writer, kThroughPlane, v.conductivity[2]);
            GetHeatSource().WriteReport(writer, transform, node, document);
        }
        else if (v.type == SOLID_COLD_PLATE)
        {
            Real(writer, kInletTemperature, v.coolantTemperature);
            Real(writer, kThermalResistance, v.coolingResistance);
            Real(writer, kFlowRate, v.coolantFlowRate);
        }
    }
    Real(writer, kRoughnessMinus, v.roughnessMinus);
    Real(writer, kRoughnessPlus, v.roughnessPlus);
    if (sw.radiation)
    {
        const bool enabled = v.emissivityEnabled != 0;
        if (sw.advancedRadiation)
            Bool(writer, kEnableEmissivity, enabled);
        // The switch counts only under advanced radiation. Without it both emissivities are
        // written even when emissivityEnabled is 0; with it, a disabled plate shows just the
        // switch row.
        if (enabled || !sw.advancedRadiation)
        {
            Real(writer, kEmissivityMinus, v.emissivityMinus);
            Real(writer, kEmissivityPlus, v.emissivityPlus);
        }
    }
    if (sw.solar)
        Real(writer, kAbsorptivity, v.solarAbsorptivity);
    writer.EndSection();
}
