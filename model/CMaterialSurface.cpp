// The surface material: values by index, distance, archive form.
#include "model/CMaterialSurface.h"

#include "model/MaterialProperties.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"

// Keeps emissivity and absorptivity on top of the state of CMaterialObj. Access by index goes
// through FindValue, and an index it does not know falls through to the base class. GetDistance
// names its terms by the same two indices.
IMPLEMENT_SERIAL(CMaterialSurface, CMaterialObj, VERSIONABLE_SCHEMA | 0)

namespace
{

constexpr unsigned int kSchema = 0;

} // namespace

void CMaterialSurface::Init(const CString& name, double emissivity, double absorptivity)
{
    SetName(name);
    m_emissivity = emissivity;
    m_absorptivity = absorptivity;
}

void CMaterialSurface::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // Base part, emissivity, absorptivity: the reading branch must keep this order, as the
        // values carry no names in the archive.
        CMaterialObj::Serialize(ar);
        ar << m_emissivity << m_absorptivity;
    }
    else
    {
        CheckArchiveSchema(ar, kSchema);
        CMaterialObj::Serialize(ar);
        ar >> m_emissivity >> m_absorptivity;
    }
}

std::unique_ptr<CMaterialObj> CMaterialSurface::Clone() const
{
    return std::unique_ptr<CMaterialObj>(new CMaterialSurface(*this));
}

// Self is deduced as const or non-const, so one switch gives GetProperty a pointer to const and
// SetProperty a writable one.
template <class Self>
auto CMaterialSurface::FindValue(Self& self, int index) -> decltype(&self.m_emissivity)
{
    switch (index)
    {
    case kMatPropEmissivity:
        return &self.m_emissivity;
    case kMatPropSolarAbsorptivity:
        return &self.m_absorptivity;
    default:
        return nullptr;
    }
}

bool CMaterialSurface::GetProperty(int index, VARIANT* value) const
{
    const double* member = FindValue(*this, index);
    if (!member)
        return CMaterialObj::GetProperty(index, value);
    return SetVariantDouble(value, *member);
}

bool CMaterialSurface::SetProperty(int index, const VARIANT& value)
{
    double* member = FindValue(*this, index);
    if (!member)
        return CMaterialObj::SetProperty(index, value);
    *member = VariantToDouble(value);
    return true;
}

double CMaterialSurface::GetDistance(const CMaterialObj* other, unsigned int flags) const
{
    static constexpr TDistanceTerm kTerms[] = {
        {kMatPropEmissivity, 0x20},
        {kMatPropSolarAbsorptivity, 0x40},
    };
    // Must precede the sum, which dereferences `other`.
    if (!IsComparable(other))
        return kNoDistance;
    return SumOfSquares(*other, kTerms, flags);
}
