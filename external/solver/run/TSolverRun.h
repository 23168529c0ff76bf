// The run loop of the solver: iterates the case to the task's precision or its iteration
// limit, takes the modeller's requests from the stop file before every iteration, writes a
// monitor record after each, and at the end the results (plot file, listing, field file)
// and, as the console's last line, the status line. A transient run steps in time instead
// (backward Euler): the time step from the task's table, inner iterations in each step to
// the precision or their limit, a monitor record per step, the fields of every output time
// kept for the plot file, and the restart file every few steps.
#pragma once

#include "external/solver/exchange/CMonitorFile.h"
#include "external/solver/exchange/SolverStatus.h"
#include "external/solver/input/SolverRunList.h"
#include "external/solver/input/TSolverCase.h"
#include "external/solver/run/CRunStepper.h"

#include <array>
#include <memory>
#include <ostream>
#include <vector>

namespace solver
{

/// The stepper the case asks for: one block's flow and heat, or heat on nested blocks.
template <typename Real>
std::unique_ptr<CRunStepper> MakeStepper(const TSolverCase& solverCase, std::ostream& console);

template <typename Real> class TSolverRun
{
public:
    /// `solverCase` must outlive the run; the paths are the run list's.
    TSolverRun(const TSolverCase& solverCase, TRunList paths, std::ostream& console);
    /// The same with a stepper of the caller's.
    TSolverRun(const TSolverCase& solverCase, TRunList paths, std::ostream& console,
               std::unique_ptr<CRunStepper> stepper);

    /// Runs to the end and writes the results; the console's last line is the status line.
    /// A restart file that cannot be used throws CSolverInputError before any iteration.
    ERunStatus Run();

    int Iterations() const { return m_iteration; }
    const std::vector<TBlockFields>& Fields() const { return m_fields; }

    /// The fields of a transient run at one model time (s): an output time, or the last.
    struct TOutput
    {
        double time = 0.0;
        std::vector<TBlockFields> fields;
    };
    /// A transient run's steps as the plot file holds them, in the order of their times.
    const std::vector<TOutput>& Outputs() const { return m_outputs; }
    /// A transient run's model time (s) and time steps made, counting those of the run a
    /// restart went on from.
    double ModelTime() const { return m_time; }
    int TimeSteps() const { return m_step; }
    /// The energy a transient run's steps took in from the sources and gave off through the
    /// block faces (J), as their balances had it.
    struct TRunEnergy
    {
        double sources = 0.0;
        double outflow = 0.0;
    };
    const TRunEnergy& Energy() const { return m_energy; }

private:
    ERunStatus RunSteady();
    ERunStatus RunTransient();
    /// Starts from the restart file when the task asks to; the clock it was written at.
    TRestartClock Restart();
    /// Acts on the modeller's requests of the stop file; true when it asks to stop.
    bool TakeRequests();
    /// The restart file of a transient run's step, and the older ones beyond those to keep
    /// removed.
    void SaveStep();
    /// The steps the plot file holds now: the outputs, and the fields now when they are later.
    std::vector<TOutput> PlotSteps() const;
    /// A record of the initialisation, with the fraction of it done.
    void Initialising(float fraction);
    void Record(const TStepResult& step);
    void AddRecord(const TMonitorRecord& record);
    void WritePlot();
    void WriteResults(ERunStatus status, const TStepResult& last);
    /// Why a steady laminar buoyant flow may not settle: its Rayleigh number when it is that
    /// of a flow with no steady state, with what to try; empty otherwise.
    std::string StallAdvice() const;
    void Say(const std::string& line);
    /// Adds the step's linear solves to the listing's ranges, and says the first time each
    /// equation's solve stops at its limit.
    void NoteSolves(const TStepResult& step);

    const TSolverCase& m_case;
    /// What the run found it could not solve, for the listing beside the input's notes.
    std::vector<std::string> m_runNotes;
    TRunList m_paths;
    std::ostream& m_console;
    std::unique_ptr<CRunStepper> m_stepper;
    CMonitorFile m_monitor;
    bool m_solveHeat = true;
    bool m_monitorFailed = false;
    int m_iteration = 0;
    std::vector<TBlockFields> m_fields;
    std::array<bool, 5> m_limitSaid{false, false, false, false, false};
    std::vector<TListingSolves> m_solves;
    int m_rangeSteps = 0; ///< steps in the last of m_solves
    double m_time = 0.0;
    int m_step = 0;
    std::vector<TOutput> m_outputs;
    TRunEnergy m_energy;
    std::vector<std::string> m_savedSteps; ///< numbered restart files written, oldest first
};

extern template class TSolverRun<float>;
extern template class TSolverRun<double>;

} // namespace solver
