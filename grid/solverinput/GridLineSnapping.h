// The alignment of nested grids with the grids that enclose them before the grid file is
// written: an anchor line of a nested grid that lies closer than the smallest object size to a
// line of an enclosing grid (at any depth above it) is moved exactly onto that line, so that
// the solver sees the two grids meet where the model has one face.
#pragma once

class CSolvElemsContainer;

/// Unless `skipSelf`, snaps the blocks below `block` to each of its grid lines; then does the
/// same for each child, so outer blocks are matched first.
void SnapChildGridLines(CSolvElemsContainer& block, bool skipSelf, double minObjectSize);
/// Unless `skipSelf`, moves the anchor line of the block's grid on `axis` nearest to `x` onto
/// `x` when it lies closer than `minObjectSize` (and not exactly on it) and `x` stays between
/// the midpoints to its neighbouring lines; then the same for every block below.
void SnapGridLine(int axis, double x, CSolvElemsContainer& block, bool skipSelf,
                  double minObjectSize);
