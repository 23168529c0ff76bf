// CXyPlot: the shared record of XY plots, their scales and moving a plot inside the domain.
#include "viewer/xyplotdata/CXyPlot.h"

#include "viewer/xyplotdata/CXyPlotPoint.h"
#include "viewer/xyplotdata/IXyPlotSource.h"

#include "viewer/fields/CSVarDescriptor.h"

#include "platform/window/CDocument.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <algorithm>

// Carries what the kinds of XY plot share: taking over an axis scale, moving inside the domain box
// and the stored record. The document is reached through IXyPlotSource and may be absent; a move
// is then neither clamped nor announced, and a load leaves the plot without a variable. MoveTo
// measures the plot through its CXyPlotPoint leaves and leaves the actual shift to the subclass's
// Translate.
IMPLEMENT_SERIAL_ABSTRACT(CXyPlot, CObjManGroup, CXyPlot::kSchema | VERSIONABLE_SCHEMA)

IXyPlotSource* GetXyPlotSource(const CObjManNode* node)
{
    // Null for a null node, for a node without a document and for a document that does not
    // implement the interface.
    return node ? dynamic_cast<IXyPlotSource*>(node->GetDocument()) : nullptr;
}

IXyPlotSource* CXyPlot::GetSource() const
{
    return GetXyPlotSource(this);
}

const char* CXyPlot::GetVariableName() const
{
    return m_variable ? static_cast<const char*>(m_variable->m_name) : "";
}

bool CXyPlot::ApplyAxisScale(const CXyAxisScale& source, int which)
{
    CXyAxisScale& scale = GetAxisScale(which != 0);
    const CXyAxisScale before = scale;
    // The mode goes first because SetUserMin and SetUserMax write to the scale's own column. The
    // index is taken only for a coordinate column: a time column with index 2 leaves an index of 1
    // as it was.
    scale.SetMode(source.GetType(),
                  source.GetType() == CXyAxisScale::kCoordinate ? source.GetIndex()
                                                                : scale.GetIndex(),
                  source.IsLogarithmic() ? 1 : 0);
    const char* name = GetVariableName();
    bool automatic = true;
    double value = 0.0;
    source.FindUserMin(scale.GetType(), scale.GetIndex(), name, automatic, value);
    (void)scale.SetUserMin(automatic, value, name);
    // `value` may still hold the minimum here. That does no harm, as an automatic maximum is
    // removed and the value is then not used.
    source.FindUserMax(scale.GetType(), scale.GetIndex(), name, automatic, value);
    (void)scale.SetUserMax(automatic, value, name);
    return !(scale == before);
}

bool CXyPlot::GetAnchorPoint(TPoint3D& point) const
{
    const CObjManLeafIterator end = EndLeaves();
    for (CObjManLeafIterator it = BeginLeaves(); !it.IsEqual(end); it.Next())
        if (const auto* leaf = dynamic_cast<const CXyPlotPoint*>(it.GetLeaf()))
            return leaf->GetAnchorPoint(point);
    return false;
}

bool CXyPlot::GetBoundingBox(TPoint3D& min, TPoint3D& max) const
{
    bool any = false;
    const CObjManLeafIterator end = EndLeaves();
    for (CObjManLeafIterator it = BeginLeaves(); !it.IsEqual(end); it.Next())
        if (const auto* leaf = dynamic_cast<const CXyPlotPoint*>(it.GetLeaf()))
            any = leaf->GetBoundingBox(min, max, any);
    return any;
}

void CXyPlot::MoveTo(TPoint3D& point, const TPoint3D& old, bool first, bool final, bool commit,
                     int /*axis*/)
{
    TPoint3D anchor;
    if (!GetAnchorPoint(anchor))
    {
        // A plot without points cannot move. It returns before both BeginXyChange and EndXyChange,
        // so neither is called.
        point = old;
        return;
    }
    IXyPlotSource* source = GetSource();
    if (first && source)
        source->BeginXyChange();
    TPoint3D boxMin;
    TPoint3D boxMax;
    (void)GetBoundingBox(boxMin, boxMax);
    if (source)
    {
        TPoint3D domainMin;
        TPoint3D domainMax;
        source->GetXyDomainBox(domainMin, domainMax);
        for (int a = 0; a < 3; ++a)
        {
            // The limits are for the anchor, not the box. With a domain of 0 to 100, a box of 20
            // to 50 and the anchor at 30, they are 10 and 80; a target of 95 becomes 80 and the
            // box ends at 70 to 100.
            const double low = domainMin[a] - boxMin[a] + anchor[a];
            const double high = domainMax[a] - boxMax[a] + anchor[a];
            // The lower limit is applied last, so a plot wider than the domain is lined up with
            // the domain's lower edge.
            point[a] = std::max(low, std::min(point[a], high));
        }
    }
    const TPoint3D offset{point.x - anchor.x, point.y - anchor.y, point.z - anchor.z};
    if (!offset.IsZero())
    {
        Translate(offset);
        if (source)
            source->NotifyXyChange(IXyPlotSource::kHintXyPlotData);
    }
    // Outside the offset test, so the change begun on the first step is closed even when the last
    // step moves nothing.
    if (final && source)
        source->EndXyChange(commit);
}

void CXyPlot::SerializePlot(CArchive& ar, const CRuntimeClass* children)
{
    if (ar.IsStoring())
    {
        SerializeGroup(ar, children);
        ar << m_tag;
        ar << CString(GetVariableName());
        m_horizontal.Serialize(ar, true);
        m_vertical.Serialize(ar, true);
        return;
    }
    // Kept in a local because it is needed again after the children are loaded. 0xFFFFFFFF passes
    // the check and, not being 0, counts as a record with limit maps.
    const unsigned int schema = ar.GetObjectSchema();
    if (schema != 0xFFFFFFFFu && schema > kSchema)
        ar.ThrowException(CArchiveException::badSchema);
    SerializeGroup(ar, children);
    CString name;
    ar >> m_tag >> name;
    IXyPlotSource* source = GetSource();
    m_variable = nullptr;
    if (source)
    {
        m_variable = source->FindXyVariable(name);
        // A name the document does not know falls back to its default variable, which may be null
        // too.
        if (!m_variable)
            m_variable = source->GetXyDefaultVariable();
    }
    const bool withMaps = schema != 0;
    m_horizontal.Serialize(ar, withMaps);
    m_vertical.Serialize(ar, withMaps);
}

void CXyPlot::CopyPlotFieldsFrom(const CXyPlot& other)
{
    // Both plots then point to the same descriptor, which neither owns.
    m_variable = other.m_variable;
    m_tag = other.m_tag;
    m_vertical = other.m_vertical;
    m_horizontal = other.m_horizontal;
}

void CXyPlot::CopyPlotTo(CXyPlot& copy) const
{
    CloneInto(copy);
    copy.CopyPlotFieldsFrom(*this);
}
