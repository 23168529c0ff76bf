// SolverRunEstimates: the arithmetic of the resource check before a solver run: which extra
// elements the global settings ask the grids for, the result files' sizes, and the memory the
// solver will need with the solvers and precision chosen.
#pragma once

#include "document/DocumentParts.h"

class CGlobalSettings;
class CSolverSettings;
class DiskUsageByDrive;

/// Solar loads when heat transfer and the sun are on with a flux other than 0 (NaN counts) and
/// a sun direction that is not the zero vector (handed on normalised); radiation surfaces when
/// heat transfer and radiation are on with the advanced model. Nothing without settings.
TSolverElementsRequest MakeSolverElementsRequest(const CGlobalSettings* settings);

/// The factor on the base memory estimate for the pressure and temperature solvers (0
/// economy, 1 fast; other values count as fast) and the precision.
double GetSolverMemoryFactor(int pressureSolver, int temperatureSolver, bool doublePrecision);

/// The memory a run needs, MiB: the radiation surfaces' view factors (R x R x 1.52e-5,
/// truncated) and the elements' share, times the factor, truncated.
long long EstimateSolverMemoryMiB(long long radiationSurfaces, long long elementMemoryMiB,
                                  double factor);

/// The result files the settings ask for, each with its size in MiB (truncated) from the
/// grids' node and cell counts: the field file, the plot file and a volume listing.
void AddResultFileEstimates(const CSolverSettings& settings, long long nodes, long long cells,
                            DiskUsageByDrive& usage);
