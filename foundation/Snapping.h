// Snapping a dragged offset: to the nearest of a set of grid lines (for one value or for every
// edge of the dragged object), or to a grid step. Distances are in model units.
#pragma once

#include <span>

/// Over every edge (outer loop, in order) and every line (inner loop), the distance
/// |edge + offset - line|; the smallest one below the tolerance wins (ties keep the first
/// found) and the offset becomes line - edge. False, offset unchanged, when nothing is that
/// near; a tolerance of 0 never snaps.
[[nodiscard]] bool SnapOffsetToLines(std::span<const double> lines, std::span<const double> edges,
                                     double& offset, double tolerance);

/// As SnapOffsetToLines for the single edge `value`.
[[nodiscard]] bool SnapToNearestLine(std::span<const double> lines, double value, double& offset,
                                     double tolerance);

/// Moves both edges (edge + offset) to their nearest multiples of the step (half-way goes up)
/// and keeps the move of the edge that needs the smaller correction: the low edge's when the
/// high edge needs more, else (ties included) the high edge's. A step that is not a positive
/// finite number leaves the offset unchanged.
void SnapToGridStep(double step, double lowEdge, double highEdge, double& offset);
