// The solver's monitor file "residuals.dat": records of little-endian 32-bit values, each the
// iteration (negative while the solver initialises), the temperature-equation flag, five
// residuals, a probe count n and n probe entries of an unused int and three floats. The
// solver appends to it while it runs, so the file is read whole each time and a record that
// is not complete yet (or damaged) ends the pass.
#pragma once

#include "platform/CString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

/// One record as it is handed on: residuals temperature, pressure, X, Y and Z velocity (a
/// value that is not finite already replaced by 0); value k of probe entry j at 3 j + k.
struct TSolverMonitorRecord
{
    int iteration = 0;
    int temperatureFlag = 0;
    std::array<float, 5> residuals{};
    std::vector<float> values;
};

/// What one pass over the monitor file found.
struct TSolverMonitorPass
{
    /// The temperature-equation flag of the last record whose flag could be read; -1 when
    /// none could.
    int lastTemperatureFlag = -1;
    /// The number of complete records handed on.
    int records = 0;
};

/// The bytes of a record without its probe entries, and of one probe entry.
inline constexpr std::size_t kMonitorRecordHead = 32;
inline constexpr std::size_t kMonitorProbeEntry = 16;

/// Hands every complete record of the bytes to `onRecord`, in order, and stops at the first
/// record that is cut short or whose probe count is negative or larger than the bytes left.
TSolverMonitorPass ParseSolverMonitorRecords(
    std::span<const std::uint8_t> bytes,
    const std::function<void(const TSolverMonitorRecord&)>& onRecord);

/// The same over the file; a file that cannot be opened or read hands on nothing.
TSolverMonitorPass ReadSolverMonitorRecords(
    const CString& path, const std::function<void(const TSolverMonitorRecord&)>& onRecord);
