// TPlane3D: construction from points, classification, line intersection and placement.
#include "foundation/TPlane3D.h"

#include "foundation/CTransform.h"

#include <cfloat>
#include <cmath>

// Derives a unit normal and offset from points, then classifies, cuts and moves with them; the
// tolerances are lengths only while n stays unit.
TPlane3D TPlane3D::FromPoints(const TPoint3D& p1, const TPoint3D& p2, const TPoint3D& p3)
{
    TPlane3D plane;
    plane.n = CrossProduct(p2 - p1, p3 - p1);
    plane.n.Normalize();
    plane.d = -DotProduct(plane.n, p1);
    return plane;
}

int TPlane3D::Classify(const TPoint3D& p, double t) const
{
    const double v = Distance(p);
    if (v < -t)
        return -1;
    if (v > t)
        return 1;
    return 0;
}

TPoint3D TPlane3D::IntersectLine(const TPoint3D& a, const TPoint3D& b) const
{
    const TPoint3D ab = a - b;
    const double m = DotProduct(n, ab);
    if (std::fabs(m) > 1e-6)
    {
        // With a 3 above and b 1 below, m is 4 and s 0.75. s is not clamped, so the point may lie
        // beyond a or b.
        const double s = Distance(a) / m;
        return a - ab * s;
    }
    return {DBL_MAX, DBL_MAX, DBL_MAX};
}

void TPlane3D::Transform(const CTransform& placement)
{
    TPoint3D turned;
    placement.GetOrientation().Apply(n, turned);
    n = turned;
    // Needs the turned n: the offset changes by the translation's component along it.
    d = d - DotProduct(n, placement.GetTranslation());
}
