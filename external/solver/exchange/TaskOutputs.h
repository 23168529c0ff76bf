// The task file's choices of what a run reads and writes besides the monitor file and the
// console: its flag lines "ReadFields", "WriteFields", "PrintFields" and "PreGraphics".
#pragma once

#include "external/solver/input/TSolverCase.h"

#include <string>

namespace solver
{

/// The output choices of the task file's text; a key the file lacks keeps its default, and
/// lines of any other form are passed over.
TSolverOutputs ReadTaskOutputs(const std::string& name, const std::string& text);

} // namespace solver
