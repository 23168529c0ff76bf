/*
 * Makes and runs a solver run for the case, turning an input fault into one console line and exit
 * code 2.
 */
#include "external/solver/run/SolverRunCase.h"

#include "external/solver/run/TSolverRun.h"

#include "external/solver/input/CSolverInputError.h"

namespace solver
{

template <typename Real>
int RunSolverCase(const TSolverCase& solverCase, const TRunList& paths, std::ostream& console)
{
    try
    {
        // Construction can throw as well, so it sits inside the try. A diverged run still returns
        // 0.
        TSolverRun<Real> run(solverCase, paths, console);
        (void)run.Run();
        return 0;
    }
    catch (const CSolverInputError& error)
    {
        console << error.ConsoleLine() << '\n';
        console.flush();
        return 2;
    }
}

template int RunSolverCase<float>(const TSolverCase&, const TRunList&, std::ostream&);
template int RunSolverCase<double>(const TSolverCase&, const TRunList&, std::ostream&);

} // namespace solver
