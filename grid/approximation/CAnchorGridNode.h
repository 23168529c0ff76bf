// CAnchorGridNode: a grid line on which faces of objects or zone bounds lie. It keeps the
// edges it carries (not owned) and the range in which it may stand for all of them: the
// intersection of their windows as far as merging has narrowed it.
#pragma once

#include "grid/approximation/CGridNode.h"

#include <limits>
#include <list>

class CApproxEdge;

class CAnchorGridNode : public CGridNode
{
public:
    using CGridNode::CGridNode;
    ~CAnchorGridNode() override;

    int GetKind() const override { return GRID_NODE_ANCHOR; }

    /// Appends the edge and links it to this line: in its zone link when `zoneBoundary` is set
    /// (the edge then must be a CApproxEdgeZone), else in its ordinary link. The range widens
    /// to cover the edge's window.
    void AddEdge(CApproxEdge* edge, bool zoneBoundary);
    /// Takes every edge of `from`, relinking each (the link that pointed to `from` now points
    /// here); `from` is left without edges.
    void MoveEdges(CAnchorGridNode& from);
    /// The range becomes its intersection with [low, high]; an empty one is [+inf, -inf].
    void IntersectRange(double low, double high);

    /// Whether this line (the one to drop) may merge into `keep` on `axis`: no object would
    /// get zero thickness, no object split at a zone or fluid region is moved, and with
    /// `preserveChannels` (or for kinds that must keep it) no channel between two objects
    /// facing each other closes.
    bool IsCompatible(const CAnchorGridNode& keep, int axis, bool preserveChannels) const;

    const std::list<CApproxEdge*>& GetEdges() const { return m_edges; }
    int GetEdgeCount() const { return static_cast<int>(m_edges.size()); }
    double GetRangeLow() const { return m_rangeLow; }
    double GetRangeHigh() const { return m_rangeHigh; }

private:
    double m_rangeLow = std::numeric_limits<double>::infinity();
    double m_rangeHigh = -std::numeric_limits<double>::infinity();
    std::list<CApproxEdge*> m_edges;
};
