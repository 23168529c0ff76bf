// Triangle subdivision of the solver input.
#include "document/TriangleRecord.h"

#include <cfloat>
#include <cmath>

namespace
{
/// The largest axis extent of the edge from corner i to corner j.
double EdgeExtent(const TriangleRecord& t, int i, int j)
{
    double extent = 0.0;
    for (int c = 0; c < 3; ++c)
        extent = std::max(extent, std::fabs(t.vertices[i][c] - t.vertices[j][c]));
    return extent;
}

void Subdivide(const TriangleRecord& t, double maxSize, std::vector<TriangleRecord>& out)
{
    // Starting just above 0 leaves edge 0 chosen when all corners coincide.
    double largest = DBL_MIN;
    int edge = 0;
    for (int k = 0; k < 3; ++k)
    {
        const double extent = EdgeExtent(t, k, (k + 1) % 3);
        // The strict comparison lets the first of equal edges win, which keeps the order of the
        // pieces repeatable.
        if (extent > largest)
        {
            largest = extent;
            edge = k;
        }
    }
    // An extent equal to `maxSize` is small enough and ends the recursion.
    if (!(maxSize < largest))
    {
        out.push_back(t);
        return;
    }
    const int other = (edge + 1) % 3;
    TriangleRecord first = t;
    TriangleRecord second = t;
    for (int c = 0; c < 3; ++c)
    {
        // The midpoint takes the slot of one edge end in each half, so both halves keep the corner
        // order of the parent. Corners (0,0,0), (4,0,0), (0,2,0) with size 2 split at (2,0,0); the
        // first half splits again at (2,1,0), which makes three pieces.
        const double middle = (t.vertices[edge][c] + t.vertices[other][c]) / 2.0;
        first.vertices[edge][c] = middle;
        second.vertices[other][c] = middle;
    }
    Subdivide(first, maxSize, out);
    Subdivide(second, maxSize, out);
}
} // namespace

std::vector<TriangleRecord> SubdivideTriangle(const TriangleRecord& triangle, double maxSize)
{
    std::vector<TriangleRecord> out;
    // Checked once before the recursion, as an infinite extent would never shrink by halving. The
    // unused fourth slot is not tested.
    bool finite = std::isfinite(maxSize) && maxSize > 0.0;
    for (int k = 0; k < 3 && finite; ++k)
        for (int c = 0; c < 3; ++c)
            finite = finite && std::isfinite(triangle.vertices[k][c]);
    if (!finite)
    {
        out.push_back(triangle);
        return out;
    }
    Subdivide(triangle, maxSize, out);
    return out;
}
