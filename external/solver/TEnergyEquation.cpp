// Assembly and solution of the steady energy equation.
#include "external/solver/TEnergyEquation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace solver
{
namespace
{

/// Coupling of a cell to its neighbour across a face with diffusion conductance d and flow
/// f (heat capacity flow, positive into the cell): the hybrid coefficient.
double Hybrid(double d, double fIn) { return std::max({fIn, d + 0.5 * fIn, 0.0}); }

} // namespace

template <typename Real>
TEnergyEquation<Real>::TEnergyEquation(const TBlockModel& model)
    : m_model(model), m_geometry(model), m_patches(model), m_plates(model),
      m_networks(model, m_geometry), m_linkedFlows(model, m_geometry, m_patches),
      m_patchTemperature(model.patches.size(), std::numeric_limits<double>::quiet_NaN())
{
    const std::array<int, 3>& n = m_geometry.n;
    m_system.Resize(n[0], n[1], n[2]);
    m_exact.Resize(n[0], n[1], n[2]);
    for (const TVolumeSource& source : model.volumeSources)
        m_timed = m_timed || !source.timeTable.points.empty();
    for (const TSurfaceSource& source : model.surfaceSources)
        m_timed = m_timed || !source.timeTable.points.empty();
    SpreadSources(0.0);
    m_dependent = DependentSources(model, m_geometry);
    m_mass = CellMassSources(model, m_geometry);
    for (const TThermoelectric& cooler : model.coolers)
    {
        // The rows of cells just outside the box's two faces, each cell by its face area.
        TCoolerCells cells;
        const int a = cooler.axis, u = (a + 1) % 3, v = (a + 2) % 3;
        const std::array<int, 3>& n = m_geometry.n;
        const int above = cooler.cells.hi[a], below = cooler.cells.lo[a] - 1;
        for (const bool high : {true, false})
        {
            const int row = high ? above : below;
            auto& list = high == cooler.coldHigh ? cells.cold : cells.hot;
            if (row < 0 || row >= n[a])
                continue;
            double total = 0.0;
            for (int j = std::max(cooler.cells.lo[v], 0); j < std::min(cooler.cells.hi[v], n[v]); ++j)
                for (int i = std::max(cooler.cells.lo[u], 0); i < std::min(cooler.cells.hi[u], n[u]); ++i)
                {
                    std::array<int, 3> c{};
                    c[a] = row;
                    c[u] = i;
                    c[v] = j;
                    const double area = m_geometry.width[u][i] * m_geometry.width[v][j];
                    list.emplace_back(model.Index(c[0], c[1], c[2]), area);
                    total += area;
                }
            for (auto& [cell, share] : list)
                share /= total;
        }
        // A cooler with a face on the block's boundary has nothing there to pump from or
        // into: it stays idle rather than pumping against a side it cannot see.
        if (cells.cold.empty() || cells.hot.empty())
            cells = {};
        m_coolerCells.push_back(std::move(cells));
        // A cooler holding its cold side starts from its given current, else from half the
        // current of most cooling.
        double current = cooler.current;
        if (cooler.coldSideDrive && !(current > 0.0) && cooler.resistance > 0.0)
            current = 0.5 * cooler.seebeck * cooler.coldTarget / cooler.resistance;
        m_coolerCurrent.push_back(current);
        // The cells of its box: each at its place from the hot face (0) to the cold one (1).
        if (m_coolerBox.empty())
            m_coolerBox.assign(model.CellCount(), {-1, 0.0});
        const TCellBox& box = cooler.cells;
        const int count = box.hi[a] - box.lo[a];
        for (int k = std::max(box.lo[2], 0); k < std::min(box.hi[2], n[2]); ++k)
            for (int j = std::max(box.lo[1], 0); j < std::min(box.hi[1], n[1]); ++j)
                for (int i = std::max(box.lo[0], 0); i < std::min(box.hi[0], n[0]); ++i)
                {
                    const std::array<int, 3> c{i, j, k};
                    const double along = (c[a] - box.lo[a] + 0.5) / std::max(count, 1);
                    m_coolerBox[model.Index(i, j, k)] = {static_cast<int>(m_coolerCells.size() - 1),
                                                         cooler.coldHigh ? along : 1.0 - along};
                }
    }
    for (std::size_t box = 0; box < model.phaseChanges.size(); ++box)
    {
        const TPhaseChange& phase = model.phaseChanges[box];
        const TCellBox& c = phase.cells;
        const std::array<int, 3>& n = m_geometry.n;
        for (int k = std::max(c.lo[2], 0); k < std::min(c.hi[2], n[2]); ++k)
            for (int j = std::max(c.lo[1], 0); j < std::min(c.hi[1], n[1]); ++j)
                for (int i = std::max(c.lo[0], 0); i < std::min(c.hi[0], n[0]); ++i)
                {
                    const std::size_t cell = model.Index(i, j, k);
                    const TMaterial& material = model.MaterialOf(cell);
                    const double range = std::max(phase.range, 1e-6);
                    m_phaseCells.push_back({cell, box, material.density * m_geometry.Volume(i, j, k),
                                            material.heatCapacity, phase.latent,
                                            phase.melting - 0.5 * range, range});
                }
    }
    m_melted.assign(m_phaseCells.size(), 0.0);
    m_meltedBefore = m_melted;
    if (model.radiation.on)
    {
        m_radiation = std::make_unique<TRadiationExchange>(model, m_geometry, m_plates);
        if (m_radiation->Count() == 0)
            m_radiation.reset();
    }
}

template <typename Real> void TEnergyEquation<Real>::SpreadSources(double time)
{
    const std::array<int, 3>& n = m_geometry.n;
    m_sources.assign(m_model.CellCount(), 0.0);
    for (const TVolumeSource& source : m_model.volumeSources)
    {
        if (!source.powerTable.points.empty())
            continue; // follows the temperature: AssembleDependentSources
        const double power =
            source.timeTable.points.empty() ? source.power : source.timeTable.At(time);
        double volume = 0.0;
        const TCellBox& box = source.cells;
        const auto each = [&](auto&& action)
        {
            for (int k = std::max(box.lo[2], 0); k < std::min(box.hi[2], n[2]); ++k)
                for (int j = std::max(box.lo[1], 0); j < std::min(box.hi[1], n[1]); ++j)
                    for (int i = std::max(box.lo[0], 0); i < std::min(box.hi[0], n[0]); ++i)
                        action(i, j, k);
        };
        each([&](int i, int j, int k) { volume += m_geometry.Volume(i, j, k); });
        if (volume > 0.0)
            each([&](int i, int j, int k)
                 { m_sources[m_model.Index(i, j, k)] += power * m_geometry.Volume(i, j, k) / volume; });
    }
    for (const TSurfaceSource& source : m_model.surfaceSources)
    {
        if (!source.powerTable.points.empty())
            continue;
        const double power =
            source.timeTable.points.empty() ? source.power : source.timeTable.At(time);
        for (const auto& [cell, share] : SurfaceSourceCells(m_model, m_geometry, source))
            m_sources[cell] += power * share;
    }
}

template <typename Real> void TEnergyEquation<Real>::SetTime(double time)
{
    if (m_timed)
        SpreadSources(time);
    m_networks.SetTime(time);
}

template <typename Real> std::vector<double> TEnergyEquation<Real>::Capacities() const
{
    const std::array<int, 3>& n = m_geometry.n;
    std::vector<double> capacity(m_model.CellCount(), 0.0);
    for (int k = 0; k < n[2]; ++k)
        for (int j = 0; j < n[1]; ++j)
            for (int i = 0; i < n[0]; ++i)
            {
                const std::size_t p = m_model.Index(i, j, k);
                const TMaterial& material = m_model.MaterialOf(p);
                capacity[p] = material.density * material.heatCapacity * m_geometry.Volume(i, j, k);
            }
    return capacity;
}

template <typename Real>
void TEnergyEquation<Real>::AssembleDependentSources(const std::vector<Real>& t)
{
    if (m_dependent.empty())
        return;
    m_sourceHeat.assign(m_model.CellCount(), 0.0);
    m_sourceCentre.assign(m_model.CellCount(), 0.0);
    const double ambient = m_model.ambient;
    for (const TDependentSource& source : m_dependent)
    {
        // Each cell takes its share of P(mean) + P'(mean) (T - T*), T* its temperature of
        // this assembly: once the passes settle the power is the table's at the mean, spread
        // as the source spreads it. A power falling with the temperature goes into the centre
        // coefficient, which keeps the passes from overshooting.
        const double mean = source.MeanTemperature(t);
        const double power = source.power.At(mean);
        const double slope = std::min(source.Slope(mean), 0.0);
        for (const auto& [cell, share] : source.cells)
        {
            m_sourceHeat[cell] += share * (power - slope * (t[cell] - ambient));
            m_sourceCentre[cell] -= share * slope;
        }
    }
}

template <typename Real>
typename TEnergyEquation<Real>::TCoolerHeat
TEnergyEquation<Real>::CoolerHeat(std::size_t cooler, const std::vector<Real>& t) const
{
    const TThermoelectric& c = m_model.coolers[cooler];
    const TCoolerCells& cells = m_coolerCells[cooler];
    TCoolerHeat heat;
    if (cells.cold.empty())
        return heat;
    for (const auto& [cell, share] : cells.cold)
        heat.cold += share * t[cell];
    for (const auto& [cell, share] : cells.hot)
        heat.hot += share * t[cell];
    // A voltage drives the current against the couples' Seebeck voltage.
    const double current = heat.current =
        c.voltageDrive ? (c.voltage - c.seebeck * (heat.hot - heat.cold)) / c.resistance
                       : m_coolerCurrent[cooler];
    const double joule = current * current * c.resistance;
    const double back = c.conductance * (heat.hot - heat.cold);
    heat.coldHeat = c.seebeck * current * heat.cold - 0.5 * joule - back;
    heat.hotHeat = c.seebeck * current * heat.hot + 0.5 * joule - back;
    return heat;
}

template <typename Real> void TEnergyEquation<Real>::AssemblePhase(const std::vector<Real>& t)
{
    m_phaseLatent.clear();
    m_phaseLatentSource.clear();
    if (m_phaseCells.empty())
        return;
    if (!m_phaseStarted)
        SetPhaseFrom(std::vector<double>(t.begin(), t.end()));
    if (!m_timeStep.Active())
        return;
    m_phaseLatent.assign(m_model.CellCount(), 0.0);
    m_phaseLatentSource.assign(m_model.CellCount(), 0.0);
    // The latent heat of the step, m L (f - f0) / dt, with f = f* + F' (T - T*(f*)) about the
    // melted share f* of the last pass (F' the share's slope inside the melting range).
    for (std::size_t p = 0; p < m_phaseCells.size(); ++p)
    {
        const TPhaseCell& c = m_phaseCells[p];
        const double rate = c.mass * c.latent / m_timeStep.step;
        const double f = m_melted[p];
        const double slope = f > 0.0 && f < 1.0 ? 1.0 / c.range : 0.0;
        const double melting = c.low + f * c.range;
        m_phaseLatent[c.cell] += rate * slope;
        m_phaseLatentSource[c.cell] +=
            rate * slope * (melting - m_model.ambient) - rate * (f - m_meltedBefore[p]);
    }
}

template <typename Real> void TEnergyEquation<Real>::SetTimeStep(TTimeStepTerm term)
{
    m_timeStep = std::move(term);
    // A step starts from the melted shares where the last one ended.
    if (!m_phaseCells.empty() && m_timeStep.Active())
    {
        if (!m_phaseStarted)
            SetPhaseFrom(m_timeStep.previous);
        m_meltedBefore = m_melted;
    }
}

template <typename Real> void TEnergyEquation<Real>::SetPhaseFrom(const std::vector<double>& t)
{
    for (std::size_t p = 0; p < m_phaseCells.size(); ++p)
    {
        const TPhaseCell& c = m_phaseCells[p];
        m_melted[p] = std::clamp((t[c.cell] - c.low) / c.range, 0.0, 1.0);
    }
    m_phaseStarted = true;
}

template <typename Real> double TEnergyEquation<Real>::UpdatePhase(const std::vector<double>& t)
{
    if (m_phaseCells.empty())
        return 0.0;
    if (!m_timeStep.Active())
    {
        // Steady: no heat is stored, the temperatures alone say what has melted.
        SetPhaseFrom(t);
        return 0.0;
    }
    double largest = 0.0;
    for (std::size_t p = 0; p < m_phaseCells.size(); ++p)
    {
        const TPhaseCell& c = m_phaseCells[p];
        const double f = m_melted[p];
        const double melting = c.low + f * c.range; // where f is the temperatures' share
        // Inside the range the solve's own linearisation holds; at either end the heat the
        // cell took beyond the range's temperature turns into (or comes out of) latent heat.
        const double slope = f > 0.0 && f < 1.0 ? 1.0 / c.range
                                                : (c.latent > 0.0 ? c.capacity / c.latent : 0.0);
        double next = std::clamp(f + slope * (t[c.cell] - melting), 0.0, 1.0);
        if (!(c.latent > 0.0))
            next = std::clamp((t[c.cell] - c.low) / c.range, 0.0, 1.0);
        largest = std::max(largest, std::fabs(next - f));
        m_melted[p] = next;
    }
    return largest;
}

template <typename Real> double TEnergyEquation<Real>::MeltedFraction(std::size_t box) const
{
    double volume = 0.0, melted = 0.0;
    for (std::size_t p = 0; p < m_phaseCells.size(); ++p)
        if (m_phaseCells[p].box == box)
        {
            volume += m_phaseCells[p].mass;
            melted += m_phaseCells[p].mass * m_melted[p];
        }
    return volume > 0.0 ? melted / volume : 0.0;
}

template <typename Real>
double TEnergyEquation<Real>::ColdSideCurrent(const TThermoelectric& c,
                                              const TCoolerHeat& now) const
{
    // The smaller root of R / 2 I^2 - alpha Tt I + (Qc + K (Th - Tt)) = 0: the cold side at
    // its target takes what it takes now. Where no current takes that much, the one of most
    // cooling.
    const double target = c.coldTarget;
    const double most = c.seebeck * target / c.resistance;
    const double top = c.maxCurrent > 0.0 ? std::min(c.maxCurrent, most) : most;
    const double b = c.seebeck * target;
    const double rest = now.coldHeat + c.conductance * (now.hot - target);
    const double discriminant = b * b - 2.0 * c.resistance * rest;
    const double current = discriminant > 0.0 ? (b - std::sqrt(discriminant)) / c.resistance : most;
    return std::clamp(current, 0.0, top);
}

template <typename Real> void TEnergyEquation<Real>::AssembleCoolers(const std::vector<Real>& t)
{
    if (m_coolerCells.empty())
        return;
    m_coolerFaces.resize(m_coolerCells.size());
    m_coolerHeat.assign(m_model.CellCount(), 0.0);
    m_coolerCentre.assign(m_model.CellCount(), 0.0);
    const double ambient = m_model.ambient;
    for (std::size_t k = 0; k < m_coolerCells.size(); ++k)
    {
        const TThermoelectric& c = m_model.coolers[k];
        if (c.coldSideDrive)
            m_coolerCurrent[k] = ColdSideCurrent(c, CoolerHeat(k, t));
        const TCoolerHeat heat = CoolerHeat(k, t);
        m_coolerFaces[k] = {heat.hot, heat.cold};
        // Each side's heat follows the mean of its cells: each cell takes its share of the
        // slope that takes heat away as they warm into its centre coefficient, as if the
        // side moved as one (a cell's own share of the mean alone would leave the rest of the
        // slope lagged, and that swings the passes apart where the cooler outweighs the
        // conduction round it); what moves apart is lagged.
        // Driven by a voltage, the current falls as the sides move apart (dI / dTc = alpha /
        // R = -dI / dTh): Qc rises by K + alpha^2 Tc / R a kelvin of Tc, Qh falls by K + alpha^2
        // Th / R a kelvin of Th.
        const double driven = c.voltageDrive ? c.seebeck * c.seebeck / c.resistance : 0.0;
        const double coldSlope = c.voltageDrive ? c.conductance + driven * heat.cold
                                                : c.seebeck * heat.current + c.conductance;
        const double hotSlope = c.voltageDrive ? -(c.conductance + driven * heat.hot)
                                               : c.seebeck * heat.current - c.conductance;
        for (const auto& [cell, share] : m_coolerCells[k].cold)
        {
            const double centre = share * std::max(coldSlope, 0.0);
            m_coolerCentre[cell] += centre;
            m_coolerHeat[cell] += -share * heat.coldHeat + centre * (t[cell] - ambient);
        }
        for (const auto& [cell, share] : m_coolerCells[k].hot)
        {
            const double centre = share * std::max(-hotSlope, 0.0);
            m_coolerCentre[cell] += centre;
            m_coolerHeat[cell] += share * heat.hotHeat + centre * (t[cell] - ambient);
        }
    }
}

template <typename Real>
void TEnergyEquation<Real>::AddMassSources(std::size_t p, const TFaceFlows* flows, double& aP,
                                           double& b)
{
    if (!flows || m_mass.Empty() || (m_mass.in[p] == 0.0 && m_mass.out[p] == 0.0))
        return;
    // Fluid comes in at its source's temperature, and leaves at the cell's.
    const double cp = m_model.MaterialOf(p).heatCapacity;
    const double centre = m_mass.out[p] * cp, outer = m_mass.in[p] * cp;
    aP += centre;
    b += outer * (m_mass.inTemperature[p] - m_model.ambient);
    m_links.push_back({p, kMassSourceLink, centre, outer, m_mass.inTemperature[p]});
}

template <typename Real>
double TEnergyEquation<Real>::Conductivity(std::size_t cell, int axis, double t) const
{
    const double k = m_model.MaterialOf(cell).conductivity[axis].At(t);
    return m_eddy ? k + (*m_eddy)[cell] : k;
}

template <typename Real>
double TEnergyEquation<Real>::WallConductivity(std::size_t cell, int axis, double t) const
{
    if (m_wall && m_model.MaterialOf(cell).fluid)
        return (*m_wall)[cell];
    return m_model.MaterialOf(cell).conductivity[axis].At(t);
}

template <typename Real> bool TEnergyEquation<Real>::IsFixed(std::size_t cell) const
{
    return cell < m_fixed.size() && !std::isnan(m_fixed[cell]);
}

template <typename Real> std::vector<Real> TEnergyEquation<Real>::Start() const
{
    const std::vector<double> start = m_model.StartTemperatures();
    return std::vector<Real>(start.begin(), start.end());
}

template <typename Real> void TEnergyEquation<Real>::AssembleRadiation(const std::vector<Real>& t)
{
    m_radiation->Update(std::vector<double>(t.begin(), t.end()), m_model.ambient, m_radiationHeat,
                        m_radiationCentre,
                        [&](std::size_t cell, int axis)
                        {
                            // As a wall's link takes the half cell before it.
                            return m_wall && m_model.MaterialOf(cell).fluid
                                       ? WallConductivity(cell, axis, t[cell])
                                       : Conductivity(cell, axis, t[cell]);
                        });
}

template <typename Real> double TEnergyEquation<Real>::CoolerHeld(std::size_t cell) const
{
    if (m_coolerBox.empty() || m_coolerBox[cell].first < 0)
        return 0.0;
    const auto [cooler, place] = m_coolerBox[cell];
    const auto [hot, cold] = m_coolerFaces[cooler];
    return m_coolerCells[cooler].cold.empty() ? 0.0 : hot + place * (cold - hot) - m_model.ambient;
}

template <typename Real>
inline void TEnergyEquation<Real>::AssemblePatchFace(const std::vector<Real>& t, std::size_t p,
                                                     const std::array<int, 3>& c, int a, int side,
                                                     double area, double rP, double mass,
                                                     double& aP, double& b)
{
    const int patchIndex = m_patches.At(static_cast<EFace>(2 * a + side), c[0], c[1], c[2]);
    if (patchIndex < 0)
        return;
    const TMaterial& material = m_model.MaterialOf(p);
    const TPatch& patch = m_model.patches[patchIndex];
    double centre = 0.0, outer = 0.0, temperature = patch.ambient;
    if (!std::isnan(m_patchTemperature[patchIndex]))
        temperature = m_patchTemperature[patchIndex];
    const auto rWall = [&]
    {
        if (!m_wall || !material.fluid)
            return rP;
        const double kW = WallConductivity(p, a, t[p]);
        return kW > 0.0 ? 0.5 * m_geometry.width[a][c[a]] / kW
                        : std::numeric_limits<double>::infinity();
    };
    switch (patch.kind)
    {
    case EPatchKind::Temperature:
        centre = outer = area / rWall();
        temperature = patch.value;
        break;
    case EPatchKind::HeatTransfer:
        if (patch.value > 0.0)
            centre = outer = area / (rWall() + 1.0 / patch.value);
        break;
    case EPatchKind::Flux:
        b += patch.value * area;
        m_fluxInput[patchIndex] += patch.value * area;
        break;
    case EPatchKind::Opening:
    case EPatchKind::FixedFlow:
    {
        const double cp = material.fluid ? material.heatCapacity : 0.0;
        const double fIn = (side ? -mass : mass) * cp;
        outer = Hybrid(area / rP, fIn);
        centre = outer - fIn;
        break;
    }
    case EPatchKind::Symmetry:
        break;
    }
    if (centre != 0.0 || outer != 0.0)
    {
        aP += centre;
        b += outer * (temperature - m_model.ambient);
        m_links.push_back({p, patchIndex, centre, outer, temperature});
    }
}

template <typename Real>
void TEnergyEquation<Real>::Assemble(const std::vector<Real>& t, const TFaceFlows* flows)
{
    const std::array<int, 3>& n = m_geometry.n;
    m_links.clear();
    m_heldLinks.clear();
    m_fluxInput.assign(m_model.patches.size(), 0.0);
    const double inf = std::numeric_limits<double>::infinity();
    const double ambient = m_model.ambient;
    AssembleDependentSources(t);
    if (m_radiation)
        AssembleRadiation(t);
    AssembleCoolers(t);
    AssemblePhase(t);
    if (!m_networks.Empty())
        m_networks.Assemble(
            t, ambient,
            [&](std::size_t cell, int axis) { return WallConductivity(cell, axis, t[cell]); },
            flows);
    if (flows && !m_linkedFlows.Empty())
        m_linkedFlows.Update(t, *flows, m_mass.inTemperature, m_patchTemperature);
    for (int k = 0; k < n[2]; ++k)
        for (int j = 0; j < n[1]; ++j)
            for (int i = 0; i < n[0]; ++i)
            {
                const std::array<int, 3> c{i, j, k};
                const std::size_t p = m_model.Index(i, j, k);
                if (IsFixed(p))
                {
                    m_system.Fix(p, static_cast<Real>(m_fixed[p] - ambient));
                    m_exact.Fix(p, m_fixed[p] - ambient);
                    continue;
                }
                // A network's box stands at its junction's temperature.
                if (const int network = m_networks.NetworkOf(p); network >= 0)
                {
                    const double junction = m_networks.Junction(network) - ambient;
                    m_system.Fix(p, static_cast<Real>(junction));
                    m_exact.Fix(p, junction);
                    continue;
                }
                const TMaterial& material = m_model.MaterialOf(p);
                double aP = 0.0, b = m_sources[p];
                if (!m_dependent.empty())
                {
                    aP += m_sourceCentre[p];
                    b += m_sourceHeat[p];
                }
                AddMassSources(p, flows, aP, b);
                if (m_radiation)
                {
                    aP += m_radiationCentre[p];
                    b += m_radiationHeat[p];
                }
                if (!m_coolerCells.empty())
                {
                    aP += m_coolerCentre[p];
                    b += m_coolerHeat[p];
                }
                if (!m_networks.Empty())
                {
                    aP += m_networks.Centre()[p];
                    b += m_networks.Heat()[p];
                }
                const std::vector<double>& inflow = m_interface.inflow;
                const bool interface = p < inflow.size() && !std::isnan(inflow[p]);
                if (interface)
                    b += inflow[p];
                double nb[6] = {0, 0, 0, 0, 0, 0};
                for (int a = 0; a < 3; ++a)
                {
                    const double kP = Conductivity(p, a, t[p]);
                    const double rP = kP > 0.0 ? 0.5 * m_geometry.width[a][c[a]] / kP : inf;
                    const double area = m_geometry.Area(a, i, j, k);
                    for (int side = 0; side < 2; ++side)
                    {
                        std::array<int, 3> o = c;
                        o[a] += side ? 1 : -1;
                        std::array<int, 3> face = c;
                        face[a] += side;
                        const double mass =
                            flows ? flows->mass[a][FaceIndex(n, a, face[0], face[1], face[2])] : 0.0;
                        if (o[a] >= 0 && o[a] < n[a])
                        {
                            const std::size_t q = m_model.Index(o[0], o[1], o[2]);
                            const double kQ = Conductivity(q, a, t[q]);
                            double rQ = kQ > 0.0 ? 0.5 * m_geometry.width[a][o[a]] / kQ : inf;
                            const TMaterial& other = m_model.MaterialOf(q);
                            const bool plated = m_plates.At(a, face[0], face[1], face[2]) >= 0;
                            // Between a fluid and a wall (a solid, or a plate) the law of the
                            // wall sets the fluid's half cell.
                            double rHere = rP;
                            if (m_wall && material.fluid && (plated || !other.fluid))
                            {
                                const double kW = WallConductivity(p, a, t[p]);
                                rHere = kW > 0.0 ? 0.5 * m_geometry.width[a][c[a]] / kW : inf;
                            }
                            if (m_wall && other.fluid && (plated || !material.fluid))
                            {
                                const double kW = WallConductivity(q, a, t[q]);
                                rQ = kW > 0.0 ? 0.5 * m_geometry.width[a][o[a]] / kW : inf;
                            }
                            // A plate on the face adds its resistance through its
                            // thickness (none conducts: no heat crosses).
                            double rPlate = 0.0;
                            if (const int plate = m_plates.At(a, face[0], face[1], face[2]);
                                plate >= 0)
                            {
                                const TPlate& plateModel = m_model.plates[plate];
                                rPlate = plateModel.conductivity > 0.0
                                             ? plateModel.thickness / plateModel.conductivity
                                             : (plateModel.thickness > 0.0 ? inf : 0.0);
                            }
                            const double d = area / (rHere + rQ + rPlate);
                            const double cp = material.fluid && other.fluid
                                                  ? 0.5 * (material.heatCapacity + other.heatCapacity)
                                                  : 0.0;
                            const double fIn = (side ? -mass : mass) * cp;
                            const double coupling = Hybrid(d, fIn);
                            aP += coupling - fIn;
                            // A held neighbour goes into the source: the system stays
                            // symmetric where it was.
                            if (IsFixed(q))
                            {
                                m_heldLinks.push_back({p, q, coupling - fIn, coupling});
                                const bool covered = interface &&
                                                     q < m_interface.covered.size() &&
                                                     m_interface.covered[q];
                                b += covered ? (coupling - fIn) * (t[p] - ambient)
                                             : coupling * (m_fixed[q] - ambient);
                            }
                            else
                                nb[2 * a + side] = coupling;
                            continue;
                        }
                        AssemblePatchFace(t, p, c, a, side, area, rP, mass, aP, b);
                    }
                }
                if (m_timeStep.Active())
                {
                    // Backward Euler: the heat the cell takes up over the step.
                    const double stored = m_timeStep.capacity[p] / m_timeStep.step;
                    aP += stored;
                    b += stored * (m_timeStep.previous[p] - ambient);
                    if (!m_phaseLatent.empty())
                    {
                        aP += m_phaseLatent[p];
                        b += m_phaseLatentSource[p];
                    }
                }
                if (aP <= 0.0)
                {
                    // A cell that no heat can leave (no conduction, no flow out) is held rather
                    // than making the system singular: at the ambient, or a cooler's between
                    // the temperatures of its faces.
                    m_system.Fix(p, static_cast<Real>(CoolerHeld(p)));
                    m_exact.Fix(p, CoolerHeld(p));
                    continue;
                }
                m_system.SetRow(p, aP, nb, b);
                m_exact.SetRow(p, aP, nb, b);
            }
}

template <typename Real>
TSolveStats TEnergyEquation<Real>::SolveChange(std::vector<double>& t, double precision,
                                               const TFaceFlows* flows, bool settle)
{
    if (t.size() != m_model.CellCount())
        t = m_model.StartTemperatures();
    const bool tabulated = Tabulated();
    const bool lagging = settle && !m_networks.Empty();
    TSolveStats stats;
    std::vector<Real> rounded(t.size());
    std::vector<double> excess(t.size());
    for (int pass = 0; pass < 200; ++pass)
    {
        for (std::size_t i = 0; i < t.size(); ++i)
        {
            rounded[i] = static_cast<Real>(t[i]);
            excess[i] = t[i] - m_model.ambient;
        }
        Assemble(rounded, flows);
        double norm = 0.0;
        for (double b : m_exact.b)
            norm += b * b;
        const std::vector<Real> rightHand = m_system.b;
        (void)ResidualInto(m_system, m_exact, m_exact.b, excess);
        m_solver.Setup(m_system);
        // As Solve's passes: a later one is done once the residual is as small as the first
        // pass left it.
        const double absolute = pass > 0 ? precision * std::sqrt(norm) : 0.0;
        std::vector<Real> change(t.size(), Real(0));
        stats = m_solver.Solve(change, precision, 1000, absolute);
        m_system.b = rightHand;
        double largest = 0.0, lo = t.empty() ? 0.0 : t[0] + change[0], hi = lo;
        for (std::size_t i = 0; i < t.size(); ++i)
        {
            t[i] += change[i];
            largest = std::max(largest, std::abs(static_cast<double>(change[i])));
            lo = std::min(lo, t[i]);
            hi = std::max(hi, t[i]);
        }
        const double phase = UpdatePhase(t);
        const bool settled =
            !tabulated || (largest <= precision * std::max(hi - lo, 1.0) && phase <= 1e-9);
        if (settled && (!lagging || NetworksSettled(t, kNetworkSettling)))
            break;
    }
    return stats;
}

template <typename Real> bool TEnergyEquation<Real>::Tabulated() const
{
    bool tabulated = false;
    for (const TMaterial& material : m_model.materials)
        for (const TPropertyTable& table : material.conductivity)
            tabulated = tabulated || !table.IsConstant();
    return tabulated || !m_dependent.empty() || m_radiation != nullptr || !m_coolerCells.empty() ||
           (!m_phaseCells.empty() && m_timeStep.Active());
}

template <typename Real>
TSolveStats TEnergyEquation<Real>::Solve(std::vector<Real>& t, double precision,
                                         const TFaceFlows* flows)
{
    if (t.size() != m_model.CellCount())
        t = Start();
    // The networks and linked sources lag behind the cells: a solve on its own repeats until
    // they settle (the outer iterations of a flow do that for SolveChange).
    const bool tabulated = Tabulated() || !m_networks.Empty() || !m_linkedFlows.Empty();
    TSolveStats stats;
    for (int pass = 0; pass < 200; ++pass)
    {
        const std::vector<Real> before = t;
        Assemble(t, flows);
        m_solver.Setup(m_system);
        std::vector<Real> excess(t.size());
        for (std::size_t i = 0; i < t.size(); ++i)
            excess[i] = static_cast<Real>(static_cast<double>(t[i]) - m_model.ambient);
        // A later pass starts from the last one's temperatures, from a small residual: it is
        // done once the residual is as small as the first pass left it, not that much smaller.
        const double absolute = pass > 0 ? precision * m_solver.RightHandNorm() : 0.0;
        stats = m_solver.Solve(excess, precision, 1000, absolute);
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<Real>(excess[i] + m_model.ambient);
        const double phase = UpdatePhase(std::vector<double>(t.begin(), t.end()));
        if (!tabulated)
            break;
        double change = 0.0, lo = t.empty() ? 0.0 : t[0], hi = lo;
        for (std::size_t i = 0; i < t.size(); ++i)
        {
            change = std::max(change, std::abs(static_cast<double>(t[i]) - before[i]));
            lo = std::min(lo, static_cast<double>(t[i]));
            hi = std::max(hi, static_cast<double>(t[i]));
        }
        // A network's lagged share settles slowly where it joins many cells: the passes go on
        // until what the networks give their cells is their power.
        if (change <= precision * std::max(hi - lo, 1.0) && phase <= 1e-9 &&
            NetworksSettled(std::vector<double>(t.begin(), t.end()), precision))
            break;
    }
    return stats;
}

template <typename Real>
bool TEnergyEquation<Real>::NetworksSettled(const std::vector<double>& t, double precision) const
{
    const double power = m_networks.Power(), scale = m_networks.PowerScale();
    double given = 0.0;
    for (std::size_t c = 0; c < m_networks.Heat().size(); ++c)
        if (!IsFixed(c) && m_networks.NetworkOf(c) < 0)
            given += m_networks.Heat()[c] - m_networks.Centre()[c] * (t[c] - m_model.ambient);
    return std::abs(given - power) <= precision * scale;
}

template <typename Real>
double TEnergyEquation<Real>::LinkOutflow(const TBoundaryLink& link, const std::vector<Real>& t) const
{
    const double ambient = m_model.ambient;
    return link.centre * (t[link.cell] - ambient) - link.outer * (link.temperature - ambient);
}

template <typename Real>
TEnergyBalance TEnergyEquation<Real>::Balance(const std::vector<Real>& t) const
{
    TEnergyBalance balance;
    for (std::size_t c = 0; c < m_sources.size(); ++c)
        if (!IsFixed(c))
            balance.sources += m_sources[c];
    for (double s : m_fluxInput)
        balance.sources += s;
    // The sources that follow the temperature, as linearised in the last assembly.
    for (std::size_t c = 0; c < m_sourceHeat.size(); ++c)
        if (!IsFixed(c))
            balance.sources += m_sourceHeat[c] - m_sourceCentre[c] * (t[c] - m_model.ambient);
    for (const TBoundaryLink& link : m_links)
        balance.outflow += LinkOutflow(link, t);
    // The coolers' electric power: what they give to their hot sides beyond what they take.
    for (std::size_t c = 0; c < m_coolerHeat.size(); ++c)
        if (!IsFixed(c))
            balance.sources += m_coolerHeat[c] - m_coolerCentre[c] * (t[c] - m_model.ambient);
    // What the networks give their cells (their junctions' power once the passes settle).
    for (std::size_t c = 0; c < m_networks.Heat().size(); ++c)
        if (!IsFixed(c) && m_networks.NetworkOf(c) < 0)
            balance.sources += m_networks.Heat()[c] - m_networks.Centre()[c] * (t[c] - m_model.ambient);
    // What linked flow sources add to the air they return, which their flow carries.
    balance.sources += m_linkedFlows.Added();
    balance.outflow += m_linkedFlows.Added();
    for (std::size_t c = 0; c < m_radiationHeat.size(); ++c)
        if (!IsFixed(c))
            balance.radiation -= m_radiationHeat[c] - m_radiationCentre[c] * (t[c] - m_model.ambient);
    if (m_timeStep.Active())
    {
        for (std::size_t c = 0; c < t.size(); ++c)
            if (!IsFixed(c))
                balance.stored += m_timeStep.capacity[c] / m_timeStep.step *
                                  (static_cast<double>(t[c]) - m_timeStep.previous[c]);
        // The latent heat, as the melted shares stand after the solve: the last assembly's
        // linearisation is m L / (dt range) a kelvin, so large in a narrow melting range that
        // temperatures rounded to single precision would book a share of the step's heat
        // that no cell took up.
        for (std::size_t p = 0; p < m_phaseCells.size(); ++p)
            if (const TPhaseCell& cell = m_phaseCells[p]; !IsFixed(cell.cell))
                balance.stored +=
                    cell.mass * cell.latent * (m_melted[p] - m_meltedBefore[p]) / m_timeStep.step;
    }
    return balance;
}

template <typename Real>
double TEnergyEquation<Real>::PatchOutflow(int patch, const std::vector<Real>& t) const
{
    double outflow = 0.0;
    for (const TBoundaryLink& link : m_links)
        if (link.patch == patch)
            outflow += LinkOutflow(link, t);
    // What a flux patch gives in is booked once, among the sources.
    return outflow + m_linkedFlows.AddedByPatch(patch);
}

template <typename Real>
double TEnergyEquation<Real>::MassSourceOutflow(const std::vector<Real>& t) const
{
    double outflow = 0.0;
    for (const TBoundaryLink& link : m_links)
        if (link.patch == kMassSourceLink)
            outflow += LinkOutflow(link, t);
    return outflow + m_linkedFlows.AddedBySources();
}

template class TEnergyEquation<float>;
template class TEnergyEquation<double>;

} // namespace solver
