// The cut-cell builders: the second pass of element generation fills the cells that sloped
// and curved shapes occupy with boxes, cut cells (prisms, tetrahedra, pyramids, heptahedra
// with a cut normal) and, for thin shapes, plates, and shares the object's heat power over
// them by volume or area.
#include "grid/elements/ElementBuilders.h"

#include "grid/approximation/CApproxFragment.h"
#include "grid/approximation/CGridNode.h"
#include "grid/elements/CSolvElemNonRect.h"
#include "grid/elements/CSolvElemsContainer.h"
#include "grid/elements/CellCoverage.h"
#include "grid/elements/ElementPasses.h"
#include "grid/elements/SurfaceFunctions.h"
#include "grid/lines/CSolverGrid.h"

#include "check/CPreprocObj.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_FANx.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CGeom_IBlock.h"
#include "model/tree/CCompObj.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
/// The fragment as the builders see it: its index range and node coordinates per global
/// axis, and where the component's local axes fall.
struct TFrame
{
    // Pairs of node indices per global axis: range[2 * a] is the low node and range[2 * a + 1] the
    // high node, both inclusive.
    int range[6] = {};
    std::vector<double> coords[3];
    /// Global axis and sign of local x, y, z.
    int axis[3] = {0, 1, 2};
    int sign[3] = {1, 1, 1};

    // First and Last need at least one coordinate on the axis; ReadFrame has to succeed before
    // they are called.
    double First(int globalAxis) const { return coords[globalAxis].front(); }
    double Last(int globalAxis) const { return coords[globalAxis].back(); }
    // The difference of two node indices is a number of cells, so nodes 4 to 7 give 3 cells and a
    // flat axis gives 0.
    int Cells(int globalAxis) const { return range[2 * globalAxis + 1] - range[2 * globalAxis]; }
};

/// Reads the frame; false (nothing to build) when the fragment has no cells on the grid or
/// its shape has a size that is no number (named once in the session log).
bool ReadFrame(CSolvElemsContainer& block, const CApproxFragmentObj& fragment, TFrame& frame)
{
    // The builders use the object, its component and properties and the block's grid without
    // further checks, so each of them is settled here.
    const CPreprocObj* object = fragment.GetObject();
    if (!object || !object->GetComponent() || !object->GetComponent()->GetProps() ||
        !block.m_pGrid)
        return false;
    const TPoint3D& size = object->m_size;
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(size.z))
    {
        LogRefusedShape(block, *object, "makes no cut cell: its size is not a number");
        return false;
    }
    // The indices are global positions on the grid's axes, while `coords` counts from the
    // fragment's first node; the builders add range[2 * a] to get from one to the other.
    fragment.GetNodeIndices(frame.range);
    for (int a = 0; a < 3; ++a)
    {
        const CGridNodesArray& axis = block.m_pGrid->GetAxis(a);
        const int first = frame.range[2 * a];
        const int last = frame.range[2 * a + 1];
        // Equal first and last are let through on purpose: disks and baffles are flat along one
        // axis. A builder that divides by an extent or needs cells has to test for that itself.
        if (first < 0 || last < first || last >= axis.GetCount())
            return false;
        axis.GetCoordinateRange(frame.coords[a], first, last);
        for (const double c : frame.coords[a])
            if (!std::isfinite(c))
                return false;
    }
    for (int l = 0; l < 3; ++l)
    {
        // Kept per local axis, so a builder can think in local x, y, z and look up where each one
        // falls and whether it runs up or down the global axis.
        frame.axis[l] = GlobalAxisOf(*object, l);
        frame.sign[l] = GlobalSignOf(*object, l);
    }
    return true;
}

// Returns null for an index outside the axis, which NodesOf turns into a refusal of the whole
// cell.
CGridNode* NodeAt(const CSolvElemsContainer& block, int axis, int index)
{
    const CGridNodesArray& nodes = block.m_pGrid->GetAxis(axis);
    return index >= 0 && index < nodes.GetCount() ? &nodes.GetAt(index) : nullptr;
}

/// The nodes of a global index range; false when one is missing.
bool NodesOf(const CSolvElemsContainer& block, const int (&range)[6], CGridNode* (&out)[6])
{
    // Faces come in the order low x, high x, low y, high y, low z, high z, so face / 2 is the
    // axis. On failure `out` is only partly filled and must not be used.
    for (int face = 0; face < 6; ++face)
        if (!(out[face] = NodeAt(block, face / 2, range[face])))
            return false;
    return true;
}

// The product of high minus low coordinate over the three axes; it is 0 for a cell that is flat
// along one of them.
double VolumeOf(CGridNode* const (&nodes)[6])
{
    double volume = 1.0;
    for (int a = 0; a < 3; ++a)
        volume *= nodes[2 * a + 1]->m_coordinate - nodes[2 * a]->m_coordinate;
    return volume;
}

// ---- Cells under a surface ----------------------------------------------------------------

/// From a corner of a cell column into the cell, along x and y; corners 0 (low x, low y),
/// 1 (high x, low y), 2 (low x, high y), 3 (high x, high y).
constexpr int kCornerSign[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

/// From the side of the cell between two corners into the cell; (0, 0) for a diagonal.
std::array<int, 2> EdgeDirection(int c1, int c2)
{
    // Ordering the two corners first makes the result independent of the argument order. Corners 0
    // and 1 share the low y side, so the way into the cell is (0, 1).
    const int lo = std::min(c1, c2);
    const int hi = std::max(c1, c2);
    if (lo == 0 && hi == 1)
        return {0, 1};
    if (lo == 0 && hi == 2)
        return {1, 0};
    if (lo == 1 && hi == 3)
        return {-1, 0};
    if (lo == 2 && hi == 3)
        return {0, -1};
    return {0, 0};
}

/// One element of a column, in column-local terms: a cell range on the height axis counted
/// from the base, and for a cut cell its kind and cut normal (x, y, up).
struct TColumnPart
{
    enum EKind
    {
        BOX,
        PRISM,
        TETRAHEDRON,
        PYRAMID,
        HEPTAHEDRON,
    };
    EKind kind;
    // Half-open in effect: the part fills the cells from node `low` to node `high`, so 3 to 4 is
    // one cell.
    int low;
    int high;
    int normal[3];
};

/// The parts of one column from the heights of its four corners (-1: off the footprint),
/// counted up from the base 0.
void ColumnParts(const int (&height)[4], std::vector<TColumnPart>& out)
{
    // The caller reuses one vector for every column, so parts of the previous column have to go
    // first.
    out.clear();
    int order[4] = {0, 1, 2, 3};
    // Sorting indices rather than heights keeps track of which corner is which. A missing corner
    // holds -1 and so sorts to the front, where `lowest` picks it up.
    std::stable_sort(std::begin(order), std::end(order),
                     [&](int p, int q) { return height[p] < height[q]; });
    const int h0 = height[order[0]], h1 = height[order[1]], h2 = height[order[2]],
              h3 = height[order[3]];
    const int top = order[3], second = order[2], lowest = order[0];
    const int invalid = static_cast<int>(std::count(std::begin(height), std::end(height), -1));
    constexpr int base = 0;
    // Two missing corners leave too little footprint for a part, and a highest corner at the base
    // leaves no height.
    if (invalid >= 2 || !(base < h3))
        return;
    // Factor 1 points from the corner into the cell, factor -1 from the cell out towards the
    // corner. For corner 3 that is (-1, -1) and (1, 1).
    auto corner = [](int c, int factor) -> std::array<int, 2>
    { return {factor * kCornerSign[c][0], factor * kCornerSign[c][1]}; };
    auto add = [&](TColumnPart::EKind kind, int low, int high, std::array<int, 2> xy, int up)
    {
        // Empty ranges are dropped here, so the cases below can ask for the part under the top
        // layer without testing whether any cells are left for it.
        if (high > low)
            out.push_back({kind, low, high, {xy[0], xy[1], up}});
    };
    if (invalid == 1)
    {
        // The missing corner (lowest in the order) is where the footprint's rim crosses.
        const std::array<int, 2> side = corner(lowest, -1);
        // The three corners on the footprint are equally high, so one upright prism fills the
        // column, its cut facing the missing corner.
        if (h1 == h3)
        {
            add(TColumnPart::PRISM, base, h3, side, 0);
            return;
        }
        if (h2 == h3)
        {
            const std::array<int, 2> edge = EdgeDirection(top, second);
            // Two corners share the top. With heights {-1, 3, 2, 3} the top pair is 1 and 3, whose
            // edge direction is (-1, 0); taking off (1, 1) for missing corner 0 gives the normal
            // (-2, -1, 1) in the layer from 2 to 3.
            add(TColumnPart::PYRAMID, h3 - 1, h3,
                {edge[0] - kCornerSign[lowest][0], edge[1] - kCornerSign[lowest][1]}, 1);
        }
        else
            add(TColumnPart::TETRAHEDRON, h3 - 1, h3, corner(top, 1), 1);
        // Below the cut top layer the column is still cut by the footprint's rim, hence a prism
        // and not a box. With a highest corner of 1 the range is empty and nothing is added.
        add(TColumnPart::PRISM, base, h3 - 1, side, 0);
        return;
    }
    // From here on all four corners are on the footprint, so every height is 0 or more. Equal
    // lowest and highest means a flat top and a plain box.
    if (h0 == h3)
    {
        add(TColumnPart::BOX, base, h3, {0, 0}, 0);
        return;
    }
    // Three corners are at the top and one is lower: the top layer loses only that corner, and the
    // normal leans towards it.
    if (h1 == h3)
    {
        add(TColumnPart::HEPTAHEDRON, h3 - 1, h3, corner(lowest, -1), 1);
        add(TColumnPart::BOX, base, h3 - 1, {0, 0}, 0);
        return;
    }
    // Two corners are at the top: the layer slopes down from the side they share. With heights {1,
    // 2, 1, 2} the pair is 1 and 3 and the normal is (-1, 0, 1), over a box from 0 to 1.
    if (h2 == h3)
    {
        add(TColumnPart::PRISM, h3 - 1, h3, EdgeDirection(top, second), 1);
        add(TColumnPart::BOX, base, h3 - 1, {0, 0}, 0);
        return;
    }
    // A single top corner with a drop of two or more takes two cut layers. Since the lowest height
    // is at least 0, the highest is at least 2 here and h3 - 2 can't fall below the base. Heights
    // {0, 1, 1, 2} give a tetrahedron from 1 to 2, a heptahedron from 0 to 1, both with normal
    // (-1, -1, 1), and no box.
    if (h0 < h3 - 1)
    {
        add(TColumnPart::TETRAHEDRON, h3 - 1, h3, corner(top, 1), 1);
        add(TColumnPart::HEPTAHEDRON, h3 - 2, h3 - 1, corner(top, 1), 1);
        add(TColumnPart::BOX, base, h3 - 2, {0, 0}, 0);
        return;
    }
    // What is left is one corner exactly one cell above the other three. Heights {1, 1, 1, 2} give
    // a pyramid from 1 to 2 with the steeper normal (-1, -1, 2) over a box from 0 to 1.
    add(TColumnPart::PYRAMID, h3 - 1, h3, corner(top, 1), 2);
    add(TColumnPart::BOX, base, h3 - 1, {0, 0}, 0);
}

/// The index of the height-axis node nearest to z (the first whose lower half-cell reaches z).
int HeightIndex(const std::vector<double>& z, double height)
{
    const int count = static_cast<int>(z.size());
    if (count < 2)
        return 0;
    // The first midpoint that reaches the height decides, so a tie goes to the lower node. On
    // nodes 0, 1, 3 a height of 0.5 gives index 0, 0.6 gives 1 and 2.5 gives 2. Heights outside
    // the axis end at its first or last node.
    for (int b = 1; b < count; ++b)
        if ((z[static_cast<std::size_t>(b - 1)] + z[static_cast<std::size_t>(b)]) / 2.0 >= height)
            return b - 1;
    return count - 1;
}

// Makes cut cells only and returns null for a box; the caller takes boxes out beforehand because
// they need their share of the heat.
std::unique_ptr<CSolvElem> MakeCut(TColumnPart::EKind kind, CApproxFragmentObj& fragment,
                                   CModelProps* props, CGridNode* const (&nodes)[6],
                                   const double (&normal)[3])
{
    switch (kind)
    {
    case TColumnPart::PRISM:
        return std::make_unique<CSolvElemPrism>(&fragment, props, nodes, normal, 0);
    case TColumnPart::TETRAHEDRON:
        return std::make_unique<CSolvElemTetrahedron>(&fragment, props, nodes, normal);
    case TColumnPart::PYRAMID:
        return std::make_unique<CSolvElemPyramid>(&fragment, props, nodes, normal);
    case TColumnPart::HEPTAHEDRON:
        return std::make_unique<CSolvElemHeptahedron>(&fragment, props, nodes, normal);
    case TColumnPart::BOX:
        break;
    }
    return nullptr;
}

/// The start and end coordinate of a global axis: start on the low side when the local axis
/// that falls on it points up the global axis.
void StartEnd(const TFrame& frame, int local, double& start, double& end)
{
    const int a = frame.axis[local];
    // With a local axis that points down, start is the high coordinate and end the low one, so end
    // - start carries the direction.
    start = frame.sign[local] > 0 ? frame.First(a) : frame.Last(a);
    end = frame.sign[local] > 0 ? frame.Last(a) : frame.First(a);
}

/// The planes of pyramids and tetrahedra: each falls from the apex height (the end of the
/// height axis) over the start corner to the base (its start) at the far end of x or y.
struct TSlopes
{
    // x and y are the start corner under the apex, kx and ky the height change per unit along
    // global x and y of the local axes, and `sign` tells whether the height axis points up.
    double x, y, base, apex, kx, ky;
    int sign;
};

// Shared by the pyramid and tetrahedron builders, which differ only in how they combine the two
// slopes.
bool ReadSlopes(CSolvElemsContainer& block, const CApproxFragmentObj& fragment, TSlopes& out)
{
    TFrame frame;
    if (!ReadFrame(block, fragment, frame))
        return false;
    double xe, ye;
    StartEnd(frame, 0, out.x, xe);
    StartEnd(frame, 1, out.y, ye);
    StartEnd(frame, 2, out.base, out.apex);
    // A footprint without extent would make the slopes below divide by zero.
    if (xe == out.x || ye == out.y)
        return false;
    // With base 0, apex 4 and x running from 0 to 2 the slope is -2: height 4 at the start and 0
    // at the far end. For reversed axes the signs of numerator and denominator follow by
    // themselves.
    out.kx = (out.base - out.apex) / (xe - out.x);
    out.ky = (out.base - out.apex) / (ye - out.y);
    out.sign = frame.sign[2];
    return true;
}

// ---- Baffle staircase -----------------------------------------------------------------------

/// How an end of a baffle closes against an element already built: 0 along the z axis, 1
/// along y, -1 open (nothing touches, or elements touch on both axes).
int EndClosing(const CSolvElemsContainer& block, const TFrame& frame, int endY, int endZ,
               int sy, int sz)
{
    const int ax = frame.axis[0], ay = frame.axis[1], az = frame.axis[2];
    int value = -1;
    bool decided = false;
    auto inRange = [](int v, int lo, int hi, int s)
    { return s >= 0 ? InHalfOpenRange(v, lo, hi) : InHalfOpenRangeAbove(v, lo, hi); };
    // Looks at whatever the block holds at the time of the call, so the result depends on which
    // elements were built before the baffle.
    for (const auto& element : block.m_elements)
    {
        int r[6];
        element->GetCellIndexRange(r);
        // An element counts only if it overlaps the baffle's width along local x; sharing just an
        // end node is not enough.
        if (!(r[2 * ax] < frame.range[2 * ax + 1] && frame.range[2 * ax] < r[2 * ax + 1]))
            continue;
        // The element's z face on the side that `sz` selects has to lie at the baffle's end, and
        // the end's y has to fall within the element's y range. The test for y mirrors this with
        // the axes swapped.
        const bool alongZ = r[2 * az + (sz >= 0 ? 1 : 0)] == endZ &&
                            inRange(endY, r[2 * ay], r[2 * ay + 1], sy);
        const bool alongY = r[2 * ay + (sy >= 0 ? 1 : 0)] == endY &&
                            inRange(endZ, r[2 * az], r[2 * az + 1], sz);
        for (const int wanted : {alongZ ? 0 : -1, alongY ? 1 : -1})
        {
            if (wanted < 0)
                continue;
            // Contradicting claims leave the end open, and since no later element can settle that,
            // the search stops.
            if (decided && value != wanted)
                return -1;
            value = wanted;
            decided = true;
        }
    }
    return value;
}
} // namespace

// Turns the surface into node heights, cuts each column between four nodes into parts with
// ColumnParts, adds the cut cells at once and the boxes at the end, when their total volume is
// known. `rising` says whether the body stands on the low end of the height axis or hangs from the
// high one.
void BuildCellsUnderSurface(CSolvElemsContainer& block, CApproxFragmentObj& fragment,
                            const SurfaceFunction& surface, bool rising)
{
    TFrame frame;
    if (!ReadFrame(block, fragment, frame))
        return;
    const CPreprocObj& object = *fragment.GetObject();
    const int ax = frame.axis[0], ay = frame.axis[1], az = frame.axis[2];
    const std::vector<double>& xs = frame.coords[ax];
    const std::vector<double>& ys = frame.coords[ay];
    const std::vector<double>& zs = frame.coords[az];
    // Node counts, one more than the cells; fewer than two on any axis leaves no cell to fill.
    const int nx = static_cast<int>(xs.size());
    const int ny = static_cast<int>(ys.size());
    const int nz = static_cast<int>(zs.size());
    if (nx < 2 || ny < 2 || nz < 2)
        return;

    // Heights as cell counts up from the base: up from the low node when rising, down from
    // the high node otherwise. -1 off the footprint.
    std::vector<int> heights(static_cast<std::size_t>(nx * ny), -1);
    for (int m = 0; m < nx; ++m)
        for (int l = 0; l < ny; ++l)
        {
            // A node where the surface has no value, or no finite one, keeps -1 and so reads as
            // off the footprint.
            double z = 0.0;
            if (!surface.Evaluate(xs[static_cast<std::size_t>(m)], ys[static_cast<std::size_t>(l)], z) ||
                !std::isfinite(z))
                continue;
            const int index = HeightIndex(zs, z);
            // HeightIndex counts from the low node. For a hanging body with 5 nodes, index 1
            // becomes 5 - 1 - 1 = 3 cells down from the high node, so ColumnParts needs to know
            // only one direction.
            heights[static_cast<std::size_t>(m * ny + l)] = rising ? index : nz - 1 - index;
        }

    // One property set, cloned with a share of 1, serves all cut cells of the fragment. The boxes
    // get clones of their own further down because their shares differ.
    const ObjRefHolder<CModelProps> shared = CloneForElement(object, 1.0);
    if (!shared)
        return;
    std::vector<std::array<int, 6>> boxes;
    std::vector<TColumnPart> parts;
    for (int m = 1; m < nx; ++m)
        for (int l = 1; l < ny; ++l)
        {
            auto at = [&](int i, int j) { return heights[static_cast<std::size_t>(i * ny + j)]; };
            // The order has to match kCornerSign: low x low y, high x low y, low x high y, high x
            // high y. Swapping two entries would turn the cut normals the wrong way.
            const int corners[4] = {at(m - 1, l - 1), at(m, l - 1), at(m - 1, l), at(m, l)};
            ColumnParts(corners, parts);
            for (const TColumnPart& part : parts)
            {
                int range[6];
                range[2 * ax] = frame.range[2 * ax] + m - 1;
                range[2 * ax + 1] = frame.range[2 * ax] + m;
                range[2 * ay] = frame.range[2 * ay] + l - 1;
                range[2 * ay + 1] = frame.range[2 * ay] + l;
                const int zLow = frame.range[2 * az];
                // Back from column counts to grid indices. Hanging from node 14 (zLow 10, 5
                // nodes), the part 3 to 4 becomes 10 + 4 - 4 = 10 to 10 + 4 - 3 = 11; low and high
                // swap roles, so the range stays ascending.
                range[2 * az] = rising ? zLow + part.low : zLow + nz - 1 - part.high;
                range[2 * az + 1] = rising ? zLow + part.high : zLow + nz - 1 - part.low;
                if (part.kind == TColumnPart::BOX)
                {
                    // Boxes wait, since a box's share needs the volume of all of them.
                    boxes.push_back({range[0], range[1], range[2], range[3], range[4], range[5]});
                    continue;
                }
                CGridNode* nodes[6];
                if (!NodesOf(block, range, nodes))
                    continue;
                double normal[3] = {0.0, 0.0, 0.0};
                normal[ax] = part.normal[0];
                normal[ay] = part.normal[1];
                // Column normals are written for a body that points up; a hanging one needs the
                // height component mirrored.
                normal[az] = rising ? part.normal[2] : -part.normal[2];
                block.AddElement(MakeCut(part.kind, fragment, shared.Get(), nodes, normal));
            }
        }

    // The full cells share the heat by volume.
    double total = 0.0;
    std::vector<double> volumes;
    for (const auto& box : boxes)
    {
        CGridNode* nodes[6];
        const int range[6] = {box[0], box[1], box[2], box[3], box[4], box[5]};
        // A box with a missing node still gets an entry of 0, which keeps `volumes` in step with
        // `boxes`; the loop below skips it.
        volumes.push_back(NodesOf(block, range, nodes) ? VolumeOf(nodes) : 0.0);
        total += volumes.back();
    }
    // A body made of cut cells alone ends here, with those cells already in the block.
    if (!(total > 0.0))
        return;
    for (std::size_t i = 0; i < boxes.size(); ++i)
    {
        CGridNode* nodes[6];
        const int range[6] = {boxes[i][0], boxes[i][1], boxes[i][2],
                              boxes[i][3], boxes[i][4], boxes[i][5]};
        if (!(volumes[i] > 0.0) || !NodesOf(block, range, nodes))
            continue;
        // Volumes 1 and 3 give the shares 0.25 and 0.75.
        const ObjRefHolder<CModelProps> clone = CloneForElement(object, volumes[i] / total);
        if (!clone)
            continue;
        block.AddElement(std::make_unique<CSolvElemBox>(&fragment, clone.Get(), nodes));
        AddHeatSourceCompanion(block, fragment, *clone, nodes);
    }
}

// Builds a half ellipsoid: its radii are half the fragment's extents in local x and y, its height
// the whole extent along local z.
void BuildCapCells(CSolvElemsContainer& block, CApproxFragmentObj& fragment)
{
    TFrame frame;
    if (!ReadFrame(block, fragment, frame))
        return;
    const int ax = frame.axis[0], ay = frame.axis[1], az = frame.axis[2];
    const double rx = (frame.Last(ax) - frame.First(ax)) / 2.0;
    const double ry = (frame.Last(ay) - frame.First(ay)) / 2.0;
    if (!(rx > 0.0) || !(ry > 0.0))
        return;
    const bool rising = frame.sign[2] > 0;
    const double h = frame.Last(az) - frame.First(az);
    // The ellipsoid's centre lies in the base plane, the end of the height axis where local z
    // starts, and a negative height makes the cap bulge downwards.
    const EllipsoidFunction cap(rx, ry, rising ? h : -h, frame.First(ax) + rx,
                                frame.First(ay) + ry, rising ? frame.First(az) : frame.Last(az));
    BuildCellsUnderSurface(block, fragment, cap, rising);
}

void BuildPyramidCells(CSolvElemsContainer& block, CApproxFragmentObj& fragment)
{
    TSlopes f;
    if (!ReadSlopes(block, fragment, f))
        return;
    // Each slope is passed with its intercept, so that k * x + intercept is the apex height over
    // the start corner. With slope -2, start 1 and apex 4 the intercept is 4 + 2 = 6, and -2 * 1 +
    // 6 = 4.
    const PyramidSurfaceFunction roof(f.kx, f.apex - f.kx * f.x, f.ky, f.apex - f.ky * f.y,
                                      f.base, f.sign);
    BuildCellsUnderSurface(block, fragment, roof, f.sign > 0);
}

void BuildTetrahedronCells(CSolvElemsContainer& block, CApproxFragmentObj& fragment)
{
    TSlopes f;
    if (!ReadSlopes(block, fragment, f))
        return;
    // Unlike the pyramid's two separate planes this is a single one with both slopes: the apex
    // height over the start corner, the base height at the far end of either side.
    const TetrahedronSurfaceFunction plane(f.kx, f.ky, f.apex - f.kx * f.x - f.ky * f.y, f.base,
                                           f.sign);
    BuildCellsUnderSurface(block, fragment, plane, f.sign > 0);
}

void BuildCylinderCells(CSolvElemsContainer& block, CApproxFragmentObj& fragment)
{
    TFrame frame;
    if (!ReadFrame(block, fragment, frame))
        return;
    const int ax = frame.axis[0], ay = frame.axis[1], az = frame.axis[2];
    std::vector<CellRun> runs;
    // The ellipse is found once in the local x-y section, one run of y cells per x column;
    // BuildCellRuns then takes the section along local z.
    BuildEllipseRuns(frame.coords[ax], frame.coords[ay], runs);
    BuildCellRuns(block, fragment, frame.range, ax, ay, az, frame.coords[ax], frame.coords[ay],
                  runs, false, false);
}

// Picks whole cells by their centres, without cut cells, and leaves the elements to BuildCellRuns.
void BuildDiskCells(CSolvElemsContainer& block, CApproxFragmentObj& fragment)
{
    TFrame frame;
    if (!ReadFrame(block, fragment, frame))
        return;
    const int ax = frame.axis[0], ay = frame.axis[1], az = frame.axis[2];
    const std::vector<double>& xs = frame.coords[ax];
    const std::vector<double>& ys = frame.coords[ay];
    const double rx = (xs.back() - xs.front()) / 2.0;
    const double ry = (ys.back() - ys.front()) / 2.0;
    if (!(rx > 0.0) || !(ry > 0.0))
        return;
    const double cx = xs.front() + rx;
    const double cy = ys.front() + ry;
    std::vector<CellRun> runs;
    for (std::size_t m = 1; m < xs.size(); ++m)
    {
        // The centre's offset is scaled by the radius, so the ellipse becomes the unit circle and
        // one comparison with 1 decides.
        const double u = ((xs[m - 1] + xs[m]) / 2.0 - cx) / rx;
        int first = -1;
        int end = -1;
        for (std::size_t l = 1; l < ys.size(); ++l)
        {
            const double v = ((ys[l - 1] + ys[l]) / 2.0 - cy) / ry;
            // On a 4 by 4 disk of unit cells the first column has u = -0.75. The first cell has v
            // = -0.75 and the sum 1.125, so it is out; the second has v = -0.25 and 0.625, so it
            // is in. The run is firstCell 1, endCell 3, one past the last cell inside.
            if (u * u + v * v <= 1.0)
            {
                if (first < 0)
                    first = static_cast<int>(l) - 1;
                end = static_cast<int>(l);
            }
        }
        CellRun run;
        // A column without a cell inside keeps an empty run, so later columns keep theirs.
        run.firstCell = first < 0 ? 0 : first;
        run.endCell = first < 0 ? 0 : end;
        runs.push_back(run);
    }
    BuildCellRuns(block, fragment, frame.range, ax, ay, az, xs, ys, runs, false, true);
}

// The triangular section lies in local y and z and is carried along local x. Columns follow the
// axis with the larger mean cell size and runs the finer one, so the slope is resolved along the
// finer axis.
void BuildPrismCells(CSolvElemsContainer& block, CApproxFragmentObj& fragment)
{
    TFrame frame;
    if (!ReadFrame(block, fragment, frame))
        return;
    const int ax = frame.axis[0], ay = frame.axis[1], az = frame.axis[2];
    const int cellsY = frame.Cells(ay);
    const int cellsZ = frame.Cells(az);
    // Both counts are divisors below, so a fragment flat in y or z stops here.
    if (cellsY < 1 || cellsZ < 1)
        return;
    const double meanY = (frame.Last(ay) - frame.First(ay)) / cellsY;
    const double meanZ = (frame.Last(az) - frame.First(az)) / cellsZ;
    std::vector<CellRun> runs;
    if (meanZ > meanY)
    {
        BuildSlopeRuns(-frame.sign[2], frame.sign[1], frame.coords[az], frame.coords[ay], runs);
        BuildCellRuns(block, fragment, frame.range, az, ay, ax, frame.coords[az],
                      frame.coords[ay], runs, false, false);
    }
    else
    {
        // Describes the same triangle as the other branch with columns and runs swapped, which is
        // why the signs trade places too. With both local axes pointing up the right angle is at
        // low y and high z in either branch.
        BuildSlopeRuns(frame.sign[1], -frame.sign[2], frame.coords[ay], frame.coords[az], runs);
        BuildCellRuns(block, fragment, frame.range, ay, az, ax, frame.coords[ay],
                      frame.coords[az], runs, false, false);
    }
}

void BuildInclinedBlockCells(CSolvElemsContainer& block, CApproxFragmentObj& fragment)
{
    const CPreprocObj* object = fragment.GetObject();
    const CCompObj* component = object ? object->GetComponent() : nullptr;
    const auto* shape = component ? DynamicDowncast<CGeom_IBlock>(component->GetGeometry()) : nullptr;
    if (!shape)
        return;
    TFrame frame;
    if (!ReadFrame(block, fragment, frame))
        return;
    // The thickness is a property of the shape, not of the fragment's size, so ReadFrame hasn't
    // tested it.
    const double t = shape->GetThickness();
    if (!std::isfinite(t))
    {
        LogRefusedShape(block, *object, "makes no cut cell: its thickness is not a number");
        return;
    }
    const int ax = frame.axis[0], ay = frame.axis[1], az = frame.axis[2];
    const std::vector<double>& ys = frame.coords[ay];
    const std::vector<double>& zs = frame.coords[az];
    const double y0 = ys.front(), y1 = ys.back(), z0 = zs.front(), z1 = zs.back();
    // The slab runs along the diagonal of the y-z box, t thick along z.
    const bool rising = frame.sign[1] == frame.sign[2];
    // The slab's low z end sits at low y when both local axes point the same way along their
    // global axes, otherwise at high y.
    const double ya = rising ? y0 : y1;
    const double yb = rising ? y1 : y0;
    // The corners go round a parallelogram: (ya, z0), (ya, z0 + t), (yb, z1), (yb, z1 - t).
    // PointInPolygon and the side numbers used below both depend on this order.
    const double py[4] = {ya, ya, yb, yb};
    const double pz[4] = {z0, z0 + t, z1, z1 - t};
    // The slanted sides: corner 1 to 2 and corner 3 to 0.
    auto distanceToSide = [&](int i, int j, double y, double z)
    {
        const double dy = py[j] - py[i];
        const double dz = pz[j] - pz[i];
        const double length = std::hypot(dy, dz);
        // A side without length gets a huge distance, so it never draws a cell in and nothing is
        // divided by zero.
        if (!(length > 0.0))
            return 1e10;
        // The distance to the side's whole line, from the cross product. For a side with dy 3 and
        // dz 4, a point offset by (3, 0) from its start is |3 * 4 - 0 * 3| / 5 = 2.4 away.
        return std::fabs((y - py[i]) * dz - (z - pz[i]) * dy) / length;
    };
    std::vector<std::array<int, 2>> members;
    double total = 0.0;
    const double depth = frame.Last(ax) - frame.First(ax);
    for (std::size_t k = 1; k < zs.size(); ++k)
        for (std::size_t j = 1; j < ys.size(); ++j)
        {
            const double yc = (ys[j - 1] + ys[j]) / 2.0;
            const double zc = (zs[k - 1] + zs[k]) / 2.0;
            // Half the larger side of the cell. Without this margin a slab thinner than the cells
            // could pass between their centres and leave gaps.
            const double reach = std::max(ys[j] - ys[j - 1], zs[k] - zs[k - 1]) / 2.0;
            if (PointInPolygon(4, py, pz, yc, zc) || distanceToSide(1, 2, yc, zc) < reach ||
                distanceToSide(3, 0, yc, zc) < reach)
            {
                members.push_back({static_cast<int>(j) - 1, static_cast<int>(k) - 1});
                // The same volume that VolumeOf gives for the element later, so the shares add up
                // to 1.
                total += (ys[j] - ys[j - 1]) * (zs[k] - zs[k - 1]) * depth;
            }
        }
    if (!(total > 0.0))
        return;
    for (const auto& [j, k] : members)
    {
        int range[6];
        // Starts from the fragment's full range and narrows y and z only, so each element spans
        // the whole depth along local x.
        std::copy(std::begin(frame.range), std::end(frame.range), range);
        range[2 * ay] = frame.range[2 * ay] + j;
        range[2 * ay + 1] = range[2 * ay] + 1;
        range[2 * az] = frame.range[2 * az] + k;
        range[2 * az + 1] = range[2 * az] + 1;
        CGridNode* nodes[6];
        if (!NodesOf(block, range, nodes))
            continue;
        const ObjRefHolder<CModelProps> clone = CloneForElement(*object, VolumeOf(nodes) / total);
        if (!clone)
            continue;
        block.AddElement(std::make_unique<CSolvElemBox>(&fragment, clone.Get(), nodes));
        AddHeatSourceCompanion(block, fragment, *clone, nodes);
    }
}

// Replaces the slanted baffle by a staircase of flat plates on grid planes. It settles how both
// ends close, lets CoverSegment find the steps, walks them once for the total and once more to
// make the plates.
void BuildBaffleSteps(CSolvElemsContainer& block, CApproxFragmentObj& fragment)
{
    TFrame frame;
    if (!ReadFrame(block, fragment, frame))
        return;
    const CPreprocObj& object = *fragment.GetObject();
    const CCompObj& component = *object.GetComponent();
    const int ay = frame.axis[1], az = frame.axis[2];
    const int sy = frame.sign[1], sz = frame.sign[2];
    // Null for a baffle that is no fan; the later tests of `fan` choose between sharing by plain
    // length and by flow.
    const auto* fan =
        object.m_nKind == PROPS_FAN ? DynamicDowncast<CProps_FANx>(component.GetProps()) : nullptr;
    const double dy = frame.Last(ay) - frame.First(ay);
    const double dz = frame.Last(az) - frame.First(az);
    double fy = 1.0, fz = 1.0;
    if (fan)
    {
        const double length = std::hypot(dy, dz);
        if (!(length > 0.0))
            return;
        // The cosine and sine of the baffle's slope. They stay 1 for other baffles, so a plate
        // then counts with its plain length.
        fy = dy / length;
        fz = dz / length;
    }
    // The diagonal's end cells: index ranges reversed where the local axis points down.
    const int y0 = sy > 0 ? frame.range[2 * ay] : frame.range[2 * ay + 1];
    const int y1 = sy > 0 ? frame.range[2 * ay + 1] : frame.range[2 * ay];
    const int z0 = sz > 0 ? frame.range[2 * az] : frame.range[2 * az + 1];
    const int z1 = sz > 0 ? frame.range[2 * az + 1] : frame.range[2 * az];
    // Both ends are read before the first plate is added; otherwise the scan would come across the
    // baffle's own steps. The signs are negated for the far end, because there the baffle arrives
    // instead of leaving.
    int closeStart = EndClosing(block, frame, y0, z0, sy, sz);
    const int closeEnd = EndClosing(block, frame, y1, z1, -sy, -sz);
    // With nothing to close against at either end the first step goes along z. An end that stays
    // at -1 is left to CoverSegment.
    if (closeStart < 0 && closeEnd < 0)
        closeStart = 0;

    std::vector<double> zAxis, yAxis;
    // The step ends are node indices of the grid, so CoverSegment needs coordinates of the grid's
    // axes and not the fragment's part in `frame.coords`.
    block.m_pGrid->GetAxis(az).GetCoordinates(zAxis, ~0);
    block.m_pGrid->GetAxis(ay).GetCoordinates(yAxis, ~0);
    int firstKind = -1;
    std::vector<int> steps;
    // z is passed as axis A and y as axis B, which makes kind 0 a move along z and kind 1 along y,
    // the same meaning that EndClosing gives its results.
    CoverSegment(z0, z1, y0, y1, closeStart, closeEnd, zAxis, yAxis, firstKind, steps);
    if (firstKind < 0)
        return;

    // Kind 0 moves along z (a plate normal to y), kind 1 along y (normal to z).
    auto extentOf = [&](int kind, int at, int length)
    {
        // `length` is signed and negative when the walk goes down the axis, hence the absolute
        // value.
        const std::vector<double>& coords = kind == 0 ? zAxis : yAxis;
        return std::fabs(coords[static_cast<std::size_t>(at + length)] -
                         coords[static_cast<std::size_t>(at)]);
    };
    // The steps never turn back, so their plain lengths add up to dy + dz without a walk. A fan's
    // are weighted: with dy 3 and dz 4 the sum is 4 * 0.8 + 3 * 0.6 = 5, the length of the slanted
    // baffle.
    double total = fan ? 0.0 : dy + dz;
    {
        int y = y0, z = z0, kind = firstKind;
        for (const int step : steps)
        {
            const double extent = kind == 0 ? extentOf(0, z, step) : extentOf(1, y, step);
            if (fan)
                total += extent * (kind == 0 ? fz : fy);
            (kind == 0 ? z : y) += step;
            // Runs alternate between the axes, so only the first kind is needed to know all of
            // them.
            kind = 1 - kind;
        }
    }
    if (!(total > 0.0))
        return;

    // Plates normal to y stand at right angles to those normal to z, so their properties are
    // cloned with a transform that has an extra quarter turn.
    CTransform turned;
    turned.RotateQuarterTurns(0, 1);
    turned.Multiply(object.m_transform);
    // The sign of the z component of the model's own flow direction, as -1, 0 or 1; it orients the
    // direction that is worked out per plate below.
    const double ownSign = fan ? static_cast<double>((fan->Values().m_flowDirection.z > 0) -
                                                     (fan->Values().m_flowDirection.z < 0))
                               : 0.0;
    // The second walk starts from the same node and kind as the first, so each plate is measured
    // exactly as it was for the total.
    int y = y0, z = z0, kind = firstKind;
    for (const int step : steps)
    {
        int range[6];
        std::copy(std::begin(frame.range), std::end(frame.range), range);
        const int normalAxis = kind == 0 ? ay : az;
        const int along = kind == 0 ? az : ay;
        const int from = kind == 0 ? z : y;
        // Equal low and high nodes on the normal axis make the plate flat.
        range[2 * normalAxis] = range[2 * normalAxis + 1] = kind == 0 ? y : z;
        // A step may run down the axis: from node 7 with step -3 the range has to be 4 to 7.
        range[2 * along] = std::min(from, from + step);
        range[2 * along + 1] = std::max(from, from + step);
        const double extent = kind == 0 ? extentOf(0, z, step) : extentOf(1, y, step);
        // With dy 3, dz 4 and one step each way, a fan's plates get 4 * 0.8 / 5 = 0.64 and 3 * 0.6
        // / 5 = 0.36, another baffle's 4/7 and 3/7.
        const double share = extent * (kind == 0 ? fz : fy) / total;
        (kind == 0 ? z : y) += step;
        // Position and kind move on before anything below can skip the plate, so a skipped one
        // doesn't displace the rest; `stepKind` keeps the kind of the current plate.
        const int stepKind = kind;
        kind = 1 - kind;
        CGridNode* nodes[6];
        if (!NodesOf(block, range, nodes))
            continue;
        ObjRefHolder<CModelProps> clone =
            CloneForElement(object, stepKind == 0 ? turned : object.m_transform, share);
        if (!clone)
            continue;
        // A fan without a copy rule hands back its own set: its direction is the model's.
        auto* fanClone = fan && clone.Get() != component.GetProps()
                             ? DynamicDowncast<CProps_FANx>(clone.Get())
                             : nullptr;
        if (fanClone)
        {
            const double n = fanClone->GetFlowSign();
            // With n = 1 both forms are (0, -fz, fy), at right angles to the slanted baffle. The
            // flow sign acts only on the component that lies in the plate: y for a plate normal to
            // z, z for one normal to y. The component through the plate keeps its sign.
            const TPoint3D local =
                stepKind == 1 ? TPoint3D{0.0, -fz * n, fy} : TPoint3D{0.0, -fz, n * fy};
            TPoint3D global;
            // The direction was set up in the object's local axes and is stored in global ones, so
            // it takes the orientation without the position.
            object.m_transform.GetOrientation().Apply(local, global);
            fanClone->Values().m_flowDirection =
                TPoint3D{global.x * ownSign, global.y * ownSign, global.z * ownSign};
        }
        // The reference outlives further additions to the block, because each element is held by
        // its own pointer; the fan plate list below relies on that.
        CSolvElem& plate = block.AddElement(
            std::make_unique<CSolvElemPlate>(&fragment, clone.Get(), nodes, normalAxis));
        if (fan)
            block.m_fanPlates.push_back({&object, &plate, share});
        AddHeatSourceCompanion(block, fragment, *clone, nodes);
    }
}
