// TPoint3D: tolerant comparisons, axis queries, the ray-box test and the free point helpers.
#include "foundation/TPoint3D.h"

#include "foundation/TBox3D.h"

#include <algorithm>
#include <cmath>

bool TPoint3D::IsNear(const TPoint3D& a, const TPoint3D& b, double t)
{
    return std::fabs(b.x - a.x) <= t && std::fabs(b.y - a.y) <= t && std::fabs(b.z - a.z) <= t;
}

bool TPoint3D::IsNearZero(double t) const
{
    return std::fabs(x) <= t && std::fabs(y) <= t && std::fabs(z) <= t;
}

int TPoint3D::GetMajorAxis() const
{
    const double a[3] = {std::fabs(x), std::fabs(y), std::fabs(z)};
    const int i = a[1] > a[0] ? 1 : 0;
    return a[2] > a[i] ? 2 : i;
}

int TPoint3D::GetMinorAxis() const
{
    const double a[3] = {std::fabs(x), std::fabs(y), std::fabs(z)};
    const int i = a[0] > a[1] ? 1 : 0;
    return a[i] > a[2] ? 2 : i;
}

double TPoint3D::Normalize()
{
    const double length = std::sqrt(x * x + y * y + z * z);
    const double inverse = 1.0 / length;
    x *= inverse;
    y *= inverse;
    z *= inverse;
    return length;
}

bool TPoint3D::RayHitsBox(const TPoint3D& d, const TBox3D& box, bool single) const
{
    const TPoint3D& o = *this;
    bool inside = true;
    for (int k = 0; k < 3; ++k)
    {
        if (!(box.min[k] <= o[k] && o[k] <= box.max[k]))
            inside = false;
    }
    const int needed = (single || inside) ? 1 : 2;

    int crossings = 0;
    for (int k = 0; k < 3; ++k)
    {
        if (d[k] == 0.0)
            continue;
        // The crossing point must lie in the closed ranges of the two other axes.
        const int u = (k + 1) % 3;
        const int v = (k + 2) % 3;
        for (const double face : {box.min[k], box.max[k]})
        {
            if (o[k] == face)
                continue;
            const double s = -(o[k] - face) / d[k];
            if (!(s >= 0.0))
                continue;
            const double pu = o[u] + s * d[u];
            const double pv = o[v] + s * d[v];
            if (box.min[u] <= pu && pu <= box.max[u] && box.min[v] <= pv && pv <= box.max[v])
                ++crossings;
            if (crossings >= needed)
                return true;
        }
    }
    return false;
}

TPoint3D CrossProduct(const TPoint3D& a, const TPoint3D& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

int CompareNear3(const TPoint3D& a, const TPoint3D& b)
{
    for (int k = 0; k < 3; ++k)
    {
        const double diff = a[k] - b[k];
        if (diff < -1e-6)
            return -1;
        if (diff > 1e-6)
            return 1;
    }
    return 0;
}

void ClampPoint3D(TPoint3D& v, const TPoint3D& lo, const TPoint3D& hi)
{
    for (int k = 0; k < 3; ++k)
    {
        if (lo[k] > v[k])
            v[k] = lo[k];
        else
            v[k] = std::min(hi[k], v[k]);
    }
}

double RoundToSignificant(double x, int n)
{
    if (std::fabs(x) == 0.0)
        return 0.0;
    const double k = std::floor(std::log10(std::fabs(x))) + 1 - n;
    if (k < 0)
    {
        // Scale up by an exact power of ten and divide at the end: multiplying by an inexact
        // 10^k would leave the result one unit in the last place off the decimal value
        // (0.00123 would come out as 0.0012300000000000002).
        const double scale = std::pow(10.0, -k);
        return std::floor(x * scale + 0.5) / scale;
    }
    const double p = std::pow(10.0, k);
    return std::floor(x / p + 0.5) * p;
}
