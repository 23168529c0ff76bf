// The cylinder: measures, snap points, the 16-sided solid (shared with the disk and the
// arbitrary shape) and archive form.
#include "model/shapes/CGeom_Cylinder.h"

#include "foundation/CShapeMesh.h"
#include "foundation/TBox3D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

// Measures, meshes and stores an upright elliptic cylinder. GetEllipsePoint supplies the corners
// of the 16-sided outline, BuildEllipticPrism turns them into an unplaced solid, and GetVertices
// places that solid. Both helpers are static and depend on their arguments alone, so other shapes
// can use them without a cylinder object. Area and volume are computed from the ellipse, so the
// inscribed mesh encloses slightly less than GetVolume reports.
IMPLEMENT_SERIAL(CGeom_Cylinder, CCompGeom, VERSIONABLE_SCHEMA | 1)

namespace
{
constexpr unsigned int kSchema = 1;
} // namespace

void CGeom_Cylinder::Serialize(CArchive& ar)
{
    // The final 1 matches the schema at which the tag came in; schema 0 goes without it.
    SerializeSizeOnly(ar, m_size, kSchema, 1);
}

double CGeom_Cylinder::GetSurfaceArea() const
{
    const double x = m_size.x;
    const double y = m_size.y;
    // The perimeter is exact for a circle and an approximation otherwise. With x = y = 2 and z = 3
    // the mantle is 6π and the two ends add 2π.
    return std::numbers::pi * std::sqrt((x * x + y * y) / 2.0) * m_size.z +
           std::numbers::pi * x * y / 2.0;
}

double CGeom_Cylinder::GetVolume() const
{
    return std::numbers::pi * m_size.x * m_size.y * m_size.z / 4.0;
}

TBox3D& CGeom_Cylinder::GetBoundingBox(TBox3D& box, const CTransform& placement) const
{
    return GetPlacedBox(box, placement, TPoint3D(), m_size);
}

bool CGeom_Cylinder::GetVertices(std::unique_ptr<CShapeMesh>& mesh,
                                 const CTransform& placement) const
{
    return PlaceMesh(BuildEllipticPrism(TPoint3D(), m_size), placement, mesh);
}

bool CGeom_Cylinder::IsSizeValid(const TPoint3D& size) const
{
    // Tests magnitudes, so a size of (-1, 2, 3) passes while a single 0 fails.
    return std::min({std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)}) > 0.0;
}

bool CGeom_Cylinder::GetReferencePoint(unsigned int index, TRefPoint& ref) const
{
    const double x = m_size.x;
    const double y = m_size.y;
    const double z = m_size.z;
    const std::array<TPoint3D, 10> points = {{{x / 2, y / 2, 0},
                                              {x / 2, y / 2, z},
                                              {x / 2, 0, 0},
                                              {0, y / 2, 0},
                                              {x, y / 2, 0},
                                              {x / 2, y, 0},
                                              {x / 2, 0, z},
                                              {0, y / 2, z},
                                              {x, y / 2, z},
                                              {x / 2, y, z}}};
    return PickReferencePoint(points, index, ref);
}

TPoint3D CGeom_Cylinder::GetEllipsePoint(int i, double x, double y)
{
    // Sixteen steps of π/8 make the full turn, so the 8 has to stay half of kEllipsePoints. Corner
    // 0 is (x, y/2) and corner 4 is (x/2, y).
    const double a = i * std::numbers::pi / 8.0;
    return {x * (std::cos(a) + 1.0) / 2.0, y * (std::sin(a) + 1.0) / 2.0, 0.0};
}

std::unique_ptr<CShapeMesh> CGeom_Cylinder::BuildEllipticPrism(const TPoint3D& origin,
                                                               const TPoint3D& size)
{
    constexpr int n = kEllipsePoints;
    std::array<TPoint3D, 2 * n> points;
    for (int i = 0; i < n; ++i)
    {
        const TPoint3D p = GetEllipsePoint(i, size.x, size.y);
        // Points 0-15 form the bottom and 16-31 the top, with point i + 16 directly over point i;
        // the face lists below count on this.
        points[i] = origin + p;
        points[i + n] = origin + TPoint3D{p.x, p.y, size.z};
    }
    auto mesh = NewMesh(points);
    std::array<int, n> bottom;
    std::array<int, n> top;
    for (int i = 0; i < n; ++i)
    {
        // The bottom is listed backwards and the top forwards, so with positive sizes both face
        // outwards.
        bottom[i] = n - 1 - i;
        top[i] = n + i;
    }
    AddMeshFace(*mesh, bottom);
    AddMeshFace(*mesh, top);
    for (int i = 0; i < n; ++i)
    {
        // Side 0 joins the last corner to the first: 15, 0, 16, 31.
        const int p = i == 0 ? n - 1 : i - 1;
        AddMeshFace(*mesh, {p, i, i + n, p + n});
    }
    return mesh;
}
