// ExactPredicates: the orientation tests of the mesh code, exact in sign for all finite input.
// Each first evaluates in ordinary floating point with a rounding-error bound; only when the
// result lies within that bound does it recompute the value exactly with expansion arithmetic.
#pragma once

#include "foundation/TPoint3D.h"

/// (ax - cx)(by - cy) - (ay - cy)(bx - cx): positive when a, b, c run counter-clockwise,
/// negative when clockwise, 0 only when they are exactly collinear. The sign is exact; the
/// magnitude is an approximation of the determinant.
///
/// Exactness assumes that no intermediate product overflows or underflows: coordinates below
/// 1e90 in magnitude whose nonzero differences exceed 1e-90, as model geometry in metres is.
double Orient2D(double ax, double ay, double bx, double by, double cx, double cy);

/// The determinant of the rows a - d, b - d, c - d: positive when d lies below the plane
/// through a, b, c (the side from which they appear clockwise), negative above it, 0 only when
/// the four points are exactly coplanar. Exact in sign under the same assumption as Orient2D.
double Orient3D(const TPoint3D& a, const TPoint3D& b, const TPoint3D& c, const TPoint3D& d);
