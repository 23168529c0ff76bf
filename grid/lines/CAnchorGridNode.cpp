// Anchor lines: their edges, links and range.
#include "grid/lines/CAnchorGridNode.h"

#include "grid/elements/CApproxEdge.h"

#include <algorithm>
#include <limits>

namespace
{
/// The link of `edge` that points to `line`, or null.
CAnchorGridNode** LinkTo(CApproxEdge* edge, const CAnchorGridNode* line)
{
    // Returns the address of the link field, so the destructor can clear it and MoveEdges can
    // redirect it through the same lookup.
    if (edge->m_pGridNode == line)
        return &edge->m_pGridNode;
    if (auto* zoneEdge = dynamic_cast<CApproxEdgeZone*>(edge))
    {
        if (zoneEdge->m_pZoneGridNode == line)
            return &zoneEdge->m_pZoneGridNode;
    }
    return nullptr;
}
} // namespace

CAnchorGridNode::~CAnchorGridNode()
{
    // The edges outlive the lines (the approximation owns them): leave none pointing here.
    for (CApproxEdge* edge : m_edges)
    {
        if (CAnchorGridNode** link = LinkTo(edge, this))
            *link = nullptr;
    }
}

void CAnchorGridNode::AddEdge(CApproxEdge* edge, bool zoneBoundary)
{
    auto* zoneEdge = zoneBoundary ? dynamic_cast<CApproxEdgeZone*>(edge) : nullptr;
    // A boundary flag on an edge that is no CApproxEdgeZone falls through to the ordinary link.
    if (zoneEdge)
        zoneEdge->m_pZoneGridNode = this;
    else
        edge->m_pGridNode = this;
    m_edges.push_back(edge);
    // The range spans the windows, gaps included: [1, 3] with a window of [5, 6] becomes [1, 6].
    m_rangeLow = std::min(m_rangeLow, edge->m_windowLow);
    m_rangeHigh = std::max(m_rangeHigh, edge->m_windowHigh);
}

void CAnchorGridNode::MoveEdges(CAnchorGridNode& from)
{
    if (&from == this)
        return;
    for (CApproxEdge* edge : from.m_edges)
    {
        if (CAnchorGridNode** link = LinkTo(edge, &from))
            *link = this;
    }
    // Splicing empties the source list, so the destructor of `from` finds no edges to unlink. The
    // ranges are left for the caller to combine.
    m_edges.splice(m_edges.end(), from.m_edges);
}

void CAnchorGridNode::IntersectRange(double low, double high)
{
    m_rangeLow = std::max(m_rangeLow, low);
    m_rangeHigh = std::min(m_rangeHigh, high);
    if (m_rangeLow > m_rangeHigh)
    {
        // [1, 2] with [3, 4] gives 3 > 2, stored as an inverted infinite range that stays empty
        // under further intersections.
        m_rangeLow = std::numeric_limits<double>::infinity();
        m_rangeHigh = -std::numeric_limits<double>::infinity();
    }
}
