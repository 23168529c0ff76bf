// Two-way coupling of nested blocks' temperatures.
#include "external/solver/TNestedEnergy.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace solver
{
namespace
{

/// The cell of `lines` whose span holds x (clamped to the first and last cell).
int Locate(const std::vector<double>& lines, double x)
{
    const auto it = std::upper_bound(lines.begin(), lines.end(), x);
    const int index = static_cast<int>(it - lines.begin()) - 1;
    return std::clamp(index, 0, static_cast<int>(lines.size()) - 2);
}

// The largest std::size_t, a value that no cell index reaches.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

} // namespace

// The links follow from the geometry alone, so they are built once here and every pass of Solve
// only reads them.
template <typename Real>
TNestedEnergy<Real>::TNestedEnergy(std::vector<TNestedBlock> blocks) : m_blocks(std::move(blocks))
{
    const std::size_t count = m_blocks.size();
    m_fromParent.resize(count);
    m_fromChild.resize(count);
    for (std::size_t b = 0; b < count; ++b)
    {
        m_equations.push_back(std::make_unique<TEnergyEquation<Real>>(*m_blocks[b].model));
        m_t.push_back(m_equations.back()->Start());
    }
    for (std::size_t b = 0; b < count; ++b)
    {
        const int parent = m_blocks[b].parent;
        // Only a parent earlier in the list is coupled; with another index the block gets no links
        // and is solved on its own.
        if (parent < 0 || static_cast<std::size_t>(parent) >= b)
            continue;
        const TBlockModel& child = *m_blocks[b].model;
        const TBlockModel& outer = *m_blocks[parent].model;
        const TBlockGeometry geometry(child);
        const std::array<bool, 6>& layer = m_blocks[b].outerLayer;
        std::vector<double> coveredVolume(outer.CellCount(), 0.0);
        std::vector<TLink> covered;
        for (int k = 0; k < child.Cells(2); ++k)
            for (int j = 0; j < child.Cells(1); ++j)
                for (int i = 0; i < child.Cells(0); ++i)
                {
                    const std::array<int, 3> c{i, j, k};
                    bool inLayer = false;
                    // One flagged end on one axis is enough, so the edges and corners of the block
                    // fall in the layer too.
                    for (int a = 0; a < 3; ++a)
                        inLayer = inLayer || (layer[2 * a] && c[a] == 0) ||
                                  (layer[2 * a + 1] && c[a] == child.Cells(a) - 1);
                    std::array<int, 3> p{};
                    // The centre alone decides, so a nested cell straddling a parent's line counts
                    // whole toward one parent cell.
                    for (int a = 0; a < 3; ++a)
                        p[a] = Locate(outer.lines[a], geometry.centre[a][c[a]]);
                    const std::size_t parentCell = outer.Index(p[0], p[1], p[2]);
                    const std::size_t cell = child.Index(i, j, k);
                    if (inLayer)
                        m_fromParent[b].push_back({cell, parentCell, 1.0});
                    else
                    {
                        // The weight holds the plain volume for now, because the parent cell's
                        // total is known only after the whole loop.
                        const double volume = geometry.Volume(i, j, k);
                        covered.push_back({parentCell, cell, volume});
                        coveredVolume[parentCell] += volume;
                    }
                }
        // Turns volumes into shares that sum to 1 per parent cell: volumes 1 and 3 become 0.25 and
        // 0.75. Here link.cell is the parent's cell.
        for (TLink& link : covered)
            link.weight /= coveredVolume[link.cell];
        m_fromChild[b] = std::move(covered);
    }
    // The reverse of m_fromParent, so that Inflow can go from a held cell to its parent's cell
    // without a search.
    m_layerParent.resize(count);
    for (std::size_t b = 0; b < count; ++b)
    {
        m_layerParent[b].assign(m_t[b].size(), kNone);
        for (const TLink& link : m_fromParent[b])
            m_layerParent[b][link.cell] = link.sourceCell;
    }
}

template <typename Real> TNestedEnergy<Real>::~TNestedEnergy() = default;

// Sums, per cell of block b, the heat its direct children send out through their held links, using
// the children's latest temperatures. Both vectors stay empty when no child contributes.
template <typename Real> typename TEnergyEquation<Real>::TInterface TNestedEnergy<Real>::Inflow(std::size_t b) const
{
    typename TEnergyEquation<Real>::TInterface interface;
    std::vector<double>& inflow = interface.inflow;
    for (std::size_t c = b + 1; c < m_blocks.size(); ++c)
    {
        if (m_blocks[c].parent != static_cast<int>(b))
            continue;
        const TEnergyEquation<Real>& child = *m_equations[c];
        for (const typename TEnergyEquation<Real>::THeldLink& link : child.HeldLinks())
        {
            const std::size_t cell = m_layerParent[c][link.held];
            if (cell == kNone)
                continue; // held for a block nested in the child
            // NaN marks the cells that border no nested block; it must give way to 0 before the
            // first addition, since NaN plus a number stays NaN.
            if (inflow.empty())
                inflow.assign(m_t[b].size(), std::numeric_limits<double>::quiet_NaN());
            if (std::isnan(inflow[cell]))
                inflow[cell] = 0.0;
            // Several fine faces can end in the same parent cell, hence the sum.
            inflow[cell] += child.HeldOutflow(link, m_t[c]);
        }
        if (interface.covered.empty())
            interface.covered.assign(m_t[b].size(), 0);
        for (const TLink& link : m_fromChild[c])
            interface.covered[link.cell] = 1;
    }
    return interface;
}

template <typename Real> int TNestedEnergy<Real>::Solve(double precision, int maxPasses)
{
    const std::size_t count = m_blocks.size();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<std::vector<double>> layerBefore(count);
    // Starting at the largest double makes the first rate meaningless, which the test on the pass
    // count below allows for.
    double previous = std::numeric_limits<double>::max();
    int pass = 0;
    while (pass < maxPasses)
    {
        ++pass;
        m_mismatch = 0.0;
        double lo = std::numeric_limits<double>::max(), hi = -lo;
        for (std::size_t b = 0; b < count; ++b)
        {
            // NaN leaves a cell free to be solved; a number holds it at that temperature.
            std::vector<double> fixed(m_t[b].size(), nan);
            bool any = false;
            // The outer layer takes the parent's temperatures.
            std::vector<double> layer;
            for (const TLink& link : m_fromParent[b])
            {
                // The parent was solved earlier in this same pass, so its newest temperatures are
                // used.
                const double value = m_t[m_blocks[b].parent][link.sourceCell];
                fixed[link.cell] = value;
                layer.push_back(value);
                any = true;
            }
            // The cells that nested blocks cover take theirs (not before those were solved).
            if (pass > 1 || m_solved)
                for (std::size_t c = b + 1; c < count; ++c)
                    if (m_blocks[c].parent == static_cast<int>(b))
                    {
                        // All targets are cleared before any share is added, because links to one
                        // parent cell need not be adjacent and would otherwise add to NaN or wipe
                        // out earlier shares.
                        for (const TLink& link : m_fromChild[c])
                            fixed[link.cell] = 0.0;
                        for (const TLink& link : m_fromChild[c])
                            fixed[link.cell] += link.weight * m_t[c][link.sourceCell];
                        any = true;
                    }
            m_equations[b]->SetFixed(any ? std::move(fixed) : std::vector<double>{});
            m_equations[b]->SetInterface(pass > 1 || m_solved ? Inflow(b) : typename TEnergyEquation<Real>::TInterface{});
            // A hundredth of the coupling's precision keeps the error of a block's own solution
            // from showing up as a change of the layers.
            m_equations[b]->Solve(m_t[b], 0.01 * precision);
            for (Real t : m_t[b])
            {
                lo = std::min(lo, static_cast<double>(t));
                hi = std::max(hi, static_cast<double>(t));
            }
            // Blocks without a layer compare as empty with empty and add nothing. On the first
            // pass a layer has no predecessor, so the mismatch becomes huge and cannot pass for
            // convergence.
            if (layerBefore[b].size() == layer.size())
                for (std::size_t i = 0; i < layer.size(); ++i)
                    m_mismatch = std::max(m_mismatch, std::abs(layer[i] - layerBefore[b][i]));
            else if (!layer.empty())
                m_mismatch = std::numeric_limits<double>::max();
            layerBefore[b] = std::move(layer);
        }
        // The span covers the temperatures of all blocks in this pass; the lower bound avoids
        // dividing zero by zero when they are uniform.
        m_mismatch /= std::max(hi - lo, std::numeric_limits<double>::min());
        // The passes converge geometrically, and slowly where the blocks overlap by one
        // cell: the change of one pass understates what is still to come by the factor
        // 1 / (1 - rate). Stop when that estimate too is below the precision.
        const double rate = previous > 0.0 ? m_mismatch / previous : 0.0;
        // The rest of a geometric series: changes of 0.02 and then 0.016 give a rate of 0.8 and
        // 0.016 * 0.8 / 0.2 = 0.064 still to come, so a precision of 0.05 is not met yet.
        const double toCome = rate < 1.0 ? m_mismatch * rate / (1.0 - rate) : m_mismatch;
        previous = m_mismatch;
        // The third pass is the first with two real changes behind it, and so with a usable rate.
        if (pass > 2 && std::max(m_mismatch, toCome) < precision)
            break;
    }
    m_solved = true;
    return pass;
}

template <typename Real>
bool TNestedEnergy<Real>::Restore(int block, const std::vector<double>& temperatures)
{
    std::vector<Real>& t = m_t[static_cast<std::size_t>(block)];
    if (temperatures.size() != t.size())
        return false;
    std::copy(temperatures.begin(), temperatures.end(), t.begin());
    // One flag serves all blocks: the next Solve reads the nested blocks' temperatures from its
    // first pass on, so restore every block before solving.
    m_solved = true;
    return true;
}

template <typename Real> void TNestedEnergy<Real>::BeginTimeStep(double step)
{
    // Capacities are taken once, at the first positive step, and reused by all later steps.
    if (step > 0.0 && m_capacity.empty())
        for (const auto& equation : m_equations)
            m_capacity.push_back(equation->Capacities());
    for (std::size_t b = 0; b < m_equations.size(); ++b)
    {
        TTimeStepTerm term;
        if (step > 0.0)
        {
            term.step = step;
            term.capacity = m_capacity[b];
            // A copy, because Solve overwrites m_t on every pass while the step must keep
            // measuring from its starting temperatures. Call this after the previous step's Solve
            // and before the next.
            term.previous.assign(m_t[b].begin(), m_t[b].end());
        }
        m_equations[b]->SetTimeStep(std::move(term));
    }
}

template <typename Real> void TNestedEnergy<Real>::SetTime(double time)
{
    for (const auto& equation : m_equations)
        equation->SetTime(time);
}

template class TNestedEnergy<float>;
template class TNestedEnergy<double>;

} // namespace solver
