// Two-way coupling of nested blocks' flow and heat.
#include "external/solver/TNestedFlow.h"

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

/// The line of `lines` at x (within `tol`), or -1.
int LineAt(const std::vector<double>& lines, double x, double tol)
{
    const auto it = std::lower_bound(lines.begin(), lines.end(), x - tol);
    if (it == lines.end() || std::abs(*it - x) > tol)
        return -1;
    return static_cast<int>(it - lines.begin());
}

constexpr int kScaleIterations = 5;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// Marks cells and faces that the block solves itself. NaN equals nothing, not even itself, so test
// for it with std::isnan.
const double kFree = std::numeric_limits<double>::quiet_NaN();

} // namespace

template <typename Real>
TNestedFlow<Real>::TNestedFlow(std::vector<TNestedBlock> blocks) : m_blocks(std::move(blocks))
{
    m_couplings.resize(m_blocks.size());
    m_layerBefore.resize(m_blocks.size());
    for (const TNestedBlock& block : m_blocks)
        m_solvers.push_back(std::make_unique<TFlowSolver<Real>>(*block.model));
    // Couple writes into m_couplings, so that vector is sized first. A block whose parent does not
    // precede it is left without links.
    for (std::size_t b = 0; b < m_blocks.size(); ++b)
        if (m_blocks[b].parent >= 0 && static_cast<std::size_t>(m_blocks[b].parent) < b)
            Couple(static_cast<int>(b));
}

template <typename Real> TNestedFlow<Real>::~TNestedFlow() = default;

// Works out once, from geometry alone, which values pass between block b and its parent and with
// what weights; Hold and Inflow then reuse these links on every iteration.
template <typename Real> void TNestedFlow<Real>::Couple(int b)
{
    const TBlockModel& child = *m_blocks[b].model;
    const TBlockModel& outer = *m_blocks[m_blocks[b].parent].model;
    const TBlockGeometry geometry(child);
    const std::array<int, 3>& n = geometry.n;
    std::array<int, 3> pn{};
    for (int a = 0; a < 3; ++a)
        pn[a] = outer.Cells(a);
    const std::array<bool, 6>& layer = m_blocks[b].outerLayer;
    auto inLayer = [&](const std::array<int, 3>& c)
    {
        bool in = false;
        for (int a = 0; a < 3; ++a)
            in = in || (layer[2 * a] && c[a] == 0) || (layer[2 * a + 1] && c[a] == n[a] - 1);
        return in;
    };
    // Takes the indices of an existing cell of the nested block, since it reads that cell's
    // centre; an index one past the end is not allowed.
    auto parentCell = [&](const std::array<int, 3>& c)
    {
        std::array<int, 3> p{};
        for (int a = 0; a < 3; ++a)
            p[a] = Locate(outer.lines[a], geometry.centre[a][c[a]]);
        return p;
    };
    TCoupling& coupling = m_couplings[b];

    // Cells: the outer layer from the parent, the parent's covered cells from the inner ones.
    std::vector<double> coveredVolume(outer.CellCount(), 0.0);
    for (int k = 0; k < n[2]; ++k)
        for (int j = 0; j < n[1]; ++j)
            for (int i = 0; i < n[0]; ++i)
            {
                const std::array<int, 3> c{i, j, k};
                const std::array<int, 3> p = parentCell(c);
                const std::size_t source = outer.Index(p[0], p[1], p[2]);
                const std::size_t cell = child.Index(i, j, k);
                // A layer cell copies the one parent cell that holds its centre, hence the weight
                // 1. Any other cell gives its volume, made into a share below.
                if (inLayer(c))
                    coupling.cellsFromParent.push_back({cell, source, 1.0});
                else
                {
                    const double volume = geometry.Volume(i, j, k);
                    coupling.cellsToParent.push_back({source, cell, volume});
                    coveredVolume[source] += volume;
                }
            }
    // Shares per parent cell sum to 1: eight equal nested cells weigh 0.125 each.
    for (TLink& link : coupling.cellsToParent)
        link.weight /= coveredVolume[link.target];
    // Lets Inflow look up the parent's cell of a held cell directly; kNone stays on all cells
    // outside the layer.
    coupling.layerParent.assign(child.CellCount(), kNone);
    for (const TLink& link : coupling.cellsFromParent)
        coupling.layerParent[link.target] = link.source;

    // Faces: those of the outer layer but the ones it shares with inner cells from the
    // parent (interpolated along the normal where the lines differ); the inner faces on the
    // parent's lines to the parent (area-weighted).
    for (int a = 0; a < 3; ++a)
    {
        const std::vector<double>& parentLines = outer.lines[a];
        // Relative to the parent's extent, but not below 1e-9: an extent of 200 allows 2e-7, an
        // extent of 0.5 allows 1e-9.
        const double tol = 1e-9 * std::max(1.0, std::abs(parentLines.back() - parentLines.front()));
        std::vector<double> faceArea(FaceCount(pn, a), 0.0);
        std::array<int, 3> fn = n;
        // There is one more face than cells along the normal.
        fn[a] += 1;
        for (int k = 0; k < fn[2]; ++k)
            for (int j = 0; j < fn[1]; ++j)
                for (int i = 0; i < fn[0]; ++i)
                {
                    const std::array<int, 3> f{i, j, k};
                    std::array<int, 3> lo = f;
                    // Face f separates cell f - 1 from cell f, so at either end of the block only
                    // one of the two exists.
                    lo[a] -= 1;
                    const bool hasLo = f[a] > 0, hasHi = f[a] < n[a];
                    // Take 4 cells with a layer at the low end only. Face 0 touches just the layer
                    // and comes from the parent; face 1 lies between layer and inner cells and
                    // goes neither way, so the nested block solves it; faces 2 and 3 lie between
                    // inner cells and may go to the parent; face 4 has an inner cell on one side
                    // only and is not linked.
                    const bool layerLo = hasLo && inLayer(lo), layerHi = hasHi && inLayer(f);
                    const bool innerLo = hasLo && !layerLo, innerHi = hasHi && !layerHi;
                    const std::size_t face = FaceIndex(n, a, i, j, k);
                    const double x = child.lines[a][f[a]];
                    // Across the normal the face lies in the cells of either side.
                    std::array<int, 3> p = parentCell(hasHi ? f : lo);
                    if ((layerLo || layerHi) && !innerLo && !innerHi)
                    {
                        const int line = LineAt(parentLines, x, tol);
                        if (line >= 0)
                        {
                            p[a] = line;
                            coupling.facesFromParent[a].push_back(
                                {face, FaceIndex(pn, a, p[0], p[1], p[2]), 1.0});
                            continue;
                        }
                        const int cell = Locate(parentLines, x);
                        // Linear between the two parent faces around x: with lines at 2 and 4, x =
                        // 2.5 gives w = 0.25, so the lower face weighs 0.75 and the upper 0.25.
                        const double w =
                            (x - parentLines[cell]) / (parentLines[cell + 1] - parentLines[cell]);
                        p[a] = cell;
                        coupling.facesFromParent[a].push_back(
                            {face, FaceIndex(pn, a, p[0], p[1], p[2]), 1.0 - w});
                        p[a] = cell + 1;
                        coupling.facesFromParent[a].push_back(
                            {face, FaceIndex(pn, a, p[0], p[1], p[2]), w});
                    }
                    else if (innerLo && innerHi)
                    {
                        const int line = LineAt(parentLines, x, tol);
                        // No parent face lies in this plane, so there is nothing to receive the
                        // value.
                        if (line < 0)
                            continue;
                        p[a] = line;
                        const std::size_t target = FaceIndex(pn, a, p[0], p[1], p[2]);
                        const double area = geometry.Area(a, i, j, k);
                        coupling.facesToParent[a].push_back({target, face, area});
                        faceArea[target] += area;
                    }
                }
        // The weights become shares of area, so the parent's face takes the mean velocity. Where
        // the fine faces tile it, that velocity times its area is the sum of the flows through
        // them.
        for (TLink& link : coupling.facesToParent[a])
            link.weight /= faceArea[link.target];
    }
}

// Prepares block b for its next iteration: gathers what the parent, the nested blocks and remote
// inlets prescribe, passes it to the block's solver, and raises m_mismatch by the change of the
// outer layer since the last call. Iterate must call it just before the block's own step.
template <typename Real> void TNestedFlow<Real>::Hold(int b)
{
    const TBlockModel& model = *m_blocks[b].model;
    std::array<int, 3> n{};
    for (int a = 0; a < 3; ++a)
        n[a] = model.Cells(a);
    std::array<std::vector<double>, 3> u;
    for (int a = 0; a < 3; ++a)
        u[a].assign(FaceCount(n, a), kFree);
    std::vector<double> p(model.CellCount(), kFree), t(model.CellCount(), kFree);
    bool any = false;

    // The outer layer takes the parent's values.
    const TCoupling& own = m_couplings[b];
    // Temperatures and velocities of the layer divided by their scales, in link order, so that
    // both kinds can be compared in one dimensionless number. Pressures are held but not compared.
    std::vector<double> layer;
    if (m_blocks[b].parent >= 0)
    {
        const TFlowSolver<Real>& parent = *m_solvers[m_blocks[b].parent];
        double tLo = std::numeric_limits<double>::max(), tHi = -tLo, speed = 0.0;
        for (Real value : parent.Temperature())
        {
            tLo = std::min(tLo, static_cast<double>(value));
            tHi = std::max(tHi, static_cast<double>(value));
        }
        for (int a = 0; a < 3; ++a)
            for (Real value : parent.Velocity(a))
                speed = std::max(speed, std::abs(static_cast<double>(value)));
        // The lower bounds keep the divisions below defined when the parent is at one temperature
        // or its air is at rest.
        const double tScale = std::max(tHi - tLo, std::numeric_limits<double>::min());
        const double uScale = std::max(speed, std::numeric_limits<double>::min());
        // Each layer cell has exactly one link of weight 1, so plain assignment is enough here.
        for (const TLink& link : own.cellsFromParent)
        {
            p[link.target] = parent.Pressure()[link.source];
            t[link.target] = parent.Temperature()[link.source];
            layer.push_back(t[link.target] / tScale);
        }
        for (int a = 0; a < 3; ++a)
        {
            // A face between two parent lines has two links, so the targets are cleared first,
            // then summed, and recorded only once complete. Such a face enters the layer twice,
            // which does not alter a maximum.
            for (const TLink& link : own.facesFromParent[a])
                u[a][link.target] = 0.0;
            for (const TLink& link : own.facesFromParent[a])
                u[a][link.target] += link.weight * parent.Velocity(a)[link.source];
            for (const TLink& link : own.facesFromParent[a])
                layer.push_back(u[a][link.target] / uScale);
        }
        any = true;
    }
    // The covered cells and faces take the nested blocks' values (once those were solved).
    if (m_iteration > 1)
        for (std::size_t c = static_cast<std::size_t>(b) + 1; c < m_blocks.size(); ++c)
        {
            if (m_blocks[c].parent != b)
                continue;
            const TFlowSolver<Real>& child = *m_solvers[c];
            const TCoupling& coupling = m_couplings[c];
            // Cleared in a loop of its own, since many nested cells add to one parent cell and a
            // sum begun at NaN would stay NaN.
            for (const TLink& link : coupling.cellsToParent)
                p[link.target] = t[link.target] = 0.0;
            for (const TLink& link : coupling.cellsToParent)
            {
                p[link.target] += link.weight * child.Pressure()[link.source];
                t[link.target] += link.weight * child.Temperature()[link.source];
            }
            for (int a = 0; a < 3; ++a)
            {
                for (const TLink& link : coupling.facesToParent[a])
                    u[a][link.target] = 0.0;
                for (const TLink& link : coupling.facesToParent[a])
                    u[a][link.target] += link.weight * child.Velocity(a)[link.source];
            }
            any = true;
        }
    // On the first iteration a block without a parent has nothing to hold and its solver is left
    // as it is.
    if (any)
        m_solvers[b]->SetFixed(std::move(u), std::move(p), std::move(t));
    m_solvers[b]->SetInterface(m_iteration > 1 ? Inflow(b) : typename TEnergyEquation<Real>::TInterface{});
    // Linked sources whose inlets lie in other blocks take the air those draw there.
    for (std::size_t l = 0; l < model.linkedSources.size(); ++l)
    {
        double mass = 0.0, carried = 0.0;
        for (const TLinkedSource::TRemoteInlet& inlet : model.linkedSources[l].remoteInlets)
        {
            // Inlets in this same block are not remote and are left out, as are block numbers
            // outside the list.
            if (inlet.block < 0 || inlet.block >= BlockCount() || inlet.block == b)
                continue;
            const TFlowSolver<Real>& there = *m_solvers[inlet.block];
            // Blocks before b have already made this iteration's step, later ones have not, so the
            // drawn flows mix new and previous values until the iteration settles.
            const auto [m, h] = there.Energy().LinkedFlows().Drawn(inlet.sources, inlet.patch,
                                                                   there.Temperature(), there.Flows());
            mass += m;
            carried += h;
        }
        // Done for every linked source, with zeros if no other block contributes.
        m_solvers[b]->SetRemoteReturn(l, mass, carried);
    }

    // The first call has no earlier layer to compare with, so the mismatch becomes huge and Run
    // cannot stop on it. A block without a layer compares empty with empty and adds nothing.
    if (m_layerBefore[b].size() == layer.size())
        for (std::size_t i = 0; i < layer.size(); ++i)
            m_mismatch = std::max(m_mismatch, std::abs(layer[i] - m_layerBefore[b][i]));
    else if (!layer.empty())
        m_mismatch = std::numeric_limits<double>::max();
    m_layerBefore[b] = std::move(layer);
}

// Collects the heat that the direct children of block b send into their outer layers, booked to
// the parent cell each layer cell lies in, and flags the cells the children cover. Cells without
// such heat keep NaN.
template <typename Real> typename TEnergyEquation<Real>::TInterface TNestedFlow<Real>::Inflow(int b) const
{
    typename TEnergyEquation<Real>::TInterface interface;
    std::vector<double>& inflow = interface.inflow;
    for (std::size_t c = static_cast<std::size_t>(b) + 1; c < m_blocks.size(); ++c)
    {
        if (m_blocks[c].parent != b)
            continue;
        const TEnergyEquation<Real>& child = m_solvers[c]->Energy();
        for (const typename TEnergyEquation<Real>::THeldLink& link : child.HeldLinks())
        {
            const std::size_t cell = m_couplings[c].layerParent[link.held];
            if (cell == kNone)
                continue; // held for a block nested in the child
            if (inflow.empty())
                inflow.assign(m_solvers[b]->Temperature().size(), kFree);
            // The first contribution replaces the NaN mark, and further faces ending in the same
            // cell then add up.
            if (std::isnan(inflow[cell]))
                inflow[cell] = 0.0;
            inflow[cell] += child.HeldOutflow(link, m_solvers[c]->Temperature());
        }
        if (interface.covered.empty())
            interface.covered.assign(m_solvers[b]->Temperature().size(), 0);
        for (const TLink& link : m_couplings[c].cellsToParent)
            interface.covered[link.target] = 1;
    }
    return interface;
}

template <typename Real> TResiduals TNestedFlow<Real>::Iterate()
{
    // Counted before the blocks are visited, since Hold and Inflow's use depend on it: at 1 the
    // nested blocks have no results to give yet.
    ++m_iteration;
    m_mismatch = 0.0;
    TResiduals worst;
    // List order puts parents first, so a nested block receives values its parent has just
    // computed. Each residual returned is the largest over the blocks.
    for (std::size_t b = 0; b < m_blocks.size(); ++b)
    {
        Hold(static_cast<int>(b));
        const TResiduals r = m_solvers[b]->Iterate();
        worst.mass = std::max(worst.mass, r.mass);
        for (int a = 0; a < 3; ++a)
            worst.momentum[a] = std::max(worst.momentum[a], r.momentum[a]);
        worst.temperature = std::max(worst.temperature, r.temperature);
    }
    return worst;
}

template <typename Real> int TNestedFlow<Real>::Run(double precision, int maxIterations)
{
    for (auto& solver : m_solvers)
        solver->precision = precision;
    int iteration = 0;
    while (iteration < maxIterations)
    {
        const TResiduals r = Iterate();
        ++iteration;
        // The mismatch counts as well, because every block can satisfy its own equations while the
        // values exchanged between them are still moving.
        const double worst = std::max(
            {r.mass, r.momentum[0], r.momentum[1], r.momentum[2], r.temperature, m_mismatch});
        // Convergence is accepted from the sixth iteration of this call at the earliest. A result
        // equal to maxIterations may mean either that the last one converged or that the limit was
        // reached.
        if (iteration > kScaleIterations && worst < precision)
            break;
    }
    return iteration;
}

// The member definitions live in this source file, so only these two number types can be linked
// from elsewhere.
template class TNestedFlow<float>;
template class TNestedFlow<double>;

} // namespace solver
