// Heat on a tree of nested blocks. A nested block carries one layer of its parent's cells
// outside each face that lies inside the parent (its outer layer): those cells take the
// parent's temperatures. The parent's cells that the nested block covers take the nested
// block's (volume-weighted) temperatures, and the parent's cells around them take, across
// their faces to the covered cells, the heat the nested block's cells send into its outer
// layer there: the heat crossing an interface is the fine side's on both sides, so the
// blocks together keep the balance of sources and outflow. The blocks are solved in turn,
// parents first, until the outer layers' temperatures change by less than the precision.
#pragma once

#include "external/solver/SolverModel.h"
#include "external/solver/TEnergyEquation.h"

#include <array>
#include <memory>
#include <vector>

namespace solver
{

struct TNestedBlock
{
    const TBlockModel* model = nullptr;
    int parent = -1; ///< index of the parent block, -1 for the outermost; parents come first
    /// Whether the block has an outer layer of parent cells on each face (XLow ... ZHigh);
    /// a face on the parent's boundary has none.
    std::array<bool, 6> outerLayer{false, false, false, false, false, false};
};

template <typename Real> class TNestedEnergy
{
public:
    explicit TNestedEnergy(std::vector<TNestedBlock> blocks);
    ~TNestedEnergy();

    /// Solves until the outer layers change by less than `precision` of the temperature span
    /// (or `maxPasses` passes); returns the passes made.
    int Solve(double precision, int maxPasses);
    const std::vector<Real>& Temperature(int block) const { return m_t[block]; }
    /// A block's equation as last assembled: its held cells are the other blocks'.
    const TEnergyEquation<Real>& Equation(int block) const { return *m_equations[block]; }
    /// Starts a block from earlier temperatures; false, changing nothing, when their count
    /// is not the block's.
    bool Restore(int block, const std::vector<double>& temperatures);
    /// Largest change of an outer-layer temperature in the last pass, relative to the span.
    double Mismatch() const { return m_mismatch; }

    /// Starts a backward Euler step of `step` seconds from the temperatures now in every
    /// block (0: steady again).
    void BeginTimeStep(double step);
    /// Sets the sources that follow the model time to their powers at `time` (s).
    void SetTime(double time);

private:
    struct TLink
    {
        std::size_t cell;        ///< in the receiving block
        std::size_t sourceCell;  ///< in the giving block
        double weight;           ///< share of the receiving cell's value
    };

    /// Where block `b`'s nested blocks meet it (TEnergyEquation::SetInterface).
    typename TEnergyEquation<Real>::TInterface Inflow(std::size_t b) const;

    std::vector<TNestedBlock> m_blocks;
    std::vector<std::unique_ptr<TEnergyEquation<Real>>> m_equations;
    std::vector<std::vector<Real>> m_t;
    std::vector<std::vector<TLink>> m_fromParent; ///< per block: its outer layer
    std::vector<std::vector<TLink>> m_fromChild;  ///< per block: cells of the parent it covers
    /// Per block and cell: the parent's cell an outer-layer cell lies in, or none.
    std::vector<std::vector<std::size_t>> m_layerParent;
    std::vector<std::vector<double>> m_capacity; ///< per block and cell, J/K; at the first step
    double m_mismatch = 0.0;
    bool m_solved = false; ///< every block holds solved (or restored) temperatures
};

extern template class TNestedEnergy<float>;
extern template class TNestedEnergy<double>;

} // namespace solver
