/*
 * Maps the way a run ended to its fixed console line.
 */
#include "external/solver/exchange/SolverStatus.h"

namespace solver
{

const char* StatusLine(ERunStatus status)
{
    switch (status)
    {
    case ERunStatus::Converged:
        return ">>>>>  Case converged";
    case ERunStatus::TimeReached:
        return ">>>>>  Assigned time was reached";
    case ERunStatus::Diverged:
        return ">>>>>  Case diverged.";
    case ERunStatus::UserStop:
        return ">>>>>  Terminated by user";
    // Falls to the return after the switch, so a value outside the enum also gets a line.
    case ERunStatus::MaxIterations:
        break;
    }
    return ">>>>>  Not converged: Max iterations reached";
}

} // namespace solver
