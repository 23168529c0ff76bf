// One whole run of a read case, as the solver program makes it: the loop, its results, and
// the exit code: 0 after a status line, 2 after the one console line of an input fault (no
// status line then).
#pragma once

#include "external/solver/input/SolverRunList.h"
#include "external/solver/input/TSolverCase.h"

#include <ostream>
#include <string>

namespace solver
{

template <typename Real>
int RunSolverCase(const TSolverCase& solverCase, const TRunList& paths, std::ostream& console);

/// The task file's output choices ("ReadFields", "WriteFields", "PrintFields", "PreGraphics");
/// a key the file lacks keeps its default.
TSolverOutputs ReadTaskOutputs(const std::string& name, const std::string& text);

} // namespace solver
