// The baffle: measures, corners, plane, two-sided solid and archive form.
#include "model/shapes/CGeom_Baffle.h"

#include "model/ActiveDocument.h"

#include "foundation/CShapeMesh.h"
#include "foundation/CTransform.h"
#include "foundation/TBox3D.h"

#include <cfloat>
#include <cmath>

// Models a thin rectangular plate that runs along x and rises from the local origin to (y, z), so
// one size covers lying, upright and sloping plates. GetCorners fixes the corner order that the
// solid, snap points and placed corners share.
IMPLEMENT_SERIAL(CGeom_Baffle, CCompGeom, VERSIONABLE_SCHEMA | 1)

namespace
{
constexpr unsigned int kSchema = 1;
} // namespace

void CGeom_Baffle::Serialize(CArchive& ar)
{
    SerializeSizeOnly(ar, m_size, kSchema, 1);
}

bool CGeom_Baffle::IsPlanar() const
{
    // Tests height alone: an upright plate with y = 0 is not planar here, though it has no
    // thickness.
    return m_size.z < DBL_EPSILON;
}

double CGeom_Baffle::GetSurfaceArea() const
{
    // The root is the slope length: size (2, 3, 4) gives 2 × 2 × 5 = 20 for both sides.
    return 2.0 * m_size.x * std::sqrt(m_size.y * m_size.y + m_size.z * m_size.z);
}

TBox3D& CGeom_Baffle::GetBoundingBox(TBox3D& box, const CTransform& placement) const
{
    return GetPlacedBox(box, placement, TPoint3D(), m_size);
}

bool CGeom_Baffle::GetVertices(std::unique_ptr<CShapeMesh>& mesh, const CTransform& placement) const
{
    auto built = NewMesh(GetCorners());
    // The same four corners are wound both ways, which gives the plate a face on either side. This
    // first loop faces along the normal that GetPlane uses.
    AddMeshFace(*built, {0, 2, 3, 1});
    AddMeshFace(*built, {0, 1, 3, 2});
    return PlaceMesh(std::move(built), placement, mesh);
}

bool CGeom_Baffle::IsSizeValid(const TPoint3D& size) const
{
    return size.x > GetMinObjectSize() && size.y >= 0.0 && size.z >= 0.0;
}

bool CGeom_Baffle::GetReferencePoint(unsigned int index, TRefPoint& ref) const
{
    return PickReferencePoint(GetCorners(), index, ref);
}

void CGeom_Baffle::GetCornerPoints(TPoint3D (&corners)[4], const CTransform& placement) const
{
    const std::array<TPoint3D, 4> local = GetCorners();
    for (int i = 0; i < 4; ++i)
        corners[i] = placement.TransformPoint(local[i]);
}

void CGeom_Baffle::GetPlane(double (&plane)[4], const CTransform& placement) const
{
    TPoint3D n;
    // (0, z, -y) is perpendicular to both the x edge and the slope (0, y, z). It is not
    // normalised: y = 3, z = 4 gives length 5, so plane values are distances scaled by 5.
    placement.GetOrientation().Apply({0.0, m_size.z, -m_size.y}, n);
    plane[0] = n.x;
    plane[1] = n.y;
    plane[2] = n.z;
    plane[3] = -DotProduct(n, placement.GetTranslation());
}

std::array<TPoint3D, 4> CGeom_Baffle::GetCorners() const
{
    const TPoint3D& s = m_size;
    return {{{0, 0, 0}, {s.x, 0, 0}, {0, s.y, s.z}, {s.x, s.y, s.z}}};
}
