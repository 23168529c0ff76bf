// Wall distances by propagating the nearest wall face from cell to cell: each cell keeps the
// wall face nearest to it that a neighbour knows of, in sweeps to and fro until none changes.
// The distance is measured to the face's rectangle itself, so that it is exact along flat walls
// and close to it around corners.
#include "external/solver/TWallDistance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace solver
{
namespace
{

/// A wall face: the rectangle at `position` on `axis` spanning [lo, hi] along the others.
struct TWallFace
{
    int axis = 0;
    double position = 0.0;
    // The entries on `axis` itself stay 0 and are not read, since DistanceTo takes `position`
    // there.
    std::array<double, 3> lo{0, 0, 0}, hi{0, 0, 0};
};

// Adds up, axis by axis, how far the point lies outside the rectangle; an axis on which it lies
// within [lo, hi] adds nothing. For a face at position 0 on axis 0 spanning [0, 1] along the
// others, the point (3, 5, 0.5) gives 3, 4 and 0, hence a distance of 5.
double DistanceTo(const TWallFace& wall, const std::array<double, 3>& point)
{
    double sum = 0.0;
    for (int a = 0; a < 3; ++a)
    {
        double d = 0.0;
        if (a == wall.axis)
            d = point[a] - wall.position;
        else if (point[a] < wall.lo[a])
            d = wall.lo[a] - point[a];
        else if (point[a] > wall.hi[a])
            d = point[a] - wall.hi[a];
        sum += d * d;
    }
    return std::sqrt(sum);
}

// A block face without a patch counts as a wall, and so does a patch of any kind not named in the
// switch.
bool IsWall(const TPatch* patch)
{
    if (!patch)
        return true;
    switch (patch->kind)
    {
    case EPatchKind::Opening:
    case EPatchKind::FixedFlow:
    case EPatchKind::Symmetry:
        return false;
    default:
        return true;
    }
}

} // namespace

// Collects the wall faces, seeds the cells that own them, then spreads the nearest face through
// the fluid in sweeps. Solid cells keep 0 in all three results.
TWallDistance::TWallDistance(const TBlockModel& model)
{
    const TBlockGeometry geometry(model);
    const std::array<int, 3>& n = geometry.n;
    const std::size_t count = model.CellCount();
    m_distance.assign(count, 0.0);
    m_nextToWall.assign(count, 0);
    m_firstCell.assign(count, 0.0);
    if (count == 0 || n[0] <= 0 || n[1] <= 0 || n[2] <= 0)
        return;
    const TFacePatches patches(model);
    const TFacePlates plates(model);
    std::vector<char> fluid(count, 0);
    for (std::size_t c = 0; c < count; ++c)
        fluid[c] = model.MaterialOf(c).fluid ? 1 : 0;
    // Indices outside the block count as not fluid; the range test has to come before Index, and
    // lets callers pass a neighbour without checking it.
    const auto isFluid = [&](const std::array<int, 3>& c)
    {
        for (int a = 0; a < 3; ++a)
            if (c[a] < 0 || c[a] >= n[a])
                return false;
        return fluid[model.Index(c[0], c[1], c[2])] != 0;
    };

    // The wall faces, each with the fluid cell it bounds.
    std::vector<TWallFace> walls;
    // Runs parallel to `walls`: owner[w] is the cell that walls[w] bounds, so both must grow
    // together.
    std::vector<std::size_t> owner;
    const auto addWall = [&](const std::array<int, 3>& c, int a, int side)
    {
        TWallFace wall;
        wall.axis = a;
        // Side 0 takes the cell's lower grid line, side 1 its upper one.
        wall.position = model.lines[a][c[a] + side];
        for (int b = 0; b < 3; ++b)
            if (b != a)
            {
                wall.lo[b] = model.lines[b][c[b]];
                wall.hi[b] = model.lines[b][c[b] + 1];
            }
        walls.push_back(wall);
        const std::size_t cell = model.Index(c[0], c[1], c[2]);
        owner.push_back(cell);
        m_nextToWall[cell] = 1;
        const double half = 0.5 * geometry.width[a][c[a]];
        // 0 means not set yet. A cell with walls on several sides keeps the smallest half width:
        // 0.1 and then 0.02 leaves 0.02.
        m_firstCell[cell] = m_firstCell[cell] > 0.0 ? std::min(m_firstCell[cell], half) : half;
    };
    for (int k = 0; k < n[2]; ++k)
        for (int j = 0; j < n[1]; ++j)
            for (int i = 0; i < n[0]; ++i)
            {
                const std::array<int, 3> c{i, j, k};
                if (!isFluid(c))
                    continue;
                for (int a = 0; a < 3; ++a)
                    for (int side = 0; side < 2; ++side)
                    {
                        std::array<int, 3> o = c;
                        o[a] += side ? 1 : -1;
                        if (o[a] < 0 || o[a] >= n[a])
                        {
                            // Relies on EFace counting the lower and then the upper face of each
                            // axis: axis 1, upper side gives 3.
                            const int p = patches.At(static_cast<EFace>(2 * a + side), i, j, k);
                            if (IsWall(p >= 0 ? &model.patches[p] : nullptr))
                                addWall(c, a, side);
                            continue;
                        }
                        std::array<int, 3> face = c;
                        face[a] += side;
                        const int plate = plates.At(a, face[0], face[1], face[2]);
                        // A plate that is not porous between two fluid cells is added twice, once
                        // from each side, so both cells count as next to a wall.
                        if (!isFluid(o) || (plate >= 0 && !model.plates[plate].porous))
                            addWall(c, a, side);
                    }
            }

    // Without walls the fluid is unbounded as far as the block reaches.
    double extent = 0.0;
    for (int a = 0; a < 3; ++a)
        extent = std::max(extent, model.lines[a].back() - model.lines[a].front());
    // -1 marks a cell that no wall has reached yet.
    std::vector<int> nearest(count, -1);
    const double far = std::numeric_limits<double>::infinity();
    std::vector<double> distance(count, far);
    const auto centre = [&](const std::array<int, 3>& c)
    {
        return std::array<double, 3>{geometry.centre[0][c[0]], geometry.centre[1][c[1]],
                                     geometry.centre[2][c[2]]};
    };
    for (std::size_t w = 0; w < walls.size(); ++w)
    {
        const std::size_t cell = owner[w];
        // Undoes Index, with i running fastest, then j, then k. With n = {4, 3, 2}, cell 17 gives
        // i = 1, j = 4 % 3 = 1 and k = 17 / 12 = 1.
        const int i = static_cast<int>(cell % n[0]);
        const int j = static_cast<int>((cell / n[0]) % n[1]);
        const int k = static_cast<int>(cell / (static_cast<std::size_t>(n[0]) * n[1]));
        const double d = DistanceTo(walls[w], centre({i, j, k}));
        if (d < distance[cell])
        {
            distance[cell] = d;
            nearest[cell] = static_cast<int>(w);
        }
    }
    // Sweeps in the eight orders of the axes' directions take each wall across the block
    // along every diagonal; more rounds settle the corners behind obstacles.
    bool changed = !walls.empty();
    // Ends after the first round that changes nothing, or after 64 at the latest; without walls it
    // does not start.
    for (int round = 0; changed && round < 64; ++round)
    {
        changed = false;
        for (int order = 0; order < 8; ++order)
        {
            // Each bit of `order` turns one axis round: order 5 (bits 0 and 2) gives {-1, 1, -1}.
            const std::array<int, 3> step{order & 1 ? -1 : 1, order & 2 ? -1 : 1,
                                          order & 4 ? -1 : 1};
            std::array<int, 3> c{};
            for (int kk = 0; kk < n[2]; ++kk)
            {
                c[2] = step[2] > 0 ? kk : n[2] - 1 - kk;
                for (int jj = 0; jj < n[1]; ++jj)
                {
                    c[1] = step[1] > 0 ? jj : n[1] - 1 - jj;
                    for (int ii = 0; ii < n[0]; ++ii)
                    {
                        c[0] = step[0] > 0 ? ii : n[0] - 1 - ii;
                        if (!isFluid(c))
                            continue;
                        const std::size_t cell = model.Index(c[0], c[1], c[2]);
                        for (int a = 0; a < 3; ++a)
                        {
                            std::array<int, 3> o = c;
                            // The neighbour on the side the sweep comes from: it has already been
                            // visited in this order, so a wall can cross many cells in a single
                            // sweep.
                            o[a] -= step[a];
                            if (!isFluid(o))
                                continue;
                            const int w = nearest[model.Index(o[0], o[1], o[2])];
                            if (w < 0 || w == nearest[cell])
                                continue;
                            // Measured afresh from this cell's centre rather than added up from
                            // the neighbour's distance, so no error builds up along the way.
                            const double d = DistanceTo(walls[w], centre(c));
                            // The small relative margin keeps rounding from swapping equally near
                            // walls back and forth, which would hold `changed` true. An infinite
                            // distance stays infinite here, so the first wall to arrive is taken.
                            if (d < distance[cell] * (1.0 - 1e-12))
                            {
                                distance[cell] = d;
                                nearest[cell] = w;
                                changed = true;
                            }
                        }
                    }
                }
            }
        }
    }
    // A fluid cell that no wall reached gets the block's longest edge instead of infinity, which
    // keeps the distance finite for those who compute with it.
    for (std::size_t c = 0; c < count; ++c)
        if (fluid[c])
            m_distance[c] = std::isfinite(distance[c]) ? distance[c] : extent;
}

} // namespace solver
