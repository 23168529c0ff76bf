// The tetrahedron: measures, vertices, solid and archive form.
#include "model/shapes/CGeom_Tetrahedron.h"

#include "model/ActiveDocument.h"

#include "foundation/CShapeMesh.h"
#include "foundation/TBox3D.h"

#include <cmath>

// Derives the area, volume, box, mesh and reference points from the three axis lengths in m_size.
// GetCorners numbers the origin 0 and the ends on x, y and z 1 to 3; the mesh faces and the
// reference point indices both rest on that order.
IMPLEMENT_SERIAL(CGeom_Tetrahedron, CCompGeom, VERSIONABLE_SCHEMA | 0)

void CGeom_Tetrahedron::Serialize(CArchive& ar)
{
    SerializeSizeOnly(ar, m_size, 0, 0);
}

// For the size (1, 2, 3) the root is that of 4 + 9 + 36 = 49, so 7, and the area is (7 + 2 + 3 +
// 6) / 2 = 9.
double CGeom_Tetrahedron::GetSurfaceArea() const
{
    const double x = m_size.x;
    const double y = m_size.y;
    const double z = m_size.z;
    // The slanted face (half the length of the cross product of two of its edges) and the
    // three right triangles on the coordinate planes.
    return (std::sqrt(x * x * y * y + x * x * z * z + y * y * z * z) + x * y + x * z + y * z) / 2.0;
}

double CGeom_Tetrahedron::GetVolume() const
{
    return m_size.x * m_size.y * m_size.z / 6.0;
}

TBox3D& CGeom_Tetrahedron::GetBoundingBox(TBox3D& box, const CTransform& placement) const
{
    return GetPlacedBox(box, placement, TPoint3D(), m_size);
}

bool CGeom_Tetrahedron::GetVertices(std::unique_ptr<CShapeMesh>& mesh,
                                    const CTransform& placement) const
{
    auto built = NewMesh(GetCorners());
    // With positive sizes each face runs counterclockwise seen from outside: {0, 2, 1} goes from
    // the origin over y to x, so its normal points along -z. A new face has to keep this turn.
    AddMeshFace(*built, {0, 2, 1});
    AddMeshFace(*built, {0, 3, 2});
    AddMeshFace(*built, {0, 1, 3});
    AddMeshFace(*built, {1, 2, 3});
    return PlaceMesh(std::move(built), placement, mesh);
}

bool CGeom_Tetrahedron::IsSizeValid(const TPoint3D& size) const
{
    return size.x > GetMinObjectSize() && size.y >= 0.0 && size.z >= 0.0;
}

bool CGeom_Tetrahedron::GetReferencePoint(unsigned int index, TRefPoint& ref) const
{
    return PickReferencePoint(GetCorners(), index, ref);
}

std::array<TPoint3D, 4> CGeom_Tetrahedron::GetCorners() const
{
    return {{{0, 0, 0}, {m_size.x, 0, 0}, {0, m_size.y, 0}, {0, 0, m_size.z}}};
}
