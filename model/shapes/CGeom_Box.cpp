// The box: measures, corners, solid and archive form.
#include "model/shapes/CGeom_Box.h"

#include "model/ActiveDocument.h"

#include "foundation/ArchiveValues.h"
#include "foundation/CShapeMesh.h"
#include "foundation/TBox3D.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <cstdint>

// Measures, meshes and stores the box spanned by the local origin and m_size. GetCorners numbers
// the eight corners, and both GetVertices and GetReferencePoint build on that numbering, so a
// change to its order moves the snap points and breaks the face lists. The code in m_nCode travels
// with the size through the archive and decides which sizes IsSizeValid accepts.
IMPLEMENT_SERIAL(CGeom_Box, CCompGeom, VERSIONABLE_SCHEMA | 2)

namespace
{
// Repeats the 2 in IMPLEMENT_SERIAL above; a change of the stored form has to raise both.
constexpr unsigned int kSchema = 2;
} // namespace

void CGeom_Box::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        SerializeBaseTag(ar);
        WritePoint3D(ar, m_size);
        ar << static_cast<std::int32_t>(m_nCode);
        return;
    }
    const unsigned int schema = LoadSchema(ar, kSchema);
    if (schema >= 2)
        SerializeBaseTag(ar);
    TPoint3D size;
    ReadPoint3D(ar, size);
    std::int32_t stored = 0;
    ar >> stored;
    int code = stored;
    // A 7 read under schema 0 is a set flag and becomes GEOM_BOX; under schema 1 or 2 it is taken
    // as a code and refused below.
    if (schema == 0)
        code = stored != 0 ? GEOM_BOX : GEOM_CUTOUT_BOX;
    // Callers choose by the geometry code which kind they take the shape for, so a damaged
    // code would pass this box off as another kind.
    if (code != GEOM_BOX && code != GEOM_CUTOUT_BOX)
        ar.ThrowException(CArchiveException::genericException);
    // Assigned only after the check, so a refused code leaves the old size and code in place.
    m_size = size;
    m_nCode = code;
}

double CGeom_Box::GetSurfaceArea() const
{
    const TPoint3D& s = m_size;
    return 2.0 * (s.x * s.y + s.y * s.z + s.x * s.z);
}

double CGeom_Box::GetVolume() const
{
    return m_size.x * m_size.y * m_size.z;
}

TBox3D& CGeom_Box::GetBoundingBox(TBox3D& box, const CTransform& placement) const
{
    return GetPlacedBox(box, placement, TPoint3D(), m_size);
}

bool CGeom_Box::GetVertices(std::unique_ptr<CShapeMesh>& mesh, const CTransform& placement) const
{
    auto built = NewMesh(GetCorners());
    // With positive sizes each face runs anticlockwise seen from outside: 0, 2, 3, 1 is the
    // bottom, facing -z.
    AddMeshFace(*built, {0, 2, 3, 1});
    AddMeshFace(*built, {0, 4, 6, 2});
    AddMeshFace(*built, {0, 1, 5, 4});
    AddMeshFace(*built, {7, 6, 4, 5});
    AddMeshFace(*built, {7, 5, 1, 3});
    AddMeshFace(*built, {7, 3, 2, 6});
    return PlaceMesh(std::move(built), placement, mesh);
}

bool CGeom_Box::IsSizeValid(const TPoint3D& size) const
{
    const double smallest = std::min({size.x, size.y, size.z});
    return smallest >= (m_nCode == GEOM_CUTOUT_BOX ? 0.0 : GetMinObjectSize());
}

bool CGeom_Box::GetReferencePoint(unsigned int index, TRefPoint& ref) const
{
    return PickReferencePoint(GetCorners(), index, ref);
}

std::array<TPoint3D, 8> CGeom_Box::GetCorners() const
{
    std::array<TPoint3D, 8> corners;
    for (unsigned int i = 0; i < corners.size(); ++i)
    {
        // Index 5 is binary 101 and gives (x, 0, z).
        corners[i] = {(i & 1) ? m_size.x : 0.0, (i & 2) ? m_size.y : 0.0, (i & 4) ? m_size.z : 0.0};
    }
    return corners;
}
