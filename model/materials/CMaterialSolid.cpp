// The solid material: values by index, distance, archive form.
#include "model/materials/CMaterialSolid.h"

#include "model/materials/MaterialProperties.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"

// Keeps five doubles, reached by property index through FindDoubleValue, and a category that
// stands outside the property, distance and archive paths. Only Init can give the category a value
// other than "Others". GetDistance supplies the table that the base's SumOfSquares walks.
IMPLEMENT_SERIAL(CMaterialSolid, CMaterialObj, VERSIONABLE_SCHEMA | 0)

namespace
{

constexpr unsigned int kSchema = 0;

} // namespace

void CMaterialSolid::Init(const CString& name, double conductivityX, double conductivityY,
                          double conductivityZ, double density, double heatCapacity, int category)
{
    SetName(name);
    m_conductivityX = conductivityX;
    m_conductivityY = conductivityY;
    m_conductivityZ = conductivityZ;
    m_density = density;
    m_heatCapacity = heatCapacity;
    // Both -1 and 9 end up as 8 here, so GetCategory stays within the known categories.
    m_nCategory =
        category >= 0 && category < MaterialCategoryCount() ? category : kMaterialCategoryOthers;
}

void CMaterialSolid::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        CMaterialObj::Serialize(ar);
        ar << m_conductivityX << m_conductivityY << m_conductivityZ << m_density << m_heatCapacity;
    }
    else
    {
        CheckArchiveSchema(ar, kSchema);
        CMaterialObj::Serialize(ar);
        // m_nCategory is not touched, so a freshly created object keeps its default.
        ar >> m_conductivityX >> m_conductivityY >> m_conductivityZ >> m_density >> m_heatCapacity;
    }
}

std::unique_ptr<CMaterialObj> CMaterialSolid::Clone() const
{
    // Held as CMaterialSolid until the category is reset, because the base has no such member.
    auto copy = std::unique_ptr<CMaterialSolid>(new CMaterialSolid(*this));
    copy->m_nCategory = kMaterialCategoryOthers;
    return copy;
}

const double* CMaterialSolid::FindDoubleValue(int index) const
{
    switch (index)
    {
    case kMatPropConductivityX:
        return &m_conductivityX;
    case kMatPropConductivityY:
        return &m_conductivityY;
    case kMatPropConductivityZ:
        return &m_conductivityZ;
    case kMatPropDensity:
        return &m_density;
    case kMatPropHeatCapacity:
        return &m_heatCapacity;
    default:
        return nullptr;
    }
}

double CMaterialSolid::GetDistance(const CMaterialObj* other, unsigned int flags) const
{
    // FindSolidName passes 0x08 for a zero density and 0x10 for a zero heat capacity, so its
    // constants must change together with these bits. With flags 0x18 only the conductivities
    // count: differences of 1, 2 and 2 give 9.
    static constexpr TDistanceTerm kTerms[] = {
        {kMatPropConductivityX, 0x01}, {kMatPropConductivityY, 0x02}, {kMatPropConductivityZ, 0x04},
        {kMatPropDensity, 0x08},       {kMatPropHeatCapacity, 0x10},
    };
    if (!IsComparable(other))
        return kNoDistance;
    return SumOfSquares(*other, kTerms, flags);
}
