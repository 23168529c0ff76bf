// TPlane3D: a plane as unit normal n and offset d, with n·p + d = 0 on the plane and the
// positive side above it; built from three points, used to classify and cut.
#pragma once

#include "foundation/TPoint3D.h"

class CTransform;

struct TPlane3D
{
    TPoint3D n;
    double d = 0.0;

    /// The plane through three points, normal (p2 - p1) × (p3 - p1) normalised. Collinear
    /// points are not guarded against: callers never pass them.
    static TPlane3D FromPoints(const TPoint3D& p1, const TPoint3D& p2, const TPoint3D& p3);

    /// n·p + d: the signed distance of p from the plane.
    double Distance(const TPoint3D& p) const { return DotProduct(n, p) + d; }
    /// -1 below the plane by more than t, +1 above it by more than t, else 0.
    int Classify(const TPoint3D& p, double t) const;
    /// Where the line through a and b meets the plane; DBL_MAX in all three coordinates when
    /// the line is parallel to it (|n·(a - b)| not above 1e-6).
    TPoint3D IntersectLine(const TPoint3D& a, const TPoint3D& b) const;
    /// Moves the plane from a placement's local frame into its parent frame.
    void Transform(const CTransform& placement);
};
