// One whole run of a read case, as the solver program makes it: the loop, its results, and
// the exit code: 0 after a status line, 2 after the one console line of an input fault (no
// status line then).
#pragma once

#include "external/solver/input/SolverRunList.h"
#include "external/solver/input/TSolverCase.h"

#include <ostream>

namespace solver
{

template <typename Real>
int RunSolverCase(const TSolverCase& solverCase, const TRunList& paths, std::ostream& console);

} // namespace solver
