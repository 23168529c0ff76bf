// CProps_PPR: the planar porous resistance's accessors, copies, equality, archive forms old
// and new, and its open-area ratio and loss coefficients.
#include "model/props/CProps_PPR.h"

#include "model/IModelDocument.h"
#include "model/IPropsDialogs.h"
#include "model/props/CProps_HS2.h"
#include "model/props/CScalarPropImpl.h"
#include "model/props/CSurfacePropImpl.h"
#include "model/props/LoadStaged.h"
#include "model/props/PropsArchiveFields.h"
#include "model/props/PropsKindTable.h"
#include "model/props/SolidPropsCommon.h"

#include <algorithm>

// Handles a planar resistance whose values sit in one TValues block beside a heat source. Loading
// fills a whole staged object first, then hands its values and heat source to this one, so a
// failed read changes nothing here. Storing writes schema 9 or newer only as kSchema says, in the
// order Load reads it. Solver pieces are copies that take a share of the heat source, except that
// an undivided resistance is handed on as itself. The open-area and loss calculations are left to
// the values block.
IMPLEMENT_SERIAL(CProps_PPR, CModelProps, VERSIONABLE_SCHEMA | CProps_PPR::kSchema)

CProps_PPR::CProps_PPR() : CHeatSourceOwnerProps(RUNTIME_CLASS(CProps_HS2))
{
}

CProps_PPR::CProps_PPR(const CProps_PPR& other)
    : CHeatSourceOwnerProps(other), m_values(other.m_values)
{
}

// Stores directly but loads by way of a staged object, because Load also changes the heat source
// and not just the values.
void CProps_PPR::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
    {
        // A direct call knows no stored schema: it reads the newest form.
        const unsigned int schema = std::min(CheckArchiveSchema(ar, kSchema), kSchema);
        LoadStaged(
            *this, [&](CProps_PPR& staged) { staged.Load(ar, schema); },
            [this](const CProps_PPR& staged)
            {
                // Only these two members cross over from the staged object, so state added outside
                // m_values would be lost on loading unless it is taken here too.
                m_values = staged.m_values;
                m_heatSource = staged.m_heatSource;
            });
        return;
    }

    const TValues& v = m_values;
    SerializePropsBasePart(ar, kSchema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
    // The legacy open ratio still has to be written: Load reads it at this position in every
    // schema.
    WriteDoubles(ar, {v.thickness, v.conductivity, v.emissivity, v.inertialResistance,
                      v.permeability, v.legacyOpenRatio});
    WriteInt32s(ar, {v.emissivityEnabled, v.filter});
    // Must stay paired with ReadResistanceFields; the solar absorptivity follows directly, so a
    // difference in length would shift the rest.
    v.WriteResistanceFields(ar);
    WriteDoubles(ar, {v.solarAbsorptivity, v.slatAngle});
    ar.WriteObject(m_heatSource.Get());
}

// Schemas 0 to 2 carry no base tag; up to 8 the heat source's power sits among the first
// doubles; up to 3 the resistance was given by coefficients only.
void CProps_PPR::Load(CArchive& ar, unsigned int schema)
{
    TValues& v = m_values;
    CLegacyHeatSourcePower legacyPower;
    SerializePropsBasePart(ar, schema <= 2 ? 0 : schema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });

    ReadDoubles(ar, {&v.thickness, &v.conductivity});
    // The power lies between the conductivity and the emissivity, which is why the leading doubles
    // are read in two groups.
    if (schema <= 8)
        legacyPower.ReadPower(ar, schema <= 2);
    ReadDoubles(ar, {&v.emissivity, &v.inertialResistance, &v.permeability, &v.legacyOpenRatio});
    // Both switches count as on when the form lacks them: schema 0 has neither, schema 1 only the
    // emissivity switch.
    v.emissivityEnabled = 1;
    if (schema >= 1)
        ReadInt32(ar, v.emissivityEnabled);
    v.filter = 1;
    if (schema >= 2)
        ReadInt32(ar, v.filter);

    // These forms end here. Reading further would consume bytes of whatever follows in the
    // archive, so the remaining values are set and the method returns.
    if (schema <= 3)
    {
        v.SetCoefficientsOnly();
        v.solarAbsorptivity = 0.9;
        v.slatAngle = 0.0;
        legacyPower.ApplyTo(*m_heatSource);
        return;
    }

    // Schemas 4 and 5 hold a shorter or different set of resistance fields, chosen by the false
    // flag; from 6 on it is true.
    v.ReadResistanceFields(ar, schema >= 6);
    // For schema 6 the stored absorptivity replaces 0.9 while the slat angle stays 0; schema 4
    // keeps both fallback values.
    v.solarAbsorptivity = 0.9;
    if (schema >= 5)
        ar >> v.solarAbsorptivity;
    v.slatAngle = 0.0;
    if (schema >= 8)
        ar >> v.slatAngle;

    // From here on the heat source is an object of its own and brings its power with it, so no
    // legacy power is applied.
    if (schema >= 9)
    {
        ReadEmbeddedHeatSource(ar, m_heatSource);
        return;
    }
    // Schemas 7 and 8 add the dependence on temperature to the power read earlier; schemas 4 to 6
    // apply that power alone.
    if (schema >= 7)
        legacyPower.ReadPowerVsTemperature(ar);
    legacyPower.ApplyTo(*m_heatSource);
}

CModelProps* CProps_PPR::Clone() const
{
    return new CProps_PPR(*this);
}

// Does nothing for props of another kind or for itself; otherwise the values are assigned and the
// heat source is copied separately.
void CProps_PPR::CopyFrom(const CModelProps& other)
{
    const CProps_PPR* source = DynamicDowncast<CProps_PPR>(&other);
    if (!source || source == this)
        return;
    m_values = source->m_values;
    CopyHeatSourceFrom(*source);
}

// Every value returns to the initial value in TValues; unlike the plate, no default settings are
// consulted.
void CProps_PPR::SetDefaults(IModelDocument* document)
{
    m_values = TValues();
    SetHeatSourceDefaults(document);
}

int CProps_PPR::GetTypeCode() const
{
    return PROPS_PPR;
}

bool CProps_PPR::GetThicknessProp(TObjRef<IScalarProp>& prop)
{
    prop = new CScalarPropImpl(&m_values.thickness);
    return true;
}

bool CProps_PPR::GetThicknessProp(TObjRef<IScalarPropConst>& prop) const
{
    prop = new CScalarPropConstImpl(&m_values.thickness);
    return true;
}

// Both sides get the address of the same member, because the resistance has one emissivity for its
// two faces.
bool CProps_PPR::GetEmissivityProp(TObjRef<ISurfaceProp>& prop)
{
    return MakeSwitchedSurfaceProp(m_values.emissivityEnabled != 0, &m_values.emissivity,
                                   &m_values.emissivity, prop);
}

bool CProps_PPR::GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const
{
    return MakeSwitchedSurfaceProp(m_values.emissivityEnabled != 0, &m_values.emissivity,
                                   &m_values.emissivity, prop);
}

// There is a single conductivity, so largest and smallest are the same value and the result is
// always true, even when it is 0.
bool CProps_PPR::GetConductivityProp(TObjRef<IScalarProp>& prop, bool /*smallest*/)
{
    prop = new CScalarPropImpl(&m_values.conductivity);
    return true;
}

bool CProps_PPR::GetConductivityProp(TObjRef<IScalarPropConst>& prop, bool /*smallest*/) const
{
    prop = new CScalarPropConstImpl(&m_values.conductivity);
    return true;
}

bool CProps_PPR::IsConducting() const
{
    return true;
}

void CProps_PPR::DisableEmissivity()
{
    m_values.emissivityEnabled = 0;
}

bool CProps_PPR::GetSolarAbsorptivityProp(TObjRef<IScalarProp>& prop)
{
    prop = new CScalarPropImpl(&m_values.solarAbsorptivity);
    return true;
}

bool CProps_PPR::GetSolarAbsorptivityProp(TObjRef<IScalarPropConst>& prop) const
{
    prop = new CScalarPropConstImpl(&m_values.solarAbsorptivity);
    return true;
}

bool CProps_PPR::CloneTransformed(CCompObj* component, const CTransform& placement, double fraction,
                                  ObjRefHolder<CModelProps>& clone)
{
    // An undivided resistance needs no copy: the caller receives this very object and false, so
    // changing the result would change the original. The test is exact, and a fraction of 0.5, for
    // example, gives a separate copy and true. The values have no direction, so the placement goes
    // only to the heat source.
    if (fraction == 1.0)
    {
        clone.Assign(this);
        return false;
    }
    ObjRefHolder<CModelProps> copy(Clone());
    // The cast holds because Clone creates a CProps_PPR.
    auto* piece = static_cast<CProps_PPR*>(copy.Get());
    // The copy keeps its own heat source should the piece come back empty or shared.
    TakeHeatSourcePiece(*piece, component, placement, fraction);
    clone = std::move(copy);
    return true;
}

int CProps_PPR::GetMaxTableSize() const
{
    int size = m_heatSource->GetMaxTableSize();
    // The flow-rate table counts only for a custom filter. With 3 rows in the heat source and 10
    // in that table, the result is 10 for a custom filter and 3 for other types.
    if (m_values.type == RESISTANCE_CUSTOM_FILTER)
        size = std::max(size, GetDependentPropTableSize(m_values.customFlowRate));
    return size;
}

bool CProps_PPR::HasPropertiesDialog() const
{
    return true;
}

bool CProps_PPR::EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().RunPropsDialog(*this, component, document, parent,
                                                          nullptr);
}

CWnd* CProps_PPR::CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                         CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().CreatePropsDialog(*this, component, document, parent);
}

// The conductivity, the slat angle and the failed-fan mark take no part.
bool CProps_PPR::IsEqual(const CModelProps& other) const
{
    if (!CHeatSourceOwnerProps::IsEqual(other))
        return false;
    const CProps_PPR* source = DynamicDowncast<CProps_PPR>(&other);
    if (!source)
        return false;
    const TValues& a = m_values;
    const TValues& b = source->m_values;
    // The filter switch is compared separately from the resistance values.
    return a.IsResistanceEqual(b) && a.filter == b.filter;
}

bool CProps_PPR::GetOpenAreaRatio(const IModelDocument* document, double& ratio) const
{
    return m_values.GetOpenAreaRatio(document, ratio);
}

bool CProps_PPR::GetPlateLossCoefficient(const IModelDocument* document, double& coefficient) const
{
    return m_values.GetPlateLossCoefficient(document, coefficient);
}

// Of the three calculations only this one takes the component's width; the others work from the
// document and the stored values.
bool CProps_PPR::GetGrilleLossCoefficient(const IModelDocument* document, double componentWidth,
                                          double& coefficient) const
{
    return m_values.GetGrilleLossCoefficient(document, componentWidth, coefficient);
}
