/*
 * Wraps the solvers so that a run loop can drive them: a step hands the precision down, lets the
 * solver make its pass or passes, and turns the residuals into a convergence verdict. The nested
 * steppers keep the block list beside the solver, and one index addresses a block's model in the
 * first and its solution in the second. Balances and device results are read from the energy
 * equation, so they stay empty until heat has been solved or, for heat alone, restored. Restoring
 * takes fields of the same layout that the steppers hand out, one entry for each block.
 */
#include "external/solver/run/CBlockSteppers.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace solver
{
namespace
{

/// Iterations at the start whose residuals set the scale of the later ones: no convergence
/// is taken from them.
constexpr int kScaleIterations = 5;

// Also serves as a key: SumBalances tells the rest from the other rows by comparing with this
// text.
constexpr const char* kRestName = "adiabatic walls and the rest";
// Like the names of the kinds, the text is what SumBalances merges the rows of several blocks by.
constexpr const char* kFlowSourcesName = "flow sources";

// The texts must differ from kind to kind, since SumBalances adds up rows that have equal names.
const char* KindName(EPatchKind kind)
{
    switch (kind)
    {
    case EPatchKind::Temperature:
        return "fixed temperature";
    case EPatchKind::Flux:
        return "heat flux";
    case EPatchKind::HeatTransfer:
        return "heat transfer coefficient";
    case EPatchKind::Opening:
        return "openings";
    case EPatchKind::FixedFlow:
        return "fans and inlets";
    // Leaves the switch for the return below it, so that every path through the function ends in a
    // value.
    case EPatchKind::Symmetry:
        break;
    }
    return "symmetry";
}

// The range constructor converts element by element. Widening float to double is exact, so the
// values lose nothing on the way.
template <typename Real> std::vector<double> ToDouble(const std::vector<Real>& values)
{
    return std::vector<double>(values.begin(), values.end());
}

// The fields of a block before anything is solved: start temperatures, no pressure, no motion. The
// heat-only stepper builds on these, so its pressure and velocity stay zero, while state and
// turbulence keep their defaults.
TBlockFields EmptyFields(const TBlockModel& model)
{
    TBlockFields fields;
    std::array<int, 3> n{};
    for (int axis = 0; axis < 3; ++axis)
        fields.cells[axis] = n[axis] = model.Cells(axis);
    fields.temperature = model.StartTemperatures();
    fields.pressure.assign(model.CellCount(), 0.0);
    // Velocities lie on the cell faces, not in the cells, so each axis has an array length of its
    // own.
    for (int axis = 0; axis < 3; ++axis)
        fields.velocity[axis].assign(FaceCount(n, axis), 0.0);
    return fields;
}

/// A flow solver's fields in double, built in place: the run takes them after every outer
/// iteration, so they are neither filled first nor copied on the way.
template <typename Real>
TBlockFields FlowFields(const TBlockModel& model, const TFlowSolver<Real>& solver)
{
    TBlockFields fields;
    for (int axis = 0; axis < 3; ++axis)
        fields.cells[axis] = model.Cells(axis);
    fields.temperature = ToDouble(solver.Temperature());
    fields.pressure = ToDouble(solver.Pressure());
    for (int axis = 0; axis < 3; ++axis)
        fields.velocity[axis] = ToDouble(solver.Velocity(axis));
    // RestoreSolver hands these two back along with the fields; a quantity added here must be
    // added there as well, or it is lost on a restart.
    fields.state = solver.State();
    fields.turbulence = solver.Turbulence().Transported();
    return fields;
}

// The counterpart of FlowFields. The solver's own verdict is passed on, false meaning that it did
// not take the fields.
template <typename Real> bool RestoreSolver(TFlowSolver<Real>& solver, const TBlockFields& fields)
{
    return solver.Restore(fields.temperature, fields.pressure, fields.velocity, fields.state,
                          fields.turbulence);
}

/// The balances of several blocks as one: sources added, outflow added kind by kind in the
/// order the kinds first appear, the rest last.
TListingBalance SumBalances(const std::vector<TListingBalance>& parts)
{
    // For example, parts with heat flux 10 and rest 2, then heat flux 5, openings 3 and rest 1,
    // give heat flux 15, openings 3, rest 3.
    TListingBalance sum;
    double rest = 0.0;
    for (const TListingBalance& part : parts)
    {
        sum.sources += part.sources;
        for (const auto& [name, watts] : part.outflow)
        {
            if (name == kRestName)
            {
                // Held back until the end: entered when first met, the rest would stand ahead of a
                // kind that only a later block has.
                rest += watts;
                continue;
            }
            // The name is captured through an initialiser because a C++17 lambda cannot capture a
            // structured binding directly.
            auto it =
                std::find_if(sum.outflow.begin(), sum.outflow.end(),
                             [&name = name](const auto& entry) { return entry.first == name; });
            if (it == sum.outflow.end())
                sum.outflow.emplace_back(name, watts);
            else
                it->second += watts;
        }
    }
    // Appended even when it is zero or there are no parts, so a sum always ends with this row.
    sum.outflow.emplace_back(kRestName, rest);
    return sum;
}

/// Adds what radiation and the devices of block `b` did at the temperatures `t`.
template <typename Real>
void AddDevices(TDeviceResults& into, int b, const TBlockModel& model,
                const TEnergyEquation<Real>& energy, const std::vector<Real>& t,
                const TFaceFlows* flows = nullptr)
{
    // Once on, it stays on: one radiating block is enough for the whole case.
    into.radiation = into.radiation || model.radiation.on;
    if (const TRadiationExchange* radiation = energy.Radiation())
        for (std::size_t i = 0; i < radiation->Count(); ++i)
        {
            const TRadiationExchange::TSurface& s = radiation->Surfaces()[i];
            // The cell is the first one of the surface, or 0 when its list is empty. DeviceListing
            // uses it to find an owner when the link id leads to no component.
            into.surfaces.push_back({b, s.linkId, s.cells.empty() ? 0 : s.cells.front().first,
                                     s.blockFace, radiation->SurfaceHeat(i)});
        }
    for (std::size_t k = 0; k < model.coolers.size(); ++k)
    {
        const auto heat = energy.CoolerHeat(k, t);
        // Block and position k are stored instead of a name; DeviceListing uses the pair to look
        // the device up in the same model again.
        into.coolers.push_back(
            {b, k, heat.cold, heat.hot, heat.coldHeat, heat.hotHeat, heat.current});
    }
    for (std::size_t k = 0; k < model.phaseChanges.size(); ++k)
        into.melted.push_back({b, k, energy.MeltedFraction(k)});
    const TLinkedFlows& linked = energy.LinkedFlows();
    for (std::size_t k = 0; k < model.linkedSources.size(); ++k)
        into.linked.push_back({b, k, linked.Returned(k), linked.Supplied(k), linked.Added(k)});
    // Heat alone has no flow field to integrate, so its plate and gauge lists stay empty.
    if (!flows)
        return;
    const std::array<int, 3> n{model.Cells(0), model.Cells(1), model.Cells(2)};
    // The mass through the faces of grid line `line` of axis `a` over `cells`.
    const auto through = [&](int a, int line, const TCellBox& cells)
    {
        // The two axes across `a`, taken cyclically: for a = 1 they are u = 2 and v = 0.
        const int u = (a + 1) % 3, v = (a + 2) % 3;
        double mass = 0.0;
        // The box is clipped to the grid, so parts of it outside contribute nothing, and an empty
        // overlap gives a mass of 0.
        for (int j = std::max(cells.lo[v], 0); j < std::min(cells.hi[v], n[v]); ++j)
            for (int i = std::max(cells.lo[u], 0); i < std::min(cells.hi[u], n[u]); ++i)
            {
                std::array<int, 3> face{};
                // The position along the axis comes from `line` alone; the extent of the box along
                // `a` plays no part.
                face[a] = line;
                face[u] = i;
                face[v] = j;
                mass += flows->mass[a][FaceIndex(n, a, face[0], face[1], face[2])];
            }
        return mass;
    };
    for (std::size_t k = 0; k < model.plates.size(); ++k)
    {
        const TPlate& plate = model.plates[k];
        if (plate.porous && plate.line >= 0 && plate.line <= n[plate.axis])
            into.plateFlows.push_back({b, k, through(plate.axis, plate.line, plate.cells)});
    }
    for (std::size_t k = 0; k < model.gauges.size(); ++k)
    {
        const TGauge& gauge = model.gauges[k];
        // The same range of lines as for plates, but every gauge on the grid is reported, with no
        // further condition.
        if (gauge.line >= 0 && gauge.line <= n[gauge.axis])
            into.gaugeFlows.push_back({b, k, through(gauge.axis, gauge.line, gauge.cells)});
    }
}

} // namespace

// The single block goes in as block 0, with its flows, so porous plates and gauges are reported
// too.
template <typename Real> TDeviceResults TFlowStepper<Real>::Devices() const
{
    TDeviceResults devices;
    if (m_heatSolved)
        AddDevices(devices, 0, m_model, m_solver.Energy(), m_solver.Temperature(),
                   &m_solver.Flows());
    return devices;
}

// Passes no flows, so only radiation, coolers, phase changes and linked sources are filled in.
template <typename Real> TDeviceResults TNestedHeatStepper<Real>::Devices() const
{
    TDeviceResults devices;
    if (m_heatSolved)
        for (std::size_t b = 0; b < m_blocks.size(); ++b)
            AddDevices(devices, static_cast<int>(b), *m_blocks[b].model,
                       m_nested.Equation(static_cast<int>(b)),
                       m_nested.Temperature(static_cast<int>(b)));
    return devices;
}

// Each block is read from its own solver, with model, energy, temperatures and flows all under the
// same index b.
template <typename Real> TDeviceResults TNestedFlowStepper<Real>::Devices() const
{
    TDeviceResults devices;
    if (m_heatSolved)
        for (std::size_t b = 0; b < m_blocks.size(); ++b)
        {
            const TFlowSolver<Real>& solver = m_nested.Solver(static_cast<int>(b));
            AddDevices(devices, static_cast<int>(b), *m_blocks[b].model, solver.Energy(),
                       solver.Temperature(), &solver.Flows());
        }
    return devices;
}

// Each figure is maximised on its own, so the three may come from different blocks: 12 iterations
// reaching 1e-7 and 30 reaching 1e-9 combine to 30 iterations and 1e-7.
void AddSolves(std::array<TSolveStats, 5>& into, const std::array<TSolveStats, 5>& solves)
{
    for (std::size_t e = 0; e < into.size(); ++e)
    {
        into[e].iterations = std::max(into[e].iterations, solves[e].iterations);
        into[e].relativeResidual = std::max(into[e].relativeResidual, solves[e].relativeResidual);
        into[e].capped = into[e].capped || solves[e].capped;
    }
}

// Asks the energy equation for the outflow of each patch, adds it up by kind, and names what is
// left of the total as the rest. The rows for kinds, flow sources and rest therefore add up to the
// whole outflow, while stored heat and radiation are terms beside it.
template <typename Real>
TListingBalance BlockBalance(const TBlockModel& model, const TEnergyEquation<Real>& energy,
                             const std::vector<Real>& t)
{
    const TEnergyBalance whole = energy.Balance(t);
    TListingBalance balance;
    balance.sources = whole.sources;
    // This order is the order of the rows. A kind left out here would not vanish but end up in the
    // rest.
    const EPatchKind kinds[] = {EPatchKind::Temperature,  EPatchKind::Flux,
                                EPatchKind::HeatTransfer, EPatchKind::Opening,
                                EPatchKind::FixedFlow,    EPatchKind::Symmetry};
    double covered = 0.0;
    for (EPatchKind kind : kinds)
    {
        double watts = 0.0;
        bool any = false;
        for (std::size_t p = 0; p < model.patches.size(); ++p)
            if (model.patches[p].kind == kind)
            {
                watts += energy.PatchOutflow(static_cast<int>(p), t);
                any = true;
            }
        // A kind that has patches gets its row even at 0 W; a kind without patches gets none.
        if (any)
            balance.outflow.emplace_back(KindName(kind), watts);
        covered += watts;
    }
    // What the flow sources inside the block carry in and out is no wall's.
    if (!model.massSources.empty())
    {
        const double watts = energy.MassSourceOutflow(t);
        balance.outflow.emplace_back(kFlowSourcesName, watts);
        covered += watts;
    }
    // In a time step, what the cells take up stays in the block.
    if (energy.TimeStep().Active())
        balance.outflow.emplace_back(kStoredHeatName, whole.stored);
    // Not added to `covered`, as with the stored heat: both are separate from the outflow the rest
    // is taken from.
    if (energy.Radiation())
        balance.outflow.emplace_back(kRadiationName, whole.radiation);
    // With an outflow of 100 W, openings at 60 W and flow sources at 25 W, the rest is 15 W.
    balance.outflow.emplace_back(kRestName, whole.outflow - covered);
    return balance;
}

// The model is held by reference and has to outlive the stepper.
template <typename Real>
TFlowStepper<Real>::TFlowStepper(const TBlockModel& model, bool solveFlow, bool solveHeat)
    : m_model(model), m_solver(model)
{
    m_solver.solveFlow = solveFlow;
    m_solver.solveHeat = solveHeat;
}

// Makes one outer iteration per call, so the iteration limit is ignored and the result keeps its
// default count of 1.
template <typename Real> TStepResult TFlowStepper<Real>::Step(double precision, int)
{
    m_solver.precision = precision;
    const TResiduals r = m_solver.Iterate();
    ++m_iteration;
    // Stays set when heat is switched off later, so the last solved temperatures can still be
    // reported.
    m_heatSolved = m_heatSolved || m_solver.solveHeat;
    TStepResult result;
    // An equation that is not solved counts as 0 and so cannot hold back convergence.
    result.residuals = {m_solver.solveHeat ? r.temperature : 0.0, m_solver.solveFlow ? r.mass : 0.0,
                        m_solver.solveFlow ? r.momentum[0] : 0.0,
                        m_solver.solveFlow ? r.momentum[1] : 0.0,
                        m_solver.solveFlow ? r.momentum[2] : 0.0};
    result.solves = m_solver.LinearSolves();
    // The largest residual decides. With flow, the sixth iteration is the first that can converge,
    // as the scale takes five; with heat alone it is the second.
    const double worst = *std::max_element(result.residuals.begin(), result.residuals.end());
    // Flow residuals are relative to the first iterations' own: none converges before them.
    result.converged = (!m_solver.solveFlow || m_iteration > kScaleIterations) && m_iteration > 1 &&
                       worst < precision;
    return result;
}

// The time is set before the step begins, so that the step starts with the model time it leads to.
// The nested steppers keep the same order.
template <typename Real> void TFlowStepper<Real>::BeginTimeStep(double time, double step)
{
    m_solver.SetTime(time);
    m_solver.BeginTimeStep(step);
}

template <typename Real> void TFlowStepper<Real>::Finish()
{
    // No outer iteration: only the energy's last solve.
    (void)m_solver.Run(1.0, 0);
}

// The size is checked first, so an empty list is refused before its first element is touched.
template <typename Real> bool TFlowStepper<Real>::Restore(const std::vector<TBlockFields>& fields)
{
    if (fields.size() != 1 || !RestoreSolver(m_solver, fields[0]))
        return false;
    // Taking over the solver's count keeps a continued run from sitting through the scaling phase
    // again: after 40 iterations the next is the 41st and may converge.
    m_iteration = m_solver.Iterations();
    return true;
}

template <typename Real> std::vector<TBlockFields> TFlowStepper<Real>::Fields() const
{
    // Not a braced list: its element would be copied.
    std::vector<TBlockFields> all;
    // The temporary can be moved into the list, whereas the elements of a braced list are const
    // and cannot be moved out.
    all.push_back(FlowFields(m_model, m_solver));
    return all;
}

namespace
{

/// Widens `into` by the y+ range of a block's cells next to walls.
template <typename Real>
void AddYPlus(TListingTurbulence& into, const TTurbulenceModel<Real>& turbulence)
{
    if (!turbulence.Active())
        return;
    const auto [lo, hi] = turbulence.FirstCellYPlus();
    // Written as a negation so that a NaN is turned away along with a range that holds no positive
    // value.
    if (!(hi > 0.0))
        return;
    // The first block with walls sets the range instead of being compared with the defaults. The
    // flag must therefore change only after both ends: 1 to 30, then 0.5 to 12, gives 0.5 to 30.
    into.yPlusMinimum = into.hasWalls ? std::min(into.yPlusMinimum, lo) : lo;
    into.yPlusMaximum = into.hasWalls ? std::max(into.yPlusMaximum, hi) : hi;
    into.hasWalls = true;
}

} // namespace

template <typename Real> TListingTurbulence TFlowStepper<Real>::Turbulence() const
{
    TListingTurbulence turbulence;
    AddYPlus(turbulence, m_solver.Turbulence());
    return turbulence;
}

// Blocks without turbulence or walls leave the range as it is, so their place in the order does
// not matter.
template <typename Real> TListingTurbulence TNestedFlowStepper<Real>::Turbulence() const
{
    TListingTurbulence turbulence;
    for (int b = 0; b < m_nested.BlockCount(); ++b)
        AddYPlus(turbulence, m_nested.Solver(b).Turbulence());
    return turbulence;
}

// Returns an empty balance until a step has solved heat, since it is read from the energy
// equation.
template <typename Real> TListingBalance TFlowStepper<Real>::Balance() const
{
    if (!m_heatSolved)
        return {};
    return BlockBalance(m_model, m_solver.Energy(), m_solver.Temperature());
}

// Relies on m_blocks being declared before m_nested: members are initialised in that order, so the
// list is copied first and moved from afterwards. Swapping the declarations would copy a list
// already moved from.
template <typename Real>
TNestedHeatStepper<Real>::TNestedHeatStepper(std::vector<TNestedBlock> blocks)
    : m_blocks(blocks), m_nested(std::move(blocks))
{
}

template <typename Real>
TStepResult TNestedHeatStepper<Real>::Step(double precision, int maxIterations)
{
    TStepResult result;
    // With heat off there is nothing to iterate, so the step reports convergence at once and
    // leaves the temperatures alone.
    if (!m_solveHeat)
    {
        result.converged = true;
        return result;
    }
    // The nested solve makes its passes in one go: it keeps no state between calls.
    result.iterations = m_nested.Solve(precision, std::max(maxIterations, 1));
    m_heatSolved = true;
    result.residuals[0] = m_nested.Mismatch();
    // Fewer passes than allowed means the solve stopped by itself, which counts as converged: 12
    // passes under a limit of 50 do, whatever the mismatch.
    result.converged = m_nested.Mismatch() < precision || result.iterations < maxIterations;
    return result;
}

template <typename Real> void TNestedHeatStepper<Real>::BeginTimeStep(double time, double step)
{
    m_nested.SetTime(time);
    m_nested.BeginTimeStep(step);
}

// Only the temperatures are used. All sizes are checked before the first block is changed, so a
// refusal leaves the stepper as it was.
template <typename Real>
bool TNestedHeatStepper<Real>::Restore(const std::vector<TBlockFields>& fields)
{
    if (fields.size() != m_blocks.size())
        return false;
    for (std::size_t b = 0; b < fields.size(); ++b)
        if (fields[b].temperature.size() != m_blocks[b].model->CellCount())
            return false;
    for (std::size_t b = 0; b < fields.size(); ++b)
        (void)m_nested.Restore(static_cast<int>(b), fields[b].temperature);
    // The restored temperatures count as solved, so Fields returns them instead of the start
    // temperatures even before the next step.
    m_heatSolved = true;
    return true;
}

template <typename Real> std::vector<TBlockFields> TNestedHeatStepper<Real>::Fields() const
{
    std::vector<TBlockFields> all;
    for (std::size_t b = 0; b < m_blocks.size(); ++b)
    {
        all.push_back(EmptyFields(*m_blocks[b].model));
        // Before the first solve the start temperatures from EmptyFields stay in place.
        if (m_heatSolved)
            all.back().temperature = ToDouble(m_nested.Temperature(static_cast<int>(b)));
    }
    return all;
}

template <typename Real> TListingBalance TNestedHeatStepper<Real>::Balance() const
{
    if (!m_heatSolved)
        return {};
    // Each block's equation counts the sources and the outflow of the cells it solves for;
    // the held ones are another block's.
    std::vector<TListingBalance> parts;
    for (std::size_t b = 0; b < m_blocks.size(); ++b)
        parts.push_back(BlockBalance(*m_blocks[b].model, m_nested.Equation(static_cast<int>(b)),
                                     m_nested.Temperature(static_cast<int>(b))));
    return SumBalances(parts);
}

// Depends on the same declaration order as the heat stepper: the block list is copied before it is
// moved into the solver.
template <typename Real>
TNestedFlowStepper<Real>::TNestedFlowStepper(std::vector<TNestedBlock> blocks, bool solveFlow,
                                             bool solveHeat)
    : m_blocks(blocks), m_nested(std::move(blocks)), m_solveFlow(solveFlow)
{
    for (int b = 0; b < m_nested.BlockCount(); ++b)
        m_nested.Solver(b).solveFlow = solveFlow;
    // Goes through the setter so that all blocks get the same flag, which Step relies on.
    SetSolveHeat(solveHeat);
}

// No copy of the flag is kept here; Step reads it from block 0, so the blocks must not differ.
template <typename Real> void TNestedFlowStepper<Real>::SetSolveHeat(bool on)
{
    for (int b = 0; b < m_nested.BlockCount(); ++b)
        m_nested.Solver(b).solveHeat = on;
}

template <typename Real> TStepResult TNestedFlowStepper<Real>::Step(double precision, int)
{
    for (int b = 0; b < static_cast<int>(m_blocks.size()); ++b)
        m_nested.Solver(b).precision = precision;
    const TResiduals r = m_nested.Iterate();
    ++m_iteration;
    const bool solveHeat = m_nested.Solver(0).solveHeat;
    m_heatSolved = m_heatSolved || solveHeat;
    TStepResult result;
    result.residuals = {solveHeat ? r.temperature : 0.0, m_solveFlow ? r.mass : 0.0,
                        m_solveFlow ? r.momentum[0] : 0.0, m_solveFlow ? r.momentum[1] : 0.0,
                        m_solveFlow ? r.momentum[2] : 0.0};
    // `solves` starts from its defaults and is raised block by block to the worst figures.
    for (int b = 0; b < static_cast<int>(m_blocks.size()); ++b)
        AddSolves(result.solves, m_nested.Solver(b).LinearSolves());
    // The mismatch between blocks counts like a residual: with residuals of 1e-5, a mismatch of
    // 1e-3 and a precision of 1e-4, the step is not converged.
    const double worst = std::max(
        *std::max_element(result.residuals.begin(), result.residuals.end()), m_nested.Mismatch());
    result.converged =
        (!m_solveFlow || m_iteration > kScaleIterations) && m_iteration > 1 && worst < precision;
    return result;
}

template <typename Real> void TNestedFlowStepper<Real>::BeginTimeStep(double time, double step)
{
    // Every block enters the time step with the same time and length before any of them iterates.
    for (int b = 0; b < m_nested.BlockCount(); ++b)
    {
        m_nested.Solver(b).SetTime(time);
        m_nested.Solver(b).BeginTimeStep(step);
    }
}

template <typename Real>
bool TNestedFlowStepper<Real>::Restore(const std::vector<TBlockFields>& fields)
{
    if (fields.size() != m_blocks.size())
        return false;
    // All blocks or none: a file that fits some blocks only changes nothing.
    for (std::size_t b = 0; b < fields.size(); ++b)
    {
        const TBlockFields& f = fields[b];
        if (!m_nested.Solver(static_cast<int>(b)).Fits(f.temperature, f.pressure, f.velocity))
            return false;
    }
    for (std::size_t b = 0; b < fields.size(); ++b)
        (void)RestoreSolver(m_nested.Solver(static_cast<int>(b)), fields[b]);
    // Called once all blocks hold their restored fields, never between two of them.
    m_nested.Resume();
    // Block 0 stands for all here, as the blocks are iterated together.
    m_iteration = m_nested.Solver(0).Iterations();
    return true;
}

template <typename Real> std::vector<TBlockFields> TNestedFlowStepper<Real>::Fields() const
{
    std::vector<TBlockFields> all;
    for (std::size_t b = 0; b < m_blocks.size(); ++b)
    {
        all.push_back(FlowFields(*m_blocks[b].model, m_nested.Solver(static_cast<int>(b))));
    }
    return all;
}

template <typename Real> TListingBalance TNestedFlowStepper<Real>::Balance() const
{
    if (!m_heatSolved)
        return {};
    // As for heat alone: every block over the cells it solves for.
    std::vector<TListingBalance> parts;
    for (std::size_t b = 0; b < m_blocks.size(); ++b)
    {
        const TFlowSolver<Real>& solver = m_nested.Solver(static_cast<int>(b));
        parts.push_back(BlockBalance(*m_blocks[b].model, solver.Energy(), solver.Temperature()));
    }
    return SumBalances(parts);
}

// The template bodies live in this source file and the header declares these instances extern, so
// a further precision needs a line in both.
template class TFlowStepper<float>;
template class TFlowStepper<double>;
template class TNestedHeatStepper<float>;
template class TNestedHeatStepper<double>;
template class TNestedFlowStepper<float>;
template class TNestedFlowStepper<double>;

} // namespace solver
