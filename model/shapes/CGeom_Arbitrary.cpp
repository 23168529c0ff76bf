// The arbitrary shape: its box, snap points, stand-in solid and archive form.
#include "model/shapes/CGeom_Arbitrary.h"

#include "model/shapes/CGeom_Cylinder.h"

#include "foundation/ArchiveValues.h"
#include "foundation/CShapeMesh.h"
#include "foundation/TBox3D.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <array>
#include <cmath>

IMPLEMENT_SERIAL(CGeom_Arbitrary, CCompGeom, VERSIONABLE_SCHEMA | 2)

namespace
{
// Must match the number in IMPLEMENT_SERIAL, because LoadSchema refuses anything newer than this.
constexpr unsigned int kSchema = 2;
} // namespace

void CGeom_Arbitrary::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        SerializeBaseTag(ar);
        WritePoint3D(ar, m_size);
        ar << m_volume;
        WritePoint3D(ar, m_offset);
        return;
    }
    const unsigned int schema = LoadSchema(ar, kSchema);
    SerializeBaseTag(ar);
    TPoint3D size;
    ReadPoint3D(ar, size);
    double volume = 0.0;
    // Fields were appended over time, so the order of reads is fixed: schema 1 yields size and
    // volume and leaves the offset at zero. Locals keep the shape unchanged if a read throws.
    if (schema >= 1)
        ar >> volume;
    TPoint3D offset;
    if (schema >= 2)
        ReadPoint3D(ar, offset);
    m_size = size;
    m_volume = volume;
    m_offset = offset;
}

double CGeom_Arbitrary::GetSurfaceArea() const
{
    const TPoint3D& s = m_size;
    return 2.0 * (s.x * s.y + s.y * s.z + s.x * s.z);
}

TBox3D& CGeom_Arbitrary::GetBoundingBox(TBox3D& box, const CTransform& placement) const
{
    return GetPlacedBox(box, placement, m_offset, m_offset + m_size);
}

bool CGeom_Arbitrary::GetVertices(std::unique_ptr<CShapeMesh>& mesh,
                                  const CTransform& placement) const
{
    // Inside the body's box, where the bounding box and the snap points put it.
    return PlaceMesh(CGeom_Cylinder::BuildEllipticPrism(m_offset, m_size), placement, mesh);
}

bool CGeom_Arbitrary::IsSizeValid(const TPoint3D& size) const
{
    return std::min({std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)}) > 0.0;
}

bool CGeom_Arbitrary::GetReferencePoint(unsigned int index, TRefPoint& ref) const
{
    std::array<TPoint3D, 8> corners;
    for (unsigned int i = 0; i < corners.size(); ++i)
    {
        // Index 5 has bits 0 and 2 set and gives the offset plus (x, 0, z).
        corners[i] = m_offset + TPoint3D{(i & 1) ? m_size.x : 0.0, (i & 2) ? m_size.y : 0.0,
                                         (i & 4) ? m_size.z : 0.0};
    }
    return PickReferencePoint(corners, index, ref);
}
