// Grid generation: the driver, the object rules, the minimum-cell pass and the stretch and
// aspect limits with their statistics.
#include "grid/lines/CSolverGrid.h"

#include "grid/approximation/CAnchorGridNode.h"
#include "grid/approximation/CApproxFragment.h"
#include "grid/lines/CGridGenSettings.h"
#include "grid/lines/HeatSinkCellRule.h"

#include "check/CPreprocGrid.h"
#include "check/CPreprocObj.h"
#include "document/IImportedBodies.h"
#include "document/IProgramLog.h"
#include "model/props/CDependentPropImpl.h"
#include "model/props/CModelProps.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CGeom_IBlock.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>

namespace
{
// These codes are compared with m_nGeomCode. ShapeRule accepts a span of codes, so the call from
// kGeomTetrahedron to kGeomCap also takes in code 7, which has no name here; changing a value can
// change which objects that span covers.
constexpr int kGeomBaffle = 2;
constexpr int kGeomCylinder = 3;
constexpr int kGeomPrism = 5;
constexpr int kGeomTetrahedron = 6;
constexpr int kGeomCap = 8;
constexpr int kGeomInclinedBlock = 11;
constexpr int kGeomArbitrary = 12;
/// No rule places more lines than this along one object and axis: a slab far thinner than the
/// object must not make the rule run for ever.
constexpr int kMaxRuleLines = 100000;

// Takes ownership of the line and returns true only when the axis reports an index of zero or more
// for it. Callers that count insertions, such as RunSweeps, rely on that result; the rules that
// merely want a line nearby discard it.
bool Insert(CGridNodesArray& axis, std::unique_ptr<CGridNode> line, double tol)
{
    // A NaN or infinite coordinate has no place in an ordered axis, so it is dropped here instead
    // of being checked by every rule.
    if (!std::isfinite(line->m_coordinate))
        return false;
    return axis.Insert(std::move(line), tol, false) >= 0;
}

bool InsertEditable(CGridNodesArray& axis, double x, double tol)
{
    return Insert(axis, std::make_unique<CEditableGridNode>(x), tol);
}

// The axis is a grid axis, not a local one, and side 0 is the low end while side 1 is the high
// end. Callers treat a negative result as an edge without a line. The index is current only after
// the axis has been renumbered.
int Index(const CApproxFragment& fragment, int axis, int side)
{
    return fragment.GetNodeIndex(axis, side);
}

/// The product of the three line counts.
double LineProduct(const CSolverGrid& grid)
{
    // The first factor is converted before multiplying, so the whole product is computed in
    // floating point and large grids can't overflow an int.
    return static_cast<double>(grid.GetAxis(0).GetCount()) * grid.GetAxis(1).GetCount() *
           grid.GetAxis(2).GetCount();
}
} // namespace

// Turns an object's local axis into the grid axis it lies along, using the object's own transform.
// A fragment without an object has no orientation of its own, so k comes back unchanged.
int CSolverGrid::GridAxisOf(const CApproxFragment& fragment, int k)
{
    const CPreprocObj* object = fragment.GetObject();
    return object ? object->m_transform.GetLocalAxis(k) : k;
}

// Runs once per grid: it drops old fixed lines, then rebuilds the editable lines in automatic mode
// or keeps those inside the box in manual mode. Object rules, minimum cells, smoothing (automatic
// only) and the stretch and aspect limits follow in that order, each working on the lines the
// earlier steps left. The rules reach lines by index, hence the renumbering between steps.
// m_bGenerated makes later calls return at once.
void CSolverGrid::Generate()
{
    if (m_bGenerated)
        return;
    // With no settings or no zone there is nothing to generate from; the grid still counts as
    // generated, so later calls don't try again.
    if (!m_pSettings || !m_pZone)
    {
        m_bGenerated = true;
        return;
    }
    // Fixed lines come from the rules below and are placed afresh on each run; keeping the old
    // ones would let lines pile up around objects that have since moved.
    for (const auto& axis : m_axes)
        axis->RemoveKinds(GRID_NODE_FIXED | GRID_NODE_FIXED_ZONE);
    RenumberAll();
    const CGridGenSettings& settings = *m_pSettings;
    const bool automatic = settings.AutomaticGrid != 0;
    // Trims only editable lines that lie outside the box. Automatic mode calls it after lines have
    // been placed, manual mode before anything is stored.
    const auto removeOutside = [this]
    {
        for (int i = 0; i < 3; ++i)
            m_axes[i]->RemoveKindsOutside(m_box.min[i], m_box.max[i], GRID_NODE_EDITABLE);
        RenumberAll();
    };
    if (automatic)
    {
        // The editable lines must be stored before the next loop removes them; after it there
        // would be none left to store.
        StoreEditableLines();
        for (const auto& axis : m_axes)
            axis->RemoveKinds(GRID_NODE_EDITABLE);
        RenumberAll();
        // The staircase lines go in before the even distribution, so DistributeLines already finds
        // them on the axes.
        InclinedBlockRule();
        for (int i = 0; i < 3; ++i)
        {
            m_axes[i]->DistributeLines(settings.NodesDistrib.Get(i), false);
            m_axes[i]->Renumber();
        }
        // The axis count passed with this array is 2, so only its first two entries are used: a
        // baffle is split along its local axes 2 and 1. The cylinder call likewise uses local axes
        // 0 and 1.
        const int baffleAxes[3] = {2, 1, 0};
        ShapeRule(kGeomBaffle, kGeomBaffle, 1.0 / 50.0, 2, baffleAxes, 2, true, true);
        const int cylinderAxes[3] = {0, 1, 2};
        ShapeRule(kGeomCylinder, kGeomCylinder, 1.0 / 50.0, 3, cylinderAxes, 2, true, false);
        removeOutside();
    }
    else
    {
        removeOutside();
        StoreEditableLines();
        // During an undo the editable lines are taken as they stand. Going on to the rules would
        // add new lines on top of the ones being restored.
        if (m_bUndoInProgress)
        {
            RenumberAll();
            m_bGenerated = true;
            return;
        }
    }
    ApplyObjectRules(automatic);
    RenumberAll();
    // Automatic mode asks for at least two cells in a channel even when the setting is lower: a
    // setting of 1 becomes 2, a setting of 4 stays 4. The minimum-cell pass therefore always runs
    // in automatic mode.
    const int channels =
        automatic ? std::max(settings.MinCellsInChannels, 2) : settings.MinCellsInChannels;
    if (channels > 1 || settings.MinCellsInSolids > 1)
        ApplyMinimumCells(channels, settings.MinCellsInSolids, settings);
    if (automatic)
        Smooth(false, true, true, true);
    (void)LimitStretch();
    (void)LimitAspect();
    RenumberAll();
    m_bGenerated = true;
}

// Runs the per-object rules in a fixed order in both modes. The flag reaches only the shape and
// prism rules: in manual mode the shapes are not split by step but still get their three cells,
// and prism lines are not carried across the slope.
void CSolverGrid::ApplyObjectRules(bool automatic)
{
    const int allAxes[3] = {0, 1, 2};
    // Twice on its own, and a third time as the start of the cap-centre rule.
    for (int pass = 0; pass < 3; ++pass)
        ShapeRule(kGeomTetrahedron, kGeomCap, 1.0 / 40.0, 3, allAxes, 3, automatic, false);
    CapCentreRule();
    PrismRule(automatic);
    CoolerRule();
    ImportedBodyRule();
    PlateRule();
}

// Splits the cells between two line indices, first down to a maximum step if asked, then up to a
// minimum cell count. The indices are plain numbers, so callers must pass current ones and read
// them again afterwards.
void CSolverGrid::SplitRangeCells(int axis, int low, int high, double step, int minCells,
                                  bool splitByStep)
{
    CGridNodesArray& lines = *m_axes[axis];
    // A missing edge (negative index), an empty range or an index past the last line leaves the
    // axis untouched. Callers depend on this and pass indices without checking them.
    if (low < 0 || high <= low || high >= lines.GetCount())
        return;
    // The upper index grows by the number of lines added, so that it still names the same line
    // when the cells are counted below.
    if (splitByStep && step > 0.0)
        high += lines.SubdivideToStep(low, high, step, m_threshold[axis]);
    lines.Renumber();
    // The count of inner lines is one less than the count of cells: three cells need two lines
    // between the ends.
    if (high - low < minCells)
        (void)lines.SubdivideToInnerLines(low, high, minCells - 1, m_threshold[axis]);
    lines.Renumber();
}

// Splits each object whose shape code lies in firstGeom..lastGeom along the first axisCount of the
// given local axes. The step is a fraction of the whole grid box, not of the object: with a box
// 2.0 long and a fraction of 1/50, cells are split towards 0.04.
void CSolverGrid::ShapeRule(int firstGeom, int lastGeom, double stepFraction, int minCells,
                            const int (&localAxes)[3], int axisCount, bool splitByStep,
                            bool needsFullRange)
{
    for (const auto& fragment : m_pZone->GetObjectFragments())
    {
        const CPreprocObj* object = fragment->GetObject();
        if (!object || object->m_nGeomCode < firstGeom || object->m_nGeomCode > lastGeom)
            continue;
        bool empty = false;
        for (int i = 0; i < 3; ++i)
            empty = empty || Index(*fragment, i, 0) < 0 ||
                    Index(*fragment, i, 0) == Index(*fragment, i, 1);
        // With needsFullRange an object that is flat or has no line on one axis is skipped
        // altogether. Without it the object goes on, and SplitRangeCells turns down just the axes
        // where its range is empty.
        if (empty && needsFullRange)
            continue;
        for (int n = 0; n < axisCount; ++n)
        {
            // The indices are read from the fragment anew for each axis and object, since earlier
            // splits have shifted them.
            const int axis = GridAxisOf(*fragment, localAxes[n]);
            const double step = (m_box.max[axis] - m_box.min[axis]) * stepFraction;
            SplitRangeCells(axis, Index(*fragment, axis, 0), Index(*fragment, axis, 1), step,
                            minCells, splitByStep);
        }
    }
}

// Puts a fixed line through the middle of each cap's box on all three axes, so that a box from 1
// to 4 gets a line at 2.5. It takes the centre from the fragment's box and not from line indices.
void CSolverGrid::CapCentreRule()
{
    for (const auto& fragment : m_pZone->GetObjectFragments())
    {
        const CPreprocObj* object = fragment->GetObject();
        if (!object || object->m_nGeomCode != kGeomCap)
            continue;
        const TBox3D box = fragment->GetBox();
        for (int i = 0; i < 3; ++i)
        {
            const double centre = 0.5 * (box.min[i] + box.max[i]);
            (void)Insert(*m_axes[i], std::make_unique<CFixedGridNode>(centre),
                         2.0 * m_threshold[i]);
            m_axes[i]->Renumber();
        }
    }
}

// Lays editable lines in steps across an inclined block so that cell corners can follow its slope.
// Along b the step is the thickness f; along a it is scaled to match. With both signs +1, b from 0
// to 10, a from 0 to 4 and f = 2, span is 8: b gets lines at 2, 4, 6 and 8, and the step along a
// is 4 / 8 * 2 = 1, giving 1, 2 and 3.
void CSolverGrid::InclinedBlockRule()
{
    for (const auto& fragment : m_pZone->GetObjectFragments())
    {
        const CPreprocObj* object = fragment->GetObject();
        if (!object || object->m_nGeomCode != kGeomInclinedBlock)
            continue;
        const CCompObj* component = object->GetComponent();
        const auto* block =
            component ? dynamic_cast<const CGeom_IBlock*>(component->GetGeometry()) : nullptr;
        // The thickness can only be read from a CGeom_IBlock, so an object with this code but
        // without such geometry is left alone.
        if (!block)
            continue;
        bool empty = false;
        for (int i = 0; i < 3; ++i)
            empty = empty || Index(*fragment, i, 0) < 0 ||
                    Index(*fragment, i, 0) == Index(*fragment, i, 1);
        // An empty range on any axis rules the block out before rangeOf uses the indices, because
        // a negative one must not reach GetCoordinate.
        if (empty)
            continue;
        const double f = block->GetThickness();
        const int a = object->m_transform.GetLocalAxis(1);
        const int b = object->m_transform.GetLocalAxis(2);
        const int sa = object->m_transform.GetOrientation().entry[a].sign;
        const int sb = object->m_transform.GetOrientation().entry[b].sign;
        const auto rangeOf = [&](int axis, double& low, double& high)
        {
            low = m_axes[axis]->GetCoordinate(Index(*fragment, axis, 0));
            high = m_axes[axis]->GetCoordinate(Index(*fragment, axis, 1));
        };
        const auto staircase = [this](int axis, double start, double end, double step)
        {
            // Without a positive step the walk would never reach its end.
            if (!(step > 0.0) || !std::isfinite(step))
                return;
            // Each position is computed from the start instead of by adding steps up, so rounding
            // errors don't accumulate. The end itself gets no line, as the block's edge already
            // has one.
            for (int k = 1; k <= kMaxRuleLines && start + k * step < end; ++k)
                (void)InsertEditable(*m_axes[axis], start + k * step, 2.0 * m_threshold[axis]);
        };
        double l = 0.0;
        double m = 0.0;
        rangeOf(b, l, m);
        const double span = m - l - f;
        // A block no longer along b than its own thickness has no sloping part left, and span2
        // would be zero or negative as a divisor below.
        if (f > 0.0 && span > 0.0)
        {
            const bool fromLow = sb * span >= 0.0;
            staircase(b, fromLow ? l : m, fromLow ? m : l, f);
        }
        // The lines just added shift the indices of later ones, so everything is renumbered before
        // the ranges are read again.
        RenumberAll();
        double t = 0.0;
        double u = 0.0;
        rangeOf(a, t, u);
        rangeOf(b, l, m);
        const double span2 = m - l - f;
        if (f > 0.0 && span2 > 0.0)
        {
            const double step = (u - t) / span2 * f;
            const bool fromLow = sa * (u - t) >= 0.0;
            staircase(a, fromLow ? t : u, fromLow ? u : t, step);
        }
        RenumberAll();
    }
}

// Carries grid lines across a prism's sloping face so that lines on a and b meet on it, then makes
// sure both axes have at least three cells. In manual mode only the cell minimum applies.
void CSolverGrid::PrismRule(bool automatic)
{
    for (const auto& fragment : m_pZone->GetObjectFragments())
    {
        const CPreprocObj* object = fragment->GetObject();
        if (!object || object->m_nGeomCode != kGeomPrism)
            continue;
        const int a = object->m_transform.GetLocalAxis(1);
        const int b = object->m_transform.GetLocalAxis(2);
        if (Index(*fragment, a, 0) < 0 || Index(*fragment, b, 0) < 0)
            continue;
        const int s1 = object->m_transform.GetOrientation().entry[a].sign;
        const int s2 = object->m_transform.GetOrientation().entry[b].sign;
        const bool oneCellA = Index(*fragment, a, 1) - Index(*fragment, a, 0) == 1;
        const bool oneCellB = Index(*fragment, b, 1) - Index(*fragment, b, 0) == 1;
        // Lines are carried over unless the prism is a single cell along a but not along b. In
        // that case the splits at the end of the loop alone give a its cells.
        if (automatic && (!oneCellA || oneCellB))
        {
            const double bHigh = m_axes[a]->GetCoordinate(Index(*fragment, a, 1));
            const double c = m_axes[a]->GetCoordinate(Index(*fragment, a, 0));
            // d and e are the extents signed by the object's orientation, and startA and startB
            // are the ends the slope is measured from. A negative sign moves the start to the high
            // edge.
            const double d = s1 * (bHigh - c);
            const double startA = d >= 0.0 ? c : bHigh;
            const double v = m_axes[b]->GetCoordinate(Index(*fragment, b, 1));
            const double w = m_axes[b]->GetCoordinate(Index(*fragment, b, 0));
            const double e = s2 * (v - w);
            const double startB = e >= 0.0 ? w : v;
            // Both extents are used as divisors below, so a prism that is flat on either axis gets
            // no mapped lines.
            if (d != 0.0 && e != 0.0)
            {
                std::vector<double> inner;
                m_axes[b]->GetCoordinateRange(inner, Index(*fragment, b, 0),
                                              Index(*fragment, b, 1));
                // Each inner line of b is mapped linearly onto a; the two end lines are skipped
                // because the edges have theirs. With b from 0 to 2 and a from 0 to 4, a line at b
                // = 0.5 gives a = 0.5 * 4 / 2 + 0 = 1. With the sign of a reversed, d is -4 and
                // startA is 4, so it gives 3.
                for (std::size_t n = 1; n + 1 < inner.size(); ++n)
                    (void)InsertEditable(*m_axes[a], (inner[n] - startB) * d / e + startA,
                                         2.0 * m_threshold[a]);
                // Without this renumbering the range read next would miss lines just added to a,
                // and they could not be mapped back onto b.
                m_axes[a]->Renumber();
                m_axes[a]->GetCoordinateRange(inner, Index(*fragment, a, 0),
                                              Index(*fragment, a, 1));
                for (std::size_t n = 1; n + 1 < inner.size(); ++n)
                    (void)InsertEditable(*m_axes[b], (inner[n] - startA) * e / d + startB,
                                         2.0 * m_threshold[b]);
                m_axes[b]->Renumber();
            }
        }
        // A step of 0 with the flag off means no splitting by size, just the minimum of three
        // cells.
        SplitRangeCells(b, Index(*fragment, b, 0), Index(*fragment, b, 1), 0.0, 3, false);
        SplitRangeCells(a, Index(*fragment, a, 0), Index(*fragment, a, 1), 0.0, 3, false);
    }
}

// Gives a cooler that is exactly one cell thick along its local axis 1 a line through its middle,
// so that it has two cells. One that already spans several cells is left as it is.
void CSolverGrid::CoolerRule()
{
    for (const auto& fragment : m_pZone->GetObjectFragments())
    {
        const CPreprocObj* object = fragment->GetObject();
        if (!object || object->m_nKind != PROPS_TEC)
            continue;
        const int axis = GridAxisOf(*fragment, 1);
        const int low = Index(*fragment, axis, 0);
        const int high = Index(*fragment, axis, 1);
        // A cooler that spans no cell gets no line: it would lie on the existing one.
        if (low < 0 || high != low + 1)
            continue;
        CGridNodesArray& lines = *m_axes[axis];
        const double middle = 0.5 * (lines.GetCoordinate(low) + lines.GetCoordinate(high));
        // Inserting at the high index puts the new line between the two edges and moves the old
        // high line up by one: edges at 2 and 4 become 2, 3 and 4. The neighbours are known, so no
        // tolerance search is needed.
        lines.InsertAt(high, std::make_unique<CEditableGridNode>(middle));
        // The next cooler's edges are read by index, so the shift must be settled before the loop
        // goes on.
        RenumberAll();
    }
}

// Places the lines an imported body asks for as fixed lines on the grid axes. The body is looked
// up as the parent of the object's component, and bodies that supply no lines are skipped.
void CSolverGrid::ImportedBodyRule()
{
    const IImportedBodies& bodies = TRegistry<IImportedBodies>::Get();
    for (const auto& fragment : m_pZone->GetObjectFragments())
    {
        const CPreprocObj* object = fragment->GetObject();
        const CCompObj* component = object ? object->GetComponent() : nullptr;
        const CNodeObj* body = component ? component->GetParent() : nullptr;
        if (!body || object->m_nGeomCode != kGeomArbitrary || !bodies.IsImportedBody(*body))
            continue;
        std::vector<double> local[3];
        TPoint3D steps;
        if (!bodies.GetApproxGridLines(*body, local, steps))
            continue;
        // The body's lines in its own frame, placed like the body's component.
        const CTransform& placement = object->m_transform;
        const TPoint3D origin = placement.GetTranslation();
        for (int k = 0; k < 3; ++k)
        {
            const int axis = placement.GetLocalAxis(k);
            const int sign = placement.GetOrientation().entry[axis].sign;
            std::vector<double> lines;
            // A local position is mirrored by the sign and then shifted by the origin: v = 3 with
            // sign -1 and origin 10 lands at 7. Mirroring reverses the order, which is why the
            // list is sorted afterwards.
            for (const double v : local[k])
                lines.push_back(sign * v + origin[axis]);
            std::ranges::sort(lines);
            // Half a step is the distance at which an existing line counts as already standing for
            // the wanted one.
            const double tol = 0.5 * steps[axis];
            CGridNodesArray& axisLines = *m_axes[axis];
            for (const double c : lines)
            {
                if (!std::isfinite(c))
                    continue;
                const int near = axisLines.FindLine(c, tol, GRID_NODE_ALL_KINDS);
                if (near < 0)
                {
                    (void)axisLines.Insert(std::make_unique<CFixedGridNode>(c), tol, false);
                    continue;
                }
                // No line lies between c and its nearest line: the fixed one takes its slot.
                const int nearest = axisLines.FindNearest(c, GRID_NODE_ALL_KINDS);
                // Only an editable line gives way to the body's exact position. A nearby line of
                // another kind stays where it is and the body's line is dropped; this matters for
                // anchor lines, which fragments reach through pointers.
                if (nearest >= 0 && axisLines.GetAt(nearest).IsKindOf(GRID_NODE_EDITABLE))
                {
                    axisLines.RemoveAt(nearest);
                    axisLines.InsertAt(nearest, std::make_unique<CFixedGridNode>(c));
                }
            }
            axisLines.Renumber();
        }
    }
}

// Adds a fixed line on each side of a heated plate where the neighbouring line is far away, so
// that the cells next to the source don't become too long. The distances are measured against h,
// the smaller in-plane size of the plate.
void CSolverGrid::PlateRule()
{
    for (const auto& fragment : m_pZone->GetObjectFragments())
    {
        const CPreprocObj* object = fragment->GetObject();
        const CCompObj* component = object ? object->GetComponent() : nullptr;
        const CModelProps* props = component ? component->GetProps() : nullptr;
        if (!props || object->m_nKind != PROPS_PLT)
            continue;
        TObjRef<IDependentPropConst> power;
        if (!props->GetHeatPowerProp(power) || !power)
            continue;
        // Both extremes count by magnitude, so a plate that only removes heat qualifies too.
        const double largest = std::max(std::fabs(GetDependentPropMax(*power, false)),
                                        std::fabs(GetDependentPropMin(*power, false)));
        // Written as a negated comparison so that a NaN power is skipped together with values that
        // are practically zero.
        if (!(largest >= 1e-6))
            continue;
        const int n = GridAxisOf(*fragment, 2);
        const int a = (n + 1) % 3;
        const int b = (n + 2) % 3;
        const TPoint3D size = object->m_box.GetSize();
        const double h = std::min(size[a], size[b]);
        CGridNodesArray& lines = *m_axes[n];
        const int i = Index(*fragment, n, 0);
        // The plate's line needs a neighbour on both sides, so one with no line or on the first or
        // last line of the axis is skipped.
        if (i <= 0 || i >= lines.GetCount() - 1 || !(h > 0.0))
            continue;
        // Both distances are measured before anything is inserted, as the first insertion shifts
        // the index i. With h = 1, the plate at 10 and the line below at 4, the distance 6 exceeds
        // 4, so a line goes in at 8.
        const double x = lines.GetCoordinate(i);
        const double below = x - lines.GetCoordinate(i - 1);
        const double above = lines.GetCoordinate(i + 1) - x;
        if (below > 4.0 * h)
            (void)Insert(lines, std::make_unique<CFixedGridNode>(x - 2.0 * h),
                         2.0 * m_threshold[n]);
        if (above > 4.0 * h)
            (void)Insert(lines, std::make_unique<CFixedGridNode>(x + 2.0 * h),
                         2.0 * m_threshold[n]);
        lines.Renumber();
    }
}

// Reapplies the minimum cell counts outside Generate, with the same channel minimum of two in
// automatic mode. During an undo nothing happens, not even renumbering; with a non-null block only
// the renumbering is done.
void CSolverGrid::FinishElementBlock(const void* block)
{
    if (m_bUndoInProgress)
        return;
    RenumberAll();
    if (block || !m_pSettings)
        return;
    const int channels = m_pSettings->AutomaticGrid ? std::max(m_pSettings->MinCellsInChannels, 2)
                                                    : m_pSettings->MinCellsInChannels;
    if (channels > 1 || m_pSettings->MinCellsInSolids > 1)
        ApplyMinimumCells(channels, m_pSettings->MinCellsInSolids, *m_pSettings);
}

// ---- Minimum cells ------------------------------------------------------------------------

void FillGapGeometric(CGridNodesArray& axis, int from, int to, int cells, double ratio, double tol)
{
    // Nothing is done for a bad range or for one that already has the wanted number of cells.
    if (from < 0 || to >= axis.GetCount() || to <= from || cells <= to - from)
        return;
    // The geometric series assumes one undivided cell. A gap that already holds lines is topped up
    // in proportion to its cells instead.
    if (to != from + 1)
    {
        FillRangeProportional(axis, from, to, cells, tol);
        return;
    }
    const double c = axis.GetCoordinate(from);
    const double d = axis.GetCoordinate(to);
    // e is the number of new lines, and p is the number laid from each end towards the middle.
    const int e = cells - 1;
    const int p = e / 2;
    // h is the cell at either end. An odd e gives p + 1 growing cells in each half: 4 cells with
    // ratio 2 make h = L / 6 and widths of 1, 2, 2, 1 sixths. An even e leaves one largest cell in
    // the middle: 5 cells make h = L / 10 and widths of 1, 2, 4, 2, 1 tenths.
    double h = 0.0;
    if (ratio == 1.0 || !(ratio > 0.0))
        h = (d - c) / (e + 1);
    else if (e % 2)
        h = (d - c) / (2.0 * (std::pow(ratio, p + 1) - 1.0) / (ratio - 1.0));
    else
        h = (d - c) / (2.0 * (std::pow(ratio, p) - 1.0) / (ratio - 1.0) + std::pow(ratio, p));
    // A ratio of 1 would make the series formula 0 / 0, and a ratio that is not positive has no
    // meaning as growth, so both give equal cells.
    if (ratio == 1.0 || !(ratio > 0.0))
    {
        for (int k = 1; k <= e; ++k)
            (void)InsertEditable(axis, c + k * h, tol);
        axis.Renumber();
        return;
    }
    double sum = 0.0;
    double size = h;
    for (int k = 1; k <= p; ++k)
    {
        sum += size;
        (void)InsertEditable(axis, c + sum, tol);
        (void)InsertEditable(axis, d - sum, tol);
        // Growing the size after the two lines are placed makes the next cell on each side wider
        // by the ratio, so the finest cells stay at the ends.
        size *= ratio;
    }
    if (e % 2)
        (void)InsertEditable(axis, 0.5 * (c + d), tol);
    axis.Renumber();
}

// Brings a range up to the wanted number of cells by sharing new lines among its cells by length.
// For lines at 0, 1 and 4 and a target of 6 cells, 4 lines are missing: the cell from 1 to 4 gets
// three (1.75, 2.5, 3.25) and the cell from 0 to 1 gets one (0.5).
void FillRangeProportional(CGridNodesArray& axis, int from, int to, int cells, double tol)
{
    if (from < 0 || to >= axis.GetCount() || to <= from)
        return;
    const int add = cells - (to - from);
    if (add <= 0)
        return;
    std::vector<double> x;
    axis.GetCoordinateRange(x, from, to);
    const double c = x.front();
    const double d = x.back();
    if (!(d > c))
        return;
    int done = 0;
    // Walks down from the high end over coordinates copied beforehand, so insertions can't disturb
    // the walk.
    for (int i = static_cast<int>(x.size()) - 2; i >= 0 && done < add; --i)
    {
        // The target is the rounded running total of lines from d down to x[i], not a share for
        // this cell alone. Rounding the total keeps the sum at add lines, where rounding each cell
        // separately could lose or gain some.
        const int target =
            static_cast<int>(std::floor(static_cast<double>(add) / (d - c) * (d - x[i]) + 0.5));
        const int here = std::min(target, add) - done;
        for (int j = 1; j <= here; ++j)
            (void)InsertEditable(axis, x[i] + (x[i + 1] - x[i]) * j / (here + 1), tol);
        // Counts lines as planned, whether or not the axis accepted them, so a refused line isn't
        // made up for in another cell.
        done = std::max(done, std::min(target, add));
    }
    axis.Renumber();
}

// Works axis by axis in two passes: first the cells inside each fragment and in the gaps between
// pairs, then the gaps between fragments and the outer faces. Each fill adds lines and shifts
// indices, so index ranges are read again after fills instead of being kept.
void CSolverGrid::ApplyMinimumCells(int minChannels, int minSolids,
                                    const CGridGenSettings& settings)
{
    if (!m_pZone)
        return;
    std::vector<const CApproxFragment*> fragments;
    for (const auto& fragment : m_pZone->GetObjectFragments())
        fragments.push_back(fragment.get());
    // Child zones count like objects, so the gaps around them get their minimum as well.
    for (const auto& child : m_pZone->GetChildZones())
        fragments.push_back(child.get());
    const auto range = [](const CApproxFragment& f, int axis, int& low, int& high)
    {
        low = f.GetNodeIndex(axis, 0);
        high = f.GetNodeIndex(axis, 1);
        return low >= 0 && high >= 0;
    };
    for (int i = 0; i < 3; ++i)
    {
        const int a = (i + 1) % 3;
        const int b = (i + 2) % 3;
        const double tol = 2.0 * m_threshold[i];
        const double ratio = settings.NodesDistrib.Get(i).ChangeFactor;
        CGridNodesArray& lines = *m_axes[i];
        const auto overlapOn = [&range](const CApproxFragment& p, const CApproxFragment& q,
                                        int axis, int& low, int& high)
        {
            int pl = 0, ph = 0, ql = 0, qh = 0;
            if (!range(p, axis, pl, ph) || !range(q, axis, ql, qh))
                return false;
            low = std::max(pl, ql);
            high = std::min(ph, qh);
            return low < high;
        };
        // The fragments by the place of their low and of their high line on this axis: the
        // gaps that may count are found without trying every pair. Fills add lines but never
        // move one, so the places hold while the indices change.
        using PlaceMap = std::vector<std::pair<double, std::size_t>>;
        PlaceMap lows;
        PlaceMap highs;
        for (std::size_t n = 0; n < fragments.size(); ++n)
        {
            const CAnchorGridNode* low = fragments[n]->GetEdge(i, 0).m_pGridNode;
            const CAnchorGridNode* high = fragments[n]->GetEdge(i, 1).m_pGridNode;
            // A fragment lacking either line can't border a gap on this axis, so it never enters
            // the maps.
            if (!low || !high)
                continue;
            lows.emplace_back(low->m_coordinate, n);
            highs.emplace_back(high->m_coordinate, n);
        }
        std::ranges::sort(lows);
        std::ranges::sort(highs);
        // The fragments of the map whose line lies on one of the lines first..last.
        const auto within =
            [&lines](const PlaceMap& map, int first, int last, std::vector<std::size_t>& out)
        {
            // Clamping lets callers pass a window that runs past either end of the axis; it simply
            // becomes shorter, or empty.
            first = std::max(first, 0);
            last = std::min(last, lines.GetCount() - 1);
            if (first > last)
                return;
            // Indices are turned into coordinates at the moment of the call, because the map is
            // keyed by coordinate and stays sorted while indices shift.
            const double low = lines.GetCoordinate(first);
            const double high = lines.GetCoordinate(last);
            auto it = std::ranges::lower_bound(map, low, {}, [](const auto& e) { return e.first; });
            for (; it != map.end() && it->first <= high; ++it)
                out.push_back(it->second);
        };
        const auto fill = [&](int from, int to, int cells, bool geometric)
        {
            if (geometric)
                FillGapGeometric(lines, from, to, cells, ratio, tol);
            else
                FillRangeProportional(lines, from, to, cells, tol);
        };
        std::vector<std::size_t> candidates;
        std::vector<std::size_t> fillers;
        for (std::size_t j = 0; j < fragments.size(); ++j)
        {
            const CApproxFragment& fj = *fragments[j];
            int jl = 0, jh = 0;
            if (!range(fj, i, jl, jh))
                continue;
            // A heat sink's fin asks for its layout's counts; the project's minimums hold
            // again for the next fragment.
            int solids = minSolids;
            int channels = minChannels;
            HeatSinkCellRule finRule(fj, i, &channels, &solids);
            // Fills fragments that have at least one cell but too few: one cell with a minimum of
            // 3 becomes three. A fragment of zero thickness has nothing to fill.
            if (jh - jl > 0 && jh - jl < solids)
                fill(jl, jh, solids, false);
            finRule.Restore();
            // The widest gap that may need cells: the fins' own count between them counts too.
            const int window = std::max(minChannels, finRule.GetBetweenCount());
            if (window < 2 || !range(fj, i, jl, jh))
                continue;
            candidates.clear();
            // Only gaps of 1 to window - 1 cells can be too narrow. With a window of 3, neighbours
            // below must end one or two lines under jl, and neighbours above must begin one or two
            // lines over jh.
            within(highs, jl - window + 1, jl - 1, candidates);
            within(lows, jh + 1, jh + window - 1, candidates);
            // A fragment can be found through both its low and its high line; sorting and removing
            // repeats makes each one come up once.
            std::sort(candidates.begin(), candidates.end());
            // The classic form: clang 14 cannot instantiate the ranges unique of libstdc++ 12.
            candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
            for (const std::size_t k : candidates)
            {
                // A pair is handled only from the fragment with the smaller index, so it isn't
                // filled twice.
                if (k <= j)
                    continue;
                const CApproxFragment& fk = *fragments[k];
                int kl = 0, kh = 0;
                // The fill for an earlier candidate may have shifted the lines, so both ranges are
                // read again.
                if (!range(fj, i, jl, jh) || !range(fk, i, kl, kh))
                    continue;
                const CApproxFragment* lower = &fk;
                const CApproxFragment* upper = &fj;
                // First assumes that fk lies below fj. If that gives no gap within the window, the
                // two change places and the gap is measured the other way.
                int gap = jl - kh;
                if (gap < 1 || gap > window - 1)
                {
                    lower = &fj;
                    upper = &fk;
                    gap = kl - jh;
                }
                int gapMinimum = minChannels;
                if (finRule.IsHeatSink())
                {
                    // One rule a pair: a fin has a neighbour on either side.
                    int unused = minSolids;
                    HeatSinkCellRule pairRule(fj, i, &gapMinimum, &unused);
                    if (pairRule.Match(fk))
                        (void)pairRule.MarkApplied();
                }
                // Below 1 the fragments touch or overlap, so there is no channel between them; at
                // the minimum or above there are already enough cells.
                if (gap < 1 || gap >= gapMinimum)
                    continue;
                int al = 0, ah = 0, bl = 0, bh = 0;
                // Two fragments form a channel only if they face each other, sharing at least one
                // cell on both other axes. The shared area also serves the filler test below.
                if (!overlapOn(fj, fk, a, al, ah) || !overlapOn(fj, fk, b, bl, bh))
                    continue;
                const int from = lower->GetNodeIndex(i, 1);
                const int to = upper->GetNodeIndex(i, 0);
                // A third fragment that fills the gap exactly leaves it alone.
                fillers.clear();
                // A filler must begin exactly on the lower side of the gap, so looking up that
                // single line is enough to find the possible ones.
                within(lows, from, from, fillers);
                const bool filled = std::ranges::any_of(
                    fillers,
                    [&](std::size_t n)
                    {
                        const CApproxFragment* third = fragments[n];
                        int tl = 0, th = 0, tal = 0, tah = 0, tbl = 0, tbh = 0;
                        return third != lower && third != upper && range(*third, i, tl, th) &&
                               range(*third, a, tal, tah) && range(*third, b, tbl, tbh) &&
                               tl == from && th == to && tal <= al && tah >= ah && tbl <= bl &&
                               tbh >= bh;
                    });
                // The geometric fill puts the finest cells at the two walls when the gap is a
                // single cell.
                if (!filled)
                    fill(from, to, gapMinimum, true);
            }
        }
        // The gaps between the fragments and the faces of a grid that has a parent across
        // them: each face counts as a fragment one line thick spanning the whole face.
        const CPreprocGrid* record = m_pZone->GetRecord();
        if (minChannels < 2 || (record && record->IsPackage()))
            continue;
        for (const CApproxFragment* fj : fragments)
            for (int side = 0; side < 2; ++side)
            {
                int jl = 0, jh = 0, jal = 0, jah = 0, jbl = 0, jbh = 0;
                if (!range(*fj, i, jl, jh) || !range(*fj, a, jal, jah) || !range(*fj, b, jbl, jbh))
                    continue;
                // Side 0 is the gap from the first grid line to the fragment's low line, side 1
                // the gap from its high line to the last grid line.
                const int from = side ? jh : 0;
                const int to = side ? lines.GetCount() - 1 : jl;
                if (to - from < 1 || to - from >= minChannels)
                    continue;
                // This test is looser than the one for pairs: the third fragment must span the gap
                // exactly along this axis, but on the other two axes it only has to overlap or
                // touch the fragment, not cover it.
                const bool filled =
                    std::ranges::any_of(fragments,
                                        [&](const CApproxFragment* third)
                                        {
                                            int tl = 0, th = 0, tal = 0, tah = 0, tbl = 0, tbh = 0;
                                            return third != fj && range(*third, i, tl, th) &&
                                                   range(*third, a, tal, tah) &&
                                                   range(*third, b, tbl, tbh) && tl == from &&
                                                   th == to && tal <= jah && jal <= tah &&
                                                   tbl <= jbh && jbl <= tbh;
                                        });
                if (!filled)
                    fill(from, to, minChannels, true);
            }
    }
    RenumberAll();
}

// ---- Stretch and aspect limits --------------------------------------------------------

namespace
{
/// Sweeps over the three axes until a sweep adds nothing or the product of the line counts
/// reaches ten times its start: `plan` gives an axis's new lines from its coordinates, all
/// of them planned before any goes in, so that a sweep sees a stable list. Returns whether
/// a sweep added lines; `inserted` counts them.
bool RunSweeps(
    CSolverGrid& grid,
    const std::function<void(int, const std::vector<double>&, std::vector<double>&)>& plan,
    int& inserted)
{
    // The starting product is fixed here so that the cap refers to the grid as it was before the
    // first sweep.
    const double start = LineProduct(grid);
    bool added = false;
    for (;;)
    {
        const double before = LineProduct(grid);
        for (int i = 0; i < 3; ++i)
        {
            CGridNodesArray& axis = grid.GetAxis(i);
            std::vector<double> x;
            axis.GetCoordinates(x, GRID_NODE_ALL_KINDS);
            std::vector<double> planned;
            // The axes are taken one after another, and each plan sees just its own axis's current
            // coordinates, including lines from earlier sweeps.
            plan(i, x, planned);
            for (const double p : planned)
                inserted += InsertEditable(axis, p, grid.m_threshold[i]) ? 1 : 0;
            axis.Renumber();
        }
        const double after = LineProduct(grid);
        added = added || after > before;
        // The cap is checked after a complete sweep, so the last one may overshoot it. A grid of
        // 10 by 10 by 10 lines starts at 1000 and stops once the product reaches 10000.
        if (!(after > before) || after >= 10.0 * start)
            return added;
    }
}
} // namespace

// Adds lines where two neighbouring cells differ in width by more than the allowed ratio, and
// returns whether any went in. One sweep may leave new neighbours over the limit, so RunSweeps
// repeats the plan.
bool CSolverGrid::LimitStretch()
{
    const double a = m_pSettings ? m_pSettings->MaxStretchRatio : 5.0;
    // A ratio of 1 or less could never be met by unequal cells, so it switches the limit off; so
    // does NaN.
    if (!(a > 1.0))
        return false;
    int inserted = 0;
    return RunSweeps(
        *this,
        [a](int, const std::vector<double>& x, std::vector<double>& planned)
        {
            for (std::size_t k = 0; k + 2 < x.size(); ++k)
            {
                const double o = x[k + 1] - x[k];
                const double m = x[k + 2] - x[k + 1];
                if (!(o > 0.0) || !(m > 0.0))
                    continue;
                // The wider cell is cut near the narrow one, at 95% of the allowed width but no
                // further than its middle. With a = 5, widths of 1 and 10 give a cut 4.75 into the
                // wide cell; widths of 1 and 8 give one at 4. The second branch mirrors this when
                // the wide cell comes first.
                if (m > o && m / o > a)
                    planned.push_back(x[k + 1] + std::min(o * a * 0.95, m * 0.5));
                else if (m < o && o / m > a)
                    planned.push_back(x[k + 1] - std::min(m * a * 0.95, o * 0.5));
            }
        },
        inserted);
}

// Splits cells that are too long compared with the smallest cells on the other two axes, then logs
// the number of lines added and the resulting statistics. The logging happens even if nothing was
// added.
bool CSolverGrid::LimitAspect()
{
    const double ratio = m_pSettings ? m_pSettings->MaxAspectRatio : 100.0;
    double limit[3];
    for (int i = 0; i < 3; ++i)
    {
        std::vector<double> x;
        m_axes[i]->GetCoordinates(x, GRID_NODE_ALL_KINDS);
        double smallest = DBL_MAX;
        for (std::size_t k = 0; k + 1 < x.size(); ++k)
            smallest = std::min(smallest, x[k + 1] - x[k]);
        // An axis without cells gets a huge width so that it doesn't restrict the others.
        // Elsewhere the threshold is a lower bound, which keeps one tiny cell from forcing extreme
        // splitting.
        const double minCell = x.size() < 2 ? DBL_MAX : std::max(m_threshold[i], smallest);
        // The limits are worked out once, before the sweeps, so lines added during the sweeps
        // don't tighten them further.
        limit[i] = minCell * ratio;
    }
    const double start = LineProduct(*this);
    int inserted = 0;
    const bool added = RunSweeps(
        *this,
        [&limit, start](int i, const std::vector<double>& x, std::vector<double>& planned)
        {
            // The stricter of the other two axes decides. With smallest cells of 0.01 and 0.05 and
            // a ratio of 100, the limits are 1 and 5, so cells here may be up to 1 long.
            const double w = std::min(limit[(i + 1) % 3], limit[(i + 2) % 3]);
            if (!(w > 0.0) || !std::isfinite(w))
                return;
            for (std::size_t k = 0; k + 1 < x.size(); ++k)
            {
                const double length = x[k + 1] - x[k];
                if (!(length > w))
                    continue;
                // Rounding up keeps each part within the limit: a length of 2.5 with w = 1 gives 3
                // equal parts and two new lines.
                const double parts = std::ceil(length / w);
                // A cell that needs more parts than the sweeps' bound allows lines is left
                // alone rather than planned line by line.
                if (parts > 10.0 * start)
                    continue;
                for (int l = 1; l < static_cast<int>(parts); ++l)
                    planned.push_back(x[k] + l * length / parts);
            }
        },
        inserted);
    IProgramLog& log = TRegistry<IProgramLog>::Get();
    log.AppendSessionLog(FormatString("Number of inserted lines: %d", inserted));
    std::vector<double> x, y, z;
    m_axes[0]->GetCoordinates(x, GRID_NODE_ALL_KINDS);
    m_axes[1]->GetCoordinates(y, GRID_NODE_ALL_KINDS);
    m_axes[2]->GetCoordinates(z, GRID_NODE_ALL_KINDS);
    LogAspectStatistics(GetName(), x, y, z);
    return added;
}

namespace
{
/// The cell widths between neighbouring coordinates.
std::vector<double> CellWidths(const std::vector<double>& v)
{
    std::vector<double> widths;
    // The test on k + 1 avoids subtracting from an unsigned size; an empty list or a single
    // coordinate gives no widths.
    for (std::size_t k = 0; k + 1 < v.size(); ++k)
        widths.push_back(v[k + 1] - v[k]);
    return widths;
}
} // namespace

// Builds the text with the share of cells in each ratio class. A cell of widths 1, 2 and 12 has
// ratio 12 and falls under 10 to 20. Cells at or above the last bound are part of the total but of
// no row, so the shares may add up to less than 100.
CString FormatAspectStatistics(const CString& name, const std::vector<double>& x,
                               const std::vector<double>& y, const std::vector<double>& z)
{
    static constexpr int kBins = 8;
    static constexpr double kBounds[kBins] = {5, 10, 20, 50, 100, 200, 500, 1000};
    // A cell's ratio is max(a, b, c) / min(a, b, c), symmetric in its widths: the axis with
    // the most cells goes innermost, sorted, and for each pair of outer widths the cells
    // under each bound are found by bisection. Over the sorted inner widths c the ratio
    // falls while c <= min(a, b), stays at max / min up to max(a, b) and rises after it, so
    // each stretch is searched with the same division the cell-by-cell count would do.
    std::vector<double> widths[3] = {CellWidths(x), CellWidths(y), CellWidths(z)};
    std::ranges::sort(widths, {}, &std::vector<double>::size);
    const std::vector<double>& outer1 = widths[0];
    const std::vector<double>& outer2 = widths[1];
    std::vector<double>& inner = widths[2];
    std::ranges::sort(inner);
    // Counts are kept as doubles because the number of cells in a large grid can exceed the range
    // of an int.
    const double total = static_cast<double>(outer1.size()) * static_cast<double>(outer2.size()) *
                         static_cast<double>(inner.size());
    double below[kBins] = {}; // cells whose ratio is under each bound
    for (const double a : outer1)
        for (const double b : outer2)
        {
            const double low = std::min(a, b);
            const double high = std::max(a, b);
            // Cuts the sorted inner widths into three stretches: up to low, above low up to high,
            // and above high.
            const auto firstMiddle = std::ranges::upper_bound(inner, low);
            const auto firstHigh = std::ranges::upper_bound(firstMiddle, inner.end(), high);
            const double middleRatio = high / low;
            for (int n = 0; n < kBins; ++n)
            {
                const double bound = kBounds[n];
                // In the first stretch the ratio is high / c and falls as c grows, so the cells
                // under the bound are at its end. In the last stretch it is c / low and rises, so
                // they are at its beginning.
                const auto lowStart = std::partition_point(
                    inner.begin(), firstMiddle, [&](double c) { return !(high / c < bound); });
                const auto highEnd = std::partition_point(
                    firstHigh, inner.end(), [&](double c) { return c / low < bound; });
                double count = static_cast<double>(firstMiddle - lowStart) +
                               static_cast<double>(highEnd - firstHigh);
                // In the middle stretch the inner width is neither the largest nor the smallest,
                // so all its cells share one ratio and count together or not at all.
                if (middleRatio < bound)
                    count += static_cast<double>(firstHigh - firstMiddle);
                below[n] += count;
            }
        }
    // below holds running totals, so subtracting the previous bound's total leaves the cells of
    // one class. The comparisons are strict, which puts a ratio of exactly 5 into the class from 5
    // to 10.
    double counts[kBins];
    for (int n = 0; n < kBins; ++n)
        counts[n] = below[n] - (n > 0 ? below[n - 1] : 0.0);
    // An axis with a single line has no cells: every share is 0, not 0 / 0.
    double share[8];
    for (int n = 0; n < 8; ++n)
        share[n] = total > 0.0 ? 100.0 * counts[n] / total : 0.0;
    return FormatString("Grid aspect ratio statistics for grid '%s' (percents):\n"
                        "\tFrom   1 to    5\t%4.1f\n\tFrom   5 to   10\t%4.1f\n"
                        "\tFrom  10 to   20\t%4.1f\n\tFrom  20 to   50\t%4.1f\n"
                        "\tFrom  50 to  100\t%4.1f\n\tFrom 100 to  200\t%4.1f\n"
                        "\tFrom 200 to  500\t%4.1f\n\tFrom 500 to 1000\t%4.1f",
                        name.GetString(), share[0], share[1], share[2], share[3], share[4],
                        share[5], share[6], share[7]);
}

// Keeps the formatting apart from the log, so the text can be produced without writing it
// anywhere.
void LogAspectStatistics(const CString& name, const std::vector<double>& x,
                         const std::vector<double>& y, const std::vector<double>& z)
{
    TRegistry<IProgramLog>::Get().AppendSessionLog(FormatAspectStatistics(name, x, y, z));
}
