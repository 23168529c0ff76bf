// Anchor lines: their edges, links and range.
#include "grid/approximation/CAnchorGridNode.h"

#include "grid/approximation/CApproxFragment.h"
#include "grid/approximation/PropsKindPairs.h"

#include "check/CPreprocObj.h"
#include "model/props/PropsKindTable.h"

#include <algorithm>
#include <limits>

namespace
{
/// The link of `edge` that points to `line`, or null.
CAnchorGridNode** LinkTo(CApproxEdge* edge, const CAnchorGridNode* line)
{
    // The ordinary link is tested first and only one link is returned. An edge whose two links
    // both point to the line must therefore be looked up twice, the first link being changed in
    // between.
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
    // An edge that is not a CApproxEdgeZone has no zone link, so even with zoneBoundary set it
    // falls back to the ordinary one.
    auto* zoneEdge = zoneBoundary ? dynamic_cast<CApproxEdgeZone*>(edge) : nullptr;
    if (zoneEdge)
        zoneEdge->m_pZoneGridNode = this;
    else
        edge->m_pGridNode = this;
    m_edges.push_back(edge);
    // The range grows to the union of the edges' windows: 2..5 joined by 4..9 becomes 2..9.
    m_rangeLow = std::min(m_rangeLow, edge->m_windowLow);
    m_rangeHigh = std::max(m_rangeHigh, edge->m_windowHigh);
}

void CAnchorGridNode::MoveEdges(CAnchorGridNode& from)
{
    // Splicing a list into itself is not allowed, so a self-move stops here.
    if (&from == this)
        return;
    // Links are redirected before the splice empties the source list. Afterwards the source can be
    // destroyed without clearing them. Neither line's range changes here.
    for (CApproxEdge* edge : from.m_edges)
    {
        if (CAnchorGridNode** link = LinkTo(edge, &from))
            *link = this;
    }
    m_edges.splice(m_edges.end(), from.m_edges);
}

void CAnchorGridNode::IntersectRange(double low, double high)
{
    m_rangeLow = std::max(m_rangeLow, low);
    m_rangeHigh = std::min(m_rangeHigh, high);
    if (m_rangeLow > m_rangeHigh)
    {
        // An empty result is stored as an inverted infinite range: 2..5 cut by 6..8 gives 6..5 and
        // lands here. Further intersections leave it empty, while a later AddEdge takes over the
        // new edge's window.
        m_rangeLow = std::numeric_limits<double>::infinity();
        m_rangeHigh = -std::numeric_limits<double>::infinity();
    }
}

namespace
{
/// Whether every fragment of the group has its faces on axis on exactly the two lines.
bool GroupSpansOnlyLines(const FragmentGroup& group, int axis, const CAnchorGridNode* a,
                         const CAnchorGridNode* b)
{
    for (const CApproxFragmentObj* fragment : group.fragments)
    {
        const CAnchorGridNode* low = fragment->GetEdge(axis, 0).m_pGridNode;
        const CAnchorGridNode* high = fragment->GetEdge(axis, 1).m_pGridNode;
        if (!((low == a && high == b) || (low == b && high == a)))
            return false;
    }
    return true;
}

/// Whether the two fragments' index ranges along axis are disjoint.
bool FacesAcrossGap(const CApproxFragment& a, const CApproxFragment& b, int axis)
{
    const int aLow = a.GetNodeIndex(axis, 0);
    const int aHigh = a.GetNodeIndex(axis, 1);
    const int bLow = b.GetNodeIndex(axis, 0);
    const int bHigh = b.GetNodeIndex(axis, 1);
    // The comparison is strict, so ranges that share a line have no gap: 2..4 and 6..9 give 4 < 6,
    // true, but 2..4 and 4..9 give 4 < 4, false.
    return std::min(aHigh, bHigh) < std::max(aLow, bLow);
}
} // namespace

bool CAnchorGridNode::IsCompatible(const CAnchorGridNode& keep, int axis,
                                   bool preserveChannels) const
{
    // This line is the one to be dropped. Every pairing of its edges with those of the kept line
    // must pass, and a line without edges passes at once.
    for (const CApproxEdge* keepEdge : keep.m_edges)
        for (const CApproxEdge* dropEdge : m_edges)
        {
            const CApproxFragment* keepFragment = keepEdge->m_pFragment;
            const CApproxFragment* dropFragment = dropEdge->m_pFragment;
            if (!keepFragment || !dropFragment)
                continue;
            if (keepFragment == dropFragment)
            {
                // Both faces of one fragment would fall onto a single line and flatten it. That is
                // tolerated only for a grouped object fragment whose group has another fragment
                // reaching some other line.
                const auto* object = dynamic_cast<const CApproxFragmentObj*>(dropFragment);
                if (!object || !object->m_pGroup ||
                    GroupSpansOnlyLines(*object->m_pGroup, axis, this, &keep))
                    return false;
            }
            const CPreprocObj* dropObject = dropFragment->GetObject();
            const CPreprocObj* keepObject = keepFragment->GetObject();
            // The order matters: a dropped fragment without an object refuses the merge even if
            // the kept one has none either.
            if (!dropObject)
                return false;
            if (!keepObject)
                continue;
            if (dropObject->m_bSplit || keepObject->m_bSplit || dropObject->m_nKind == PROPS_RGN ||
                keepObject->m_nKind == PROPS_RGN)
                return false;
            if (keepFragment->OverlapsAcross(*dropFragment, axis) &&
                FacesAcrossGap(*keepFragment, *dropFragment, axis))
            {
                // Merging would close the gap between two facing fragments. With preserveChannels
                // any such gap refuses; otherwise the pair class of the two kinds decides.
                if (preserveChannels)
                    return false;
                const int pairClass =
                    GetPropsKindPairClass(keepObject->m_nKind, dropObject->m_nKind);
                if (pairClass == 2 || pairClass == 3)
                    return false;
            }
        }
    return true;
}
