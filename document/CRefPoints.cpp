// Reference and measuring points: archive forms and the binding of the measure's end to a
// node's reference point.
#include "document/CRefPoints.h"

#include "document/ISettingsDocument.h"

#include "model/shapes/CCompGeom.h"
#include "model/shapes/TRefPoint.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CNodeObj.h"

#include "foundation/ArchiveSchema.h"
#include "foundation/ArchiveValues.h"
#include "foundation/CTransform.h"

#include "platform/CArchive.h"

#include <cmath>

// Stores the reference point in the archive and, through a separate pair of methods, the state of
// the measuring tool. Picks go through PickPoint, which moves the start if needed and records what
// the end is bound to; PickVertex first turns a node's point into coordinates of the shown root.
// That binding lets SetDistanceVector move the node instead of the end point.
IMPLEMENT_SERIAL(CRefPoints, CObject, VERSIONABLE_SCHEMA | CRefPoints::kSchema)

void CRefPoints::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        WritePoint3D(ar, m_refPoint);
        return;
    }
    CheckArchiveSchema(ar, kSchema);
    TPoint3D point;
    ReadPoint3D(ar, point);
    m_refPoint = point;
    m_pDocument = GetArchiveSettingsDocument(ar);
}

void CRefPoints::StoreMeasureState(CArchive& ar) const
{
    WritePoint3D(ar, m_measureStart);
    WritePoint3D(ar, m_measureEnd);
    ar << m_bKeepStart;
    ar.WriteObject(m_pEndObject);
    ar << m_nEndIndex;
}

void CRefPoints::LoadMeasureState(CArchive& ar)
{
    TPoint3D start, end;
    int keepStart = 0;
    int index = -1;
    ReadPoint3D(ar, start);
    ReadPoint3D(ar, end);
    ar >> keepStart;
    // The end may be bound to a component as well as to a group: any node.
    auto* object = static_cast<CNodeObj*>(ar.ReadObject(RUNTIME_CLASS(CNodeObj)));
    ar >> index;
    // Assigned only after the last read, so an archive that throws leaves the measure as it was.
    m_measureStart = start;
    m_measureEnd = end;
    m_bKeepStart = keepStart;
    m_pEndObject = object;
    m_nEndIndex = index;
}

void CRefPoints::GetDistance(TPoint3D& vector, double& length) const
{
    vector = m_measureEnd - m_measureStart;
    length = std::sqrt(vector.x * vector.x + vector.y * vector.y + vector.z * vector.z);
}

void CRefPoints::ResetMeasure()
{
    m_measureEnd = m_measureStart;
    m_pEndObject = nullptr;
    m_nEndIndex = -1;
}

void CRefPoints::PickPoint(CNodeObj* object, int index, const TPoint3D& point)
{
    // Must come before the end is overwritten. With start 0 and end 5, picking 8 makes the start
    // 5, or leaves it 0 when the flag is set.
    if (!m_bKeepStart)
        m_measureStart = m_measureEnd;
    m_measureEnd = point;
    m_pEndObject = object;
    m_nEndIndex = index;
}

void CRefPoints::PickVertex(CNodeObj* object, int index)
{
    // The passed object is ignored here; an unbound end leaves index at -1 and returns below.
    if (index == -1)
    {
        object = m_pEndObject;
        index = m_nEndIndex;
    }
    if (!object || index < 0 || !m_pDocument)
        return;
    TRefPoint ref;
    // Components take the point from their geometry, other nodes from a corner of their box.
    if (const CCompObj* component = object->AsCompObj())
    {
        const CCompGeom* shape = component->GetGeometry();
        if (!shape || !shape->GetReferencePoint(static_cast<unsigned int>(index), ref))
            return;
    }
    else if (!object->GetBoxCorner(index, ref))
    {
        return;
    }
    CTransform placement;
    if (!m_pDocument->GetTransformInShownRoot(object, placement))
        return;
    TPoint3D turned;
    // The point is in the node's own coordinates: it is turned first, then shifted.
    placement.GetOrientation().Apply(ref.point, turned);
    PickPoint(object, index, turned + placement.GetTranslation());
}

void CRefPoints::SetDistanceVector(const TPoint3D& offset)
{
    if (!m_pEndObject)
    {
        m_measureEnd = m_measureStart + offset;
        return;
    }
    if (m_nEndIndex == -1 || !m_pDocument)
        return;
    CTransform placement;
    if (!m_pDocument->GetTransformInShownRoot(m_pEndObject, placement))
        return;
    // Shifts the object by the missing part only: with start 0, end 5 and offset 8 it moves by 3.
    // m_measureEnd is not written here.
    placement.SetTranslation(placement.GetTranslation() + offset - (m_measureEnd - m_measureStart));
    // The placement call below acts on the current object, so the bound one must be current first.
    if (m_pDocument->GetCurrentObject() != m_pEndObject)
        m_pDocument->SetCurrentObject(m_pEndObject);
    m_pDocument->SetCurrentObjectPlacement(placement);
}
