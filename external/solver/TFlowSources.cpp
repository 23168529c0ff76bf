// Where sources inside a block put their heat and their mass.
#include "external/solver/TFlowSources.h"

#include <algorithm>
#include <cmath>

namespace solver
{

// Turns sources given as index boxes or planes into cells weighted by share, so a caller need only
// multiply a source's total by each share. Boxes are clipped to the block before the shares are
// worked out, so a box reaching past the edge puts its whole amount into the part inside.
// CellMassSources narrows the volume shares to fluid cells and adds up overlapping sources, while
// DependentSources joins the pieces of a group into one weighted list. Nothing is kept between
// calls. An empty list means that no cell with any volume or area was hit.
TCellShares VolumeSourceCells(const TBlockModel& model, const TBlockGeometry& geometry,
                              const TCellBox& box)
{
    const std::array<int, 3>& n = geometry.n;
    TCellShares cells;
    double volume = 0.0;
    for (int k = std::max(box.lo[2], 0); k < std::min(box.hi[2], n[2]); ++k)
        for (int j = std::max(box.lo[1], 0); j < std::min(box.hi[1], n[1]); ++j)
            for (int i = std::max(box.lo[0], 0); i < std::min(box.hi[0], n[0]); ++i)
            {
                cells.emplace_back(model.Index(i, j, k), geometry.Volume(i, j, k));
                volume += geometry.Volume(i, j, k);
            }
    // A box outside the block, or with hi not above lo, leaves no volume; returning here also
    // avoids dividing by zero.
    if (volume <= 0.0)
        return {};
    for (auto& cell : cells)
        cell.second /= volume;
    return cells;
}

TCellShares SurfaceSourceCells(const TBlockModel& model, const TBlockGeometry& geometry,
                               const TSurfaceSource& source)
{
    const std::array<int, 3>& n = geometry.n;
    const int a = source.axis;
    // A plane lies on a grid line, and n cells have n + 1 lines, so line == n[a] is valid. The
    // axis is tested first because it indexes n.
    if (a < 0 || a > 2 || source.line < 0 || source.line > n[a])
        return {};
    TCellBox box = source.cells;
    // The box's own range along the axis is ignored: one pass at index 0 visits each face position
    // once, and source.line later gives the real cells.
    box.lo[a] = 0;
    box.hi[a] = 1;
    double area = 0.0;
    std::vector<std::array<int, 3>> faces;
    for (int k = std::max(box.lo[2], 0); k < std::min(box.hi[2], a == 2 ? 1 : n[2]); ++k)
        for (int j = std::max(box.lo[1], 0); j < std::min(box.hi[1], a == 1 ? 1 : n[1]); ++j)
            for (int i = std::max(box.lo[0], 0); i < std::min(box.hi[0], a == 0 ? 1 : n[0]); ++i)
            {
                faces.push_back({i, j, k});
                area += geometry.Area(a, i, j, k);
            }
    if (area <= 0.0)
        return {};
    TCellShares cells;
    for (std::array<int, 3> c : faces)
    {
        const double share = geometry.Area(a, c[0], c[1], c[2]) / area;
        std::array<int, 3> below = c, above = c;
        below[a] = source.line - 1;
        above[a] = source.line;
        const bool hasBelow = below[a] >= 0, hasAbove = above[a] < n[a];
        const double part = hasBelow && hasAbove ? 0.5 * share : share;
        if (hasBelow)
            cells.emplace_back(model.Index(below[0], below[1], below[2]), part);
        if (hasAbove)
            cells.emplace_back(model.Index(above[0], above[1], above[2]), part);
    }
    return cells;
}

TCellMassSources CellMassSources(const TBlockModel& model, const TBlockGeometry& geometry)
{
    TCellMassSources mass;
    // The vectors stay unsized here, which is what Empty() and Net() test for.
    if (model.massSources.empty())
        return mass;
    mass.in.assign(model.CellCount(), 0.0);
    mass.out.assign(model.CellCount(), 0.0);
    mass.inTemperature.assign(model.CellCount(), model.ambient);
    // Sum of mass flow times temperature per cell, divided by the inflow once all sources are in.
    std::vector<double> heat(model.CellCount(), 0.0);
    for (const TMassSource& source : model.massSources)
    {
        // Only fluid cells take fluid: a source partly in a solid puts all of it into the rest.
        const TCellShares cells = VolumeSourceCells(model, geometry, source.cells);
        double fluid = 0.0;
        for (const auto& [cell, share] : cells)
            if (model.MaterialOf(cell).fluid)
                fluid += share;
        if (fluid <= 0.0)
            continue;
        for (const auto& [cell, share] : cells)
        {
            if (!model.MaterialOf(cell).fluid)
                continue;
            // Dividing by the fluid share keeps the source's total. Shares 0.5, 0.3 and a solid
            // 0.2 give fluid = 0.8, so 0.4 kg/s splits into 0.25 and 0.15. The sign only selects
            // in or out.
            const double part = std::abs(source.mass) * share / fluid;
            if (source.mass < 0.0)
                mass.out[cell] += part;
            else
            {
                mass.in[cell] += part;
                heat[cell] += part * source.temperature;
            }
        }
    }
    for (std::size_t cell = 0; cell < heat.size(); ++cell)
        if (mass.in[cell] > 0.0)
            mass.inTemperature[cell] = heat[cell] / mass.in[cell];
    return mass;
}

double TDependentSource::Slope(double temperature) const { return power.Slope(temperature); }

std::vector<TDependentSource> DependentSources(const TBlockModel& model,
                                               const TBlockGeometry& geometry)
{
    struct TPiece
    {
        TCellShares cells;
        double measure;
        // Points into the model, so a piece must not outlive it; the table is copied before
        // returning.
        const TPropertyTable* power;
        int group;
    };
    std::vector<TPiece> pieces;
    // Extent of a box from the grid lines, clipped to the block: a volume when skipAxis is -1, an
    // area when it names the plane's axis.
    const auto measure = [&](const TCellBox& box, int skipAxis)
    {
        double m = 1.0;
        for (int a = 0; a < 3; ++a)
            if (a != skipAxis)
                m *= model.lines[a][std::clamp(box.hi[a], 0, geometry.n[a])] -
                     model.lines[a][std::clamp(box.lo[a], 0, geometry.n[a])];
        return m;
    };
    for (const TVolumeSource& source : model.volumeSources)
        if (!source.powerTable.points.empty())
            pieces.push_back({VolumeSourceCells(model, geometry, source.cells),
                              measure(source.cells, -1), &source.powerTable, source.group});
    for (const TSurfaceSource& source : model.surfaceSources)
        if (!source.powerTable.points.empty())
            pieces.push_back({SurfaceSourceCells(model, geometry, source),
                              measure(source.cells, source.axis), &source.powerTable,
                              source.group});
    std::vector<TDependentSource> sources;
    std::vector<bool> taken(pieces.size(), false);
    for (std::size_t first = 0; first < pieces.size(); ++first)
    {
        if (taken[first])
            continue;
        // The pieces of the group: each piece's table is its share of the group's power.
        std::vector<std::size_t> group;
        double total = 0.0;
        // A negative group number means the piece stands alone, even beside others with the same
        // number.
        for (std::size_t p = first; p < pieces.size(); ++p)
            if (p == first || (pieces[first].group >= 0 && pieces[p].group == pieces[first].group))
            {
                group.push_back(p);
                taken[p] = true;
                total += pieces[p].measure;
            }
        TDependentSource source;
        source.power = *pieces[first].power;
        // Only the first piece's table is used, scaled up to the whole group. With measures 2 and
        // 6, a table value of 10 becomes 10 * 8 / 2 = 40.
        if (group.size() > 1 && pieces[first].measure > 0.0)
            for (auto& point : source.power.points)
                point.second *= total / pieces[first].measure;
        for (std::size_t p : group)
        {
            // Measures 2 and 6 weight the pieces 0.25 and 0.75; without any measure they count
            // equally. A cell in two pieces is listed twice, and its shares add up in sums over
            // the list.
            const double weight =
                total > 0.0 ? pieces[p].measure / total : 1.0 / static_cast<double>(group.size());
            for (const auto& [cell, share] : pieces[p].cells)
                source.cells.emplace_back(cell, share * weight);
        }
        sources.push_back(std::move(source));
    }
    return sources;
}

} // namespace solver
