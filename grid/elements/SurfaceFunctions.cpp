// Height functions of the cut-cell builders.
#include "grid/elements/SurfaceFunctions.h"

#include <cmath>

namespace
{
/// Rounding leaves points on the rim slightly outside it.
constexpr double kRimTolerance = 1e-7;
} // namespace

bool EllipsoidFunction::Evaluate(double a, double b, double& out) const
{
    const double u = (a - m_cx) / m_rx;
    const double v = (b - m_cy) / m_ry;
    // Just below zero counts as the rim and gives height m_cz; further out there is no surface and
    // out stays unset.
    double c = 1.0 - u * u - v * v;
    if (c < -kRimTolerance)
        return false;
    if (c < 0.0)
        c = 0.0;
    out = m_cz + m_rz * std::sqrt(c);
    return true;
}

bool PyramidSurfaceFunction::Evaluate(double a, double b, double& out) const
{
    const double s1 = m_k1 * a + m_d1;
    const double s2 = m_k2 * b + m_d2;
    // With m_sign 1 the lower of the two planes wins, with -1 the higher.
    out = (s1 - s2) * m_sign <= 0.0 ? s1 : s2;
    return true;
}

bool TetrahedronSurfaceFunction::Evaluate(double a, double b, double& out) const
{
    const double s = m_k1 * a + m_k2 * b + m_d;
    // m_sign picks the side of m_limit that is kept, up to the tolerance.
    if ((s - m_limit) * m_sign < -kRimTolerance)
        return false;
    out = s;
    return true;
}
