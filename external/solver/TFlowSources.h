// Sources inside a block that the flow and energy equations share: where a box of cells puts
// its heat or its mass, and heat sources whose power follows the temperature they reach.
#pragma once

#include "external/solver/SolverModel.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace solver
{

/// Cells and the share (0..1, summing to 1) each takes of what a source puts in.
using TCellShares = std::vector<std::pair<std::size_t, double>>;

/// The cells of a volume source's box, by their share of its volume.
TCellShares VolumeSourceCells(const TBlockModel& model, const TBlockGeometry& geometry,
                              const TCellBox& box);
/// The cells on both sides of a surface source's plane, by their share of its area (half on
/// each side, all on the one side at the block's edge).
TCellShares SurfaceSourceCells(const TBlockModel& model, const TBlockGeometry& geometry,
                               const TSurfaceSource& source);

/// Per cell, the fluid the block's mass sources put in and take out, each source's spread
/// over the fluid cells of its box by their volume. All empty when there are none.
struct TCellMassSources
{
    std::vector<double> in, out;       ///< kg/s, both at least 0
    std::vector<double> inTemperature; ///< of what comes in, a mean by mass

    bool Empty() const { return in.empty(); }
    double Net(std::size_t cell) const { return in.empty() ? 0.0 : in[cell] - out[cell]; }
};
TCellMassSources CellMassSources(const TBlockModel& model, const TBlockGeometry& geometry);

/// A heat source whose power follows the mean temperature of the cells it heats: the sources
/// of one group as one, their power spread over their cells by their volume (or area).
struct TDependentSource
{
    TCellShares cells;
    TPropertyTable power;

    /// The share-weighted mean of `t` over the cells.
    template <typename Real> double MeanTemperature(const std::vector<Real>& t) const
    {
        double mean = 0.0;
        for (const auto& [cell, share] : cells)
            mean += share * static_cast<double>(t[cell]);
        return mean;
    }
    /// The slope of the power against the temperature at `temperature` (W/K): of the table's
    /// segment there, 0 beyond its ends.
    double Slope(double temperature) const;
};

/// The heat sources of `model` that follow a table.
std::vector<TDependentSource> DependentSources(const TBlockModel& model,
                                               const TBlockGeometry& geometry);

} // namespace solver
