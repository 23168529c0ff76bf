// The automatic values of solver task keys, worked out from the project: the Courant numbers
// from the grid's cell counts and the flow axis of the active fans, the reference temperature of
// the heat-transfer coefficients and the heat precision with automatic scaling.
#pragma once

#include <array>

class CSorvikDoc;
struct TPoint3D;

/// CurNum_0 and CurNum_1: from the grid's cell counts and the flow axis of the active fans, at
/// most 20.
double GetAutoCurNum(CSorvikDoc& doc);
/// T_ref_for_HTC: the global temperature less 1, and 0 when that is not positive.
double GetAutoHtcRefTemperature(const CSorvikDoc& doc);
/// Prec_heat with automatic heat-transfer scaling: the convergence precision.
double GetAutoHeatPrecision(const CSorvikDoc& doc);
/// The CurNum rule on its inputs: cells per axis summed over the grid blocks, the number of
/// active fans with their common flow axis (-1 when they point along different axes), and the
/// gravity vector.
double ComputeAutoCurNum(const std::array<long long, 3>& cells, int activeFans, int fanAxis,
                         const TPoint3D& gravity);
