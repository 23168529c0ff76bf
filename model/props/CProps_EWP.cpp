// CProps_EWP: the wall patch's accessors, its outside temperature that may follow the
// document, its parameters, copies for solver pieces and archive forms old and new.
#include "model/props/CProps_EWP.h"

#include "model/ActiveDocument.h"
#include "model/props/CScalarPropImpl.h"
#include "model/props/CSurfacePropImpl.h"
#include "model/IDefaultDocSettings.h"
#include "model/IModelDocument.h"
#include "model/IPropsDialogs.h"
#include "model/props/PropsArchiveFields.h"
#include "model/props/PropsKindTable.h"

#include <algorithm>
#include <initializer_list>

IMPLEMENT_SERIAL(CProps_EWP, CModelProps, VERSIONABLE_SCHEMA | CProps_EWP::kSchema)

CProps_EWP::CProps_EWP()
{
    SetDefaults(nullptr);
}

void CProps_EWP::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
    {
        // A direct call knows no stored schema: it reads the newest form.
        const unsigned int schema = std::min(CheckArchiveSchema(ar, kSchema), kSchema);
        // Read into a copy, so that a damaged file leaves this set as it was.
        CProps_EWP staged(*this);
        staged.Load(ar, schema);
        m_values = staged.m_values;
        return;
    }

    const TValues& v = m_values;
    SerializePropsBasePart(ar, kSchema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
    WriteInt32(ar, v.type);
    for (const CDependentPropImpl* value : std::initializer_list<const CDependentPropImpl*>{
             &v.temperature, &v.heatFlux, &v.power, &v.ambientTemperature})
        WriteDependentProp(ar, *value);
    WriteDoubles(ar, {v.emissivity, v.solarAbsorptivity});
    WriteInt32s(ar, {v.useDocumentAmbient, v.solarEnabled, v.htcDependence});
    WriteDependentProp(ar, v.htc);
    WriteDependentProp(ar, v.htcVsTime);
    WriteInt32(ar, v.radiationToAmbient);
}

// Schemas 0 and 1 carry no base tag and plain doubles; up to 5 one coefficient h stands for
// both heat transfer coefficients. Each older form ends earlier.
void CProps_EWP::Load(CArchive& ar, unsigned int schema)
{
    TValues& v = m_values;
    SerializePropsBasePart(ar, schema <= 1 ? 0 : schema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
    ReadInt32(ar, v.type);

    double h = 0.0;
    if (schema <= 1)
    {
        ReadPlainDependentProp(ar, v.temperature);
        ReadPlainDependentProp(ar, v.heatFlux);
        ar >> h;
        ReadPlainDependentProp(ar, v.ambientTemperature);
        if (schema == 1)
            ReadPlainDependentProp(ar, v.power);
        else
            v.power.Assign(CDependentPropImpl(0.0));
    }
    else
    {
        for (CDependentPropImpl* value :
             {&v.temperature, &v.heatFlux, &v.power, &v.ambientTemperature})
            ReadDependentProp(ar, *value);
        if (schema <= 5)
            ar >> h;
    }
    ar >> v.emissivity;

    v.solarAbsorptivity = 0.9;
    v.useDocumentAmbient = 0;
    v.solarEnabled = 1;
    v.radiationToAmbient = 0;
    if (schema >= 3)
        ar >> v.solarAbsorptivity;
    if (schema >= 4)
        ReadInt32(ar, v.useDocumentAmbient);
    if (schema >= 5)
        ReadInt32(ar, v.solarEnabled);
    if (schema <= 5)
    {
        v.htcDependence = 0;
        v.htc.Assign(CDependentPropImpl(h));
        v.htcVsTime.Assign(CDependentPropImpl(h));
        return;
    }
    ReadInt32(ar, v.htcDependence);
    ReadDependentProp(ar, v.htc);
    ReadDependentProp(ar, v.htcVsTime);
    if (schema >= 7)
        ReadInt32(ar, v.radiationToAmbient);
}

CModelProps* CProps_EWP::Clone() const
{
    return new CProps_EWP(*this);
}

void CProps_EWP::CopyFrom(const CModelProps& other)
{
    const CProps_EWP* source = DynamicDowncast<CProps_EWP>(&other);
    if (source && source != this)
        m_values = source->m_values;
}

void CProps_EWP::SetDefaults(IModelDocument* document)
{
    TValues defaults;
    defaults.ambientTemperature = m_values.ambientTemperature;
    double temperature = 0.0;
    if (document && document->GetAmbientTemperature(temperature))
        defaults.ambientTemperature.Assign(CDependentPropImpl(temperature));
    else if (TRegistry<const IDefaultDocSettings>::IsRegistered())
        defaults.ambientTemperature.Assign(CDependentPropImpl(
            TRegistry<const IDefaultDocSettings>::Get().GetAmbientTemperature()));
    m_values = defaults;
}

int CProps_EWP::GetTypeCode() const
{
    return PROPS_EWP;
}

bool CProps_EWP::GetHeatPowerProp(TObjRef<IDependentProp>& prop)
{
    prop.Clear();
    if (m_values.type != TYPE_HEAT_POWER)
        return false;
    prop = &m_values.power;
    return true;
}

bool CProps_EWP::GetHeatPowerProp(TObjRef<IDependentPropConst>& prop) const
{
    prop.Clear();
    if (m_values.type != TYPE_HEAT_POWER)
        return false;
    prop = m_values.power.AsConstProp();
    return true;
}

bool CProps_EWP::GetEmissivityProp(TObjRef<ISurfaceProp>& prop)
{
    prop = new CSurfacePropImpl(&m_values.emissivity, &m_values.emissivity);
    return true;
}

bool CProps_EWP::GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const
{
    prop = new CSurfacePropConstImpl(&m_values.emissivity, &m_values.emissivity);
    return true;
}

bool CProps_EWP::GetAmbientTemperatureProp(TObjRef<IDependentProp>& prop)
{
    prop.Clear();
    switch (m_values.type)
    {
    case TYPE_HEAT_TRANSFER:
        ApplyAmbientTemperature();
        prop = &m_values.ambientTemperature;
        return true;
    case TYPE_FIXED_TEMPERATURE:
        prop = &m_values.temperature;
        return true;
    default:
        return false;
    }
}

bool CProps_EWP::GetAmbientTemperatureProp(TObjRef<IDependentPropConst>& prop) const
{
    prop.Clear();
    switch (m_values.type)
    {
    case TYPE_HEAT_TRANSFER:
        ApplyAmbientTemperature();
        prop = m_values.ambientTemperature.AsConstProp();
        return true;
    case TYPE_FIXED_TEMPERATURE:
        prop = m_values.temperature.AsConstProp();
        return true;
    default:
        return false;
    }
}

bool CProps_EWP::GetSolarAbsorptivityProp(TObjRef<IScalarProp>& prop)
{
    prop.Clear();
    if (m_values.type == TYPE_FIXED_TEMPERATURE || !m_values.solarEnabled)
        return false;
    prop = new CScalarPropImpl(&m_values.solarAbsorptivity);
    return true;
}

bool CProps_EWP::GetSolarAbsorptivityProp(TObjRef<IScalarPropConst>& prop) const
{
    prop.Clear();
    if (m_values.type == TYPE_FIXED_TEMPERATURE || !m_values.solarEnabled)
        return false;
    prop = new CScalarPropConstImpl(&m_values.solarAbsorptivity);
    return true;
}

bool CProps_EWP::CloneTransformed(CCompObj* /*component*/, const CTransform& /*placement*/,
                                  double fraction, ObjRefHolder<CModelProps>& clone)
{
    if (m_values.type != TYPE_HEAT_POWER || m_values.power.IsZero() || fraction == 1.0)
    {
        clone.Assign(this);
        return false;
    }
    ObjRefHolder<CModelProps> copy(Clone());
    static_cast<CProps_EWP*>(copy.Get())
        ->m_values.power.AssignScaled(m_values.power, fraction, 1.0);
    clone = std::move(copy);
    return true;
}

int CProps_EWP::GetMaxTableSize() const
{
    const TValues& v = m_values;
    return std::max({GetDependentPropTableSize(v.temperature),
                     GetDependentPropTableSize(v.heatFlux), GetDependentPropTableSize(v.power),
                     GetDependentPropTableSize(v.ambientTemperature),
                     GetDependentPropTableSize(v.htc), GetDependentPropTableSize(v.htcVsTime)});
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
    return m_values.solarEnabled != 0;
}

CDependentPropImpl CProps_EWP::TValues::*CProps_EWP::ParamMember(int type)
{
    switch (type)
    {
    case kParamOutsideTemperature:
        return &TValues::ambientTemperature;
    case kParamWallTemperature:
        return &TValues::temperature;
    case kParamHeatFlux:
        return &TValues::heatFlux;
    case kParamHeatPower:
        return &TValues::power;
    case kParamHeatTransferCoefficient:
        return &TValues::htc;
    default:
        return nullptr;
    }
}

bool CProps_EWP::IsParamSupported(int type) const
{
    switch (type)
    {
    case kParamOutsideTemperature:
        return m_values.type == TYPE_HEAT_TRANSFER && !m_values.useDocumentAmbient;
    case kParamWallTemperature:
        return m_values.type == TYPE_FIXED_TEMPERATURE;
    case kParamHeatFlux:
        return m_values.type == TYPE_HEAT_FLUX;
    case kParamHeatPower:
        return m_values.type == TYPE_HEAT_POWER;
    case kParamHeatTransferCoefficient:
        return m_values.type == TYPE_HEAT_TRANSFER;
    default:
        return false;
    }
}

bool CProps_EWP::GetParamDependent(int type, CDependentPropImpl& value) const
{
    if (type != kParamHeatPower)
        return false;
    value.Assign(m_values.power);
    return true;
}

bool CProps_EWP::GetParamValue(int type, double& value) const
{
    const auto member = ParamMember(type);
    if (!member)
        return false;
    value = (m_values.*member).GetIndependentValue();
    return true;
}

bool CProps_EWP::SetParamDependent(int type, const CDependentPropImpl& value)
{
    if (type != kParamHeatPower)
        return false;
    m_values.power.Assign(value);
    return true;
}

bool CProps_EWP::SetParamValue(int type, double value)
{
    const auto member = ParamMember(type);
    if (!member)
        return false;
    (m_values.*member).SetIndependentValue(value);
    return true;
}

void CProps_EWP::ApplyAmbientTemperature() const
{
    if (m_values.type != TYPE_HEAT_TRANSFER || !m_values.useDocumentAmbient)
        return;
    const IModelDocument* document = GetActiveSorvikDoc();
    double temperature = 0.0;
    if (document && document->GetAmbientTemperature(temperature))
        m_values.ambientTemperature.SetIndependentValue(temperature);
}
