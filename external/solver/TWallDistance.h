// The distance of every fluid cell's centre to the nearest wall of its block: the block faces
// that no opening, fan or symmetry patch covers, the faces between fluid and solid cells and
// the solid plates inside the block. The turbulence models scale their eddy viscosity with it.
#pragma once

#include "external/solver/SolverModel.h"

#include <vector>

namespace solver
{

class TWallDistance
{
public:
    /// Computes the distances once: the block's geometry does not change over a run.
    explicit TWallDistance(const TBlockModel& model);

    /// Metres from the cell's centre to the nearest wall; for a fluid region that no wall
    /// bounds, the block's largest extent; 0 in solid cells.
    const std::vector<double>& Distance() const { return m_distance; }
    /// Per cell: whether one of its faces is a wall (the cells wall functions act on).
    const std::vector<char>& NextToWall() const { return m_nextToWall; }
    /// Per cell next to a wall, the distance from its centre to the nearest of the walls on
    /// its own faces (half its width there); 0 elsewhere.
    const std::vector<double>& FirstCellDistance() const { return m_firstCell; }

private:
    std::vector<double> m_distance;
    std::vector<char> m_nextToWall;
    std::vector<double> m_firstCell;
};

} // namespace solver
