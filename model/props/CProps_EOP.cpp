// CProps_EOP: the opening's accessors, parameters, copies, equality and archive forms old and
// new.
#include "model/props/CProps_EOP.h"

#include "model/IPropsDialogs.h"
#include "model/props/CFixedSurfacePropImpl.h"
#include "model/props/LoadStaged.h"
#include "model/props/OutsideAir.h"
#include "model/props/PropsArchiveFields.h"
#include "model/props/PropsKindTable.h"

#include <algorithm>

// Keeps the opening's values in one TValues struct and moves them as a block: loading, CopyFrom
// and SetDefaults each end in an assignment to m_values. Serialize writes the newest form itself
// but hands reading to Load, which fills a staged object according to the stored schema. The two
// must keep the same field order, and a new field needs a higher kSchema; VERSIONABLE_SCHEMA lets
// MFC accept the older numbers. The stored word m_nExtraCode has rules of its own: Clone clears it
// and CopyFrom leaves the target's.
IMPLEMENT_SERIAL(CProps_EOP, CModelProps, VERSIONABLE_SCHEMA | CProps_EOP::kSchema)

CProps_EOP::CProps_EOP()
{
    // Inside a constructor the virtual call reaches this class's own SetDefaults. The member
    // initialisers have already run, so an outside temperature that finds no application default
    // stays at 293.15.
    SetDefaults(nullptr);
}

void CProps_EOP::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
    {
        // A direct call knows no stored schema: it reads the newest form.
        const unsigned int schema = std::min(CheckArchiveSchema(ar, kSchema), kSchema);
        // Load fills the staged object, and the second lambda takes over only its m_values, so the
        // fields read from the archive reach this opening in one assignment.
        LoadStaged(
            *this, [&](CProps_EOP& staged) { staged.Load(ar, schema); },
            [this](const CProps_EOP& staged) { m_values = staged.m_values; });
        return;
    }

    const TValues& v = m_values;
    SerializePropsBasePart(ar, kSchema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
    WriteDependentProp(ar, v.m_gaugePressure);
    WriteDependentProp(ar, v.m_ambTemperature);
    WriteDoubles(ar,
                 {v.m_dTurbViscosity, v.m_dTurbIntensity, v.m_dEmissivity, v.m_dSkyTemperature});
    // The sky switch goes before the stored word because Load reads them in that order, the switch
    // from schema 3 on and the word from schema 4 on.
    WriteInt32s(ar, {v.m_bSkyTFromAmbient, v.m_nExtraCode});
}

// Schema 0 carries no base tag and plain doubles; each older form ends earlier.
void CProps_EOP::Load(CArchive& ar, unsigned int schema)
{
    TValues& v = m_values;
    SerializePropsBasePart(ar, schema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
    if (schema == 0)
    {
        ReadPlainDependentProp(ar, v.m_gaugePressure);
        ReadPlainDependentProp(ar, v.m_ambTemperature);
    }
    else
    {
        ReadDependentProp(ar, v.m_gaugePressure);
        ReadDependentProp(ar, v.m_ambTemperature);
    }
    ReadDoubles(ar, {&v.m_dTurbViscosity, &v.m_dTurbIntensity, &v.m_dEmissivity});
    // Both values must be set before the schema tests, since an older archive ends without them. A
    // schema 2 archive, for example, replaces 258.15 with its own sky temperature but leaves the
    // switch at 1, so the outside radiates at the air's temperature.
    v.m_dSkyTemperature = 258.15;
    v.m_bSkyTFromAmbient = 1;
    if (schema >= 2)
        ar >> v.m_dSkyTemperature;
    if (schema >= 3)
        ReadInt32(ar, v.m_bSkyTFromAmbient);
    // There is no test for schema 5, so this function reads the same fields from forms 4 and 5.
    if (schema >= 4)
        ReadInt32(ar, v.m_nExtraCode);
}

CModelProps* CProps_EOP::Clone() const
{
    auto* clone = new CProps_EOP(*this);
    clone->m_values.m_nExtraCode = 0;
    return clone;
}

void CProps_EOP::CopyFrom(const CModelProps& other)
{
    const CProps_EOP* source = DynamicDowncast<CProps_EOP>(&other);
    if (!source || source == this)
        return;
    // The struct assignment would overwrite the word, so it is saved and put back: with 3 here and
    // 7 in the source, this opening keeps 3 and takes the source's other values.
    const int extraCode = m_values.m_nExtraCode;
    m_values = source->m_values;
    m_values.m_nExtraCode = extraCode;
}

void CProps_EOP::SetDefaults(IModelDocument* /*document*/)
{
    TValues defaults;
    // The present outside air goes into the fresh struct first, so a missing application default
    // leaves the opening's own temperature rather than 293.15. Everything else, the stored word
    // included, returns to its initialiser.
    defaults.m_gaugePressure = m_values.m_gaugePressure;
    defaults.m_ambTemperature = m_values.m_ambTemperature;
    SetOutsideAirDefaults(defaults.m_gaugePressure, defaults.m_ambTemperature,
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
    // The reference is to the member itself, so a change made through it changes this opening.
    prop = &m_values.m_ambTemperature;
    return true;
}

bool CProps_EOP::GetAmbientTemperatureProp(TObjRef<IDependentPropConst>& prop) const
{
    prop = m_values.m_ambTemperature.AsConstProp();
    return true;
}

int CProps_EOP::GetMaxTableSize() const
{
    return std::max(GetDependentPropTableSize(m_values.m_gaugePressure),
                    GetDependentPropTableSize(m_values.m_ambTemperature));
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
    // The comparison is exact, with no tolerance. The sky temperature counts even while the switch
    // selects the air's: two openings with the switch at 1 and sky values of 258.15 and 260 are
    // unequal.
    return a.m_bSkyTFromAmbient == b.m_bSkyTFromAmbient &&
           a.m_dSkyTemperature == b.m_dSkyTemperature && a.m_dTurbViscosity == b.m_dTurbViscosity &&
           a.m_dTurbIntensity == b.m_dTurbIntensity;
}

bool CProps_EOP::IsParamSupported(int type) const
{
    return type == kParamOutsidePressure || type == kParamOutsideTemperature;
}

bool CProps_EOP::GetParamValue(int type, double& value) const
{
    if (type == kParamOutsidePressure)
        return GetAbsoluteOutsidePressure(m_values.m_gaugePressure, value);
    if (type == kParamOutsideTemperature)
    {
        value = m_values.m_ambTemperature.GetIndependentValue();
        return true;
    }
    return false;
}

bool CProps_EOP::SetParamValue(int type, double value)
{
    // Type 71 is reported as supported but refused here, because the absolute pressure is derived
    // on reading and has no member to store it in.
    if (type != kParamOutsideTemperature)
        return false;
    m_values.m_ambTemperature.SetIndependentValue(value);
    return true;
}
