// The run's grid blocks: matched with the grid file's, nested in their parents, and the
// plates on a nested block's face shared with its parent.
#include "external/solver/input/CCaseBuilder.h"
#include "external/solver/input/CSolverInputError.h"
#include "external/solver/input/CompactModelRecords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>

namespace solver
{

// Sets up one block model per grid block, works out which block lies inside which, and copies
// plates on a nested block's face to the block around it. A block's index in m_case.blocks is its
// position in the file, and parents and outerLayers run parallel to it. MatchBlocks comes first
// because it fills these, then Nest, which writes the parents and outer layers from m_nested.
// ShareBoundaryPlates reads both and needs the plates already in place. Grid coordinates are
// compared within the tolerance given here.
double CCaseBuilder::Tolerance(const std::vector<double>& lines)
{
    // A billionth of the axis's extent, but at least 1e-9: an extent of 50 gives 5e-8, one of 0.3
    // gives 1e-9. The lines must not be empty.
    return 1e-9 * std::max(1.0, std::fabs(lines.back() - lines.front()));
}

void CCaseBuilder::MatchBlocks(const std::vector<TGridBlockLines>& grid,
                               const TElementsFile& elements)
{
    if (elements.blocks.size() != grid.size())
        Fail(elements.blocks.empty() ? 0 : elements.blocks.back().line,
             "the file has " + std::to_string(elements.blocks.size()) +
                 " grid blocks, the grid file " + std::to_string(grid.size()));
    for (std::size_t b = 0; b < grid.size(); ++b)
    {
        const TElementsBlock& block = elements.blocks[b];
        // Count and order must both agree, since grid lines and records are paired by position
        // from here on.
        if (block.number != grid[b].number)
            Fail(block.line, "block " + std::to_string(block.number) +
                                 " stands where the grid file has block " +
                                 std::to_string(grid[b].number));
        TBlockModel model;
        model.lines = grid[b].lines;
        // The fluid is material 0; the flow code reads density and viscosity from there.
        model.materials = {Fluid()};
        model.gravity = m_task.gravity;
        model.ambient = m_task.temperatureLevel;
        model.referenceTemperature = m_task.temperatureLevel;
        model.turbulence = TurbulenceSettings(m_task);
        model.radiation.on = m_task.radiation != 0 && !m_task.onlyDyn;
        model.radiation.patchSize =
            m_task.radiation == 1 ? m_task.patchSizeExternal : m_task.patchSizeInternal;
        model.radiation.facePatchSize = m_task.patchSizeExternal;
        model.radiation.relaxation = m_task.radiationRelaxation;
        m_case.blocks.push_back(std::move(model));
        m_case.blockNumbers.push_back(block.number);
    }
    // A parent of -1 means none. The six flags are the low and high side of x, y and z in turn.
    m_case.parents.assign(grid.size(), -1);
    m_case.outerLayers.assign(grid.size(), {false, false, false, false, false, false});
}

void CCaseBuilder::Nest(const TElementsFile& elements)
{
    std::map<int, int> indexOf;
    for (std::size_t b = 0; b < m_case.blockNumbers.size(); ++b)
        if (!indexOf.emplace(m_case.blockNumbers[b], static_cast<int>(b)).second)
            Fail(elements.blocks[b].line,
                 "block " + std::to_string(m_case.blockNumbers[b]) + " comes twice");
    for (const auto& [parent, record] : m_nested)
    {
        const auto found = indexOf.find(static_cast<int>(record->sequence));
        if (found == indexOf.end())
            Fail(*record,
                 "the nested block " + std::to_string(record->sequence) + " is not in the file");
        const int child = found->second;
        // A parent must stand before its child, and a block takes a single parent. Monitors counts
        // the depths in one forward pass and rests on this order.
        if (child <= parent || m_case.parents[child] != -1)
            Fail(*record, "the nested block " + std::to_string(record->sequence) +
                              " does not follow its one parent");
        m_case.parents[child] = parent;
        const TBlockModel& outer = m_case.blocks[parent];
        const TBlockModel& inner = m_case.blocks[child];
        const TCellBox zone = CellBox(*record, outer);
        for (int axis = 0; axis < 3; ++axis)
        {
            const std::vector<double>& lines = inner.lines[axis];
            const double tol = Tolerance(outer.lines[axis]);
            const double lo = outer.lines[axis][zone.lo[axis]];
            const double hi = outer.lines[axis][zone.hi[axis]];
            const bool low = lines.front() < lo - tol;
            const bool high = lines.back() > hi + tol;
            // Inside its outer layer the block fills the zone exactly.
            const double first = lines[low ? 1 : 0];
            const double last = lines[lines.size() - (high ? 2 : 1)];
            // At least one cell must be left inside the outer layers: with a layer at both ends
            // that takes 2 + 1 + 1 = 4 lines.
            if (lines.size() < (low ? 2u : 1u) + (high ? 1u : 0u) + 1u ||
                std::fabs(first - lo) > tol || std::fabs(last - hi) > tol)
                Fail(*record, "the nested block " + std::to_string(record->sequence) +
                                  " does not fill its zone along " + kAxisNames[axis]);
            m_case.outerLayers[child][axis * 2] = low;
            m_case.outerLayers[child][axis * 2 + 1] = high;
        }
    }
    if (!m_nested.empty() && m_task.radiation != 0 && !m_task.onlyDyn)
        Note("Radiation is exchanged within each grid block: the surfaces of a nested block "
             "and those around it do not see each other");
}

void CCaseBuilder::ShareBoundaryPlates()
{
    for (std::size_t b = 0; b < m_case.blocks.size(); ++b)
    {
        const int parent = m_case.parents[b];
        if (parent < 0)
            continue;
        for (const TPlate& plate : m_case.blocks[b].plates)
        {
            const TBlockModel& inner = m_case.blocks[b];
            const int a = plate.axis;
            const bool low = plate.line == 1 && m_case.outerLayers[b][2 * a];
            const bool high = plate.line == inner.Cells(a) - 1 && m_case.outerLayers[b][2 * a + 1];
            if (!low && !high)
                continue;
            TBlockModel& outer = m_case.blocks[parent];
            const std::vector<double>& lines = outer.lines[a];
            const double at = inner.lines[a][plate.line], tol = Tolerance(lines);
            const auto found =
                std::find_if(lines.begin(), lines.end(),
                             [&](double line) { return std::fabs(line - at) <= tol; });
            if (found == lines.end())
                continue;
            TPlate shared = plate;
            shared.line = static_cast<int>(found - lines.begin());
            for (int k = 1; k <= 2; ++k)
            {
                const int c = (a + k) % 3;
                const double from = inner.lines[c][std::max(plate.cells.lo[c], 0)];
                const double to = inner.lines[c][std::min(plate.cells.hi[c], inner.Cells(c))];
                shared.cells.lo[c] = outer.Cells(c);
                shared.cells.hi[c] = 0;
                for (int i = 0; i < outer.Cells(c); ++i)
                {
                    const double centre = 0.5 * (outer.lines[c][i] + outer.lines[c][i + 1]);
                    if (centre >= from && centre <= to)
                    {
                        shared.cells.lo[c] = std::min(shared.cells.lo[c], i);
                        shared.cells.hi[c] = std::max(shared.cells.hi[c], i + 1);
                    }
                }
            }
            // The parent is another block than b, so the plates being looped over do not move.
            outer.plates.push_back(shared);
        }
    }
}

} // namespace solver
