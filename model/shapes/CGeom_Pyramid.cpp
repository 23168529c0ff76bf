// The pyramid: measures, corners, solid and archive form.
#include "model/shapes/CGeom_Pyramid.h"

#include "model/ActiveDocument.h"

#include "foundation/CShapeMesh.h"
#include "foundation/TBox3D.h"

#include <cmath>

IMPLEMENT_SERIAL(CGeom_Pyramid, CCompGeom, VERSIONABLE_SCHEMA | 0)

void CGeom_Pyramid::Serialize(CArchive& ar)
{
    SerializeSizeOnly(ar, m_size, 0, 0);
}

double CGeom_Pyramid::GetSurfaceArea() const
{
    const double x = m_size.x;
    const double y = m_size.y;
    const double z = m_size.z;
    // The base, the two right triangles below the apex, and the two faces over the far edges
    // of the base, whose heights run from the apex to those edges.
    return x * y +
           (x * std::sqrt(y * y + z * z) + z * y + z * x + y * std::sqrt(x * x + z * z)) / 2.0;
}

double CGeom_Pyramid::GetVolume() const
{
    return m_size.x * m_size.y * m_size.z / 3.0;
}

TBox3D& CGeom_Pyramid::GetBoundingBox(TBox3D& box, const CTransform& placement) const
{
    return GetPlacedBox(box, placement, TPoint3D(), m_size);
}

bool CGeom_Pyramid::GetVertices(std::unique_ptr<CShapeMesh>& mesh,
                                const CTransform& placement) const
{
    auto built = NewMesh(GetCorners());
    AddMeshFace(*built, {0, 2, 3, 1});
    AddMeshFace(*built, {4, 2, 0});
    AddMeshFace(*built, {4, 0, 1});
    AddMeshFace(*built, {4, 3, 2});
    AddMeshFace(*built, {4, 1, 3});
    return PlaceMesh(std::move(built), placement, mesh);
}

bool CGeom_Pyramid::IsSizeValid(const TPoint3D& size) const
{
    return size.x > GetMinObjectSize() && size.y >= 0.0 && size.z >= 0.0;
}

bool CGeom_Pyramid::GetReferencePoint(unsigned int index, TRefPoint& ref) const
{
    return PickReferencePoint(GetCorners(), index, ref);
}

std::array<TPoint3D, 5> CGeom_Pyramid::GetCorners() const
{
    const TPoint3D& s = m_size;
    return {{{0, 0, 0}, {s.x, 0, 0}, {0, s.y, 0}, {s.x, s.y, 0}, {0, 0, s.z}}};
}
