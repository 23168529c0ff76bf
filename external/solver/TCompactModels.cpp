// Thermal networks and linked flow sources beside the cells of a block.
#include "external/solver/TCompactModels.h"
#include "external/solver/TFlowSources.h"

#include <algorithm>
#include <cmath>

namespace solver
{
namespace
{

/// The smallest resistance a network joins its nodes with (K/W): a zero one ties them.
constexpr double kTieResistance = 1e-9;

/// Newton's steps an assembly takes at most on a junction whose power follows it.
constexpr int kPowerSteps = 50;

/// Cells and kg/s of a mass source spread over the fluid cells of its box by their volume.
std::vector<std::pair<std::size_t, double>> MassParts(const TBlockModel& model,
                                                      const TBlockGeometry& geometry,
                                                      const TMassSource& source)
{
    // The shares of the fluid cells are scaled up to take the whole mass, so solid cells in the
    // box lose nothing of it. With shares 0.2 and 0.3 in fluid, 0.5 in a solid and a mass of -0.01
    // kg/s, the parts are 0.004 and 0.006. The sign is dropped: the caller must know whether the
    // source blows or draws.
    const TCellShares cells = VolumeSourceCells(model, geometry, source.cells);
    double fluid = 0.0;
    for (const auto& [cell, share] : cells)
        if (model.MaterialOf(cell).fluid)
            fluid += share;
    std::vector<std::pair<std::size_t, double>> parts;
    // A box without fluid gives an empty list, which also keeps the division by `fluid` below from
    // being one by zero.
    if (fluid <= 0.0)
        return parts;
    for (const auto& [cell, share] : cells)
        if (model.MaterialOf(cell).fluid)
            parts.emplace_back(cell, std::abs(source.mass) * share / fluid);
    return parts;
}

/// Solves the dense system `a` x = `b` of `n` unknowns in place (partial pivoting); rows
/// marked in `fixed` hold x = 0.
void SolveDense(std::vector<double>& a, std::vector<double>& b, int n, const std::vector<char>& fixed)
{
    // A fixed row becomes the equation x = 0. The other rows keep their entries in that column,
    // which do no harm since they multiply a zero.
    for (int i = 0; i < n; ++i)
        if (fixed[i])
        {
            for (int j = 0; j < n; ++j)
                a[i * n + j] = i == j ? 1.0 : 0.0;
            b[i] = 0.0;
        }
    for (int col = 0; col < n; ++col)
    {
        // The largest entry left in the column becomes the pivot, which keeps the factors `f` at
        // most 1 in size and limits the growth of rounding errors.
        int pivot = col;
        for (int r = col + 1; r < n; ++r)
            if (std::abs(a[r * n + col]) > std::abs(a[pivot * n + col]))
                pivot = r;
        if (pivot != col)
        {
            for (int j = 0; j < n; ++j)
                std::swap(a[col * n + j], a[pivot * n + j]);
            std::swap(b[col], b[pivot]);
        }
        const double p = a[col * n + col];
        // A column with nothing to eliminate is passed over instead of divided by; the back
        // substitution then sets an unknown with a zero diagonal to 0.
        if (p == 0.0)
            continue;
        for (int r = col + 1; r < n; ++r)
        {
            const double f = a[r * n + col] / p;
            if (f == 0.0)
                continue;
            for (int j = col; j < n; ++j)
                a[r * n + j] -= f * a[col * n + j];
            b[r] -= f * b[col];
        }
    }
    // Back substitution runs from the last row up, so every b[j] with j > i is already a solution
    // and no longer a right-hand side.
    for (int i = n - 1; i >= 0; --i)
    {
        double sum = b[i];
        for (int j = i + 1; j < n; ++j)
            sum -= a[i * n + j] * b[j];
        b[i] = a[i * n + i] != 0.0 ? sum / a[i * n + i] : 0.0;
    }
}

} // namespace

// Turns each network's box and zones into lists of the cells that touch them, once, so that
// Assemble need not search the grid. It also sets the state that later calls carry on from: the
// junction temperatures and the powers.
TNetworkCoupling::TNetworkCoupling(const TBlockModel& model, const TBlockGeometry& geometry)
    : m_model(model), m_geometry(geometry)
{
    if (model.networks.empty())
        return;
    const std::array<int, 3>& n = geometry.n;
    // -1 marks a cell that no network fills. Where filled boxes overlap, the later network owns
    // the cell.
    m_owner.assign(model.CellCount(), -1);
    for (std::size_t k = 0; k < model.networks.size(); ++k)
    {
        const TThermalNetwork& network = model.networks[k];
        TCellBox box = network.cells;
        for (int a = 0; a < 3; ++a)
        {
            // `lo` is clamped first and then bounds `hi`, so a box outside the grid or turned
            // round becomes an empty one and the index loops stay within the cells.
            box.lo[a] = std::clamp(box.lo[a], 0, n[a]);
            box.hi[a] = std::clamp(box.hi[a], box.lo[a], n[a]);
        }
        for (int z = box.lo[2]; z < box.hi[2] && network.fillsBox; ++z)
            for (int y = box.lo[1]; y < box.hi[1]; ++y)
                for (int x = box.lo[0]; x < box.hi[0]; ++x)
                    m_owner[model.Index(x, y, z)] = static_cast<int>(k);
        TNetworkCells cells;
        // Sized by the model's zones, even those that get no cells, because Assemble takes zone z
        // as node z + 1.
        cells.zones.resize(network.zones.size());
        for (std::size_t zone = 0; zone < network.zones.size(); ++zone)
            for (const TZoneFace& part : network.zones[zone])
            {
                // `u` and `v` are the two axes across the face, in cyclic order: for a = 1 they
                // are 2 and 0.
                const int a = FaceAxis(part.face), u = (a + 1) % 3, v = (a + 2) % 3;
                // The layer of cells just outside the box: for cells 4 to 7 (lo 4, hi 8) it is row
                // 8 at the high face and row 3 at the low one. A face on the edge of the grid has
                // no such row and is skipped.
                const int row = FaceIsHigh(part.face) ? box.hi[a] : box.lo[a] - 1;
                if (row < 0 || row >= n[a])
                    continue;
                // The inner rectangle: the middle half of the face along each of its sides.
                const auto inside = [&](int axis, int i)
                {
                    const std::vector<double>& lines = model.lines[axis];
                    const double lo = lines[box.lo[axis]], hi = lines[box.hi[axis]];
                    const double centre = 0.5 * (lines[i] + lines[i + 1]);
                    // Both bounds are included: on a side from 0 to 8 split into two equal cells,
                    // the centres 2 and 6 lie exactly on the bounds and both count as inner.
                    return centre >= lo + 0.25 * (hi - lo) && centre <= hi - 0.25 * (hi - lo);
                };
                std::vector<std::pair<TZoneCell, bool>> face;
                // Should no cell count as inner, the inner part takes the whole face and the outer
                // part nothing, so the two parts never share a cell of one face.
                bool anyInner = false;
                for (int j = box.lo[v]; j < box.hi[v]; ++j)
                    for (int i = box.lo[u]; i < box.hi[u]; ++i)
                    {
                        std::array<int, 3> c{};
                        c[a] = row;
                        c[u] = i;
                        c[v] = j;
                        const bool inner = inside(u, i) && inside(v, j);
                        anyInner = anyInner || inner;
                        face.push_back({{model.Index(c[0], c[1], c[2]), a,
                                         geometry.width[u][i] * geometry.width[v][j],
                                         0.5 * geometry.width[a][row]},
                                        inner});
                    }
                for (const auto& [cell, inner] : face)
                    if (part.part == EFacePart::Whole ||
                        (part.part == EFacePart::Inner && (inner || !anyInner)) ||
                        (part.part == EFacePart::Outer && !inner && anyInner))
                        cells.zones[zone].push_back(cell);
            }
        m_networks.push_back(std::move(cells));
    }
    // The ambient is the first guess for Newton's steps; from then on each assembly starts from
    // the junction the last one found.
    m_junction.assign(model.networks.size(), model.ambient);
    for (const TThermalNetwork& network : model.networks)
    {
        // `m_power` holds the part of the power that doesn't follow the temperature, `m_powerNow`
        // the total with the temperature tables added. SetTime and Assemble rely on this split.
        m_power.push_back(network.power);
        double now = network.power;
        for (const TPropertyTable& table : network.temperatureTables)
            now += table.At(model.ambient);
        m_powerNow.push_back(now);
    }
}

void TNetworkCoupling::SetTime(double time)
{
    for (std::size_t k = 0; k < m_power.size(); ++k)
        if (!m_model.networks[k].timeTable.points.empty())
        {
            // The table's value replaces the fixed part, and the total moves by the difference,
            // keeping its temperature part. With a part of 10 W, a total of 12 W and a table value
            // of 15 W, the total becomes 17 W. The total must be changed first, while `m_power`
            // still holds the old value.
            m_powerNow[k] += m_model.networks[k].timeTable.At(time) - m_power[k];
            m_power[k] = m_model.networks[k].timeTable.At(time);
        }
}

// Sums the totals as the last Assemble or SetTime left them, so a power that follows the junction
// is as recent as the last assembly.
double TNetworkCoupling::Power() const
{
    double power = 0.0;
    for (const double p : m_powerNow)
        power += p;
    return power;
}

// Sums magnitudes, so that networks of +5 W and -5 W give a scale of 10 W where Power() gives 0.
double TNetworkCoupling::PowerScale() const
{
    double scale = 0.0;
    for (const double p : m_powerNow)
        scale += std::abs(p);
    return scale;
}

// For each network, builds the conductance matrix of its nodes, solves it at the cells' present
// temperatures `t`, and splits the heat each touching cell receives into a centre coefficient and
// a right-hand side. Results go to `m_centre` and `m_heat`; the junction and its power are kept
// for the next call.
template <typename Real>
void TNetworkCoupling::Assemble(const std::vector<Real>& t, double ambient,
                                const std::function<double(std::size_t, int)>& halfCell,
                                const TFaceFlows* flows)
{
    if (m_networks.empty())
        return;
    // Both arrays start from zero on each call, as the loops below add to them: a cell may touch
    // several zones, links or networks.
    m_heat.assign(m_model.CellCount(), 0.0);
    m_centre.assign(m_model.CellCount(), 0.0);
    for (std::size_t k = 0; k < m_networks.size(); ++k)
    {
        const TThermalNetwork& network = m_model.networks[k];
        const std::vector<std::vector<TZoneCell>>& zones = m_networks[k].zones;
        // Node 0 is the junction and node z + 1 is zone z; resistors and links may name further
        // nodes. Two zones and a resistor from 0 to 5 make six nodes.
        int nodes = 1 + static_cast<int>(zones.size());
        for (const TThermalNetwork::TResistor& r : network.resistors)
            nodes = std::max({nodes, r.a + 1, r.b + 1});
        for (const TThermalNetwork::TCellLink& link : network.links)
            nodes = std::max(nodes, link.node + 1);
        // The unknowns are temperatures above the ambient, so a node fixed at 0 sits at the
        // ambient.
        std::vector<double> a(static_cast<std::size_t>(nodes) * nodes, 0.0), b(nodes, 0.0);
        // The conductance from each node straight to cells. A positive value makes the node a
        // starting point for the search for floating nodes, and tells which nodes need an inverse
        // further down.
        std::vector<double> beside(nodes, 0.0);
        const std::vector<double> linkConductance = LinkConductances(network, flows);
        std::vector<std::vector<int>> links(nodes);
        for (const TThermalNetwork::TResistor& r : network.resistors)
        {
            // The negated comparison also drops a resistance that is not a number, along with open
            // ones.
            if (r.a == r.b || r.a < 0 || r.b < 0 || r.a >= nodes || r.b >= nodes ||
                !(r.resistance < kOpenResistance))
                continue;
            // The floor turns a zero resistance into a conductance of 1e9 W/K, which holds the two
            // nodes together without an infinite entry in the matrix.
            const double g = 1.0 / std::max(r.resistance, kTieResistance);
            a[r.a * nodes + r.a] += g;
            a[r.b * nodes + r.b] += g;
            a[r.a * nodes + r.b] -= g;
            a[r.b * nodes + r.a] -= g;
            links[r.a].push_back(r.b);
            links[r.b].push_back(r.a);
        }
        std::vector<std::vector<double>> g(zones.size());
        for (std::size_t z = 0; z < zones.size(); ++z)
        {
            const int node = static_cast<int>(z) + 1;
            for (const TZoneCell& c : zones[z])
            {
                const double kc = halfCell(c.cell, c.axis);
                const double gc = kc > 0.0 && c.half > 0.0 ? c.area * kc / c.half : 0.0;
                // A conductance of zero is stored too, since `g[z]` is read later by the same
                // index as `zones[z]`.
                g[z].push_back(gc);
                a[node * nodes + node] += gc;
                b[node] += gc * (static_cast<double>(t[c.cell]) - ambient);
                beside[node] += gc;
            }
        }
        for (std::size_t l = 0; l < network.links.size(); ++l)
        {
            const TThermalNetwork::TCellLink& link = network.links[l];
            const double conductance = linkConductance[l];
            // The loop that hands the heat back to the cells applies the same tests; the two must
            // stay alike, or a cell would get heat that its node never gave.
            if (link.node < 0 || link.node >= nodes || link.cell >= t.size() ||
                !(conductance > 0.0))
                continue;
            a[link.node * nodes + link.node] += conductance;
            b[link.node] += conductance * (static_cast<double>(t[link.cell]) - ambient);
            beside[link.node] += conductance;
        }
        // Nodes that no path of resistors joins to a cell float: they stay at the ambient
        // (and a junction among them loses its power).
        const auto floating = [&]
        {
            // Spreads out from the nodes with cells beside them along the resistors; whatever is
            // not reached has no way to pass on heat, and its equations would be singular.
            std::vector<char> reached(nodes, 0);
            std::vector<int> queue;
            for (int node = 0; node < nodes; ++node)
                if (beside[node] > 0.0)
                {
                    reached[node] = 1;
                    queue.push_back(node);
                }
            while (!queue.empty())
            {
                const int node = queue.back();
                queue.pop_back();
                for (int next : links[node])
                    if (!reached[next])
                    {
                        reached[next] = 1;
                        queue.push_back(next);
                    }
            }
            std::vector<char> fixed(nodes);
            for (int node = 0; node < nodes; ++node)
                fixed[node] = !reached[node];
            return fixed;
        };
        // The diagonal of the network's share of the cells' system (with the network's nodes
        // eliminated): g_c - g_c^2 (A^-1)_zz, A the nodes' matrix. Taking it into the centre
        // coefficient and lagging the rest is a regular splitting, which converges.
        const std::vector<char> fixed = floating();
        // The junction's power, of which some may follow its temperature: Newton's steps on
        // the nodes at the cells' temperatures, each solving with the power taken as linear
        // in the junction's temperature about the last one. Should a step leave no answer,
        // the steps go on taking the power at the last temperature.
        double junction = m_junction[k], slope = 0.0;
        bool newton = true;
        std::vector<double> nodeT;
        // Without temperature tables the first solve is exact and the loop ends there. It also
        // ends when the junction floats, as its row is then replaced and the power has no effect.
        for (int step = 0;; ++step)
        {
            double power = m_power[k];
            slope = 0.0;
            for (const TPropertyTable& table : network.temperatureTables)
            {
                power += table.At(junction);
                slope += newton ? table.Slope(junction) : 0.0;
            }
            m_powerNow[k] = power;
            // SolveDense overwrites both its arguments, so each step works on copies and `a` and
            // `b` stay as assembled.
            std::vector<double> system = a;
            nodeT = b;
            // The power P + s (T - Tj) is split: the part that grows with the unknown goes to the
            // diagonal, the rest to the right. With 10 W at 60 degrees, a slope of 0.1 W/K and an
            // ambient of 20, the right side gets 10 - 0.1 * 40 = 6 W, and at a rise of 40 the
            // slope brings back the other 4 W.
            system[0] -= slope;
            nodeT[0] += power - slope * (junction - ambient);
            SolveDense(system, nodeT, nodes, fixed);
            const double next = nodeT[0] + ambient;
            const bool settled = std::abs(next - junction) <= 1e-10 * (1.0 + std::abs(next - ambient));
            if (network.temperatureTables.empty() || fixed[0])
                break;
            if (!std::isfinite(next))
            {
                if (!newton)
                    break;
                // `junction` still holds the last finite value here, so the next step restarts
                // from it with a slope of zero.
                newton = false;
                continue;
            }
            junction = next;
            if (settled || step >= kPowerSteps)
                break;
        }
        // A power falling with the temperature steadies the junction: the cells' share of the
        // system takes that in; a rising one is left to the passes.
        a[0] -= std::min(slope, 0.0);
        // The diagonal entry of the inverse is the rise of a node per watt put into that same
        // node, found by a solve with a unit heat there. Nodes without cells beside them are
        // skipped, as no cell uses their entry.
        std::vector<double> inverse(nodes, 0.0);
        for (int node = 0; node < nodes; ++node)
        {
            if (beside[node] <= 0.0 || fixed[node])
                continue;
            std::vector<double> unit = a, heat(nodes, 0.0);
            heat[node] = 1.0;
            SolveDense(unit, heat, nodes, fixed);
            inverse[node] = heat[node];
        }
        // From here `b` holds the solved node temperatures above the ambient, no longer the
        // right-hand side.
        b = std::move(nodeT);
        m_junction[k] = b[0] + ambient;
        for (std::size_t z = 0; z < zones.size(); ++z)
        {
            const int node = static_cast<int>(z) + 1;
            for (std::size_t i = 0; i < zones[z].size(); ++i)
            {
                const std::size_t cell = zones[z][i].cell;
                const double excess = static_cast<double>(t[cell]) - ambient;
                // Two cells with g = 2 on one node with no other way out give an inverse of 1/4
                // and a centre of 2 - 4/4 = 1. A single such cell gives 2 - 4/2 = 0: its heat is
                // then the network's power, whatever its own temperature. The floor at zero keeps
                // rounding from making the coefficient negative.
                const double centre =
                    std::max(g[z][i] - g[z][i] * g[z][i] * inverse[node], 0.0);
                // `centre * excess` is added here because the centre coefficient takes it off
                // again. With g = 2, a node at 10, a cell at 6 and a centre of 1, this is 8 + 6 =
                // 14, and 14 - 1 * 6 leaves the true flow of 8 W.
                m_heat[cell] += g[z][i] * (b[node] - excess) + centre * excess;
                m_centre[cell] += centre;
            }
        }
        for (std::size_t l = 0; l < network.links.size(); ++l)
        {
            const TThermalNetwork::TCellLink& link = network.links[l];
            const double g = linkConductance[l];
            if (link.node < 0 || link.node >= nodes || link.cell >= t.size() || !(g > 0.0))
                continue;
            const double excess = static_cast<double>(t[link.cell]) - ambient;
            const double centre = std::max(g - g * g * inverse[link.node], 0.0);
            m_heat[link.cell] += g * (b[link.node] - excess) + centre * excess;
            m_centre[link.cell] += centre;
        }
    }
}

// The template's body is in this source file, so other files can link to just the types
// instantiated here.
template void TNetworkCoupling::Assemble(const std::vector<float>&, double,
                                         const std::function<double(std::size_t, int)>&,
                                         const TFaceFlows*);
template void TNetworkCoupling::Assemble(const std::vector<double>&, double,
                                         const std::function<double(std::size_t, int)>&,
                                         const TFaceFlows*);

// Links keep the conductance given in the model unless an active fin channel sets it; then those
// with a fin area get the channel's coefficient times that area, computed afresh from the flow at
// each assembly.
std::vector<double> TNetworkCoupling::LinkConductances(const TThermalNetwork& network,
                                                       const TFaceFlows* flows) const
{
    std::vector<double> conductances(network.links.size());
    for (std::size_t l = 0; l < network.links.size(); ++l)
        conductances[l] = network.links[l].conductance;
    const TThermalNetwork::TFinChannel& channel = network.finChannel;
    if (!channel.active)
        return conductances;
    // The air's mass velocity over the column's cells (kg/m2 s, through the whole footprint),
    // their fin area weighing it: at each cell the mean of its two faces along each axis the
    // air passes, those of the length and the width taken together.
    double weighed = 0.0, area = 0.0;
    const std::array<int, 3>& n = m_geometry.n;
    for (const TThermalNetwork::TCellLink& link : network.links)
    {
        if (!(link.finArea > 0.0) || link.cell >= m_model.CellCount())
            continue;
        // The area is counted even without flows, so the mean velocity comes out as zero and the
        // fins take the still-air coefficient.
        area += link.finArea;
        if (!flows)
            continue;
        const std::size_t cell = link.cell;
        // Undoes the cell index, in which x runs fastest: in a grid of 10 x 5 x 4, cell 127 is at
        // (7, 2, 2), as 2 * 50 + 2 * 10 + 7 = 127.
        const std::array<int, 3> c{static_cast<int>(cell % n[0]),
                                   static_cast<int>(cell / n[0] % n[1]),
                                   static_cast<int>(cell / n[0] / n[1])};
        double squared = 0.0;
        for (const int axis : channel.axes)
        {
            std::array<int, 3> high = c;
            ++high[axis];
            const double m = 0.5 * (flows->mass[axis][FaceIndex(n, axis, c[0], c[1], c[2])] +
                                    flows->mass[axis][FaceIndex(n, axis, high[0], high[1], high[2])]);
            // Divides kg/s by the cell's face area. Squaring it below makes the direction of the
            // flow irrelevant and joins the axes as a vector's length: 3 and 4 give 5.
            const double g = m / m_geometry.Area(axis, c[0], c[1], c[2]);
            squared += g * g;
        }
        weighed += link.finArea * std::sqrt(squared);
    }
    const double h = FinChannelCoefficient(channel, area > 0.0 ? weighed / area : 0.0);
    for (std::size_t l = 0; l < network.links.size(); ++l)
        if (network.links[l].finArea > 0.0)
            conductances[l] = h * network.links[l].finArea;
    return conductances;
}

// Gives the heat transfer coefficient from the Nusselt number, the conductivity and the hydraulic
// diameter. A channel without a positive diameter or conductivity gives 0, and its fin links then
// drop out of the assembly.
double FinChannelCoefficient(const TThermalNetwork::TFinChannel& channel, double massVelocity)
{
    if (!(channel.hydraulic > 0.0) || !(channel.conductivity > 0.0))
        return 0.0;
    // Stephan's mean Nusselt number for a laminar flow developing at once in velocity and
    // temperature between parallel plates at one temperature (Pr 0.1 to 1000), over the
    // length x: Nu = 7.54 + 0.024 x*^-1.14 / (1 + 0.0358 Pr^0.17 x*^-0.64), x* = x / (Dh Re
    // Pr), Re of the velocity in the gaps. Long channels and still air take the developed
    // flow's 7.54 (Stephan's fit rounds it to 7.55).
    constexpr double kDeveloped = 7.54;
    double nusselt = kDeveloped;
    // Dividing by the open fraction turns the mass velocity over the footprint into that in the
    // gaps. With 2 kg/m2 s, an open fraction of 0.5, a diameter of 0.004 m and a viscosity of
    // 2e-5, the Reynolds number is 4 * 0.004 / 2e-5 = 800.
    const double reynolds =
        channel.open > 0.0 && channel.viscosity > 0.0
            ? std::abs(massVelocity) / channel.open * channel.hydraulic / channel.viscosity
            : 0.0;
    // Still air must not come here, since `x` would divide by zero. With the Reynolds number 800,
    // a diameter of 0.004 m, a length of 0.05 m and a Prandtl number of 0.7, x is about 0.022 and
    // the Nusselt number about 8.9.
    if (reynolds > 0.0 && channel.length > 0.0 && channel.prandtl > 0.0)
    {
        const double x = channel.length / (channel.hydraulic * reynolds * channel.prandtl);
        nusselt += 0.024 * std::pow(x, -1.14) /
                   (1.0 + 0.0358 * std::pow(channel.prandtl, 0.17) * std::pow(x, -0.64));
    }
    return nusselt * channel.conductivity / channel.hydraulic;
}

// Resolves the sources of each link to cells once, and sums up the ordinary inflows that Update
// mixes the linked ones with.
TLinkedFlows::TLinkedFlows(const TBlockModel& model, const TBlockGeometry& geometry,
                           const TFacePatches& patches)
    : m_model(model), m_geometry(geometry), m_patches(patches), m_linked(model.linkedSources)
{
    if (m_linked.empty())
        return;
    // Sources that serve as a link's outlet are marked to be left out of the base sums: Update
    // adds them at their changing supply temperature, and they would otherwise count twice.
    std::vector<char> outlet(model.massSources.size(), 0);
    for (const TLinkedSource& linked : m_linked)
    {
        TLinkedCells cells;
        for (std::size_t s : linked.outletSources)
            if (s < model.massSources.size())
            {
                outlet[s] = 1;
                const auto parts = MassParts(model, geometry, model.massSources[s]);
                cells.outlet.insert(cells.outlet.end(), parts.begin(), parts.end());
            }
        for (std::size_t s : linked.inletSources)
            if (s < model.massSources.size())
            {
                const auto parts = MassParts(model, geometry, model.massSources[s]);
                cells.inlet.insert(cells.inlet.end(), parts.begin(), parts.end());
            }
        m_cells.push_back(std::move(cells));
    }
    m_state.assign(m_linked.size(), {});
    // A zero pair adds nothing to the mix, so a link without a remote return needs no special
    // case.
    m_remote.assign(m_linked.size(), {0.0, 0.0});
    m_baseMass.assign(model.CellCount(), 0.0);
    m_baseHeat.assign(model.CellCount(), 0.0);
    for (std::size_t s = 0; s < model.massSources.size(); ++s)
    {
        const TMassSource& source = model.massSources[s];
        // Sources that draw air are left out too, because air leaving a cell has no say in the
        // temperature of the air supplied to it.
        if (outlet[s] || !(source.mass > 0.0))
            continue;
        for (const auto& [cell, part] : MassParts(model, geometry, source))
        {
            m_baseMass[cell] += part;
            m_baseHeat[cell] += part * source.temperature;
        }
    }
}

// Sums the mass flow through a patch, and that flow times the temperature of the cells behind it,
// over the faces where the air goes the way asked for: out of the block, or in when `into` is set.
// An unknown patch gives zeros.
template <typename Real>
std::pair<double, double> TLinkedFlows::PatchFlow(int patch, const TFaceFlows& flows,
                                                  const std::vector<Real>& t, bool into) const
{
    double mass = 0.0, heat = 0.0;
    if (patch < 0 || static_cast<std::size_t>(patch) >= m_model.patches.size())
        return {mass, heat};
    const TPatch& p = m_model.patches[patch];
    const std::array<int, 3>& n = m_geometry.n;
    const int a = FaceAxis(p.face);
    const bool high = FaceIsHigh(p.face);
    TCellBox box = p.cells;
    // Whatever depth the patch's box has, just the layer of cells along the block's boundary is
    // visited.
    box.lo[a] = high ? n[a] - 1 : 0;
    box.hi[a] = box.lo[a] + 1;
    for (int k = std::max(box.lo[2], 0); k < std::min(box.hi[2], n[2]); ++k)
        for (int j = std::max(box.lo[1], 0); j < std::min(box.hi[1], n[1]); ++j)
            for (int i = std::max(box.lo[0], 0); i < std::min(box.hi[0], n[0]); ++i)
            {
                // The box may hold faces that another patch has taken; those are left to that
                // patch.
                if (m_patches.At(p.face, i, j, k) != patch)
                    continue;
                std::array<int, 3> face{i, j, k};
                face[a] = high ? n[a] : 0;
                const double m = flows.mass[a][FaceIndex(n, a, face[0], face[1], face[2])];
                // Flows count as positive along the axis, so air leaves through a high face with m
                // > 0 and through a low one with m < 0. A flow of -0.02 at a low face is 0.02 out,
                // or -0.02 and so skipped when `into` is set.
                const double out = (high ? m : -m) * (into ? -1.0 : 1.0);
                if (out <= 0.0)
                    continue;
                mass += out;
                heat += out * static_cast<double>(t[m_model.Index(i, j, k)]);
            }
    return {mass, heat};
}

// Returns the mass drawn and that mass times its temperature, in the form SetRemoteReturn takes.
// The two are kept apart so that they can be added to others before dividing; a negative patch
// means none.
template <typename Real>
std::pair<double, double> TLinkedFlows::Drawn(const std::vector<std::size_t>& sources, int patch,
                                              const std::vector<Real>& t,
                                              const TFaceFlows& flows) const
{
    double drawn = 0.0, carried = 0.0;
    for (const std::size_t s : sources)
        if (s < m_model.massSources.size())
            for (const auto& [cell, part] : MassParts(m_model, m_geometry, m_model.massSources[s]))
            {
                drawn += part;
                carried += part * static_cast<double>(t[cell]);
            }
    if (patch >= 0)
    {
        const auto [m, h] = PatchFlow(patch, flows, t, false);
        drawn += m;
        carried += h;
    }
    return {drawn, carried};
}

template std::pair<double, double> TLinkedFlows::Drawn(const std::vector<std::size_t>&, int,
                                                       const std::vector<float>&,
                                                       const TFaceFlows&) const;
template std::pair<double, double> TLinkedFlows::Drawn(const std::vector<std::size_t>&, int,
                                                       const std::vector<double>&,
                                                       const TFaceFlows&) const;

// The pair stays in force for every later Update until it is set again; an index beyond the links
// is ignored.
void TLinkedFlows::SetRemoteReturn(std::size_t linked, double mass, double carried)
{
    if (linked < m_remote.size())
        m_remote[linked] = {mass, carried};
}

// For each link, mixes the air it draws, derives the supply temperature from it, and writes that
// to the outlet's cells or patch. The new temperatures reach the return again only through `t`, so
// the loop closes over repeated calls.
template <typename Real>
void TLinkedFlows::Update(const std::vector<Real>& t, const TFaceFlows& flows,
                          std::vector<double>& inTemperature, std::vector<double>& patchTemperature)
{
    if (m_linked.empty())
        return;
    std::vector<double> mass = m_baseMass, heat = m_baseHeat;
    bool anyOutletCells = false;
    for (std::size_t l = 0; l < m_linked.size(); ++l)
    {
        const TLinkedSource& linked = m_linked[l];
        // The remote return joins the link's own inlets before the mean is taken: 0.01 kg/s at 30
        // and 0.03 kg/s at 50 give (0.3 + 1.5) / 0.04 = 45.
        double drawn = m_remote[l].first, carried = m_remote[l].second;
        for (const auto& [cell, part] : m_cells[l].inlet)
        {
            drawn += part;
            carried += part * static_cast<double>(t[cell]);
        }
        for (int patch : linked.inletPatches)
        {
            const auto [m, h] = PatchFlow(patch, flows, t, false);
            drawn += m;
            carried += h;
        }
        TState& state = m_state[l];
        // With nothing drawn there is no mean to take, and the reference temperature stands in for
        // it.
        state.returned = drawn > 0.0 ? carried / drawn : linked.returnReference;
        state.supplied = linked.SupplyTemperature(state.returned);
        state.added = 0.0;
        const double rise = state.supplied - state.returned;
        for (const auto& [cell, part] : m_cells[l].outlet)
        {
            mass[cell] += part;
            heat[cell] += part * state.supplied;
            // The heat is that of the supplied flow over the rise from return to supply; it is
            // negative when the link cools.
            state.added += part * m_model.MaterialOf(cell).heatCapacity * rise;
            anyOutletCells = true;
        }
        if (linked.outletPatch >= 0 &&
            static_cast<std::size_t>(linked.outletPatch) < patchTemperature.size())
        {
            patchTemperature[linked.outletPatch] = state.supplied;
            // Just the mass entering is used: the air comes in at the supply temperature, so the
            // sum made with the cells' temperatures has no meaning here.
            const auto [m, h] = PatchFlow(linked.outletPatch, flows, t, true);
            (void)h;
            state.added += m * m_model.materials[0].heatCapacity * rise;
        }
    }
    // Cells fed by several sources get the mean weighted by mass: 0.01 kg/s at 20 and 0.03 kg/s at
    // 40 give 35. Cells without inflow keep their value, and with no outlet cells at all the whole
    // array is left alone.
    if (anyOutletCells && inTemperature.size() == mass.size())
        for (std::size_t cell = 0; cell < mass.size(); ++cell)
            if (mass[cell] > 0.0)
                inTemperature[cell] = heat[cell] / mass[cell];
}

template void TLinkedFlows::Update(const std::vector<float>&, const TFaceFlows&,
                                   std::vector<double>&, std::vector<double>&);
template void TLinkedFlows::Update(const std::vector<double>&, const TFaceFlows&,
                                   std::vector<double>&, std::vector<double>&);

double TLinkedFlows::Added() const
{
    double added = 0.0;
    for (const TState& state : m_state)
        added += state.added;
    return added;
}

// A link that also has an outlet patch is left out with its whole heat, the share of its cells
// included, as AddedByPatch reports it. This keeps the heat from being counted twice.
double TLinkedFlows::AddedBySources() const
{
    double added = 0.0;
    for (std::size_t l = 0; l < m_linked.size(); ++l)
        if (m_linked[l].outletPatch < 0)
            added += m_state[l].added;
    return added;
}

// The test for patch >= 0 matters because a negative number means no patch: without it, -1 would
// match the links that have none.
double TLinkedFlows::AddedByPatch(int patch) const
{
    double added = 0.0;
    for (std::size_t l = 0; l < m_linked.size(); ++l)
        if (m_linked[l].outletPatch == patch && patch >= 0)
            added += m_state[l].added;
    return added;
}

} // namespace solver
