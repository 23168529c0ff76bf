// CXyPlotMultipleGraphs and CXyPlotContainer: stored forms, copies and moves.
#include "viewer/xyplotdata/CXyPlotMultipleGraphs.h"

#include "viewer/xyplotdata/CXyPlotSingleGraph.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

// Implements the plot made of several single graphs and the container that holds plots of both
// kinds. Most of the work is passed on: the plot's record and copy to CXyPlot, the container's to
// CObjManGroup, and a shift to each child graph.
IMPLEMENT_SERIAL(CXyPlotMultipleGraphs, CXyPlot,
                 CXyPlotMultipleGraphs::kSchema | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CXyPlotContainer, CObjManGroup, CXyPlotContainer::kSchema | VERSIONABLE_SCHEMA)

void CXyPlotMultipleGraphs::Serialize(CArchive& ar)
{
    SerializePlot(ar, RUNTIME_CLASS(CXyPlotSingleGraph));
}

std::unique_ptr<CObjManNode> CXyPlotMultipleGraphs::Clone() const
{
    auto copy = std::make_unique<CXyPlotMultipleGraphs>();
    CopyPlotTo(*copy);
    return copy;
}

void CXyPlotMultipleGraphs::Translate(const TPoint3D& offset)
{
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* graph = dynamic_cast<CXyPlotSingleGraph*>(GetChild(i)))
        {
            graph->Translate(offset);
            // The points have moved, so each graph is invalidated after its shift.
            graph->Invalidate();
        }
}

void CXyPlotContainer::Serialize(CArchive& ar)
{
    // One class argument cannot name both permitted kinds, so any node is let in here and the loop
    // below checks each child.
    SerializeGroup(ar, RUNTIME_CLASS(CObjManNode));
    if (ar.IsStoring())
        return;
    for (int i = 0; i < GetChildCount(); ++i)
    {
        const CObjManNode* child = GetChild(i);
        if (!child->IsKindOf(RUNTIME_CLASS(CXyPlotSingleGraph)) &&
            !child->IsKindOf(RUNTIME_CLASS(CXyPlotMultipleGraphs)))
        {
            // The children are dropped before the throw, so the container is left empty rather
            // than holding a node of another kind.
            DeleteAllChildren();
            ar.ThrowException(CArchiveException::badClass);
        }
    }
}

std::unique_ptr<CObjManNode> CXyPlotContainer::Clone() const
{
    auto copy = std::make_unique<CXyPlotContainer>();
    CloneInto(*copy);
    return copy;
}

std::unique_ptr<CXyPlotContainer> ReadXyPlotContainer(CArchive& ar)
{
    // The caller owns the result; the class passed to the read is what the static_cast relies on.
    return std::unique_ptr<CXyPlotContainer>(
        static_cast<CXyPlotContainer*>(ar.ReadOwnedObject(RUNTIME_CLASS(CXyPlotContainer))));
}
