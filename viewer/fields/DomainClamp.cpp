// DomainClamp: keeping points strictly inside the computational domain box.
#include "viewer/fields/DomainClamp.h"

#include <cmath>

// The negated finite test comes first, so NaN and either infinity, positive infinity included, go
// to the lower margin and never reach the upper test.
void ClampToDomain(const TPoint3D& lower, const TPoint3D& upper, TPoint3D& point)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        double& v = point[axis];
        const double lo = lower[axis] + kDomainClampMargin;
        const double hi = upper[axis] - kDomainClampMargin;
        if (!std::isfinite(v) || v < lo)
            v = lo;
        else if (v > hi)
            v = hi;
    }
}
