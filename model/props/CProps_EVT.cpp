// CProps_EVT: the enclosure vent's accessors, parameters, copies, equality, archive forms old
// and new, and its open-area ratio and loss coefficients.
#include "model/props/CProps_EVT.h"

#include "model/IModelDocument.h"
#include "model/IPropsDialogs.h"
#include "model/props/CScalarPropImpl.h"
#include "model/props/CSurfacePropImpl.h"
#include "model/props/LoadStaged.h"
#include "model/props/OutsideAir.h"
#include "model/props/PropsArchiveFields.h"
#include "model/props/PropsKindTable.h"
#include "model/props/SolidPropsCommon.h"

#include <algorithm>

// Keeps the vent's values in one TValues struct, whose base part describes the flow resistance and
// does the open-area and loss calculations that the methods at the end forward to. Loading,
// CopyFrom and SetDefaults each end in an assignment to m_values, and Load turns any older archive
// form into the present fields. The resistance type decides which ratio is in force and whether
// the custom filter's table counts. The solar switch decides whether an absorptivity is offered.
// The stored word extraCode belongs to the single object and is not passed on by Clone or
// CopyFrom.
IMPLEMENT_SERIAL(CProps_EVT, CModelProps, VERSIONABLE_SCHEMA | CProps_EVT::kSchema)

CProps_EVT::CProps_EVT()
{
    // No document is passed, so the room-model test cannot succeed: a new vent keeps the type
    // TValues gives it until SetDefaults is called with a document.
    SetDefaults(nullptr);
}

void CProps_EVT::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
    {
        // A direct call knows no stored schema: it reads the newest form.
        const unsigned int schema = std::min(CheckArchiveSchema(ar, kSchema), kSchema);
        // The archive is read into the staged vent, whose m_values then replace this vent's in one
        // assignment.
        LoadStaged(
            *this, [&](CProps_EVT& staged) { staged.Load(ar, schema); },
            [this](const CProps_EVT& staged) { m_values = staged.m_values; });
        return;
    }

    const TValues& v = m_values;
    SerializePropsBasePart(ar, kSchema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
    WriteDoubles(ar, {v.thickness, v.conductivity});
    WriteDependentProp(ar, v.gaugePressure);
    WriteDependentProp(ar, v.ambientTemperature);
    WriteDoubles(ar, {v.turbulence, v.turbulenceModel1, v.inertialResistance, v.permeability,
                      v.legacyOpenRatio, v.emissivity});
    // This block must stay between the emissivity and the solar absorptivity, where Load expects
    // it. The thickness, the legacy ratio and the slat angle also belong to the base struct but
    // are written apart, at the places where Load reads them.
    v.WriteResistanceFields(ar);
    ar << v.solarAbsorptivity;
    WriteInt32(ar, v.extraCode);
    ar << v.slatAngle;
    WriteInt32(ar, v.solarEnabled);
    ar << v.solarTransmittance;
}

// Each older form ends earlier; the values it lacks take what the vent's fields meant then.
void CProps_EVT::Load(CArchive& ar, unsigned int schema)
{
    TValues& v = m_values;
    SerializePropsBasePart(ar, schema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
    ReadDoubles(ar, {&v.thickness, &v.conductivity});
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
    ReadDoubles(ar, {&v.turbulence, &v.turbulenceModel1, &v.inertialResistance, &v.permeability,
                     &v.legacyOpenRatio, &v.emissivity});
    // These three are set before the early return below, so that even the oldest forms leave them
    // defined: no slat angle, taking part in the solar load, and letting no sunlight through.
    v.slatAngle = 0.0;
    v.solarEnabled = 1;
    v.solarTransmittance = 0.0;
    if (schema <= 1)
    {
        // Forms 0 and 1 end with the emissivity and carry no resistance block, so this call stands
        // in for it. It comes after the doubles, which include the inertial resistance and
        // permeability, have been read.
        v.SetCoefficientsOnly();
        v.solarAbsorptivity = 0.9;
        return;
    }

    // The resistance block has a form of its own: the flag is false for archives of schema 2 and 3
    // and true from 4 on.
    v.ReadResistanceFields(ar, schema >= 4);
    v.solarAbsorptivity = 0.9;
    if (schema >= 3)
        ar >> v.solarAbsorptivity;
    if (schema >= 5)
        ReadInt32(ar, v.extraCode);
    if (schema >= 6)
        ar >> v.slatAngle;
    if (schema >= 8)
        ReadInt32(ar, v.solarEnabled);
    // Each test adds what its form appended, so their order is the archive's order. A schema 6
    // archive stops after the slat angle and keeps the switch at 1 and the transmittance at 0;
    // schema 7 has no test and gives the same fields.
    if (schema >= 9)
        ar >> v.solarTransmittance;
}

CModelProps* CProps_EVT::Clone() const
{
    auto* clone = new CProps_EVT(*this);
    // The copy constructor has taken the word along, so it is cleared afterwards: a vent holding 7
    // yields a clone holding 0.
    clone->m_values.extraCode = 0;
    return clone;
}

void CProps_EVT::CopyFrom(const CModelProps& other)
{
    const CProps_EVT* source = DynamicDowncast<CProps_EVT>(&other);
    if (!source || source == this)
        return;
    // Saved across the struct assignment, so this vent keeps its own word whatever the source
    // holds.
    const int extraCode = m_values.extraCode;
    m_values = source->m_values;
    m_values.extraCode = extraCode;
}

void CProps_EVT::SetDefaults(IModelDocument* document)
{
    TValues defaults;
    // Carrying the present outside air over lets the temperature survive when the application's
    // defaults are missing; the other values return to their initialisers.
    defaults.gaugePressure = m_values.gaugePressure;
    defaults.ambientTemperature = m_values.ambientTemperature;
    SetOutsideAirDefaults(defaults.gaugePressure, defaults.ambientTemperature,
                          EMissingAirDefaults::ZeroGaugePressure);
    // A null document counts as no room model, so the type from TValues stays.
    if (document && document->IsRoomModel())
        defaults.type = RESISTANCE_GRILLE;
    m_values = defaults;
}

int CProps_EVT::GetTypeCode() const
{
    return PROPS_EVT;
}

bool CProps_EVT::GetThicknessProp(TObjRef<IScalarProp>& prop)
{
    // The property works on the member's address, so writing through it changes this vent, and it
    // must not be used after the vent is gone.
    prop = new CScalarPropImpl(&m_values.thickness);
    return true;
}

bool CProps_EVT::GetThicknessProp(TObjRef<IScalarPropConst>& prop) const
{
    prop = new CScalarPropConstImpl(&m_values.thickness);
    return true;
}

bool CProps_EVT::GetEmissivityProp(TObjRef<ISurfaceProp>& prop)
{
    // Both sides get the address of the same double, so they cannot differ: setting one side's
    // emissivity sets the other's.
    prop = new CSurfacePropImpl(&m_values.emissivity, &m_values.emissivity);
    return true;
}

bool CProps_EVT::GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const
{
    prop = new CSurfacePropConstImpl(&m_values.emissivity, &m_values.emissivity);
    return true;
}

bool CProps_EVT::GetAmbientTemperatureProp(TObjRef<IDependentProp>& prop)
{
    prop = &m_values.ambientTemperature;
    return true;
}

bool CProps_EVT::GetAmbientTemperatureProp(TObjRef<IDependentPropConst>& prop) const
{
    prop = m_values.ambientTemperature.AsConstProp();
    return true;
}

bool CProps_EVT::GetConductivityProp(TObjRef<IScalarProp>& prop, bool /*smallest*/)
{
    prop = new CScalarPropImpl(&m_values.conductivity);
    return true;
}

bool CProps_EVT::GetConductivityProp(TObjRef<IScalarPropConst>& prop, bool /*smallest*/) const
{
    prop = new CScalarPropConstImpl(&m_values.conductivity);
    return true;
}

bool CProps_EVT::GetSolarAbsorptivityProp(TObjRef<IScalarProp>& prop)
{
    // Cleared before the test, so a caller that passes in a used reference does not keep the old
    // property when the answer is false.
    prop.Clear();
    if (!m_values.solarEnabled)
        return false;
    prop = new CScalarPropImpl(&m_values.solarAbsorptivity);
    return true;
}

bool CProps_EVT::GetSolarAbsorptivityProp(TObjRef<IScalarPropConst>& prop) const
{
    prop.Clear();
    if (!m_values.solarEnabled)
        return false;
    prop = new CScalarPropConstImpl(&m_values.solarAbsorptivity);
    return true;
}

int CProps_EVT::GetMaxTableSize() const
{
    int size = std::max(GetDependentPropTableSize(m_values.gaugePressure),
                        GetDependentPropTableSize(m_values.ambientTemperature));
    // The flow-rate table counts only while the custom filter is in force. With table sizes 3 and
    // 5 for the outside air and 20 for the flow rate, the result is 20 for a custom filter and 5
    // for any other type.
    if (m_values.type == RESISTANCE_CUSTOM_FILTER)
        size = std::max(size, GetDependentPropTableSize(m_values.customFlowRate));
    return size;
}

bool CProps_EVT::HasPropertiesDialog() const
{
    return true;
}

bool CProps_EVT::EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().RunPropsDialog(*this, component, document, parent,
                                                          nullptr);
}

CWnd* CProps_EVT::CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                         CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().CreatePropsDialog(*this, component, document, parent);
}

// The gauge pressure, slat angle, solar switch and transmittance, the stored word and the
// failed-fan mark take no part.
bool CProps_EVT::IsEqual(const CModelProps& other) const
{
    if (!CModelProps::IsEqual(other))
        return false;
    const CProps_EVT* source = DynamicDowncast<CProps_EVT>(&other);
    if (!source)
        return false;
    const TValues& a = m_values;
    const TValues& b = source->m_values;
    // Both turbulence levels are compared, exactly, although the document's turbulence model uses
    // just one of them.
    return a.IsResistanceEqual(b) && a.turbulence == b.turbulence &&
           a.turbulenceModel1 == b.turbulenceModel1;
}

bool CProps_EVT::InterceptsSolarRadiation(double& transmittance) const
{
    // Written even when the answer is false, so callers must test the result before using the
    // transmittance.
    transmittance = m_values.solarTransmittance;
    return m_values.solarEnabled != 0;
}

bool CProps_EVT::IsParamSupported(int type) const
{
    return type == kParamOutsidePressure || type == kParamOutsideTemperature;
}

bool CProps_EVT::GetParamValue(int type, double& value) const
{
    // The range test relies on the three conductivity types being consecutive; each direction
    // reads the same single value.
    if (type >= kParamConductivityX && type <= kParamConductivityZ)
    {
        value = m_values.conductivity;
        return true;
    }
    if (type == kParamOutsidePressure)
        return GetAbsoluteOutsidePressure(m_values.gaugePressure, value);
    if (type == kParamOutsideTemperature)
    {
        value = m_values.ambientTemperature.GetIndependentValue();
        return true;
    }
    return false;
}

bool CProps_EVT::SetParamValue(int type, double value)
{
    // Conductivity and outside pressure can be read as parameters but not set; both are refused
    // here and leave the vent unchanged.
    if (type != kParamOutsideTemperature)
        return false;
    m_values.ambientTemperature.SetIndependentValue(value);
    return true;
}

bool CProps_EVT::GetOpenAreaRatio(const IModelDocument* document, double& ratio) const
{
    return m_values.GetOpenAreaRatio(document, ratio);
}

bool CProps_EVT::GetOpenAreaRatioInForce(const IModelDocument* document, double& ratio) const
{
    switch (m_values.type)
    {
    case RESISTANCE_LIBRARY_FILTER:
        ratio = m_values.libOpenRatio;
        return true;
    case RESISTANCE_CUSTOM_FILTER:
        ratio = m_values.customOpenRatio;
        return true;
    case RESISTANCE_PERFORATED_PLATE:
        ratio = m_values.plateOpenRatio;
        return true;
    case RESISTANCE_GRILLE:
        // The only case that can fail. A grille's ratio is calculated from its slats and needs the
        // document, while the filter, plate and coefficient types return a stored number.
        return GetOpenAreaRatio(document, ratio);
    case RESISTANCE_COEFFICIENTS:
        ratio = m_values.expertOpenRatio;
        return true;
    default:
        // An unknown type still answers true, so the caller cannot tell this 0.5 from a stored
        // ratio.
        ratio = 0.5;
        return true;
    }
}

bool CProps_EVT::GetPlateLossCoefficient(const IModelDocument* document, double& coefficient) const
{
    return m_values.GetPlateLossCoefficient(document, coefficient);
}

bool CProps_EVT::GetGrilleLossCoefficient(const IModelDocument* document, double componentWidth,
                                          double& coefficient) const
{
    // The width matters to the grille alone, which is why the plate's counterpart takes none. On
    // false the coefficient keeps the caller's earlier value, so the result has to be checked
    // first.
    return m_values.GetGrilleLossCoefficient(document, componentWidth, coefficient);
}
