// Flow and heat on a tree of nested blocks. A nested block carries one layer of its parent's
// cells outside each face that lies inside the parent (its outer layer): there it takes the
// parent's pressures, temperatures and the velocities on every face but the ones it shares
// with its own inner cells, which it solves itself. The parent takes, in the cells the nested
// block covers, the nested block's (volume-weighted) pressures and temperatures and, on the
// faces inside the covered region that lie on its own grid lines, the nested block's
// (area-weighted) velocities; the parent's cells around the covered ones take, across their
// faces to them, the heat (conducted and carried) that the nested block's cells send into its
// outer layer there, so that the blocks together keep the energy balance. Each outer iteration
// solves every block once, parents first.
#pragma once

#include "external/solver/SolverModel.h"
#include "external/solver/TFlowSolver.h"
#include "external/solver/TNestedEnergy.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace solver
{

template <typename Real> class TNestedFlow
{
public:
    explicit TNestedFlow(std::vector<TNestedBlock> blocks);
    ~TNestedFlow();

    /// One outer iteration of every block; the residuals are the largest of the blocks'.
    TResiduals Iterate();
    /// Iterates until every residual and the outer layers' change are below `precision` or
    /// `maxIterations` were made. Returns the number of iterations made.
    int Run(double precision, int maxIterations);
    /// Largest change of an outer layer's values in the last iteration: temperatures relative
    /// to the temperature span, velocities relative to the largest speed.
    double Mismatch() const { return m_mismatch; }

    /// The blocks were started from solved fields (Solver(b).Restore): the parents take the
    /// nested blocks' values from the first iteration on.
    void Resume() { m_iteration = std::max(m_iteration, 1); }

    int BlockCount() const { return static_cast<int>(m_solvers.size()); }
    TFlowSolver<Real>& Solver(int block) { return *m_solvers[block]; }
    const TFlowSolver<Real>& Solver(int block) const { return *m_solvers[block]; }

private:
    struct TLink
    {
        std::size_t target;  ///< cell or face in the receiving block
        std::size_t source;  ///< cell or face in the giving block
        double weight;       ///< share of the target's value
    };
    /// Per block: what it takes from its parent (its outer layer) and what its parent takes
    /// from it (the covered cells and faces).
    struct TCoupling
    {
        std::vector<TLink> cellsFromParent;
        std::array<std::vector<TLink>, 3> facesFromParent;
        std::vector<TLink> cellsToParent;
        std::array<std::vector<TLink>, 3> facesToParent;
        /// Per cell: the parent's cell an outer-layer cell lies in, or none.
        std::vector<std::size_t> layerParent;
    };

    void Couple(int block);
    void Hold(int block);
    /// Where `block`'s nested blocks meet it (TEnergyEquation::SetInterface).
    typename TEnergyEquation<Real>::TInterface Inflow(int block) const;

    std::vector<TNestedBlock> m_blocks;
    std::vector<std::unique_ptr<TFlowSolver<Real>>> m_solvers;
    std::vector<TCoupling> m_couplings;
    std::vector<std::vector<double>> m_layerBefore;
    double m_mismatch = 0.0;
    int m_iteration = 0;
};

extern template class TNestedFlow<float>;
extern template class TNestedFlow<double>;

} // namespace solver
