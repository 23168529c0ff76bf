// CProps_CTR: the contact resistance's archive form, copies, accessors, parameters and its
// effective conductivity.
#include "model/props/CProps_CTR.h"

#include "model/props/CScalarPropImpl.h"
#include "model/IDefaultDocSettings.h"
#include "model/IGlobalSettings.h"
#include "model/IModelDocument.h"
#include "model/IPropsDialogs.h"
#include "model/props/PropsKindTable.h"

#include "foundation/TBox3D.h"

#include "platform/CArchive.h"

#include <cmath>
#include <cstdint>

// Turns a contact layer's stored values into the single conductivity it has as a plate, and
// handles their archive form, copies and editing. The contact type steers the work: it picks which
// conductivity the accessors expose and which formula GetEffectiveConductivity applies. Values
// that the current type does not use are still stored, copied and compared, so switching the type
// and back loses nothing. The document form of GetEffectiveConductivity only finds the fluid and
// the face area, then passes them to the numeric form.
IMPLEMENT_SERIAL(CProps_CTR, CModelProps, VERSIONABLE_SCHEMA | CProps_CTR::kSchema)

namespace
{
/// Air at the built-in ambient temperature (293.15 K), for a layer outside any document.
double DefaultFluidConductivity()
{
    // A power law in the absolute temperature: 293.15 / 273 is about 1.074, raised to 0.82 about
    // 1.060, which gives about 0.0259 W/(m·K).
    return 0.0244 * std::pow(293.15 / 273.0, 0.82);
}

/// The face of the box normal to the axis.
double FaceArea(const TBox3D& box, int normalAxis)
{
    // The face is the product of the two sizes across the axis: for a box of 2 by 3 by 4, axis 0
    // gives 12, axis 1 gives 8, and axis 2, like any other number, gives 6.
    const TPoint3D size = box.GetSize();
    switch (normalAxis)
    {
    case 0:
        return size.y * size.z;
    case 1:
        return size.z * size.x;
    default:
        return size.x * size.y;
    }
}
} // namespace

CProps_CTR::CProps_CTR()
{
    // The member initialisers leave both conductivities at zero; this call fills them from the
    // application's defaults, so the settings must be registered before a set is constructed.
    // Within a constructor the call reaches this class's own version, even for a derived object.
    SetDefaults(nullptr);
}

void CProps_CTR::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        SerializePropsBasePart(ar, kSchema, RUNTIME_CLASS(CModelProps),
                               [&] { CModelProps::Serialize(ar); });
        ar << static_cast<std::int32_t>(m_nContactType) << m_leadArea << m_resistivity
           << m_leadConductivity << m_interfaceConductivity << m_thickness;
        return;
    }
    CheckArchiveSchema(ar, kSchema);
    // The only form carries the base tag, so it is read as for a tagged schema.
    SerializePropsBasePart(ar, 1, RUNTIME_CLASS(CModelProps), [&] { CModelProps::Serialize(ar); });
    std::int32_t type = 0;
    // Filled in stored order, which is not the order in which the members are declared: the
    // thickness comes last. The members are assigned only after every read is through.
    double values[5] = {};
    ar >> type;
    for (double& value : values)
        ar >> value;
    m_nContactType = type;
    m_leadArea = values[0];
    m_resistivity = values[1];
    m_leadConductivity = values[2];
    m_interfaceConductivity = values[3];
    m_thickness = values[4];
}

CModelProps* CProps_CTR::Clone() const
{
    return new CProps_CTR(*this);
}

void CProps_CTR::CopyFrom(const CModelProps& other)
{
    // A set of another kind changes nothing here.
    if (const CProps_CTR* source = DynamicDowncast<CProps_CTR>(&other))
    {
        m_nContactType = source->m_nContactType;
        m_thickness = source->m_thickness;
        m_leadConductivity = source->m_leadConductivity;
        m_interfaceConductivity = source->m_interfaceConductivity;
        m_leadArea = source->m_leadArea;
        m_resistivity = source->m_resistivity;
    }
}

void CProps_CTR::SetDefaults(IModelDocument* /*document*/)
{
    const double conductivity = TRegistry<const IDefaultDocSettings>::Get().GetSolidConductivity();
    m_nContactType = CONTACT_LEADS;
    m_thickness = kDefaultThickness;
    m_leadConductivity = conductivity;
    m_interfaceConductivity = conductivity;
    m_leadArea = kDefaultLeadArea;
    m_resistivity = kDefaultResistivity;
}

int CProps_CTR::GetTypeCode() const
{
    return PROPS_CTR;
}

bool CProps_CTR::GetThicknessProp(TObjRef<IScalarProp>& prop)
{
    prop = new CScalarPropImpl(&m_thickness);
    return true;
}

bool CProps_CTR::GetThicknessProp(TObjRef<IScalarPropConst>& prop) const
{
    prop = new CScalarPropConstImpl(&m_thickness);
    return true;
}

// One switch serves both const and non-const sets: the return type follows Self, so a const set
// yields a pointer to const. The thickness appears in the declaration only to supply that type.
template <class Self>
auto CProps_CTR::ConductivityMemberOf(Self& self) -> decltype(&self.m_thickness)
{
    switch (self.m_nContactType)
    {
    case CONTACT_LEADS:
        return &self.m_leadConductivity;
    case CONTACT_INTERFACE_MATERIAL:
        return &self.m_interfaceConductivity;
    default:
        return nullptr;
    }
}

bool CProps_CTR::GetConductivityProp(TObjRef<IScalarProp>& prop, bool /*smallest*/)
{
    // For a given resistivity or an air gap the pointer is null; the caller's reference is then
    // cleared as well, so no earlier property stays behind when the result is false.
    double* member = ConductivityMemberOf(*this);
    prop = member ? new CScalarPropImpl(member) : nullptr;
    return member != nullptr;
}

bool CProps_CTR::GetConductivityProp(TObjRef<IScalarPropConst>& prop, bool /*smallest*/) const
{
    const double* member = ConductivityMemberOf(*this);
    prop = member ? new CScalarPropConstImpl(member) : nullptr;
    return member != nullptr;
}

bool CProps_CTR::IsConductivityZero() const
{
    // Types without a conductivity member answer false, whatever their effective conductivity
    // comes to.
    const double* member = ConductivityMemberOf(*this);
    return member && *member == 0.0;
}

bool CProps_CTR::HasPropertiesDialog() const
{
    return true;
}

bool CProps_CTR::EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().RunPropsDialog(*this, component, document, parent,
                                                          nullptr);
}

CWnd* CProps_CTR::CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                         CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().CreatePropsDialog(*this, component, document, parent);
}

bool CProps_CTR::IsEqual(const CModelProps& other) const
{
    // The thickness is compared by the base, through its accessor.
    if (!CModelProps::IsEqual(other))
        return false;
    // The values that the contact type leaves unused count too: two air gaps with different lead
    // areas are not equal.
    const CProps_CTR* source = DynamicDowncast<CProps_CTR>(&other);
    return source && m_leadArea == source->m_leadArea && m_resistivity == source->m_resistivity &&
           m_interfaceConductivity == source->m_interfaceConductivity &&
           m_leadConductivity == source->m_leadConductivity &&
           m_nContactType == source->m_nContactType;
}

bool CProps_CTR::IsParamSupported(int type) const
{
    // The range test relies on the four parameter numbers being consecutive, 65 to 68.
    return type >= kParamLeadArea && type <= kParamInterfaceConductivity;
}

bool CProps_CTR::GetParamValue(int type, double& value) const
{
    switch (type)
    {
    case kParamLeadArea:
        value = m_leadArea;
        return true;
    case kParamLeadConductivity:
        value = m_leadConductivity;
        return true;
    case kParamResistivity:
        value = m_resistivity;
        return true;
    case kParamInterfaceConductivity:
        value = m_interfaceConductivity;
        return true;
    default:
        return false;
    }
}

bool CProps_CTR::SetParamValue(int type, double value)
{
    double* member = nullptr;
    switch (type)
    {
    case kParamLeadArea:
        member = &m_leadArea;
        break;
    case kParamLeadConductivity:
        member = &m_leadConductivity;
        break;
    // The resistivity is stored as given and returns at once; the other three only choose their
    // member here and pass the sign test below before anything is written.
    case kParamResistivity:
        m_resistivity = value;
        return true;
    case kParamInterfaceConductivity:
        member = &m_interfaceConductivity;
        break;
    default:
        return false;
    }
    // Written so that NaN is refused too.
    if (!(value >= 0.0))
        return false;
    *member = value;
    return true;
}

double CProps_CTR::GetEffectiveConductivity(const IModelDocument* document,
                                            const TBox3D& elementBox, int normalAxis) const
{
    // Both a missing document and one without global settings lead to the built-in air value.
    const IGlobalSettings* settings = document ? document->GetGlobalSettings() : nullptr;
    const double fluidConductivity =
        settings ? settings->GetFluidConductivity() : DefaultFluidConductivity();
    return GetEffectiveConductivity(fluidConductivity, FaceArea(elementBox, normalAxis));
}

double CProps_CTR::GetEffectiveConductivity(double fluidConductivity, double faceArea) const
{
    switch (m_nContactType)
    {
    case CONTACT_LEADS:
        // Leads covering the whole face (or a face of no area) conduct alone; otherwise the
        // leads and the fluid between them share the face by area.
        if (m_leadArea >= faceArea || !(faceArea > 0.0))
            return m_leadConductivity;
        // With leads of 200 W/(m·K) over 0.0001 m² of a 0.01 m² face and a fluid of 0.026, the
        // leads take one hundredth of the face: 199.974 * 0.01 + 0.026 is about 2.026.
        return (m_leadConductivity - fluidConductivity) * m_leadArea / faceArea + fluidConductivity;
    case CONTACT_INTERFACE_MATERIAL:
        return m_interfaceConductivity;
    case CONTACT_SPECIFIED_RESISTIVITY:
        // Zero resistivity would divide by zero below, so it gets a large finite conductivity
        // instead.
        if (m_resistivity == 0.0)
            return kPerfectContactConductivity;
        // The default thickness and resistivity give 0.001 / 0.026, about 0.038 W/(m·K).
        return m_thickness / m_resistivity;
    case CONTACT_AIR_GAP:
        return fluidConductivity;
    default:
        return 0.0;
    }
}
