// Triangle subdivision: pieces no larger than the size on any axis, covering the triangle,
// and sizes or corners that could never be reached give the triangle back unchanged.
#include "document/TriangleRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Builds a record from three corners and plants marker values in fields that subdivision should
// only copy. The normal is fixed along z whatever the corners are, so it serves as a marker and
// not as geometry.
TriangleRecord Triangle(const double (&a)[3], const double (&b)[3], const double (&c)[3])
{
    TriangleRecord t;
    for (int k = 0; k < 3; ++k)
    {
        t.vertices[0][k] = a[k];
        t.vertices[1][k] = b[k];
        t.vertices[2][k] = c[k];
    }
    // The fourth vertex slot is no corner of the triangle; 42 is there to be found again in every
    // piece.
    t.vertices[3][0] = 42.0;
    t.normal[2] = 1.0;
    return t;
}

// Half the length of the cross product of the two edges leaving corner 0, which works for any tilt
// in space.
double Area(const TriangleRecord& t)
{
    double u[3], v[3];
    for (int k = 0; k < 3; ++k)
    {
        u[k] = t.vertices[1][k] - t.vertices[0][k];
        v[k] = t.vertices[2][k] - t.vertices[0][k];
    }
    const double x = u[1] * v[2] - u[2] * v[1];
    const double y = u[2] * v[0] - u[0] * v[2];
    const double z = u[0] * v[1] - u[1] * v[0];
    return std::sqrt(x * x + y * y + z * z) / 2.0;
}

// The largest difference along a single axis between two corners, not an edge length: the edge
// from (1, 0, 0) to (0, 1, 0) counts 1, not 1.41.
double LargestExtent(const TriangleRecord& t)
{
    double out = 0.0;
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 3; ++c)
            out = std::max(out, std::fabs(t.vertices[k][c] - t.vertices[(k + 1) % 3][c]));
    return out;
}
} // namespace

TEST(TriangleRecordTest, PiecesStayWithinTheSizeAndCoverTheTriangle)
{
    struct TCase
    {
        const char* name;
        TriangleRecord triangle;
        double maxSize;
        // A lower bound, not the exact count. No piece may span more than the size, so the sliver
        // needs at least 2 / 0.25 = 8 and the right triangle 1 / 0.3, rounded up to 4.
        std::size_t minPieces;
    };
    const TCase cases[] = {
        {"size above every extent: unchanged", Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 1.0, 1},
        {"right triangle in x-y", Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 0.3, 4},
        {"sliver", Triangle({0, 0, 0}, {2, 0.01, 0}, {1, 0.02, 0}), 0.25, 8},
        {"tilted in space", Triangle({0.1, -0.2, 0.3}, {0.7, 0.4, -0.5}, {-0.3, 0.9, 0.2}), 0.1,
         16},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto pieces = SubdivideTriangle(c.triangle, c.maxSize);
        ASSERT_GE(pieces.size(), c.minPieces);
        double area = 0.0;
        for (const TriangleRecord& piece : pieces)
        {
            // No tolerance: a piece may equal the size but not exceed it.
            EXPECT_LE(LargestExtent(piece), c.maxSize);
            // The rest of the record rides along.
            EXPECT_EQ(piece.kind, 2);
            EXPECT_EQ(piece.vertices[3][0], 42.0);
            EXPECT_EQ(piece.normal[2], 1.0);
            area += Area(piece);
        }
        // Gaps would lower the sum and overlaps would raise it; the tolerance only absorbs
        // rounding.
        EXPECT_NEAR(area, Area(c.triangle), 1e-12);
    }
}

// Extents are never negative, an infinite one stays above any finite size, and comparisons with
// NaN are false, so cutting until the pieces fit could not end properly for these inputs.
TEST(TriangleRecordTest, UnreachableSizesGiveTheTriangleUnchanged)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const TriangleRecord good = Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const TriangleRecord farCorner = Triangle({0, 0, 0}, {inf, 0, 0}, {0, 1, 0});
    const TriangleRecord nanCorner = Triangle({0, 0, 0}, {1, nan, 0}, {0, 1, 0});
    const struct
    {
        const char* name;
        TriangleRecord triangle;
        double maxSize;
    } cases[] = {
        {"zero size", good, 0.0},
        {"negative size", good, -0.5},
        {"size no number", good, nan},
        {"a corner at infinity", farCorner, 0.1},
        {"a corner no number", nanCorner, 0.1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto pieces = SubdivideTriangle(c.triangle, c.maxSize);
        // Must hold before the first piece is read below.
        ASSERT_EQ(pieces.size(), 1u);
        for (int k = 0; k < 3; ++k)
            for (int a = 0; a < 3; ++a)
            {
                const double was = c.triangle.vertices[k][a];
                const double is = pieces[0].vertices[k][a];
                // Plain equality covers the infinite corner, but a NaN coordinate never equals
                // itself and is matched by the second half.
                EXPECT_TRUE(is == was || (std::isnan(is) && std::isnan(was)));
            }
    }
}
