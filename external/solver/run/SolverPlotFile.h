// The plot file of a run's results: temperature, pressure and the three velocity components
// at the nodes of every block's grid (a nested block without the layer of its parent's cells
// it carries), the components with the model file's link ids, their device parameters and the
// temperatures of their surfaces, the model file as the component data, the project report,
// and the monitored objects.
#pragma once

#include "external/solver/exchange/CRestartFile.h"
#include "external/solver/input/TSolverCase.h"

#include "external/plotfile/TPlotFileModel.h"

#include <string>
#include <vector>

namespace solver
{

/// Device-parameter codes the solver writes for every linked component.
enum EDeviceParamCode : std::int32_t
{
    kMinTemperature = 1,
    kMaxTemperature = 2,
    kAverageTemperature = 3,
    kPower = 24,
};

TPlotFileModel BuildPlotFile(const TSolverCase& solverCase,
                             const std::vector<TBlockFields>& fields, const std::string& report);

} // namespace solver
