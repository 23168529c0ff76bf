// The request file "stop.dat" the modeller writes while the solver runs: two or three
// characters, each 'T' (yes) or 'F' (no), with no line end: stop after the current iteration
// and save the results, write the plot file now, and (for a solver on this computer) solve the
// temperature equation. The solver reads it between iterations, so it is always written whole
// under a new name first and renamed over the old one.
#pragma once

#include "platform/CString.h"

#include <optional>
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

struct SolverStopRequest
{
    /// The request file's name in the run folder.
    static constexpr const char* kFileName = "stop.dat";

    /// Stop after the current iteration and save the results.
    bool stop = false;
    /// Write the plot file now.
    bool plotNow = false;
    /// The temperature-equation state the solver is to have; a solver on another computer is
    /// told none.
    std::optional<bool> temperature;

    /// A request to a solver on this computer; `temperature` is the state the solver is to
    /// have (non-zero: solve the temperature equation).
    static SolverStopRequest Local(ESolverRequest request, int temperature);
    /// The stop request to a solver on another computer.
    static SolverStopRequest RemoteStop() { return {true, false, std::nullopt}; }

    /// The file's characters.
    std::string Format() const;
    /// Writes the request as the file `path` by a replacement; false with `cause` (the
    /// system's reason) when it could not be written, the old file then untouched.
    [[nodiscard]] bool Write(const CString& path, std::string& cause) const;
};
