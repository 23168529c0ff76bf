// Block-wide passes over the elements of one grid block.
#include "grid/elements/ElementPasses.h"

#include "grid/approximation/CApproxFragment.h"
#include "grid/approximation/CGridNode.h"
#include "grid/approximation/PropsKindPairs.h"
#include "grid/elements/CSolvElemNonRect.h"
#include "grid/elements/CSolvElemsContainer.h"
#include "grid/elements/ElementBuilders.h"
#include "grid/lines/CSolverGrid.h"

#include "check/CPreprocObj.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_FANx.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"

#include <algorithm>
#include <cmath>

namespace
{
using ElementList = std::vector<std::unique_ptr<CSolvElem>>;

// The passes mark a removed element by emptying its slot, which keeps indices and iterators valid
// while they loop. This closes the gaps afterwards and keeps the order of the rest.
void Compact(ElementList& elements)
{
    std::erase(elements, nullptr);
}

// An element without an object gives -1, so callers can compare the result with a kind without a
// null test of their own.
int ComponentKind(const CSolvElem& element)
{
    const CPreprocObj* object = element.GetObject();
    return object ? object->m_nKind : -1;
}

int ComponentGeometry(const CSolvElem& element)
{
    const CPreprocObj* object = element.GetObject();
    return object ? object->m_nGeomCode : -1;
}

// The grid index range of an element on each axis. Comparing indices instead of coordinates makes
// the tests for coverage and common planes exact, without a tolerance.
struct TIndexBox
{
    int lo[3];
    int hi[3];

    explicit TIndexBox(const CSolvElem& element)
    {
        // The range comes as low and high pairs, axis by axis: x in 0 and 1, y in 2 and 3, z in 4
        // and 5.
        int range[6];
        element.GetCellIndexRange(range);
        for (int axis = 0; axis < 3; ++axis)
        {
            lo[axis] = range[2 * axis];
            hi[axis] = range[2 * axis + 1];
        }
    }

    // Equal bounds count as contained, so two identical boxes contain each other; callers must
    // exclude the element itself.
    bool Contains(const TIndexBox& other) const
    {
        for (int axis = 0; axis < 3; ++axis)
            if (other.lo[axis] < lo[axis] || other.hi[axis] > hi[axis])
                return false;
        return true;
    }

    bool IsFlatOnSomeAxis() const
    {
        return lo[0] == hi[0] || lo[1] == hi[1] || lo[2] == hi[2];
    }
};

// Reads both nodes of the axis without a test, so the caller checks HasAllNodes first.
double CoordinateExtent(const CSolvElem& element, int axis)
{
    return element.GetNode(2 * axis + 1)->m_coordinate - element.GetNode(2 * axis)->m_coordinate;
}

bool HasAllNodes(const CSolvElem& element)
{
    for (int face = 0; face < 6; ++face)
        if (!element.GetNode(face))
            return false;
    return true;
}
} // namespace

void RemoveCoveredBaffles(CSolvElemsContainer& block)
{
    ElementList& elements = block.m_elements;
    // The fan baffles that lost plates, each once.
    std::vector<const CPreprocObj*> thinnedFans;
    for (auto& e : elements)
    {
        // Slots emptied earlier in this loop are still in the list, so both loops test for null.
        if (!e || e->IsSurface() || ComponentGeometry(*e) != GEOM_BAFFLE)
            continue;
        const TIndexBox inner(*e);
        for (const auto& f : elements)
        {
            // A removed element no longer covers anything. Of two baffles that cover each other
            // the earlier one goes and the later one stays, so the pair cannot vanish altogether.
            if (!f || f.get() == e.get() || f->IsSurface())
                continue;
            const TIndexBox outer(*f);
            // The covering element must be flat itself, so a solid block around a baffle does not
            // remove it here.
            if (GetPropsKindPairClass(e->GetPropsKind(), f->GetPropsKind()) != 0 &&
                outer.IsFlatOnSomeAxis() && outer.Contains(inner))
            {
                // The fan entries point at plates that the element list owns, so they must be
                // cleared before the reset below. The entry itself stays, because its share is
                // needed for the sum later.
                for (auto& entry : block.m_fanPlates)
                    if (entry.plate == e.get())
                    {
                        entry.plate = nullptr;
                        if (std::find(thinnedFans.begin(), thinnedFans.end(), entry.object) ==
                            thinnedFans.end())
                            thinnedFans.push_back(entry.object);
                    }
                e.reset();
                // `e` is empty now, and another turn of the inner loop would dereference it.
                break;
            }
        }
    }
    // The plates a fan keeps carry its whole flow: each grows by the share of the removed
    // ones. A fan that lost every plate has nothing left to carry it.
    for (const CPreprocObj* object : thinnedFans)
    {
        // With four plates of share 0.25 and one removed, this sum is 0.25. The factor is 1 / 0.75
        // = 1.333, and the three plates left carry 3 * 0.25 * 1.333 = 1, the whole flow.
        double removed = 0.0;
        for (const auto& entry : block.m_fanPlates)
            if (entry.object == object && !entry.plate)
                removed += entry.share;
        // Keeps the divisor below above zero. Written as a negation, it also skips a sum that is
        // not a number.
        if (!(removed > 0.0 && removed < 1.0))
            continue;
        // A plate that holds the component's own set (a fan that made no copy) must not
        // change the model.
        const CCompObj* component = object->GetComponent();
        const CModelProps* own = component ? component->GetProps() : nullptr;
        for (const auto& entry : block.m_fanPlates)
            if (entry.object == object && entry.plate && entry.plate->GetProps() != own)
                if (auto* fan = DynamicDowncast<CProps_FANx>(entry.plate->GetProps()))
                    fan->ScaleFlowRates(1.0 / (1.0 - removed));
    }
    // Waits until the loops are done. Elements stay at their addresses when the slots move, so the
    // remaining plate pointers of the fan entries hold.
    Compact(elements);
}

namespace
{
/// A region plate like `plate` over the index rectangle [a1lo, a1hi] x [a2lo, a2hi] of its
/// in-plane axes, given by the nodes of the two plates.
std::unique_ptr<CSolvElem> RegionPiece(const CSolvElem& plate, CGridNode* lo1, CGridNode* hi1,
                                       CGridNode* lo2, CGridNode* hi2)
{
    // The in-plane axes follow the normal in cyclic order, so normal 2 gives axes 0 and 1.
    // AppendOutsidePieces and ResolveRegions use the same order, and the nodes they pass depend on
    // it.
    const int normal = plate.GetNormalAxis();
    const int a1 = (normal + 1) % 3;
    const int a2 = (normal + 2) % 3;
    CGridNode* nodes[6];
    // The two nodes on the normal axis are kept, which leaves the piece in the plane of its plate;
    // the other four are replaced below.
    for (int face = 0; face < 6; ++face)
        nodes[face] = plate.GetNode(face);
    nodes[2 * a1] = lo1;
    nodes[2 * a1 + 1] = hi1;
    nodes[2 * a2] = lo2;
    nodes[2 * a2 + 1] = hi2;
    return std::make_unique<CSolvElemPlate>(plate.GetSource(), plate.GetProps(), nodes, normal);
}

// Gives the lower bound of an intersection, as LowerNode gives the upper one. Both dereference
// their arguments, so neither may be null.
CGridNode* HigherNode(CGridNode* a, CGridNode* b)
{
    return a->m_nIndex >= b->m_nIndex ? a : b;
}

CGridNode* LowerNode(CGridNode* a, CGridNode* b)
{
    return a->m_nIndex <= b->m_nIndex ? a : b;
}

/// The parts of `plate` outside the overlap rectangle: on the first in-plane axis below and
/// above, then on the second within the overlap's span on the first.
void AppendOutsidePieces(ElementList& out, const CSolvElem& plate, CGridNode* const (&o)[4])
{
    const int normal = plate.GetNormalAxis();
    const int a1 = (normal + 1) % 3;
    const int a2 = (normal + 2) % 3;
    CGridNode* p1lo = plate.GetNode(2 * a1);
    CGridNode* p1hi = plate.GetNode(2 * a1 + 1);
    CGridNode* p2lo = plate.GetNode(2 * a2);
    CGridNode* p2hi = plate.GetNode(2 * a2 + 1);
    // `o` holds low and high on the first axis, then low and high on the second. For a plate 0..10
    // by 0..10 and an overlap 4..6 by 3..10 the pieces are 0..4 by 0..10, 6..10 by 0..10 and 4..6
    // by 0..3. The strict comparisons leave out the fourth, which would have no width.
    if (p1lo->m_nIndex < o[0]->m_nIndex)
        out.push_back(RegionPiece(plate, p1lo, o[0], p2lo, p2hi));
    if (o[1]->m_nIndex < p1hi->m_nIndex)
        out.push_back(RegionPiece(plate, o[1], p1hi, p2lo, p2hi));
    // Limited to the overlap's span on the first axis, because the two pieces above already take
    // the full height on either side of it.
    if (p2lo->m_nIndex < o[2]->m_nIndex)
        out.push_back(RegionPiece(plate, o[0], o[1], p2lo, o[2]));
    if (o[3]->m_nIndex < p2hi->m_nIndex)
        out.push_back(RegionPiece(plate, o[0], o[1], o[3], p2hi));
}

bool IsRegionPlate(const std::unique_ptr<CSolvElem>& element)
{
    // The later code relies on each of these tests: a non-negative normal for the axis arithmetic,
    // and all six nodes because their indices are read without a test.
    return element && element->GetNormalAxis() >= 0 && ComponentKind(*element) == PROPS_RGN &&
           HasAllNodes(*element);
}
} // namespace

void ResolveRegions(CSolvElemsContainer& block)
{
    ElementList& elements = block.m_elements;
    // Regions inside a flow source give way to it.
    for (auto& e : elements)
    {
        // Applies to any region element, not just to plates.
        if (!e || ComponentKind(*e) != PROPS_RGN)
            continue;
        const TIndexBox inner(*e);
        for (const auto& f : elements)
            if (f && f.get() != e.get() && ComponentKind(*f) == PROPS_FSR &&
                TIndexBox(*f).Contains(inner))
            {
                e.reset();
                break;
            }
    }
    Compact(elements);

    // Coplanar region plates that overlap keep only their parts outside the overlap; the
    // appended pieces are examined in their turn.
    for (std::size_t i = 0; i < elements.size(); ++i)
    {
        if (!IsRegionPlate(elements[i]))
            continue;
        const CSolvElem& r = *elements[i];
        const int normal = r.GetNormalAxis();
        const int a1 = (normal + 1) % 3;
        const int a2 = (normal + 2) % 3;
        const TIndexBox rb(r);
        for (std::size_t j = i + 1; j < elements.size(); ++j)
        {
            if (!IsRegionPlate(elements[j]) || elements[j]->GetNormalAxis() != normal)
                continue;
            const CSolvElem& s = *elements[j];
            const TIndexBox sb(s);
            // The plates share a normal, so equal low indices on it mean the same plane.
            if (sb.lo[normal] != rb.lo[normal])
                continue;
            CGridNode* const overlap[4] = {
                HigherNode(r.GetNode(2 * a1), s.GetNode(2 * a1)),
                LowerNode(r.GetNode(2 * a1 + 1), s.GetNode(2 * a1 + 1)),
                HigherNode(r.GetNode(2 * a2), s.GetNode(2 * a2)),
                LowerNode(r.GetNode(2 * a2 + 1), s.GetNode(2 * a2 + 1))};
            // Plates that only share an edge do not overlap: 0..4 and 4..8 give 4 for both bounds
            // and are skipped.
            if (overlap[0]->m_nIndex >= overlap[1]->m_nIndex ||
                overlap[2]->m_nIndex >= overlap[3]->m_nIndex)
                continue;
            ElementList pieces;
            // The pieces take nodes, source and properties from `r` and `s`, so they must be built
            // before the resets below destroy both plates. The overlap itself is given to neither,
            // and two identical plates leave no piece at all.
            AppendOutsidePieces(pieces, s, overlap);
            AppendOutsidePieces(pieces, r, overlap);
            elements[j].reset();
            elements[i].reset();
            for (auto& piece : pieces)
                elements.push_back(std::move(piece));
            // Plate i no longer exists, so its search ends here; its pieces get their own turn.
            break;
        }
    }
    Compact(elements);
}

void JoinHeatPipes(CSolvElemsContainer& block)
{
    ElementList& elements = block.m_elements;
    // The count is taken before any joint is added, so joints are not joined with pipes or with
    // each other.
    const std::size_t count = elements.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        // Dereferences without a null test, so the list must have no empty slots when this pass
        // starts. The references stay valid while joints are appended, because only the owning
        // pointers move.
        const CSolvElem& e = *elements[i];
        if (ComponentKind(e) != PROPS_HPP || !HasAllNodes(e))
            continue;
        for (std::size_t j = i + 1; j < count; ++j)
        {
            const CSolvElem& f = *elements[j];
            if (ComponentKind(f) != PROPS_HPP || !HasAllNodes(f))
                continue;
            CGridNode* nodes[6];
            int touching = -1;
            int planes = 0;
            bool inverted = false;
            for (int axis = 0; axis < 3; ++axis)
            {
                // The higher of the low nodes and the lower of the high nodes bound the common box
                // of the two pipes on this axis.
                nodes[2 * axis] = HigherNode(e.GetNode(2 * axis), f.GetNode(2 * axis));
                nodes[2 * axis + 1] = LowerNode(e.GetNode(2 * axis + 1), f.GetNode(2 * axis + 1));
                const int lo = nodes[2 * axis]->m_nIndex;
                const int hi = nodes[2 * axis + 1]->m_nIndex;
                // Low above high means a gap on this axis and so no contact; equal indices mean
                // that the pipes only share a plane there.
                if (lo > hi)
                    inverted = true;
                else if (lo == hi)
                {
                    ++planes;
                    touching = axis;
                }
            }
            // Meeting in a plane on two or three axes is contact along an edge or at a corner
            // only, which gets no joint.
            if (inverted || planes > 1)
                continue;
            if (touching >= 0)
            {
                // Across the touching face the joint takes the thinner pipe's thickness.
                const CSolvElem& thinner =
                    CoordinateExtent(e, touching) < CoordinateExtent(f, touching) ? e : f;
                nodes[2 * touching] = thinner.GetNode(2 * touching);
                nodes[2 * touching + 1] = thinner.GetNode(2 * touching + 1);
            }
            const auto* pe = DynamicDowncast<CProps_SBL>(e.GetProps());
            const auto* pf = DynamicDowncast<CProps_SBL>(f.GetProps());
            if (!pe || !pf)
                continue;
            // The joint conducts equally on all axes, with the largest absolute value found in
            // either pipe. Sets of (11, 11, 5000) and (2000, 100, 100) give 5000 on each axis, so
            // the joint conducts no worse than either pipe on any axis.
            double k = 0.0;
            for (int axis = 0; axis < 3; ++axis)
                k = std::max({k, std::fabs(pe->GetConductivity(axis)),
                              std::fabs(pf->GetConductivity(axis))});
            // A copy, so that the change leaves the first pipe's set as it was. Values other than
            // the conductivity come from that pipe.
            ObjRefHolder<CModelProps> joint(pe->Clone());
            static_cast<CProps_SBL&>(*joint).SetConductivity(k, k, k);
            elements.push_back(std::make_unique<CSolvElemBox>(e.GetSource(), joint.Get(), nodes));
        }
    }
}

// A cut shape stays only where it is a single cell across its cut. Otherwise a baffle is dropped,
// and another shape becomes a full box on the same nodes with the same source and properties.
void ReplaceMultiCellCutShapes(CSolvElemsContainer& block)
{
    ElementList& elements = block.m_elements;
    for (auto& element : elements)
    {
        if (!element || !element->IsCutShape())
            continue;
        // The cast is unchecked and relies on IsCutShape being true only for classes derived from
        // CSolvElemNonRect.
        const auto& cut = static_cast<const CSolvElemNonRect&>(*element);
        if (cut.IsSingleCellAcrossCut())
            continue;
        if (element->IsKindOf(RUNTIME_CLASS(CSolvElemBaffle)))
        {
            element.reset();
            continue;
        }
        CGridNode* nodes[6];
        for (int face = 0; face < 6; ++face)
            nodes[face] = element->GetNode(face);
        // The new box is complete before the assignment destroys the old element, so reading the
        // source and properties from it here is in order.
        element = std::make_unique<CSolvElemBox>(element->GetSource(), element->GetProps(), nodes);
    }
    Compact(elements);
}

void BuildCellRuns(CSolvElemsContainer& block, CApproxFragmentObj& fragment,
                   const int (&range)[6], int columnAxis, int runAxis, int extrusionAxis,
                   const std::vector<double>& columnCoords, const std::vector<double>& runCoords,
                   std::vector<CellRun>& runs, bool baffle, bool plate)
{
    // Everything up to the total is checked before the first element is added, so input refused
    // there leaves the block and the shares untouched.
    const CPreprocObj* object = fragment.GetObject();
    if (!object || !block.m_pGrid || runs.empty())
        return;
    const int a = columnAxis;
    const int b = runAxis;
    const int c = extrusionAxis;
    const std::size_t count = runs.size();
    // Every column needs its two boundaries, every run its two cells' coordinates.
    if (columnCoords.size() < count + 1)
        return;
    auto inRunCoords = [&](int cell)
    { return cell >= 0 && static_cast<std::size_t>(cell) < runCoords.size(); };
    double total = 0.0;
    std::vector<double> areas(count, 0.0);
    for (std::size_t k = 0; k < count; ++k)
    {
        const CellRun& run = runs[k];
        if (!inRunCoords(run.firstCell) || !inRunCoords(run.endCell))
            return;
        // Run length times column width. Cells 1 to 4 of unit length in a column of width 2 give
        // 6, and cells 0 to 1 in another such column give 2, so the shares become 6 / 8 = 0.75 and
        // 2 / 8 = 0.25. Cut cells add nothing to the area.
        areas[k] = (runCoords[static_cast<std::size_t>(run.endCell)] -
                    runCoords[static_cast<std::size_t>(run.firstCell)]) *
                   (columnCoords[k + 1] - columnCoords[k]);
        total += areas[k];
    }
    // The total is a divisor below. If no column has a full cell it is 0 and nothing is built, cut
    // cells included.
    if (!(total > 0.0))
        return;

    const CGridNodesArray& axisA = block.m_pGrid->GetAxis(a);
    const CGridNodesArray& axisB = block.m_pGrid->GetAxis(b);
    const CGridNodesArray& axisC = block.m_pGrid->GetAxis(c);
    // An index outside the axis gives null instead of a bad reference, so cut cells at the rim of
    // the grid can be detected and left out.
    auto node = [](const CGridNodesArray& axis, int index) -> CGridNode*
    { return index >= 0 && index < axis.GetCount() ? &axis.GetAt(index) : nullptr; };
    auto complete = [](CGridNode* const (&nodes)[6])
    { return std::all_of(std::begin(nodes), std::end(nodes), [](CGridNode* n) { return n; }); };

    for (std::size_t k = 0; k < count; ++k)
    {
        CellRun& run = runs[k];
        // Written back into the caller's run, also for a column that is skipped further down.
        run.share = areas[k] / total;
        // One set per column, shared by its box or plate and its cut cells.
        const ObjRefHolder<CModelProps> props = CloneForElement(*object, run.share);
        // Columns are one cell wide and follow each other from the low end of the range.
        const int lowA = range[2 * a] + static_cast<int>(k);
        const int lowB = range[2 * b];
        CGridNode* nodes[6];
        nodes[2 * a] = node(axisA, lowA);
        nodes[2 * a + 1] = node(axisA, lowA + 1);
        nodes[2 * c] = node(axisC, range[2 * c]);
        nodes[2 * c + 1] = node(axisC, range[2 * c + 1]);
        // Run cells count from the low end of the range, and endCell is exclusive. With a low
        // index of 10 and a run from 1 to 4 the nodes are 11 and 14.
        nodes[2 * b] = node(axisB, lowB + run.firstCell);
        nodes[2 * b + 1] = node(axisB, lowB + run.endCell);
        if (!complete(nodes) || !props)
            continue;
        // An empty run has no full cells, and in baffle mode only the cut cells are made.
        if (run.endCell > run.firstCell && !baffle)
        {
            if (plate)
                block.AddElement(std::make_unique<CSolvElemPlate>(&fragment, props.Get(), nodes, c));
            else
                block.AddElement(std::make_unique<CSolvElemBox>(&fragment, props.Get(), nodes));
            AddHeatSourceCompanion(block, fragment, *props, nodes);
        }
        if (plate)
            continue;
        // Makes the cut element in one cell of the run axis, with the column's nodes on the other
        // two. For the run 1 to 4 at low index 10, the lower cut in cell 0 gets nodes 10 and 11,
        // the upper one in cell 4 gets 14 and 15.
        auto addCut = [&](int fromCell, int kind, int value)
        {
            CGridNode* cutNodes[6];
            std::copy(std::begin(nodes), std::end(nodes), cutNodes);
            cutNodes[2 * b] = node(axisB, lowB + fromCell);
            cutNodes[2 * b + 1] = node(axisB, lowB + fromCell + 1);
            if (!complete(cutNodes))
                return;
            double normal[3] = {0.0, 0.0, 0.0};
            // The component along the extrusion axis stays 0, so the cut runs parallel to that
            // axis through the whole range.
            normal[a] = kind;
            normal[b] = value;
            if (baffle)
                block.AddElement(
                    std::make_unique<CSolvElemBaffle>(&fragment, props.Get(), cutNodes, normal));
            else
                block.AddElement(
                    std::make_unique<CSolvElemPrism>(&fragment, props.Get(), cutNodes, normal, 0));
        };
        // A kind of 0 means no cut at this end. The lower cut lies in the cell before the run, the
        // upper one in endCell, the first cell after it, so neither overlaps the full cells.
        if (run.lowerKind != 0)
            addCut(run.firstCell - 1, run.lowerKind, run.lowerValue);
        if (run.upperKind != 0)
            addCut(run.endCell, run.upperKind, run.upperValue);
    }
}
