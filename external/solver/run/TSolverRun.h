// The run loop of the solver: iterates the case to the task's precision or its iteration
// limit, takes the modeller's requests from the stop file before every iteration, writes a
// monitor record after each, and at the end the results (plot file, listing, field file)
// and, as the console's last line, the status line.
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

private:
    /// A record of the initialisation, with the fraction of it done.
    void Initialising(float fraction);
    void Record(const TStepResult& step);
    void AddRecord(const TMonitorRecord& record);
    void WritePlot();
    void WriteResults(ERunStatus status, const TStepResult& last);
    void Say(const std::string& line);
    /// Adds the step's linear solves to the listing's ranges, and says the first time each
    /// equation's solve stops at its limit.
    void NoteSolves(const TStepResult& step);

    const TSolverCase& m_case;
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
};

extern template class TSolverRun<float>;
extern template class TSolverRun<double>;

} // namespace solver
