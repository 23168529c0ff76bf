// The phase-change material: values by index, distance, archive form.
#include "model/CMaterialPCM.h"

#include "model/MaterialProperties.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL(CMaterialPCM, CMaterialObj, VERSIONABLE_SCHEMA | 0)

namespace
{

// The schema number that loading checks against; it has to stay equal to the one in
// IMPLEMENT_SERIAL, which is the number stored with the object.
constexpr unsigned int kSchema = 0;

} // namespace

void CMaterialPCM::Init(const CString& name, double conductivity, double density,
                        double heatCapacity, double latentHeat, double meltingTemperature,
                        double meltingRange)
{
    SetName(name);
    m_conductivity = conductivity;
    m_density = density;
    m_heatCapacity = heatCapacity;
    m_latentHeat = latentHeat;
    m_meltingTemperature = meltingTemperature;
    m_meltingRange = meltingRange;
}

void CMaterialPCM::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        CMaterialObj::Serialize(ar);
        // The values are stored without names or tags, so their order is the format: the loading
        // branch must read the same six in the same order, after the base class part.
        ar << m_conductivity << m_density << m_heatCapacity << m_latentHeat << m_meltingTemperature
           << m_meltingRange;
    }
    else
    {
        // The check comes before any member is read, so data of an unsuitable schema is not taken
        // for these fields.
        CheckArchiveSchema(ar, kSchema);
        CMaterialObj::Serialize(ar);
        ar >> m_conductivity >> m_density >> m_heatCapacity >> m_latentHeat >>
            m_meltingTemperature >> m_meltingRange;
    }
}

std::unique_ptr<CMaterialObj> CMaterialPCM::Clone() const
{
    return std::unique_ptr<CMaterialObj>(new CMaterialPCM(*this));
}

// One switch serves reading and writing: for a const material the return type is a pointer to
// const double, for a mutable one a plain double pointer. A new property therefore needs its case
// only here.
template <class Self>
auto CMaterialPCM::FindValue(Self& self, int index) -> decltype(&self.m_density)
{
    switch (index)
    {
    case kMatPropConductivity:
        return &self.m_conductivity;
    case kMatPropDensity:
        return &self.m_density;
    case kMatPropHeatCapacity:
        return &self.m_heatCapacity;
    case kMatPropLatentHeat:
        return &self.m_latentHeat;
    case kMatPropMeltingTemperature:
        return &self.m_meltingTemperature;
    case kMatPropMeltingRange:
        return &self.m_meltingRange;
    default:
        // Null means the index is not one of this class's six values; GetProperty and SetProperty
        // then pass it on to the base class.
        return nullptr;
    }
}

bool CMaterialPCM::GetProperty(int index, VARIANT* value) const
{
    const double* member = FindValue(*this, index);
    if (!member)
        return CMaterialObj::GetProperty(index, value);
    return SetVariantDouble(value, *member);
}

bool CMaterialPCM::SetProperty(int index, const VARIANT& value)
{
    double* member = FindValue(*this, index);
    if (!member)
        return CMaterialObj::SetProperty(index, value);
    *member = VariantToDouble(value);
    return true;
}

double CMaterialPCM::GetDistance(const CMaterialObj* other, unsigned int flags) const
{
    // The melting temperature shares its exclusion bit with the heat capacity: a search that
    // leaves out one leaves out both.
    static constexpr TDistanceTerm kTerms[] = {
        {kMatPropConductivity, 0x01},       {kMatPropDensity, 0x02},
        {kMatPropHeatCapacity, 0x04},       {kMatPropLatentHeat, 0x10},
        {kMatPropMeltingTemperature, 0x04}, {kMatPropMeltingRange, 0x08},
    };
    // Tested before the sum, so a material that cannot be compared gives kNoDistance and its
    // values are not looked at.
    if (!IsComparable(other))
        return kNoDistance;
    // A set bit drops its terms: flags 0x14 leaves out latent heat (0x10) as well as heat capacity
    // and melting temperature (0x04), so conductivity, density and melting range remain.
    return SumOfSquares(*other, kTerms, flags);
}
