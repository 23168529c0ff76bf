// The request file "stop.dat" the modeller writes while the solver runs: two or three
// characters, each 'T' (yes) or 'F' (no), with no line end: stop after the current iteration
// and save the results, write the plot file now, and (for a solver on this computer) solve the
// temperature equation. The solver reads it between iterations, so it is always written whole
// under a new name first and renamed over the old one.
#pragma once

#include "platform/CString.h"

#include <string>

/// What a request asks of the solver.
enum class ESolverRequest
{
    /// Stop after the current iteration and save the results.
    Stop,
    /// Write the plot file now and go on.
    PlotNow,
    /// Only tell the temperature-equation state.
    Temperature,
};

/// The bytes of a request to a solver on this computer; `temperature` is the state the solver
/// is to have (non-zero: solve the temperature equation).
std::string FormatSolverRequest(ESolverRequest request, int temperature);
/// The stop request to a solver on another computer, which is told nothing of the equation.
std::string FormatRemoteSolverStop();

/// Writes `request` as the request file `path` by a replacement; false with `cause` (the
/// system's reason) when it could not be written, the old file then untouched.
[[nodiscard]] bool WriteSolverRequest(const CString& path, const std::string& request,
                                      std::string& cause);
