// Matching nested grids: lines at zone transitions, cell sizes across zone faces within the
// grid zone ratio, and boundary lines shared by overlapping child grids.
#include "grid/lines/CSolverGrid.h"

#include "grid/approximation/CAnchorGridNode.h"
#include "grid/approximation/CApproxFragment.h"

#include "check/CPreprocGrid.h"

#include <algorithm>
#include <cmath>

namespace
{
/// The index of the first line lying exactly at x; -1 when none.
int FindExact(const CGridNodesArray& axis, double x)
{
    // The zero tolerance makes a line that is merely close count as absent, so callers have to be
    // ready for -1.
    const int index = axis.FindLine(x, 0.0, GRID_NODE_ALL_KINDS);
    return index;
}

/// Adds a line at the middle of the largest cell between lines lo and hi (the first of equal
/// largest ones); false when none went in.
bool SplitLargestCell(CGridNodesArray& axis, int lo, int hi, double tol)
{
    // Stays -1 when the range holds no cell, as with hi <= lo, and the function then returns false
    // without touching the axis. The strict comparison below keeps the first of equal cells.
    int best = -1;
    double largest = -1.0;
    for (int k = lo; k < hi && k + 1 < axis.GetCount(); ++k)
    {
        const double length = axis.GetCoordinate(k + 1) - axis.GetCoordinate(k);
        if (length > largest)
        {
            largest = length;
            best = k;
        }
    }
    if (best < 0)
        return false;
    const double middle = 0.5 * (axis.GetCoordinate(best) + axis.GetCoordinate(best + 1));
    const bool added = axis.Insert(std::make_unique<CEditableGridNode>(middle), tol, false) >= 0;
    axis.Renumber();
    return added;
}
} // namespace

// Works in three passes: mirrors narrow outer gaps of the parent inside this grid, separates the
// faces of the child zones from their neighbours, then splits an axis that still has a single
// cell. The order matters, because the later passes look at the lines left by the earlier ones.
void CSolverGrid::AddFixedZoneLines()
{
    if (m_bUndoInProgress)
        return;
    for (int i = 0; i < 3; ++i)
    {
        CGridNodesArray& lines = *m_axes[i];
        int lo = 0;
        int hi = 0;
        const int n = lines.GetCount();
        if (n < 2 || !GetParentFaceIndices(i, lo, hi))
            continue;
        const CGridNodesArray& parent = m_pParent->GetAxis(i);
        const double x0 = lines.GetCoordinate(0);
        const double xn = lines.GetCoordinate(n - 1);
        const double h = lines.GetCoordinate(1) - x0;
        const double l = xn - lines.GetCoordinate(n - 2);
        // Differences up to 0.5 % of the box's extent on this axis count as equal, so nearly
        // matching cells get no extra line.
        const double d = 0.005 * (m_box.max[i] - m_box.min[i]);
        // The whole distance from the parent's first line to this grid's low face. When the face
        // lies on that first line there is no gap, and taking h makes the test below fail.
        const double t =
            lo == 0 ? h : parent.GetCoordinate(lo) - parent.GetCoordinate(0);
        const double u = hi == parent.GetCount() - 1
                             ? l
                             : parent.GetCoordinate(parent.GetCount() - 1) -
                                   parent.GetCoordinate(hi);
        // A gap narrower than the first cell is repeated inside. With a gap of 2, a first cell of
        // 5 and an extent of 100, the difference 3 exceeds 0.5 and 2 < 5, so a line goes in at x0
        // + 2.
        if (std::fabs(t - h) > d && t < h)
            (void)lines.Insert(std::make_unique<CFixedZoneGridNode>(x0 + t), 0.0, false);
        if (std::fabs(u - l) > d && u < l)
            (void)lines.Insert(std::make_unique<CFixedZoneGridNode>(xn - u), 0.0, false);
        lines.Renumber();
    }
    for (CSolverGrid* child : m_children)
    {
        if (!child->m_pZone)
            continue;
        for (int i = 0; i < 3; ++i)
        {
            CGridNodesArray& lines = *m_axes[i];
            const CAnchorGridNode* low = child->m_pZone->GetEdge(i, 0).m_pGridNode;
            const CAnchorGridNode* high = child->m_pZone->GetEdge(i, 1).m_pGridNode;
            if (!low || !high)
                continue;
            const auto middleOf = [&lines](int cell)
            {
                return 0.5 * (lines.GetCoordinate(cell) + lines.GetCoordinate(cell + 1));
            };
            const auto insertAt = [&lines](double x)
            {
                const bool added =
                    lines.Insert(std::make_unique<CFixedZoneGridNode>(x), 0.0, false) >= 0;
                // The indices stored in the nodes are read again further down, so they must be
                // brought up to date after every insertion.
                lines.Renumber();
                return added;
            };
            int lo = low->m_nIndex;
            int hi = high->m_nIndex;
            int n = lines.GetCount();
            // Index 1 means a single cell separates the low face from the first line. The new line
            // lies below both faces, so both indices and the count move up by one before the high
            // side is tested.
            if (lo == 1 && n > 2 && insertAt(middleOf(0)))
            {
                ++lo;
                ++hi;
                ++n;
            }
            if (hi == n - 2 && n > 2)
                (void)insertAt(middleOf(n - 2));
            // Read again from the nodes, since the insertions above may have shifted them; the
            // test for a zone one cell wide needs the current positions.
            lo = low->m_nIndex;
            hi = high->m_nIndex;
            if (hi == lo + 1)
                (void)insertAt(middleOf(lo));
        }
    }
    for (const auto& lines : m_axes)
    {
        // Two lines mean one cell, which is halved so that the axis has a line inside. This line
        // is editable, unlike the fixed zone lines above.
        if (lines->GetCount() == 2)
        {
            const double middle = 0.5 * (lines->GetCoordinate(0) + lines->GetCoordinate(1));
            lines->InsertAt(1, std::make_unique<CEditableGridNode>(middle));
        }
        lines->Renumber();
    }
}

// First limits the size ratio of the two cells that meet at each zone face, then the ratio of this
// grid's line count to the parent's cells across the zone. Lines may go into either grid, so both
// are renumbered at the end.
void CSolverGrid::MatchParentCells(double ratio)
{
    // Written as a negation so that a NaN ratio is turned away along with zero and negative ones;
    // the ratio is a divisor below.
    if (!(ratio > 0.0) || !HasNestedParent())
        return;
    for (int i = 0; i < 3; ++i)
    {
        int lo = 0;
        int hi = 0;
        CGridNodesArray& lines = *m_axes[i];
        if (lines.GetCount() < 2 || !GetParentFaceIndices(i, lo, hi))
            continue;
        CGridNodesArray& parent = m_pParent->GetAxis(i);
        const double tol = 0.005 * (m_box.max[i] - m_box.min[i]);
        const int n = lines.GetCount() - 1;
        const double x0 = lines.GetCoordinate(0);
        const double xn = lines.GetCoordinate(n);
        const double e = lines.GetCoordinate(1) - x0;
        const double g2 = xn - lines.GetCoordinate(n - 1);
        // The parent's cell just outside the low face; f is its counterpart at the high face. The
        // value -1 marks a face on the parent's end, where there is no outer cell to compare and
        // the tests on g or f fail.
        const double g = lo > 0 ? parent.GetCoordinate(lo) - parent.GetCoordinate(lo - 1) : -1.0;
        const double f = hi + 1 < parent.GetCount()
                             ? parent.GetCoordinate(hi + 1) - parent.GetCoordinate(hi)
                             : -1.0;
        const auto add = [](CGridNodesArray& axis, double x, double t)
        {
            const bool added = std::isfinite(x) &&
                               axis.Insert(std::make_unique<CEditableGridNode>(x), t, false) >= 0;
            axis.Renumber();
            return added;
        };
        // The new parent line leaves a cell of e * ratio next to the face, but at most half the
        // old cell. With g = 10, e = 1 and ratio 4 it lies 4 outside the face; with ratio 8 it
        // lies 5 outside.
        if (g > 0.0 && e > 0.0 && g / e > ratio)
            (void)add(parent, parent.GetCoordinate(lo) - std::min(e * ratio, g / 2.0), tol);
        // A line added below the low face shifts the parent's indices of both faces, so they are
        // fetched again before hi is used.
        lo = m_pZone->GetNodeIndex(i, 0);
        hi = m_pZone->GetNodeIndex(i, 1);
        if (f > 0.0 && g2 > 0.0 && f / g2 > ratio)
            (void)add(parent, parent.GetCoordinate(hi) + std::min(g2 * ratio, f / 2.0), tol);
        // The opposite case: this grid's end cell is too large for the parent's, so it is divided
        // here. For a ratio of 1 or more, this and the parent's insertion at the same face exclude
        // each other.
        if (g > 0.0 && e / g > ratio)
            (void)add(lines, x0 + std::min(g * ratio, e / 2.0), tol);
        if (f > 0.0 && g2 / f > ratio)
            (void)add(lines, lines.GetCoordinate(lines.GetCount() - 1) -
                                 std::min(f * ratio, g2 / 2.0),
                      tol);
        lo = m_pZone->GetNodeIndex(i, 0);
        hi = m_pZone->GetNodeIndex(i, 1);
        const int cellsAcross = hi - lo;
        const int count = lines.GetCount();
        if (cellsAcross <= 0)
            break;
        bool parentAdded = false;
        if (static_cast<double>(count) / cellsAcross > ratio)
        {
            // Enough splits to bring the ratio back within the limit if they all succeed. For 21
            // lines over 3 parent cells and ratio 4, (21 - 12) / 4 + 1 = 3.25 gives 3 splits, and
            // 21 / 6 = 3.5.
            const int c = static_cast<int>((count - cellsAcross * ratio) / ratio + 1.0);
            for (int k = 0; k < c; ++k)
            {
                if (SplitLargestCell(parent, lo, hi, tol))
                {
                    parentAdded = true;
                    // The range grows with the inserted line, so the zone's last cell stays among
                    // the candidates for the next split.
                    ++hi;
                }
            }
        }
        // Skipped once the parent has been refined, so one call does not refine both sides by
        // count. For 20 parent cells, 4 lines and ratio 3, 3 splits are tried, and 20 / 7 is below
        // 3.
        if (!parentAdded && static_cast<double>(cellsAcross) / count > ratio)
        {
            const int c = static_cast<int>((cellsAcross - count * ratio) / ratio + 1.0);
            for (int k = 0; k < c; ++k)
                (void)SplitLargestCell(lines, 0, lines.GetCount() - 1, tol);
        }
    }
    m_pParent->RenumberAll();
    RenumberAll();
}

void CSolverGrid::AlignOverlappingChildren(double tolerance)
{
    for (std::size_t i = 0; i < m_children.size(); ++i)
        for (std::size_t j = i + 1; j < m_children.size(); ++j)
        {
            CSolverGrid& first = *m_children[i];
            CSolverGrid& second = *m_children[j];
            if (!first.m_pZone || !second.m_pZone)
                continue;
            const TBox3D& a = first.m_pZone->GetRecord()->m_box;
            const TBox3D& b = second.m_pZone->GetRecord()->m_box;
            // Boxes that only touch also count as meeting, because the comparisons include
            // equality.
            bool meet = true;
            for (int k = 0; k < 3; ++k)
                meet = meet && a.min[k] <= b.max[k] && b.min[k] <= a.max[k];
            if (!meet)
                continue;
            for (int k = 0; k < 3; ++k)
            {
                const CGridNodesArray& parent = *m_axes[k];
                for (int side = 0; side < 2; ++side)
                {
                    const auto beyond = [&parent, side](double face, double& out)
                    {
                        const int at = FindExact(parent, face);
                        const int next = side ? at + 1 : at - 1;
                        if (at < 0 || next < 0 || next >= parent.GetCount())
                            return false;
                        out = parent.GetCoordinate(next);
                        return true;
                    };
                    const double faceA = side ? a.max[k] : a.min[k];
                    const double faceB = side ? b.max[k] : b.min[k];
                    double x = 0.0;
                    if (beyond(faceA, x))
                        (void)second.GetAxis(k).AddFixedLineInside(x, tolerance);
                    (void)first.GetAxis(k).AddFixedLineInside(faceB, tolerance);
                    if (beyond(faceB, x))
                        (void)first.GetAxis(k).AddFixedLineInside(x, tolerance);
                }
                first.GetAxis(k).Renumber();
                second.GetAxis(k).Renumber();
            }
        }
}

// Puts a fixed line at c and then thins out its neighbours. Only editable lines are removed, and
// never the first or last line of the axis.
void CSolverGrid::InsertProjected(int axis, double c, double tol)
{
    CGridNodesArray& lines = *m_axes[axis];
    const int index = lines.Insert(std::make_unique<CFixedGridNode>(c), tol, false);
    lines.Renumber();
    // A negative index means nothing went in, and a line at either end lacks a neighbour on one
    // side, so there is nothing to thin out.
    if (index <= 0 || index >= lines.GetCount() - 1)
        return;
    const double extent = lines.GetCoordinate(lines.GetCount() - 1) - lines.GetCoordinate(0);
    const double near = 0.001 * extent;
    int at = index;
    // The upper neighbour is handled first because removing it leaves the new line's index valid;
    // removing the lower one shifts it down by one.
    if (lines.GetAt(at + 1).IsKindOf(GRID_NODE_EDITABLE) && at + 1 < lines.GetCount() - 1 &&
        lines.GetCoordinate(at + 1) - c < near)
        lines.RemoveAt(at + 1);
    if (lines.GetAt(at - 1).IsKindOf(GRID_NODE_EDITABLE) && at - 1 > 0 &&
        c - lines.GetCoordinate(at - 1) < near)
    {
        lines.RemoveAt(at - 1);
        --at;
    }
    lines.Renumber();
    if (at <= 0 || at >= lines.GetCount() - 1)
        return;
    // Measured after the close neighbours are gone. With c = 10 and neighbours at 9 and 20, above
    // = 10 exceeds 5 * 1, so an editable line at 9 goes and the lower cell reaches down to the
    // line before it.
    const double below = c - lines.GetCoordinate(at - 1);
    const double above = lines.GetCoordinate(at + 1) - c;
    // The line beyond the smaller cell goes when the cells around the new line differ too much.
    if (above > 5.0 * below && at - 1 > 0 && lines.GetAt(at - 1).IsKindOf(GRID_NODE_EDITABLE))
        lines.RemoveAt(at - 1);
    else if (below > 5.0 * above && at + 1 < lines.GetCount() - 1 &&
             lines.GetAt(at + 1).IsKindOf(GRID_NODE_EDITABLE))
        lines.RemoveAt(at + 1);
    lines.Renumber();
}

// Takes the fragments whose edges lie on a line of axis k and inserts their faces on the other two
// axes as lines of this grid. With skipZones, fragments without an object are left out.
void CSolverGrid::ProjectFaces(const CAnchorGridNode& line, int k, bool forced, bool skipZones)
{
    double tol[3];
    for (int i = 0; i < 3; ++i)
        tol[i] = 5e-5 * (m_box.max[i] - m_box.min[i]);
    // Copied first: inserting lines here never changes the edges of `line`, but the line may
    // belong to this grid.
    std::vector<const CApproxFragment*> fragments;
    for (const CApproxEdge* edge : line.GetEdges())
        if (edge->m_pFragment && (!skipZones || edge->m_pFragment->GetObject()))
            fragments.push_back(edge->m_pFragment);
    for (const CApproxFragment* fragment : fragments)
    {
        double c[3][2];
        for (int i = 0; i < 3; ++i)
            for (int side = 0; side < 2; ++side)
            {
                const CApproxEdge& edge = fragment->GetEdge(i, side);
                // An edge attached to a grid line is taken at that line's position, which may
                // differ from the edge's own coordinate.
                c[i][side] = edge.m_pGridNode ? edge.m_pGridNode->m_coordinate : edge.m_coordinate;
            }
        for (const int p : {(k + 1) % 3, (k + 2) % 3})
        {
            // The axis indices add up to 3, so this is the remaining one: k = 1 and p = 2 give q =
            // 0.
            const int q = 3 - k - p;
            const bool acrossQ = c[q][0] <= m_box.max[q] + 1e-6 && c[q][1] >= m_box.min[q] - 1e-6;
            for (int side = 0; side < 2; ++side)
            {
                const double x = c[p][side];
                // Unless forced, a face must lie strictly inside the box on p, and its fragment
                // must reach the box on q; faces on the boundary add nothing. Forced skips both
                // conditions.
                if (forced || (x > m_box.min[p] && x < m_box.max[p] && acrossQ))
                    InsertProjected(p, x, tol[p]);
            }
        }
    }
}

// Projects from three sources in turn: the lines at this grid's own zone faces, those at its
// children's faces, and those of sibling grids. The element count is rebuilt from zero and stays
// zero without a zone or a parent.
void CSolverGrid::ProjectAnchorLines()
{
    m_nBoundaryElementCount = 0;
    if (!m_pZone || !m_pParent)
        return;
    double tol[3];
    for (int i = 0; i < 3; ++i)
        tol[i] = 5e-5 * (m_box.max[i] - m_box.min[i]);
    if (HasNestedParent())
        for (int k = 0; k < 3; ++k)
            for (int side = 0; side < 2; ++side)
                if (const CAnchorGridNode* line = m_pZone->GetEdge(k, side).m_pGridNode)
                {
                    ProjectFaces(*line, k, false, false);
                    m_nBoundaryElementCount += line->GetEdgeCount() - 1;
                }
    for (CSolverGrid* child : m_children)
    {
        if (!child->m_pZone)
            continue;
        for (int k = 0; k < 3; ++k)
            for (int side = 0; side < 2; ++side)
            {
                const CApproxEdgeZone& face = child->m_pZone->GetZoneEdge(k, side);
                const double own = side ? m_box.max[k] : m_box.min[k];
                // A child face that coincides with this grid's own boundary within the tolerance
                // is passed over, as is one without a zone line.
                if (std::fabs(face.m_coordinate - own) <= tol[k] || !face.m_pZoneGridNode)
                    continue;
                ProjectFaces(*face.m_pZoneGridNode, k, true, true);
            }
    }
    for (CSolverGrid* sibling : m_pParent->m_children)
    {
        if (sibling == this || !sibling->m_pZone)
            continue;
        for (int k = 0; k < 3; ++k)
            for (int side = 0; side < 2; ++side)
            {
                const double own = side ? m_box.max[k] : m_box.min[k];
                const CGridNodesArray& theirs = sibling->GetAxis(k);
                // This grid's face has to fall within the sibling's extent before an anchor line
                // is looked up there. The cast below relies on the anchor kind filter in FindLine.
                if (own >= sibling->m_box.min[k] - tol[k] && own <= sibling->m_box.max[k] + tol[k])
                {
                    const int at = theirs.FindLine(own, tol[k], GRID_NODE_ANCHOR);
                    if (at >= 0)
                        ProjectFaces(static_cast<const CAnchorGridNode&>(theirs.GetAt(at)), k,
                                     false, false);
                }
                const CApproxEdgeZone& face = sibling->m_pZone->GetZoneEdge(k, side);
                // The reverse case: a sibling's face that falls within this grid's box, ends
                // included, is projected from its zone line.
                if (face.m_pZoneGridNode && face.m_coordinate >= m_box.min[k] &&
                    face.m_coordinate <= m_box.max[k])
                    ProjectFaces(*face.m_pZoneGridNode, k, false, false);
            }
    }
    RenumberAll();
}
