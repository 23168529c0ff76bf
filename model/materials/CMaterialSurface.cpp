// The surface material: values by index, distance, archive form.
#include "model/materials/CMaterialSurface.h"

#include "model/materials/MaterialProperties.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"

// Describes a surface by two doubles, which the base reads, sets and compares through
// FindDoubleValue and the term table of GetDistance, and which follow the base's name in the
// archive.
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

const double* CMaterialSurface::FindDoubleValue(int index) const
{
    switch (index)
    {
    case kMatPropEmissivity:
        return &m_emissivity;
    case kMatPropSolarAbsorptivity:
        return &m_absorptivity;
    default:
        // Null makes the base's GetProperty and SetProperty return false for this index.
        return nullptr;
    }
}

double CMaterialSurface::GetDistance(const CMaterialObj* other, unsigned int flags) const
{
    static constexpr TDistanceTerm kTerms[] = {
        {kMatPropEmissivity, 0x20},
        {kMatPropSolarAbsorptivity, 0x40},
    };
    // Must come first: it also catches a null pointer, which is dereferenced below.
    if (!IsComparable(other))
        return kNoDistance;
    // With flags 0x60 both terms are skipped before their values are read, so every comparable
    // surface lies at distance 0 and FindClosest returns the first one listed.
    return SumOfSquares(*other, kTerms, flags);
}
