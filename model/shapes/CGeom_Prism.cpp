// The prism: measures, corners, solid and archive form.
#include "model/shapes/CGeom_Prism.h"

#include "model/ActiveDocument.h"

#include "foundation/CShapeMesh.h"
#include "foundation/TBox3D.h"

#include <cmath>

// Measures, meshes and stores a wedge whose right-angled section in y and z is swept along x.
// GetCorners fixes the numbering that the mesh faces and the snap points share.
IMPLEMENT_SERIAL(CGeom_Prism, CCompGeom, VERSIONABLE_SCHEMA | 0)

void CGeom_Prism::Serialize(CArchive& ar)
{
    SerializeSizeOnly(ar, m_size, 0, 0);
}

double CGeom_Prism::GetSurfaceArea() const
{
    const TPoint3D& s = m_size;
    // The top, the two triangular ends together, the upright face at y = 0, then the sloping face.
    // For (2, 3, 4) that is 6 + 12 + 8 + 10 = 36.
    return s.x * s.y + s.y * s.z + s.x * s.z + s.x * std::sqrt(s.y * s.y + s.z * s.z);
}

double CGeom_Prism::GetVolume() const
{
    return m_size.x * m_size.y * m_size.z / 2.0;
}

TBox3D& CGeom_Prism::GetBoundingBox(TBox3D& box, const CTransform& placement) const
{
    return GetPlacedBox(box, placement, TPoint3D(), m_size);
}

bool CGeom_Prism::GetVertices(std::unique_ptr<CShapeMesh>& mesh, const CTransform& placement) const
{
    auto built = NewMesh(GetCorners());
    // The sloping face from the edge at the origin up to y = y, z = z; the faces run anticlockwise
    // seen from outside when sizes are positive.
    AddMeshFace(*built, {0, 4, 5, 1});
    AddMeshFace(*built, {0, 2, 4});
    AddMeshFace(*built, {1, 5, 3});
    AddMeshFace(*built, {0, 1, 3, 2});
    AddMeshFace(*built, {2, 3, 5, 4});
    return PlaceMesh(std::move(built), placement, mesh);
}

bool CGeom_Prism::IsSizeValid(const TPoint3D& size) const
{
    return size.x > GetMinObjectSize() && size.y >= 0.0 && size.z >= 0.0;
}

bool CGeom_Prism::GetReferencePoint(unsigned int index, TRefPoint& ref) const
{
    return PickReferencePoint(GetCorners(), index, ref);
}

std::array<TPoint3D, 6> CGeom_Prism::GetCorners() const
{
    const TPoint3D& s = m_size;
    // Even indices lie at x = 0 and the odd one after each is its partner at x = x.
    return {{{0, 0, 0}, {s.x, 0, 0}, {0, 0, s.z}, {s.x, 0, s.z}, {0, s.y, s.z}, {s.x, s.y, s.z}}};
}
