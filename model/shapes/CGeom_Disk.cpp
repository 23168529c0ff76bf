// The disk: measures, snap points, two-sided solid and archive form.
#include "model/shapes/CGeom_Disk.h"

#include "model/ActiveDocument.h"

#include "model/shapes/CGeom_Cylinder.h"

#include "foundation/ArchiveValues.h"
#include "foundation/CShapeMesh.h"
#include "foundation/TBox3D.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <array>
#include <numbers>

// Measures, meshes and stores a flat ellipse kept as two diameters, with z supplied as 0 wherever
// a 3D value is needed. The outline comes from CGeom_Cylinder::GetEllipsePoint, so a disk and a
// cylinder of the same x and y share their polygon corners.
IMPLEMENT_SERIAL(CGeom_Disk, CCompGeom, VERSIONABLE_SCHEMA | 0)

void CGeom_Disk::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        SerializeBaseTag(ar);
        WritePoint2D(ar, m_size);
        return;
    }
    LoadSchema(ar, 0);
    SerializeBaseTag(ar);
    TPoint2D size;
    ReadPoint2D(ar, size);
    // Set after the read, so a read that throws leaves the old size.
    m_size = size;
}

double CGeom_Disk::GetSurfaceArea() const
{
    // Twice the ellipse's πxy/4: x = y = 2 gives 2π.
    return std::numbers::pi * m_size.x * m_size.y / 2.0;
}

TBox3D& CGeom_Disk::GetBoundingBox(TBox3D& box, const CTransform& placement) const
{
    return GetPlacedBox(box, placement, TPoint3D(), {m_size.x, m_size.y, 0.0});
}

bool CGeom_Disk::GetVertices(std::unique_ptr<CShapeMesh>& mesh, const CTransform& placement) const
{
    constexpr int n = CGeom_Cylinder::kEllipsePoints;
    std::array<TPoint3D, 2 * n> points;
    std::array<int, n> below;
    std::array<int, n> above;
    for (int i = 0; i < n; ++i)
    {
        // Each corner is stored twice at the same place, giving each side points of its own: 0-15
        // for the lower, 16-31 for the upper. The lower list runs backwards so that the two sides
        // face opposite ways.
        points[i] = points[i + n] = CGeom_Cylinder::GetEllipsePoint(i, m_size.x, m_size.y);
        below[i] = n - 1 - i;
        above[i] = n + i;
    }
    auto built = NewMesh(points);
    AddMeshFace(*built, below);
    AddMeshFace(*built, above);
    return PlaceMesh(std::move(built), placement, mesh);
}

bool CGeom_Disk::IsSizeValid(const TPoint3D& size) const
{
    // z is left out because GetSize reports it as 0.
    return std::min(size.x, size.y) >= GetMinObjectSize();
}

bool CGeom_Disk::GetReferencePoint(unsigned int index, TRefPoint& ref) const
{
    const double x = m_size.x;
    const double y = m_size.y;
    const std::array<TPoint3D, 5> points = {
        {{x / 2, y / 2, 0}, {x / 2, 0, 0}, {0, y / 2, 0}, {x, y / 2, 0}, {x / 2, y, 0}}};
    return PickReferencePoint(points, index, ref);
}
