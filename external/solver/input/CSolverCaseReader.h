// The run's description from its input files: the task, the grid blocks with what lies in
// their cells, how they nest, the components and the monitored objects. Every fault throws
// CSolverInputError naming the file and the line.
#pragma once

#include "external/solver/input/CElementsFileReader.h"
#include "external/solver/input/CGridFileReader.h"
#include "external/solver/input/CModelFileReader.h"
#include "external/solver/input/SolverRunList.h"
#include "external/solver/input/TSolverCase.h"

#include <string>
#include <vector>

namespace solver
{

/// The description from files already read; `elementsName` names the elements file in
/// messages. The model file may have no components (a run without one).
TSolverCase BuildSolverCase(const TTaskSettings& task, const std::vector<TGridBlockLines>& grid,
                            const std::string& elementsName, const TElementsFile& elements,
                            TModelFile model);

/// Reads the task, grid, elements and model files the run list names; an empty model path
/// reads no model file.
TSolverCase ReadSolverCase(const TRunList& paths);

/// "<blocks> grid blocks, <cells> cells, <components> components, <monitors> monitors,
/// <power> W": the console's summary of a case.
std::string SolverCaseSummary(const TSolverCase& solverCase);

} // namespace solver
