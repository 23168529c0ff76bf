// Triangulation of a polygon with holes given as rings of points, for drawing copper areas.
#pragma once

#include "foundation/TPoint2D.h"

#include <cstdint>
#include <vector>

/// Triangles (three indices into `points` each) covering the first ring less the following
/// rings (holes). `ringSizes` splits `points` into the rings, in order. Rings of fewer than
/// three points or of no area, and sizes that run past the points, are left out; a crossing of
/// rings gives no triangle at the crossing point. Empty when nothing is left to cover.
std::vector<std::uint32_t> TriangulatePolygonWithHoles(const std::vector<TPoint2D>& points,
                                                       const std::vector<std::int32_t>& ringSizes);
