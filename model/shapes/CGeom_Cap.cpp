// The cap: measures, snap points, faceted solid and archive form, and the ellipsoid's area.
#include "model/shapes/CGeom_Cap.h"

#include "model/ActiveDocument.h"

#include "foundation/CShapeMesh.h"
#include "foundation/TBox3D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

// Measures, meshes and stores a half ellipsoid standing on its base ellipse. Area and volume come
// from the smooth shape, while GetVertices builds a coarser faceted solid in local coordinates and
// hands it to PlaceMesh. GetEllipsoidArea is a free function that works from its arguments alone;
// GetSurfaceArea passes it the semi-axes, not the full widths x and y.
IMPLEMENT_SERIAL(CGeom_Cap, CCompGeom, VERSIONABLE_SCHEMA | 0)

namespace
{
/// Rings of the faceted dome, from the base up, and points on each.
constexpr int kRings = 5;
constexpr int kRingPoints = 20;
/// Intervals of the midpoint rule for the elliptic integrals.
constexpr int kIntervals = 1000;
} // namespace

void CGeom_Cap::Serialize(CArchive& ar)
{
    SerializeSizeOnly(ar, m_size, 0, 0);
}

double CGeom_Cap::GetSurfaceArea() const
{
    const double x = m_size.x;
    const double y = m_size.y;
    // For x = y = 2 and z = 1 the base gives π and half the unit sphere 2π, together 3π.
    return std::numbers::pi * x * y / 4.0 + GetEllipsoidArea(x / 2.0, y / 2.0, m_size.z) / 2.0;
}

double CGeom_Cap::GetVolume() const
{
    // Half of 4/3 π abc with a = x/2, b = y/2 and c = z.
    return std::numbers::pi * m_size.x * m_size.y * m_size.z / 6.0;
}

TBox3D& CGeom_Cap::GetBoundingBox(TBox3D& box, const CTransform& placement) const
{
    return GetPlacedBox(box, placement, TPoint3D(), m_size);
}

bool CGeom_Cap::GetVertices(std::unique_ptr<CShapeMesh>& mesh, const CTransform& placement) const
{
    const double x = m_size.x;
    const double y = m_size.y;
    const double z = m_size.z;
    std::array<TPoint3D, 1 + kRings * kRingPoints> points;
    points[0] = {x / 2.0, y / 2.0, z};
    for (int k = 0; k < kRings; ++k)
    {
        // The step of π/10 is tied to the constants: five rings stand at 0 to 72 degrees with the
        // top point at 90, and 20 points close the circle. Changing kRings or kRingPoints means
        // changing the steps too.
        const double theta = k * std::numbers::pi / 10.0;
        for (int j = 0; j < kRingPoints; ++j)
        {
            const double phi = j * std::numbers::pi / 10.0;
            // Point 0 is the top, so ring k starts at 1 + 20k; ring 2, point 3 is point 44.
            points[1 + kRingPoints * k + j] = {(std::cos(phi) * std::cos(theta) / 2.0 + 0.5) * x,
                                               (std::sin(phi) * std::cos(theta) / 2.0 + 0.5) * y,
                                               z * std::sin(theta)};
        }
    }
    auto built = NewMesh(points);

    std::array<int, kRingPoints> base;
    // Runs the base ring backwards, 20 down to 1, so that the base faces down.
    for (int j = 0; j < kRingPoints; ++j)
        base[j] = kRingPoints - j;
    AddMeshFace(*built, base);
    for (int k = 0; k < kRings - 1; ++k)
    {
        const int ring = kRingPoints * k;
        for (int j = 0; j < kRingPoints; ++j)
        {
            // The previous point wraps round at the seam: for k = 0 and j = 0 the face is 20, 1,
            // 21, 40.
            const int p = j == 0 ? kRingPoints - 1 : j - 1;
            AddMeshFace(*built, {ring + p + 1, ring + j + 1, ring + j + 1 + kRingPoints,
                                 ring + p + 1 + kRingPoints});
        }
    }
    // First point of the highest ring, 81; its triangles to the top close the dome.
    const int top = 1 + kRingPoints * (kRings - 1);
    for (int j = 0; j < kRingPoints; ++j)
    {
        const int p = j == 0 ? kRingPoints - 1 : j - 1;
        AddMeshFace(*built, {0, p + top, j + top});
    }
    return PlaceMesh(std::move(built), placement, mesh);
}

bool CGeom_Cap::IsSizeValid(const TPoint3D& size) const
{
    return size.x > GetMinObjectSize() && size.y >= 0.0 && size.z >= 0.0;
}

bool CGeom_Cap::GetReferencePoint(unsigned int index, TRefPoint& ref) const
{
    const double x = m_size.x;
    const double y = m_size.y;
    const std::array<TPoint3D, 6> points = {{{x / 2, y / 2, 0},
                                             {x / 2, y / 2, m_size.z},
                                             {x / 2, 0, 0},
                                             {0, y / 2, 0},
                                             {x, y / 2, 0},
                                             {x / 2, y, 0}}};
    return PickReferencePoint(points, index, ref);
}

double GetEllipsoidArea(double a, double b, double c)
{
    std::array<double, 3> axes = {std::fabs(a), std::fabs(b), std::fabs(c)};
    std::sort(axes.begin(), axes.end());
    const double C = axes[0];
    const double B = axes[1];
    const double A = axes[2];
    // A flat ellipsoid has no area of its own. With C above 0, B and f are above 0 too, so
    // nothing below divides by zero, and a small ellipsoid keeps its small area.
    if (C == 0.0)
        return 0.0;
    // After sorting, equal ends mean a sphere. It must leave here, because f would be 0 and is
    // divided by below.
    if (A == C)
        return 4.0 * std::numbers::pi * A * A;

    const double f = std::sqrt(A * A - C * C);
    const double phi = std::asin(f / A);
    // Lies between 0 (B equals C) and 1 (B equals A); semi-axes 3, 2, 1 give 27/32.
    const double k2 = A * A * (B * B - C * C) / (B * B * f * f);
    const double h = phi / kIntervals;
    double sumE = 0.0;
    double sumF = 0.0;
    for (int i = 0; i < kIntervals; ++i)
    {
        // Midpoints stop half an interval short of phi, so k2 * s * s stays below 1 and the root
        // above 0, even when k2 is 1.
        const double s = std::sin((i + 0.5) * h);
        const double root = std::sqrt(1.0 - k2 * s * s);
        sumE += root;
        sumF += 1.0 / root;
    }
    const double E = h * sumE;
    const double F = h * sumF;
    return 2.0 * std::numbers::pi * (C * C + B * (E * f + F * C * C / f));
}
