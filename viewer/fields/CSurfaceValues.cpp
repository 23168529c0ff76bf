// CSurfaceValues: one variable's values on a component part's surface.
#include "viewer/fields/CSurfaceValues.h"

#include <algorithm>

bool CSurfaceValues::CopyMeshValues(int first, int count, double* destination) const
{
    const int n = GetCount();
    if (!m_mesh || first < 0 || first >= n || count < 0 || count > n - first)
        return false;
    std::copy_n(m_values.data() + first, count, destination);
    return true;
}
