// TriangleRecord: one triangle of a surface element or an imported body, and its subdivision
// into pieces no larger than a given size along any axis, which the solver input asks for
// where triangles are much larger than the grid's cells.
#pragma once

#include <cstdint>
#include <vector>

struct TriangleRecord
{
    /// 2 for a triangle.
    std::int32_t kind = 2;
    /// Three corners; the fourth slot and the normal are carried along unchanged.
    double vertices[4][3] = {};
    double normal[3] = {};
};

/// Halves the triangle at the midpoint of its edge of largest axis extent, again and again,
/// until no edge of a piece extends further than `maxSize` along any axis; the pieces cover
/// the triangle, in the order of the halving. A `maxSize` that is not a positive number, or a
/// corner that is no number, gives the triangle unchanged (no size could ever be reached).
std::vector<TriangleRecord> SubdivideTriangle(const TriangleRecord& triangle, double maxSize);
