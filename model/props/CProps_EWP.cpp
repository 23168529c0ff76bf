// CProps_EWP: the wall patch's accessors, its outside temperature that may follow the
// document, its parameters, copies for solver pieces and archive forms old and new.
#include "model/props/CProps_EWP.h"

#include "model/ActiveDocument.h"
#include "model/IDefaultDocSettings.h"
#include "model/IModelDocument.h"
#include "model/IPropsDialogs.h"
#include "model/props/CScalarPropImpl.h"
#include "model/props/CSurfacePropImpl.h"
#include "model/props/LoadStaged.h"
#include "model/props/PropsArchiveFields.h"
#include "model/props/PropsKindTable.h"

#include <algorithm>
#include <initializer_list>

// Keeps the values of a thermal wall condition in m_values and hands out those that the heat mode
// puts in force. Archives are read by Load into a staged set, from which Serialize takes the
// values over. The two ambient accessors call ApplyAmbientTemperature first, so a patch that
// follows the document gives the current outside temperature; the parameter methods read and write
// the stored value directly. For a solver piece only the heat power is scaled, in a copy;
// otherwise the piece shares this set.
IMPLEMENT_SERIAL(CProps_EWP, CModelProps, VERSIONABLE_SCHEMA | CProps_EWP::kSchema)

CProps_EWP::CProps_EWP()
{
    // Without a document the outside temperature comes from the registered application defaults,
    // or keeps its initial 293.15 when none are registered.
    SetDefaults(nullptr);
}

void CProps_EWP::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
    {
        // A direct call knows no stored schema: it reads the newest form.
        const unsigned int schema = std::min(CheckArchiveSchema(ar, kSchema), kSchema);
        // Load fills the staged set. This set changes only in the second function, which takes
        // over m_values as a whole.
        LoadStaged(
            *this, [&](CProps_EWP& staged) { staged.Load(ar, schema); },
            [this](const CProps_EWP& staged) { m_values = staged.m_values; });
        return;
    }

    const TValues& v = m_values;
    SerializePropsBasePart(ar, kSchema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
    WriteInt32(ar, v.m_nHeatMode);
    // The order of this list is the archive order, and Load names the same four in the same order.
    // They share one stored form, so swapping two here would load without an error but into the
    // wrong members.
    for (const CDependentPropImpl* value : std::initializer_list<const CDependentPropImpl*>{
             &v.m_temperature, &v.m_heatFlux, &v.m_power, &v.m_ambTemperature})
        WriteDependentProp(ar, *value);
    WriteDoubles(ar, {v.m_dEmissivity, v.m_dSolarAbsorptivity});
    WriteInt32s(ar, {v.m_bGlobalAmbient, v.m_bSolar, v.m_bHtcTransient});
    WriteDependentProp(ar, v.m_htcTCurve);
    WriteDependentProp(ar, v.m_htcTransient);
    // Comes last because Load looks for it after both coefficients, and only from schema 7 on.
    WriteInt32(ar, v.m_bRadiateToAmbient);
}

// Schemas 0 and 1 carry no base tag and plain doubles; up to 5 one coefficient h stands for
// both heat transfer coefficients. Each older form ends earlier.
void CProps_EWP::Load(CArchive& ar, unsigned int schema)
{
    TValues& v = m_values;
    // Schema 1 is passed on as 0 because the two share the layout without a tag.
    SerializePropsBasePart(ar, schema <= 1 ? 0 : schema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
    ReadInt32(ar, v.m_nHeatMode);

    // Read at one of two places: between heat flux and outside temperature up to schema 1, after
    // the four values in schemas 2 to 5. From schema 6 on it stays unused.
    double h = 0.0;
    if (schema <= 1)
    {
        ReadPlainDependentProp(ar, v.m_temperature);
        ReadPlainDependentProp(ar, v.m_heatFlux);
        ar >> h;
        ReadPlainDependentProp(ar, v.m_ambTemperature);
        // Schema 1 stores the power after the outside temperature, later forms before it. Schema 0
        // has none, so the power becomes zero.
        if (schema == 1)
            ReadPlainDependentProp(ar, v.m_power);
        else
            v.m_power.Assign(CDependentPropImpl(0.0));
    }
    else
    {
        for (CDependentPropImpl* value :
             {&v.m_temperature, &v.m_heatFlux, &v.m_power, &v.m_ambTemperature})
            ReadDependentProp(ar, *value);
        if (schema <= 5)
            ar >> h;
    }
    ar >> v.m_dEmissivity;

    // Fields that a form may lack get their values before the conditional reads. A schema 3
    // archive thus brings its own absorptivity but ends with 0, 1 and 0 in the flags. The 0 for
    // m_bGlobalAmbient differs from a new set's 1: an older patch keeps the outside temperature
    // stored with it.
    v.m_dSolarAbsorptivity = 0.9;
    v.m_bGlobalAmbient = 0;
    v.m_bSolar = 1;
    v.m_bRadiateToAmbient = 0;
    if (schema >= 3)
        ar >> v.m_dSolarAbsorptivity;
    if (schema >= 4)
        ReadInt32(ar, v.m_bGlobalAmbient);
    if (schema >= 5)
        ReadInt32(ar, v.m_bSolar);
    if (schema <= 5)
    {
        // The flag 0 selects the coefficient over temperature. A stored h of 6.0 ends up in both
        // coefficients, so switching the flag later does not change the value.
        v.m_bHtcTransient = 0;
        v.m_htcTCurve.Assign(CDependentPropImpl(h));
        v.m_htcTransient.Assign(CDependentPropImpl(h));
        return;
    }
    ReadInt32(ar, v.m_bHtcTransient);
    ReadDependentProp(ar, v.m_htcTCurve);
    ReadDependentProp(ar, v.m_htcTransient);
    if (schema >= 7)
        ReadInt32(ar, v.m_bRadiateToAmbient);
}

CModelProps* CProps_EWP::Clone() const
{
    return new CProps_EWP(*this);
}

void CProps_EWP::CopyFrom(const CModelProps& other)
{
    const CProps_EWP* source = DynamicDowncast<CProps_EWP>(&other);
    // A set of another kind gives null here and leaves this set unchanged.
    if (source && source != this)
        m_values = source->m_values;
}

void CProps_EWP::SetDefaults(IModelDocument* document)
{
    TValues defaults;
    // Carried over first, so that it survives when neither the document nor the application gives
    // a temperature.
    defaults.m_ambTemperature = m_values.m_ambTemperature;
    double temperature = 0.0;
    // A document that returns false here counts like no document, and the application's default is
    // tried next.
    if (document && document->GetAmbientTemperature(temperature))
        defaults.m_ambTemperature.Assign(CDependentPropImpl(temperature));
    else if (TRegistry<const IDefaultDocSettings>::IsRegistered())
        defaults.m_ambTemperature.Assign(CDependentPropImpl(
            TRegistry<const IDefaultDocSettings>::Get().GetAmbientTemperature()));
    m_values = defaults;
}

int CProps_EWP::GetTypeCode() const
{
    return PROPS_EWP;
}

bool CProps_EWP::GetHeatPowerProp(TObjRef<IDependentProp>& prop)
{
    // Cleared first, so a caller that gets false is not left holding the reference it passed in.
    prop.Clear();
    if (m_values.m_nHeatMode != TYPE_HEAT_POWER)
        return false;
    // Points at the member itself: changes made through the reference change this set.
    prop = &m_values.m_power;
    return true;
}

bool CProps_EWP::GetHeatPowerProp(TObjRef<IDependentPropConst>& prop) const
{
    prop.Clear();
    if (m_values.m_nHeatMode != TYPE_HEAT_POWER)
        return false;
    prop = m_values.m_power.AsConstProp();
    return true;
}

bool CProps_EWP::GetEmissivityProp(TObjRef<ISurfaceProp>& prop)
{
    // The set has a single emissivity, so both addresses are the same. It is offered in every heat
    // mode.
    prop = new CSurfacePropImpl(&m_values.m_dEmissivity, &m_values.m_dEmissivity);
    return true;
}

bool CProps_EWP::GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const
{
    prop = new CSurfacePropConstImpl(&m_values.m_dEmissivity, &m_values.m_dEmissivity);
    return true;
}

bool CProps_EWP::GetAmbientTemperatureProp(TObjRef<IDependentProp>& prop)
{
    prop.Clear();
    switch (m_values.m_nHeatMode)
    {
    case TYPE_HEAT_TRANSFER:
        // Must come before the reference is handed out, or the caller could see the temperature of
        // an earlier state of the document.
        ApplyAmbientTemperature();
        prop = &m_values.m_ambTemperature;
        return true;
    case TYPE_FIXED_TEMPERATURE:
        prop = &m_values.m_temperature;
        return true;
    default:
        return false;
    }
}

bool CProps_EWP::GetAmbientTemperatureProp(TObjRef<IDependentPropConst>& prop) const
{
    prop.Clear();
    switch (m_values.m_nHeatMode)
    {
    case TYPE_HEAT_TRANSFER:
        // This can write the stored temperature although the method is const, so calls from two
        // threads on one set are not independent.
        ApplyAmbientTemperature();
        prop = m_values.m_ambTemperature.AsConstProp();
        return true;
    case TYPE_FIXED_TEMPERATURE:
        prop = m_values.m_temperature.AsConstProp();
        return true;
    default:
        return false;
    }
}

bool CProps_EWP::GetSolarAbsorptivityProp(TObjRef<IScalarProp>& prop)
{
    prop.Clear();
    // A wall at a fixed temperature offers no absorptivity even while m_bSolar is set.
    if (m_values.m_nHeatMode == TYPE_FIXED_TEMPERATURE || !m_values.m_bSolar)
        return false;
    prop = new CScalarPropImpl(&m_values.m_dSolarAbsorptivity);
    return true;
}

bool CProps_EWP::GetSolarAbsorptivityProp(TObjRef<IScalarPropConst>& prop) const
{
    prop.Clear();
    if (m_values.m_nHeatMode == TYPE_FIXED_TEMPERATURE || !m_values.m_bSolar)
        return false;
    prop = new CScalarPropConstImpl(&m_values.m_dSolarAbsorptivity);
    return true;
}

bool CProps_EWP::CloneTransformed(CCompObj* /*component*/, const CTransform& /*placement*/,
                                  double fraction, ObjRefHolder<CModelProps>& clone)
{
    // A heat power is a total and must be divided among the pieces; a temperature, a flux or a
    // coefficient holds for a piece of any size. A zero power or the whole share needs no copy
    // either.
    if (m_values.m_nHeatMode != TYPE_HEAT_POWER || m_values.m_power.IsZero() || fraction == 1.0)
    {
        // The holder now refers to this very set, and false tells the caller so: a change made
        // through it would change the original.
        clone.Assign(this);
        return false;
    }
    ObjRefHolder<CModelProps> copy(Clone());
    // The first factor scales the values, the second the table's arguments. A power of 100 with a
    // fraction of 0.25 gives the piece 25, at unchanged times.
    static_cast<CProps_EWP*>(copy.Get())
        ->m_values.m_power.AssignScaled(m_values.m_power, fraction, 1.0);
    clone = std::move(copy);
    return true;
}

int CProps_EWP::GetMaxTableSize() const
{
    const TValues& v = m_values;
    // All six count whatever the heat mode, so a table that is not in force can set the result.
    return std::max(
        {GetDependentPropTableSize(v.m_temperature), GetDependentPropTableSize(v.m_heatFlux),
         GetDependentPropTableSize(v.m_power), GetDependentPropTableSize(v.m_ambTemperature),
         GetDependentPropTableSize(v.m_htcTCurve), GetDependentPropTableSize(v.m_htcTransient)});
}

bool CProps_EWP::HasPropertiesDialog() const
{
    return true;
}

bool CProps_EWP::EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().RunPropsDialog(*this, component, document, parent,
                                                          nullptr);
}

CWnd* CProps_EWP::CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                         CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().CreatePropsDialog(*this, component, document, parent);
}

bool CProps_EWP::InterceptsSolarRadiation(double& /*transmittance*/) const
{
    // Looks at the flag alone, so a patch at a fixed temperature can shade too. The transmittance
    // is left as the caller set it.
    return m_values.m_bSolar != 0;
}

// A pointer to member serves the const reader and the writer alike, which keeps both on one
// mapping.
CDependentPropImpl CProps_EWP::TValues::*CProps_EWP::ParamMember(int type)
{
    switch (type)
    {
    case kParamOutsideTemperature:
        return &TValues::m_ambTemperature;
    case kParamWallTemperature:
        return &TValues::m_temperature;
    case kParamHeatFlux:
        return &TValues::m_heatFlux;
    case kParamHeatPower:
        return &TValues::m_power;
    case kParamHeatTransferCoefficient:
        return &TValues::m_htcTCurve;
    default:
        return nullptr;
    }
}

bool CProps_EWP::IsParamSupported(int type) const
{
    switch (type)
    {
    case kParamOutsideTemperature:
        return m_values.m_nHeatMode == TYPE_HEAT_TRANSFER && !m_values.m_bGlobalAmbient;
    case kParamWallTemperature:
        return m_values.m_nHeatMode == TYPE_FIXED_TEMPERATURE;
    case kParamHeatFlux:
        return m_values.m_nHeatMode == TYPE_HEAT_FLUX;
    case kParamHeatPower:
        return m_values.m_nHeatMode == TYPE_HEAT_POWER;
    case kParamHeatTransferCoefficient:
        return m_values.m_nHeatMode == TYPE_HEAT_TRANSFER;
    default:
        return false;
    }
}

bool CProps_EWP::GetParamDependent(int type, CDependentPropImpl& value) const
{
    if (type != kParamHeatPower)
        return false;
    value.Assign(m_values.m_power);
    return true;
}

bool CProps_EWP::GetParamValue(int type, double& value) const
{
    const auto member = ParamMember(type);
    if (!member)
        return false;
    // There is no refresh from the document here: type 72 gives the outside temperature as last
    // stored.
    value = (m_values.*member).GetIndependentValue();
    return true;
}

bool CProps_EWP::SetParamDependent(int type, const CDependentPropImpl& value)
{
    if (type != kParamHeatPower)
        return false;
    m_values.m_power.Assign(value);
    return true;
}

bool CProps_EWP::SetParamValue(int type, double value)
{
    // While the patch follows the document, a value set for type 72 lasts only until the next
    // refresh.
    const auto member = ParamMember(type);
    if (!member)
        return false;
    (m_values.*member).SetIndependentValue(value);
    return true;
}

void CProps_EWP::ApplyAmbientTemperature() const
{
    if (m_values.m_nHeatMode != TYPE_HEAT_TRANSFER || !m_values.m_bGlobalAmbient)
        return;
    const IModelDocument* document = GetActiveSorvikDoc();
    double temperature = 0.0;
    // Without an active document, or when it gives no temperature, the last stored value stays.
    if (document && document->GetAmbientTemperature(temperature))
        m_values.m_ambTemperature.SetIndependentValue(temperature);
}
