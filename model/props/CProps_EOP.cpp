// CProps_EOP: the opening's accessors, parameters, copies, equality and archive forms old and
// new.
#include "model/props/CProps_EOP.h"

#include "model/props/CFixedSurfacePropImpl.h"
#include "model/IPropsDialogs.h"
#include "model/props/OutsideAir.h"
#include "model/props/PropsArchiveFields.h"
#include "model/props/PropsKindTable.h"

#include <algorithm>

IMPLEMENT_SERIAL(CProps_EOP, CModelProps, VERSIONABLE_SCHEMA | CProps_EOP::kSchema)

CProps_EOP::CProps_EOP()
{
    SetDefaults(nullptr);
}

void CProps_EOP::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
    {
        // A direct call knows no stored schema: it reads the newest form.
        const unsigned int schema = std::min(CheckArchiveSchema(ar, kSchema), kSchema);
        // Read into a copy, so that a damaged file leaves this set as it was.
        CProps_EOP staged(*this);
        staged.Load(ar, schema);
        m_values = staged.m_values;
        return;
    }

    const TValues& v = m_values;
    SerializePropsBasePart(ar, kSchema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
    WriteDependentProp(ar, v.gaugePressure);
    WriteDependentProp(ar, v.ambientTemperature);
    WriteDoubles(ar, {v.turbulence, v.turbulenceModel1, v.emissivity, v.skyTemperature});
    WriteInt32s(ar, {v.useAmbientForRadiation, v.extraCode});
}

// Schema 0 carries no base tag and plain doubles; each older form ends earlier.
void CProps_EOP::Load(CArchive& ar, unsigned int schema)
{
    TValues& v = m_values;
    SerializePropsBasePart(ar, schema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
    if (schema == 0)
    {
        ReadPlainDependentProp(ar, v.gaugePressure);
        ReadPlainDependentProp(ar, v.ambientTemperature);
    }
    else
    {
        ReadDependentProp(ar, v.gaugePressure);
        ReadDependentProp(ar, v.ambientTemperature);
    }
    ReadDoubles(ar, {&v.turbulence, &v.turbulenceModel1, &v.emissivity});
    v.skyTemperature = 258.15;
    v.useAmbientForRadiation = 1;
    if (schema >= 2)
        ar >> v.skyTemperature;
    if (schema >= 3)
        ReadInt32(ar, v.useAmbientForRadiation);
    if (schema >= 4)
        ReadInt32(ar, v.extraCode);
}

CModelProps* CProps_EOP::Clone() const
{
    auto* clone = new CProps_EOP(*this);
    clone->m_values.extraCode = 0;
    return clone;
}

void CProps_EOP::CopyFrom(const CModelProps& other)
{
    const CProps_EOP* source = DynamicDowncast<CProps_EOP>(&other);
    if (!source || source == this)
        return;
    const int extraCode = m_values.extraCode;
    m_values = source->m_values;
    m_values.extraCode = extraCode;
}

void CProps_EOP::SetDefaults(IModelDocument* /*document*/)
{
    TValues defaults;
    defaults.gaugePressure = m_values.gaugePressure;
    defaults.ambientTemperature = m_values.ambientTemperature;
    SetOutsideAirDefaults(defaults.gaugePressure, defaults.ambientTemperature,
                          EMissingAirDefaults::ZeroGaugePressure);
    m_values = defaults;
}

int CProps_EOP::GetTypeCode() const
{
    return PROPS_EOP;
}

bool CProps_EOP::GetEmissivityProp(TObjRef<ISurfaceProp>& prop)
{
    prop = new CFixedSurfacePropImpl(1.0);
    return true;
}

bool CProps_EOP::GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const
{
    prop = new CFixedSurfacePropImpl(1.0);
    return true;
}

bool CProps_EOP::GetAmbientTemperatureProp(TObjRef<IDependentProp>& prop)
{
    prop = &m_values.ambientTemperature;
    return true;
}

bool CProps_EOP::GetAmbientTemperatureProp(TObjRef<IDependentPropConst>& prop) const
{
    prop = m_values.ambientTemperature.AsConstProp();
    return true;
}

int CProps_EOP::GetMaxTableSize() const
{
    return std::max(GetDependentPropTableSize(m_values.gaugePressure),
                    GetDependentPropTableSize(m_values.ambientTemperature));
}

bool CProps_EOP::HasPropertiesDialog() const
{
    return true;
}

bool CProps_EOP::EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().RunPropsDialog(*this, component, document, parent,
                                                          nullptr);
}

CWnd* CProps_EOP::CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                         CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().CreatePropsDialog(*this, component, document, parent);
}

// The gauge pressure, the emissivity member and the stored word take no part.
bool CProps_EOP::IsEqual(const CModelProps& other) const
{
    if (!CModelProps::IsEqual(other))
        return false;
    const CProps_EOP* source = DynamicDowncast<CProps_EOP>(&other);
    if (!source)
        return false;
    const TValues& a = m_values;
    const TValues& b = source->m_values;
    return a.useAmbientForRadiation == b.useAmbientForRadiation &&
           a.skyTemperature == b.skyTemperature && a.turbulence == b.turbulence &&
           a.turbulenceModel1 == b.turbulenceModel1;
}

bool CProps_EOP::IsParamSupported(int type) const
{
    return type == kParamOutsidePressure || type == kParamOutsideTemperature;
}

bool CProps_EOP::GetParamValue(int type, double& value) const
{
    if (type == kParamOutsidePressure)
        return GetAbsoluteOutsidePressure(m_values.gaugePressure, value);
    if (type == kParamOutsideTemperature)
    {
        value = m_values.ambientTemperature.GetIndependentValue();
        return true;
    }
    return false;
}

bool CProps_EOP::SetParamValue(int type, double value)
{
    if (type != kParamOutsideTemperature)
        return false;
    m_values.ambientTemperature.SetIndependentValue(value);
    return true;
}
