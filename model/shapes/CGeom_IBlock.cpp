// The inclined block: measures, corners, solid, thickness and archive form.
#include "model/shapes/CGeom_IBlock.h"

#include "model/ActiveDocument.h"

#include "foundation/ArchiveValues.h"
#include "foundation/CShapeMesh.h"
#include "foundation/CTransform.h"
#include "foundation/TBox3D.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <cmath>

// Measures, meshes and stores a slanted slab described by its outer size and a vertical thickness.
// GetCorners derives the eight corners from both values, lower face first, and the mesh, the snap
// points and GetCornerPoints rely on that order. The thickness is limited against the current z,
// so SetSize belongs before SetThickness.
IMPLEMENT_SERIAL(CGeom_IBlock, CCompGeom, VERSIONABLE_SCHEMA | 0)

void CGeom_IBlock::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        SerializeBaseTag(ar);
        WritePoint3D(ar, m_size);
        ar << m_thickness;
        return;
    }
    LoadSchema(ar, 0);
    SerializeBaseTag(ar);
    TPoint3D size;
    ReadPoint3D(ar, size);
    double thickness = 0.0;
    ar >> thickness;
    m_size = size;
    m_thickness = thickness;
}

double CGeom_IBlock::GetSurfaceArea() const
{
    // Each slab face spans x along the edge and the slope from (0, 0) to (y, z - t) across it.
    const double rise = m_size.z - m_thickness;
    // The four narrow edge faces are not counted. With x = 2, y = 3 and a rise of 4 the slope is 5
    // and the result 20.
    return 2.0 * m_size.x * std::sqrt(m_size.y * m_size.y + rise * rise);
}

double CGeom_IBlock::GetVolume() const
{
    // The section is a parallelogram of upright side t and width y, so z does not enter.
    return m_size.x * m_size.y * m_thickness;
}

TBox3D& CGeom_IBlock::GetBoundingBox(TBox3D& box, const CTransform& placement) const
{
    return GetPlacedBox(box, placement, TPoint3D(), m_size);
}

bool CGeom_IBlock::GetVertices(std::unique_ptr<CShapeMesh>& mesh, const CTransform& placement) const
{
    auto built = NewMesh(GetCorners());
    AddMeshFace(*built, {0, 2, 3, 1});
    AddMeshFace(*built, {4, 5, 7, 6});
    AddMeshFace(*built, {4, 0, 1, 5});
    AddMeshFace(*built, {7, 3, 2, 6});
    AddMeshFace(*built, {4, 6, 2, 0});
    AddMeshFace(*built, {7, 5, 1, 3});
    return PlaceMesh(std::move(built), placement, mesh);
}

bool CGeom_IBlock::IsSizeValid(const TPoint3D& size) const
{
    // Judged against the current thickness, which keeps z - t from going negative. At the default
    // 0.04 a z of 0.04 passes as a level slab and 0.03 fails.
    return size.x > GetMinObjectSize() && size.y >= 0.0 && size.z >= m_thickness;
}

bool CGeom_IBlock::GetReferencePoint(unsigned int index, TRefPoint& ref) const
{
    return PickReferencePoint(GetCorners(), index, ref);
}

void CGeom_IBlock::SetThickness(double thickness)
{
    // With z = 0.03 a request for 0.05 yields 0.03. A later SetSize does not bring back the
    // requested value.
    m_thickness = std::min(thickness, m_size.z);
}

void CGeom_IBlock::GetCornerPoints(TPoint3D (&corners)[4], const CTransform& placement) const
{
    const std::array<TPoint3D, 8> local = GetCorners();
    // Stops at 4 because the lower face holds the first four corners.
    for (int i = 0; i < 4; ++i)
        corners[i] = placement.TransformPoint(local[i]);
}

std::array<TPoint3D, 8> CGeom_IBlock::GetCorners() const
{
    const double x = m_size.x;
    const double y = m_size.y;
    const double z = m_size.z;
    const double t = m_thickness;
    // Corner i + 4 lies t above corner i.
    return {{{0, 0, 0},
             {x, 0, 0},
             {0, y, z - t},
             {x, y, z - t},
             {0, 0, t},
             {x, 0, t},
             {0, y, z},
             {x, y, z}}};
}
