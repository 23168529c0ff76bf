// The rectangle: measures, corners, two-sided solid and archive form.
#include "model/shapes/CGeom_Rect.h"

#include "model/ActiveDocument.h"

#include "foundation/ArchiveValues.h"
#include "foundation/CShapeMesh.h"
#include "foundation/TBox3D.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <cstdint>

// Keeps only x and y and derives the area, box, mesh and reference points from them, with z fixed
// at 0. GetCorners sets the corner order on which both the mesh faces and the reference point
// indices depend, so the two must change together.
IMPLEMENT_SERIAL(CGeom_Rect, CCompGeom, VERSIONABLE_SCHEMA | 2)

namespace
{
constexpr unsigned int kSchema = 2;
} // namespace

void CGeom_Rect::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        SerializeBaseTag(ar);
        WritePoint2D(ar, m_size);
        return;
    }
    const unsigned int schema = LoadSchema(ar, kSchema);
    if (schema >= 2)
        SerializeBaseTag(ar);
    TPoint2D size;
    ReadPoint2D(ar, size);
    // The integer has to be read although it is not used, or the next value in the archive would
    // start four bytes too early. m_size is set after the last read, so an exception on the way
    // leaves the old size.
    if (schema == 0)
    {
        std::int32_t dropped = 0;
        ar >> dropped;
    }
    m_size = size;
}

double CGeom_Rect::GetSurfaceArea() const
{
    return 2.0 * m_size.x * m_size.y;
}

TBox3D& CGeom_Rect::GetBoundingBox(TBox3D& box, const CTransform& placement) const
{
    return GetPlacedBox(box, placement, TPoint3D(), {m_size.x, m_size.y, 0.0});
}

bool CGeom_Rect::GetVertices(std::unique_ptr<CShapeMesh>& mesh, const CTransform& placement) const
{
    auto built = NewMesh(GetCorners());
    // The same four corners in opposite turns: the first face runs counterclockwise seen from +z,
    // the second seen from -z.
    AddMeshFace(*built, {0, 1, 3, 2});
    AddMeshFace(*built, {0, 2, 3, 1});
    return PlaceMesh(std::move(built), placement, mesh);
}

bool CGeom_Rect::IsSizeValid(const TPoint3D& size) const
{
    // A side exactly at the minimum passes; z is not looked at.
    return std::min(size.x, size.y) >= GetMinObjectSize();
}

bool CGeom_Rect::GetReferencePoint(unsigned int index, TRefPoint& ref) const
{
    return PickReferencePoint(GetCorners(), index, ref);
}

std::array<TPoint3D, 4> CGeom_Rect::GetCorners() const
{
    const double x = m_size.x;
    const double y = m_size.y;
    return {{{0, 0, 0}, {x, 0, 0}, {0, y, 0}, {x, y, 0}}};
}
