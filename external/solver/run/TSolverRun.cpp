/*
 * Drives a stepper either through a steady iteration loop or through time steps with inner
 * iterations. MakeStepper picks the stepper from the number of blocks and the task's switches.
 * Both loops restore a restart first and then repeat one cycle: take requests, step, fetch the
 * stepper's fields, check and record them. What is written afterwards reads m_fields together with
 * the clock in m_time and m_step, so these must agree before WriteResults is called. Output files
 * that cannot be written become console lines, while input faults are thrown as CSolverInputError.
 */
#include "external/solver/run/TSolverRun.h"

#include "external/solver/run/CBlockSteppers.h"
#include "external/solver/run/CaseResults.h"
#include "external/solver/run/ObjectiveAnswer.h"
#include "external/solver/run/SolverPlotFile.h"

#include "external/solver/exchange/CListingFile.h"
#include "external/solver/exchange/CRestartFile.h"
#include "external/solver/exchange/CStopFile.h"
#include "external/solver/input/CSolverInputError.h"

#include "external/plotfile/CPlotFileWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

namespace solver
{
namespace
{

// Gives an empty string when the file cannot be opened, so a missing report does not stop the plot
// file. Binary mode keeps the bytes as they are.
std::string ReadOptional(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A temperature no equipment reaches: a field beyond it has run away (a source with no path
/// for its heat), even where the residuals vanish because the temperatures are so large that
/// a step no longer changes them.
constexpr double kRunawayTemperature = 1e6;

/// The share of a time step's first residuals at which its inner iterations are done.
constexpr double kInnerReduction = 0.1;
/// The share of the last inner iteration's residuals below which some residual must fall for
/// the inner iterations to go on.
constexpr double kInnerProgress = 0.95;

/// Whether every residual is at most `share` of its counterpart in `reference` (a residual
/// that is 0 in both counts as below).
bool Below(const std::array<double, 5>& residuals, const std::array<double, 5>& reference,
           double share)
{
    // A NaN compares false here and would pass as below, so RunTransient leaves its inner loop on
    // a non-finite residual before it asks.
    for (std::size_t e = 0; e < residuals.size(); ++e)
        if (residuals[e] > share * reference[e])
            return false;
    return true;
}

/// Whether no residual has fallen below `share` of its counterpart in `reference`.
bool NoneFalls(const std::array<double, 5>& residuals, const std::array<double, 5>& reference,
               double share)
{
    // With a share of 0.95 and a reference of 1e-3, a residual of 9.6e-4 has not fallen and one of
    // 9.4e-4 has. One falling residual is enough for false.
    for (std::size_t e = 0; e < residuals.size(); ++e)
        if (residuals[e] < share * reference[e])
            return false;
    return true;
}

// Fails on a non-finite residual, and on a temperature that is non-finite or beyond the runaway
// limit in either direction.
bool Finite(const TStepResult& step, const std::vector<TBlockFields>& fields)
{
    for (double r : step.residuals)
        if (!std::isfinite(r))
            return false;
    for (const TBlockFields& block : fields)
        for (double t : block.temperature)
            if (!std::isfinite(t) || std::abs(t) > kRunawayTemperature)
                return false;
    return true;
}

} // namespace

// A single block gets the flow stepper with flow and heat switched separately. Several blocks get
// a nested stepper, of flow or of heat alone. The nested blocks hold pointers into
// solverCase.blocks, so the case must outlive the stepper.
template <typename Real>
std::unique_ptr<CRunStepper> MakeStepper(const TSolverCase& solverCase,
                                         [[maybe_unused]] std::ostream& console)
{
    if (solverCase.blocks.empty())
        throw CSolverInputError("grid", 0, "the case has no grid block");
    const TTaskSettings& task = solverCase.task;
    if (solverCase.blocks.size() == 1)
        return std::make_unique<TFlowStepper<Real>>(solverCase.blocks[0], !task.onlyHeat,
                                                    !task.onlyDyn);
    std::vector<TNestedBlock> blocks;
    for (std::size_t b = 0; b < solverCase.blocks.size(); ++b)
    {
        TNestedBlock block;
        block.model = &solverCase.blocks[b];
        // A block without an entry in the parents list gets -1, which only the first block may
        // have.
        block.parent = b < solverCase.parents.size() ? solverCase.parents[b] : -1;
        if (b < solverCase.outerLayers.size())
            block.outerLayer = solverCase.outerLayers[b];
        // Parents must come before their children: for the third block (b = 2) only 0 and 1 are
        // accepted. The message counts blocks from 1.
        if (b > 0 && (block.parent < 0 || block.parent >= static_cast<int>(b)))
            throw CSolverInputError("grid", 0,
                                    "block " + std::to_string(b + 1) + " has no parent before it");
        blocks.push_back(block);
    }
    if (!task.onlyHeat)
        return std::make_unique<TNestedFlowStepper<Real>>(std::move(blocks), true, !task.onlyDyn);
    auto stepper = std::make_unique<TNestedHeatStepper<Real>>(std::move(blocks));
    stepper->SetSolveHeat(!task.onlyDyn);
    return stepper;
}

template <typename Real>
TSolverRun<Real>::TSolverRun(const TSolverCase& solverCase, TRunList paths, std::ostream& console)
    : TSolverRun(solverCase, paths, console, MakeStepper<Real>(solverCase, console))
{
}

// m_monitor takes its path from the member m_paths, since the parameter has been moved from by
// then. This relies on m_paths being declared before m_monitor in the class.
template <typename Real>
TSolverRun<Real>::TSolverRun(const TSolverCase& solverCase, TRunList paths, std::ostream& console,
                             std::unique_ptr<CRunStepper> stepper)
    : m_case(solverCase), m_paths(std::move(paths)), m_console(console),
      m_stepper(std::move(stepper)), m_monitor(m_paths[kMonitorFile]),
      m_solveHeat(!solverCase.task.onlyDyn)
{
}

// Flushes after each line, so that whoever follows the console sees the progress as it happens.
template <typename Real> void TSolverRun<Real>::Say(const std::string& line)
{
    m_console << line << '\n';
    m_console.flush();
}

// Works in two parts: a console line the first time each equation's solve hits its limit, then the
// figures for the listing. m_iteration must already include the step, because it selects the
// range.
template <typename Real> void TSolverRun<Real>::NoteSolves(const TStepResult& step)
{
    static const char* const kEquations[] = {"temperature", "pressure", "x velocity", "y velocity",
                                             "z velocity"};
    for (std::size_t e = 0; e < step.solves.size(); ++e)
        if (step.solves[e].capped && !m_limitSaid[e])
        {
            m_limitSaid[e] = true;
            char line[240];
            std::snprintf(line, sizeof line,
                          "The %s equation's linear solve stopped at its limit of %d "
                          "iterations at iteration %d, its residual at %.2e of its start (the "
                          "listing counts such stops)",
                          kEquations[e], step.solves[e].iterations, m_iteration,
                          step.solves[e].relativeResidual);
            Say(line);
        }
    // A step in which no linear solve iterated is left out, so it neither opens a range nor pulls
    // the averages down.
    if (std::none_of(step.solves.begin(), step.solves.end(),
                     [](const TSolveStats& s) { return s.iterations > 0; }))
        return;
    // A listing of about kListingRanges lines, however long the run.
    constexpr int kListingRanges = 20;
    // Rounds up, so 500 iterations give ranges of 25. Iteration 30 then falls into the range
    // starting at (30 - 1) / 25 * 25 + 1 = 26. The lower bound of 1 avoids a division by zero when
    // the limit is 0.
    const int length =
        std::max(1, (m_case.task.maxIterations + kListingRanges - 1) / kListingRanges);
    const int first = (m_iteration - 1) / length * length + 1;
    // A new range opens when the computed start differs from the last one's. Ranges in which no
    // step ended are simply absent.
    if (m_solves.empty() || m_solves.back().first != first)
    {
        m_solves.emplace_back();
        m_solves.back().first = first;
        m_rangeSteps = 0;
    }
    TListingSolves& range = m_solves.back();
    range.last = m_iteration;
    ++m_rangeSteps;
    for (std::size_t e = 0; e < step.solves.size(); ++e)
    {
        // A running average that needs no stored sum: counts of 10 and then 20 give 10, then 10 +
        // (20 - 10) / 2 = 15. m_rangeSteps must already count this step. The residual beside it
        // keeps the worst value, not the average.
        range.iterations[e] += (step.solves[e].iterations - range.iterations[e]) / m_rangeSteps;
        range.residual[e] = std::max(range.residual[e], step.solves[e].relativeResidual);
        range.capped[e] += step.solves[e].capped ? 1 : 0;
    }
}

// Used by the steady loop only; a transient step fills its record differently. The probes are read
// from m_fields, which must already be those of this step.
template <typename Real> void TSolverRun<Real>::Record(const TStepResult& step)
{
    TMonitorRecord record;
    record.iteration = m_iteration;
    record.temperatureEquation = m_solveHeat;
    for (int r = 0; r < 5; ++r)
        record.residuals[r] = static_cast<float>(step.residuals[r]);
    record.probes = MonitorValues(m_case, m_fields);
    AddRecord(record);
}

template <typename Real> void TSolverRun<Real>::AddRecord(const TMonitorRecord& record)
{
    // Add comes first in the test, so later records are still tried after a failure and only the
    // message is held back.
    std::string cause;
    // Said once: a folder that refuses the file refuses it at every iteration.
    if (!m_monitor.Add(record, cause) && !m_monitorFailed)
    {
        m_monitorFailed = true;
        Say("Cannot write the monitor file " + m_paths[kMonitorFile] + ": " + cause);
    }
}

// Iteration -1 sets these records apart from those of the iterations, and the first residual's
// place carries the fraction. Both loops send 0 before the restart is read and 1 once the starting
// fields are there.
template <typename Real> void TSolverRun<Real>::Initialising(float fraction)
{
    TMonitorRecord record;
    record.iteration = -1;
    record.temperatureEquation = m_solveHeat;
    record.residuals[0] = fraction;
    AddRecord(record);
}

// Serves both the plot request during a run and the final results, writing the whole file anew
// from what the run holds at that moment.
template <typename Real> void TSolverRun<Real>::WritePlot()
{
    const std::string report = ReadOptional(m_paths[kReportFile]);
    TPlotFileModel plot;
    if (m_case.task.steady)
        plot = BuildPlotFile(m_case, m_fields, report);
    else
    {
        // One step per output time, each with its own fields and results.
        for (const TOutput& output : PlotSteps())
        {
            // BuildPlotFile makes a complete model for each output. The first one is kept whole
            // and the later ones give only their single step, so the grid and components are not
            // repeated.
            TPlotFileModel one = BuildPlotFile(m_case, output.fields, report);
            one.steps.front().time = static_cast<float>(output.time);
            if (plot.steps.empty())
            {
                plot = std::move(one);
                plot.title = "Transient";
            }
            else
                plot.steps.push_back(std::move(one.steps.front()));
        }
        // A transient run asked for a plot before its first step has nothing to show, and no file
        // is written.
        if (plot.steps.empty())
            return;
    }
    std::string cause;
    if (CPlotFileWriter::Write(m_paths[kPlotFile], plot, cause))
        Say(m_case.task.steady
                ? "Plot file written at iteration " + std::to_string(m_iteration)
                : "Plot file written at time step " + std::to_string(m_step) + " with " +
                      std::to_string(plot.steps.size()) + " output times");
    else
        Say("Cannot write the plot file " + m_paths[kPlotFile] + ": " + cause);
}

template <typename Real>
std::vector<typename TSolverRun<Real>::TOutput> TSolverRun<Real>::PlotSteps() const
{
    // Works on a copy, so a plot asked for between two output times shows the present state
    // without adding it to m_outputs for good.
    std::vector<TOutput> steps = m_outputs;
    if (m_step > 0 && (steps.empty() || steps.back().time < m_time))
        steps.push_back({m_time, m_fields});
    return steps;
}

template <typename Real> void TSolverRun<Real>::SaveStep()
{
    // "task.fld" becomes "task-20.fld" for step 20.
    const std::string& path = m_paths[kFieldFile];
    // A dot counts as the start of an extension only after the last slash: "run.1/task" becomes
    // "run.1/task-20", not "run-20.1/task".
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string numbered = (extension ? path.substr(0, dot) : path) + "-" +
                                 std::to_string(m_step) + (extension ? path.substr(dot) : "");
    std::string cause;
    // The clock is stored with the fields, so that a restarted run can take up its time and step
    // count. A failed write returns before any older file is removed.
    if (!CRestartFile::Write(numbered, m_fields, cause, {true, m_time, m_step}))
    {
        Say("Cannot write the restart file " + numbered + ": " + cause);
        return;
    }
    m_savedSteps.push_back(numbered);
    // At least one file is kept, whatever the setting. With 2 to keep, saving steps 10, 20 and 30
    // removes the file of step 10. Only files written by this run are in the list.
    const std::size_t keep = static_cast<std::size_t>(std::max(m_case.task.filesKeep, 1));
    while (m_savedSteps.size() > keep)
    {
        std::remove(m_savedSteps.front().c_str());
        m_savedSteps.erase(m_savedSteps.begin());
    }
}

// Expects m_fields, m_time and m_step to be final. Each output is tried on its own, so one that
// fails leaves a console line and does not hold up the others.
template <typename Real>
void TSolverRun<Real>::WriteResults(ERunStatus status, const TStepResult& last)
{
    // A diverged steady run has only its spoiled fields, so plot, field file and objective answer
    // are left out. A transient run has kept the fields of its last good step and writes them even
    // then. The listing does not depend on this and also reports a diverged run.
    std::string cause;
    // A transient run that failed keeps its last good step.
    const bool usable = status != ERunStatus::Diverged;
    if ((usable || !m_case.task.steady) && m_case.outputs.preGraphics)
        WritePlot();
    const TRestartClock clock{!m_case.task.steady, m_time, m_step};
    if ((usable || !m_case.task.steady) && m_case.outputs.writeFields &&
        !CRestartFile::Write(m_paths[kFieldFile], m_fields, cause, clock))
        Say("Cannot write the field file " + m_paths[kFieldFile] + ": " + cause);
    // A design study's case asks for its objective values in the request file.
    if ((usable || !m_case.task.steady) &&
        !AnswerObjectiveRequest(m_paths[kObjectiveFile], m_case, m_fields, cause))
        Say("The objective request is not answered: " + cause);
    if (!m_case.outputs.printFields)
        return;
    TListing listing;
    listing.status = StatusLine(status);
    listing.iterations = m_iteration;
    listing.residuals = last.residuals;
    listing.notes = m_case.notes;
    listing.notes.insert(listing.notes.end(), m_runNotes.begin(), m_runNotes.end());
    for (const TBlockFields& block : m_fields)
    {
        TListingBlock summary;
        summary.cells = block.cells;
        // Needs at least one cell in each block, since the result of the search is dereferenced
        // and the mean divides by the cell count.
        summary.minimum = *std::min_element(block.temperature.begin(), block.temperature.end());
        summary.maximum = *std::max_element(block.temperature.begin(), block.temperature.end());
        double sum = 0.0;
        for (double t : block.temperature)
            sum += t;
        summary.mean = sum / static_cast<double>(block.temperature.size());
        listing.blocks.push_back(summary);
    }
    for (const TSolverComponent& component : m_case.components)
        listing.components.push_back(ComponentResult(m_case, m_fields, component));
    const TDeviceResults devices = m_stepper->Devices();
    // Takes the component results filled just above by reference, so it has to follow the loop
    // that makes them.
    BookLinkedHeat(m_case, devices, listing.components);
    listing.balance = m_stepper->Balance();
    listing.solves = m_solves;
    listing.turbulence = m_stepper->Turbulence();
    listing.devices = DeviceListing(m_case, devices);
    // Set after the stepper's turbulence figures have been assigned, which would otherwise
    // overwrite the note. Without a note the wall figures are switched off too.
    listing.turbulence.model = TurbulenceNote(m_case.task);
    if (listing.turbulence.model.empty())
        listing.turbulence.hasWalls = false;
    if (!CListingFile::Write(m_paths[kListingFile], listing, cause))
        Say("Cannot write the listing file " + m_paths[kListingFile] + ": " + cause);
}

// Gives back a default clock when no restart is asked for. The cell counts of the case's blocks go
// to the reader, and fields that the stepper refuses end the run as an input fault before the
// first iteration.
template <typename Real> TRestartClock TSolverRun<Real>::Restart()
{
    TRestartClock clock;
    if (!m_case.outputs.readFields)
        return clock;
    std::vector<std::array<int, 3>> cells;
    for (const TBlockModel& block : m_case.blocks)
        cells.push_back({block.Cells(0), block.Cells(1), block.Cells(2)});
    const std::vector<TBlockFields> restart =
        CRestartFile::Read(m_paths[kRestartFile], cells, &clock);
    if (!m_stepper->Restore(restart))
        throw CSolverInputError(m_paths[kRestartFile], 0,
                                "the restart file's fields do not fit the case");
    Say("Started from the fields of " + m_paths[kRestartFile]);
    return clock;
}

// Called at the top of both loops, when m_fields holds a complete state that can be plotted.
template <typename Real> bool TSolverRun<Real>::TakeRequests()
{
    std::string note;
    const std::optional<TStopRequest> request = CStopFile::Take(m_paths[kStopFile], note);
    if (!request)
    {
        if (!note.empty())
            Say(note);
        return false;
    }
    // Acts only on a real change, and refuses to switch heat on in a case set up for flow alone.
    // m_solveHeat is kept in step with the stepper because the monitor records carry it.
    if (request->hasTemperature && request->temperature != m_solveHeat &&
        !(request->temperature && m_case.task.onlyDyn))
    {
        m_solveHeat = request->temperature;
        m_stepper->SetSolveHeat(m_solveHeat);
        Say(m_solveHeat ? "The temperature equation is solved from here on"
                        : "The temperature equation is skipped from here on");
    }
    // Plotting comes before the stop is returned, so a request for both gets both.
    if (request->plotNow)
        WritePlot();
    return request->stop;
}

template <typename Real> ERunStatus TSolverRun<Real>::Run()
{
    return m_case.task.steady ? RunSteady() : RunTransient();
}

// Ends on a stop request, the iteration limit, divergence or convergence. With a limit of 0 no
// step is made, and the starting fields are the result.
template <typename Real> ERunStatus TSolverRun<Real>::RunSteady()
{
    const TTaskSettings& task = m_case.task;
    Initialising(0.0f);
    (void)Restart();
    m_fields = m_stepper->Fields();
    Initialising(1.0f);

    ERunStatus status = ERunStatus::MaxIterations;
    TStepResult last;
    for (;;)
    {
        if (TakeRequests())
        {
            status = ERunStatus::UserStop;
            break;
        }
        if (m_iteration >= task.maxIterations)
            break;
        // The stepper may make several iterations in one call, so it is told how many remain.
        // Counting at least one for each call makes sure that the loop comes to its limit.
        last = m_stepper->Step(task.convergencePrecision, task.maxIterations - m_iteration);
        m_iteration += std::max(last.iterations, 1);
        m_fields = m_stepper->Fields();
        Record(last);
        NoteSolves(last);
        char line[160];
        std::snprintf(line, sizeof line, "%6d  T %.3e  p %.3e  u %.3e  v %.3e  w %.3e", m_iteration,
                      last.residuals[0], last.residuals[1], last.residuals[2], last.residuals[3],
                      last.residuals[4]);
        Say(line);
        // Tested before convergence, because runaway temperatures can come with vanishing
        // residuals and would otherwise pass as converged.
        if (!Finite(last, m_fields))
        {
            status = ERunStatus::Diverged;
            break;
        }
        if (last.converged)
        {
            status = ERunStatus::Converged;
            break;
        }
    }
    if (status != ERunStatus::Diverged)
    {
        m_stepper->Finish();
        // Read again, so that the results hold the fields as Finish leaves them.
        m_fields = m_stepper->Fields();
    }
    // Has to come before WriteResults, which copies the run's notes into the listing.
    if (status == ERunStatus::MaxIterations)
        if (const std::string advice = StallAdvice(); !advice.empty())
        {
            Say(advice);
            m_runNotes.push_back(advice);
        }
    WriteResults(status, last);
    Say(StatusLine(status));
    return status;
}

// Looks at the first block only, and gives nothing when the flow or heat is not solved, the model
// is not laminar, or a needed quantity is missing or not positive. The tests are written as !(x >
// 0), so that a NaN is turned away as well.
template <typename Real> std::string TSolverRun<Real>::StallAdvice() const
{
    // Laminar natural convection in an enclosure stops being steady somewhere between
    // Ra 1e8 and 1e9; beyond that no steady answer exists for the iterations to reach.
    constexpr double kUnsteadyRayleigh = 1e8;
    const TTaskSettings& task = m_case.task;
    if (task.onlyHeat || task.onlyDyn || m_case.blocks.empty() || m_fields.empty())
        return {};
    const TBlockModel& model = m_case.blocks[0];
    if (model.turbulence.model != ETurbulenceModel::Laminar)
        return {};
    const double g =
        std::sqrt(model.gravity[0] * model.gravity[0] + model.gravity[1] * model.gravity[1] +
                  model.gravity[2] * model.gravity[2]);
    if (!(g > 0.0))
        return {};
    // The height: the block's extent along the gravity's largest component.
    int down = 0;
    // Compares sizes, so the sign of gravity does not matter. Equal components keep the lower
    // axis.
    for (int a = 1; a < 3; ++a)
        if (std::abs(model.gravity[a]) > std::abs(model.gravity[down]))
            down = a;
    if (model.lines[down].size() < 2)
        return {};
    const double height = model.lines[down].back() - model.lines[down].front();
    const std::vector<double>& t = m_fields[0].temperature;
    // The range starts inverted, at +infinity and -infinity, so the first fluid cell sets both
    // ends. If there is none, hi stays below lo and the function returns. The properties are those
    // of the first fluid cell's material, while the temperatures span all fluid cells.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    const TMaterial* fluid = nullptr;
    for (std::size_t c = 0; c < t.size() && c < model.CellCount(); ++c)
        if (const TMaterial& m = model.MaterialOf(c); m.fluid)
        {
            fluid = fluid ? fluid : &m;
            lo = std::min(lo, t[c]);
            hi = std::max(hi, t[c]);
        }
    if (!fluid || !(hi > lo))
        return {};
    const double k = fluid->conductivity[0].At(0.5 * (lo + hi));
    if (!(k > 0.0) || !(fluid->viscosity > 0.0) || !(fluid->expansion > 0.0))
        return {};
    // The Rayleigh number with dynamic viscosity, hence the squared density. For g 9.81, expansion
    // 0.0033, 20 K, 1 m, density 1.2, heat capacity 1005, viscosity 1.8e-5 and conductivity 0.026
    // it is about 2e9, which gives the advice. At a height of 0.3 m it is about 5.4e7, which does
    // not.
    const double rayleigh = g * fluid->expansion * (hi - lo) * height * height * height *
                            fluid->density * fluid->density * fluid->heatCapacity /
                            (fluid->viscosity * k);
    if (!(rayleigh > kUnsteadyRayleigh))
        return {};
    char line[400];
    std::snprintf(line, sizeof line,
                  "The flow has not settled: its Rayleigh number is about %.1e (a height of "
                  "%.3g m, the fluid's temperatures %.3g K apart), where laminar buoyant flow "
                  "has no steady state. Try turbulent flow or a transient run",
                  rayleigh, height, hi - lo);
    return line;
}

// Advances m_time, m_step and m_fields together, and only after a step has passed its check, so a
// failed step leaves the last good state whole.
template <typename Real> ERunStatus TSolverRun<Real>::RunTransient()
{
    const TTaskSettings& task = m_case.task;
    Initialising(0.0f);
    const TRestartClock clock = Restart();
    // Only a transient restart file sets the clock. Fields from a steady run serve as starting
    // values at time 0.
    if (clock.transient)
    {
        m_time = clock.time;
        m_step = clock.step;
    }
    m_fields = m_stepper->Fields();
    Initialising(1.0f);

    // A restarted run goes on for the task's interval from where it was saved.
    const double start = m_time, end = start + task.timeInterval;
    // The tolerance for comparing model times, which pick up rounding as steps are added: 1e-10 s
    // for an end at 100 s.
    const double smallest = 1e-12 * end;
    const TPropertyTable steps{task.timeStep};
    std::size_t output = 0;
    // Skips output times that the restart has already passed. With a start at 50 s and outputs at
    // 20, 50 and 80, the next one is 80. The times have to be in ascending order.
    while (output < task.outputTimes.size() && task.outputTimes[output] <= start + smallest)
        ++output;
    const int innerLimit = std::max(task.innerIterations, 1);

    ERunStatus status = ERunStatus::TimeReached;
    TStepResult last;
    while (m_time < end - smallest)
    {
        if (TakeRequests())
        {
            status = ERunStatus::UserStop;
            break;
        }
        const double step = steps.At(m_time);
        // Written with a negation so that a NaN from the table is caught along with zero, negative
        // and tiny steps, any of which would keep the loop from reaching the end.
        if (!(step >= smallest))
        {
            char line[200];
            std::snprintf(line, sizeof line,
                          "The time step %.3e s at the model time %.6g s is below %.0e of the "
                          "end time: the run stops",
                          step, m_time, 1e-12);
            Say(line);
            status = ERunStatus::Diverged;
            break;
        }
        // The step ends at an output time it would pass, and never leaves a sliver before
        // the end.
        double target = std::min(m_time + step, end);
        // From 9 s with a step of 2 s and an output at 10 s, the step ends at 10 s. A target just
        // short of the output by less than the tolerance is moved onto it as well, which avoids a
        // tiny step afterwards.
        if (output < task.outputTimes.size() && target > task.outputTimes[output] - smallest)
            target = task.outputTimes[output];
        if (end - target < smallest)
            target = end;
        // The step length is taken from the adjusted target, not from the table.
        m_stepper->BeginTimeStep(target, target - m_time);
        int inner = 0;
        std::array<double, 5> first{}, before{};
        while (inner < innerLimit)
        {
            last = m_stepper->Step(task.convergencePrecision, innerLimit - inner);
            inner += std::max(last.iterations, 1);
            // Leaves the loop at once; the Finite check after it then ends the run.
            if (!std::all_of(last.residuals.begin(), last.residuals.end(),
                             [](double r) { return std::isfinite(r); }))
                break;
            // The first inner iteration's change is the step's own: it shows nothing of
            // what the iterations still lack. The later ones are done once the solution
            // meets the precision, once every residual has fallen to a tenth of what the
            // step began with, or once none falls any more: the residuals of a flow are
            // measured against those of the run's first iterations, which may have been at
            // rest, and a step that moves it little never gets below them.
            const bool firstInner = inner == std::max(last.iterations, 1);
            // Holds only after the first call in this time step, whose residuals become the
            // yardstick. If all start at 1e-2, the iterations are done once all are at most 1e-3.
            if (firstInner)
                first = last.residuals;
            else if (last.converged || Below(last.residuals, first, kInnerReduction) ||
                     (inner > 2 && NoneFalls(last.residuals, before, kInnerProgress)))
                break;
            // Applies to a first call that made several iterations itself, where convergence does
            // mean more than the step's own change.
            if (last.iterations > 1 && last.converged)
                break;
            before = last.residuals;
        }
        m_iteration += inner;
        // Kept in a local until checked, because m_fields must go on holding the last good step.
        std::vector<TBlockFields> fields = m_stepper->Fields();
        if (!Finite(last, fields))
        {
            // The fields of the last good step stay: they go into the plot file.
            Say("The fields are no longer finite at the model time " + std::to_string(target) +
                " s: the run stops");
            status = ERunStatus::Diverged;
            break;
        }
        const double length = target - m_time;
        m_time = target;
        ++m_step;
        m_fields = std::move(fields);
        // Taken after the step is solved and held constant over its length: 5 W over 2 s adds 10
        // J. Stored heat is listed among the outflows but does not leave through a face, so it is
        // passed over.
        const TListingBalance balance = m_stepper->Balance();
        m_energy.sources += balance.sources * length;
        for (const auto& [name, watts] : balance.outflow)
            if (name != kStoredHeatName)
                m_energy.outflow += watts * length;

        // Here the record's iteration is the time step, and the first residual's place carries the
        // model time instead of the temperature residual. The other four keep their places.
        TMonitorRecord record;
        record.iteration = m_step;
        record.temperatureEquation = m_solveHeat;
        record.residuals[0] = static_cast<float>(m_time);
        for (int r = 1; r < 5; ++r)
            record.residuals[r] = static_cast<float>(last.residuals[r]);
        record.probes = MonitorValues(m_case, m_fields);
        AddRecord(record);
        // Only the solves of the step's last call to the stepper are counted. The range is chosen
        // by m_iteration, which counts inner iterations, not time steps.
        NoteSolves(last);
        char line[200];
        std::snprintf(line, sizeof line,
                      "%6d  t %.6g s  step %.3e s  %d inner  T %.3e  p %.3e  u %.3e  v %.3e  "
                      "w %.3e",
                      m_step, m_time, length, inner, last.residuals[0], last.residuals[1],
                      last.residuals[2], last.residuals[3], last.residuals[4]);
        Say(line);
        if (output < task.outputTimes.size() && m_time >= task.outputTimes[output] - smallest)
        {
            m_outputs.push_back({m_time, m_fields});
            // Moves past every output time now reached, so a time listed twice is stored once.
            while (output < task.outputTimes.size() &&
                   task.outputTimes[output] <= m_time + smallest)
                ++output;
        }
        // m_step goes on counting across a restart: with a frequency of 5, a run restarted at step
        // 12 first saves at step 15.
        if (task.saveFrequency > 0 && m_case.outputs.writeFields &&
            m_step % task.saveFrequency == 0)
            SaveStep();
    }
    // Adds the final state unless the last output already is that state, so a run stopped early
    // also keeps its last good fields. No step made means nothing to add.
    if (m_step > 0 && (m_outputs.empty() || m_outputs.back().time < m_time))
        m_outputs.push_back({m_time, m_fields});
    WriteResults(status, last);
    Say(StatusLine(status));
    return status;
}

// The template bodies are in this source only, so these two precisions are the ones other code can
// link to.
template std::unique_ptr<CRunStepper> MakeStepper<float>(const TSolverCase&, std::ostream&);
template std::unique_ptr<CRunStepper> MakeStepper<double>(const TSolverCase&, std::ostream&);
template class TSolverRun<float>;
template class TSolverRun<double>;

} // namespace solver
