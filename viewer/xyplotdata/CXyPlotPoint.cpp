// CXyPlotPoint: a user point's stored form, copies and moves along one axis.
#include "viewer/xyplotdata/CXyPlotPoint.h"

#include "viewer/xyplotdata/CXyPlotSingleGraph.h"
#include "viewer/xyplotdata/IXyPlotSource.h"

#include "platform/CArchive.h"

#include <cmath>

// Holds one position and one time and carries them through archiving, copying and interactive
// moves. A move never writes the position here: it goes through the parent graph, which may
// correct or refuse the coordinate, and then reads back what resulted. A drag is a series of
// MoveTo calls, opened on the document's source by the first and closed by the final one.
IMPLEMENT_SERIAL(CXyPlotPoint, CObjManNode, CXyPlotPoint::kSchema | VERSIONABLE_SCHEMA)

CXyPlotPoint::CXyPlotPoint(CDocument* document, const CString& name, const TPoint3D& position,
                           double time)
    : CObjManNode(kRenamable), m_position(position), m_time(time)
{
    m_pDocument = document;
    m_name = name;
}

CXyPlotPoint::CXyPlotPoint(const CXyPlotPoint& other)
    : CObjManNode(other.m_flags, other.m_appearance), m_position(other.m_position),
      m_time(other.m_time)
{
    // The base is built from flags and appearance alone, so the name and the document pointer are
    // carried over by hand.
    m_name = other.m_name;
    m_pDocument = other.m_pDocument;
}

void CXyPlotPoint::Serialize(CArchive& ar)
{
    CObjManNode::Serialize(ar);
    if (ar.IsStoring())
        ar << m_position.x << m_position.y << m_position.z << m_time;
    else
        ar >> m_position.x >> m_position.y >> m_position.z >> m_time;
}

std::unique_ptr<CObjManNode> CXyPlotPoint::Clone() const
{
    auto copy = std::make_unique<CXyPlotPoint>();
    CopyTo(*copy);
    copy->m_position = m_position;
    copy->m_time = m_time;
    return copy;
}

bool CXyPlotPoint::GetBoundingBox(TPoint3D& min, TPoint3D& max, bool accumulate) const
{
    for (int a = 0; a < 3; ++a)
    {
        min[a] = accumulate ? std::min(min[a], m_position[a]) : m_position[a];
        max[a] = accumulate ? std::max(max[a], m_position[a]) : m_position[a];
    }
    return true;
}

bool CXyPlotPoint::GetAnchorPoint(TPoint3D& point) const
{
    point = m_position;
    return true;
}

void CXyPlotPoint::MoveTo(TPoint3D& point, const TPoint3D& old, bool first, bool final, bool commit,
                          int axis)
{
    (void)old;
    auto* graph = dynamic_cast<CXyPlotSingleGraph*>(GetParent());
    IXyPlotSource* source = GetXyPlotSource(this);
    // This exit comes before BeginXyChange, so a point without a parent graph leaves no change
    // open.
    if (!graph)
    {
        point = m_position;
        return;
    }
    if (first && source)
        source->BeginXyChange();
    if (axis < 0 || axis > 2)
    {
        const double dx = std::fabs(point.x - m_position.x);
        const double dy = std::fabs(point.y - m_position.y);
        const double dz = std::fabs(point.z - m_position.z);
        // Ties favour the lower axis because both comparisons are strict. Moves of 1, 3 and 2
        // along x, y and z select y: 3 > 1, and then 2 > 3 fails.
        axis = dy > dx ? 1 : 0;
        if (dz > (axis == 1 ? dy : dx))
            axis = 2;
    }
    (void)graph->SetPointCoordinate(this, axis, point[axis], true);
    // If the setter refused, this is the old coordinate, so the caller sees no move. The other two
    // components stay as passed in.
    point[axis] = m_position[axis];
    if (source)
    {
        source->NotifyXyChange(IXyPlotSource::kHintXyPlotData);
        if (final)
            source->EndXyChange(commit);
    }
}
