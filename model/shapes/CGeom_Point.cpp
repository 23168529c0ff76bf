// The point: its box, its one snap point and its archive form.
#include "model/shapes/CGeom_Point.h"

#include "foundation/ArchiveValues.h"
#include "foundation/TBox3D.h"

#include "platform/CArchive.h"

#include <array>

IMPLEMENT_SERIAL(CGeom_Point, CCompGeom, VERSIONABLE_SCHEMA | 0)

void CGeom_Point::Serialize(CArchive& ar)
{
    // Files of every release hold schema 0 and the tag; the schema is not asked for.
    SerializeBaseTag(ar);
    if (ar.IsStoring())
    {
        WritePoint3D(ar, m_point);
        return;
    }
    TPoint3D point;
    ReadPoint3D(ar, point);
    m_point = point;
}

TBox3D& CGeom_Point::GetBoundingBox(TBox3D& box, const CTransform& placement) const
{
    return GetPlacedBox(box, placement, TPoint3D(), m_point);
}

bool CGeom_Point::GetReferencePoint(unsigned int index, TRefPoint& ref) const
{
    const std::array<TPoint3D, 1> origin = {};
    return PickReferencePoint(origin, index, ref);
}
