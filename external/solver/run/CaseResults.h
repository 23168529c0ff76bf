// What the results say at the places the case names: the monitored objects (temperature,
// pressure and speed in the cell that holds the point), the two pseudo probes "Min" and "Max"
// over all cells, and the temperatures of the components.
#pragma once

#include "external/solver/exchange/CListingFile.h"
#include "external/solver/exchange/CRestartFile.h"
#include "external/solver/input/TSolverCase.h"
#include "external/solver/run/CRunStepper.h"

#include <array>
#include <string>
#include <vector>

namespace solver
{

/// Temperature, pressure and speed in the cell of `monitor`'s block that holds its position
/// (the nearest cell for a point outside the block).
std::array<double, 3> ProbeValues(const TSolverCase& solverCase,
                                  const std::vector<TBlockFields>& fields,
                                  const TSolverMonitor& monitor);

/// The values of every monitored object in order, then the smallest and the largest over
/// all cells of all blocks.
std::vector<std::array<float, 3>> MonitorValues(const TSolverCase& solverCase,
                                                const std::vector<TBlockFields>& fields);

/// The name the listing gives `component`: its own, or its path where another component of
/// the case has the same name (the enclosure's sides all carry their kind's name).
std::string ListingName(const TSolverCase& solverCase, const TSolverComponent& component);

/// The mean (by volume), smallest and largest temperature over the cells of `component`
/// (at least one cell thick along each axis), and its power, under its listing name.
TListingComponent ComponentResult(const TSolverCase& solverCase,
                                  const std::vector<TBlockFields>& fields,
                                  const TSolverComponent& component);

/// Books on the rows of the units whose heat their linked flow sources carry (a cooling
/// unit, a rack: the sources of an object's outlets) the heat those sources added in the run,
/// in place of the power the unit was given (a cooling unit's rated capacity). A unit's row
/// is the component of its object given a power, else the one bounding its body; `rows` are
/// ComponentResult's of the case's components in order.
void BookLinkedHeat(const TSolverCase& solverCase, const TDeviceResults& devices,
                    std::vector<TListingComponent>& rows);

/// The listing's radiation and devices, named by the case's components: a surface by its
/// link id, else by the component whose cells hold its cell (the smallest such one that is
/// not on a grid plane).
TListingDevices DeviceListing(const TSolverCase& solverCase, const TDeviceResults& devices);

} // namespace solver
