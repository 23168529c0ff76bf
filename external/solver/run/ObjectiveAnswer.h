// The answer to the modeller's objective request: the request file ("objfunc.dat") names, one
// a line, a function id and the path of a model object; the solver writes back in the same
// file the value of each function over the cells of the components at or below that path.
#pragma once

#include "external/solver/exchange/CRestartFile.h"
#include "external/solver/input/TSolverCase.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace solver
{

/// Function ids of the request: temperatures over the object's cells, over its surface (the
/// cells of its outer layer), pressures, and the two sides of a thin object across its
/// thinnest axis (the mean temperature of each of the two faces' cell layers).
enum EObjectiveFunction : int
{
    kMinTemperatureFunc = 0,
    kMaxTemperatureFunc = 1,
    kAverageSurfaceTemperatureFunc = 2,
    kMinSurfaceTemperatureFunc = 3,
    kMaxSurfaceTemperatureFunc = 4,
    kMinPressureFunc = 5,
    kMaxPressureFunc = 6,
    kColdSideTemperatureFunc = 7,
    kHotSideTemperatureFunc = 8,
    kObjectiveFunctionCount = 9,
};

struct TObjectiveRequest
{
    /// (function id, object path) in the request's order.
    std::vector<std::pair<int, std::string>> items;
    int caseNumber = 0;
};

/// Reads a request's text. False, with `error` saying why, for a text that is not a whole
/// request (a count that its lines do not hold, a function id outside the table, no case
/// line). An answer already written reads as no request.
bool ParseObjectiveRequest(std::string_view text, TObjectiveRequest& request, std::string& error);

/// The value of function `id` over the components whose path is `path` or lies below it;
/// false when no component with cells has such a path.
bool EvaluateObjective(const TSolverCase& solverCase, const std::vector<TBlockFields>& fields,
                       int id, const std::string& path, double& value);

/// The answer's text: the count, each id with its value ("%5d %E"), the case number.
std::string FormatObjectiveAnswer(const TObjectiveRequest& request,
                                  const std::vector<double>& values);

/// Answers the request in the file at `path` in place. Nothing for a missing file. False, with
/// `error` saying why, when the request cannot be read or names an object the case lacks: the
/// file is then left as it was.
bool AnswerObjectiveRequest(const std::string& path, const TSolverCase& solverCase,
                            const std::vector<TBlockFields>& fields, std::string& error);

} // namespace solver
