// Values at the grid lines' crossings (the nodes) from values the solver keeps per cell or
// per cell face, as the plot file wants them. Along each axis in turn: a value held at the
// cell centres is interpolated linearly between the two centres beside an inner line, and a
// block's first and last line take the value of the cell beside them; a value held on the
// faces normal to an axis already lies on that axis' lines.
#pragma once

#include <array>
#include <vector>

namespace solver
{

/// Node values (X fastest) of `values` over the cells of a grid with `lines`; `onFaces` is
/// -1 for cell values, or the axis whose faces hold them (that axis has one value more).
std::vector<double> NodeValues(const std::array<std::vector<double>, 3>& lines,
                               const std::vector<double>& values, int onFaces = -1);

} // namespace solver
