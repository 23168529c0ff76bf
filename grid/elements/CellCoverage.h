// Which cells of a grid a sloped or curved cross-section covers: the cells under the diagonal
// of a right triangle (prisms), inside an ellipse (cylinders) and along a straight segment
// between two grid points (the staircase of a baffle). They only compute; the caller owns the
// coordinate lists and the output.
#pragma once

#include "grid/elements/ElementPasses.h"

#include <vector>

/// One record per cell of `a`: the cells of `b` under the diagonal of the right triangle over
/// the rectangle a × b. The diagonal starts on b at its first line when `startSide` <= 0 (else
/// its last), and on a at its first line when `slopeSide` >= 0 (else its last). A record's
/// firstCell and endCell are line indices of `b`; lowerKind and upperKind (-1, 0, 1) say how
/// the bound moves towards the next column, with a cut cell beyond it when not 0;
/// lowerValue is always -1 and upperValue always 1.
void CoverUnderDiagonal(int startSide, int slopeSide, const std::vector<double>& a,
                        const std::vector<double>& b, std::vector<CellRun>& out);
/// One record per cell of `a`: the cells of `b` inside the ellipse inscribed in a × b. With
/// fewer than four lines in `a` every column is full.
void CoverEllipse(const std::vector<double>& a, const std::vector<double>& b,
                  std::vector<CellRun>& out);
/// The staircase of unit moves from the grid point (axisA[a0], axisB[b0]) to (axisA[a1],
/// axisB[b1]) along the straight segment, run-length encoded: `runs` alternates runs along A
/// and along B (signed move counts), the first of the kind `firstKindOut` (0 along A, 1 along
/// B; -1 when nothing was made). `flagStart` and `flagEnd` are the kinds of the first and the
/// last move (-1: chosen by the segment like every other move).
void CoverSegment(int a0, int a1, int b0, int b1, int flagStart, int flagEnd,
                  const std::vector<double>& axisA, const std::vector<double>& axisB,
                  int& firstKindOut, std::vector<int>& runs);

// ---- The names the cut-cell builders use ----------------------------------------------
/// The run list of the ellipse inscribed in the node box of the column and run coordinates.
inline void BuildEllipseRuns(const std::vector<double>& columns, const std::vector<double>& runs,
                             std::vector<CellRun>& out)
{
    CoverEllipse(columns, runs, out);
}
/// The run list under the slope line of a prism, with the two orientation signs.
inline void BuildSlopeRuns(int startSide, int slopeSide, const std::vector<double>& columns,
                           const std::vector<double>& runs, std::vector<CellRun>& out)
{
    CoverUnderDiagonal(startSide, slopeSide, columns, runs, out);
}
