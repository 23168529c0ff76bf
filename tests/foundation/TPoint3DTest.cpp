// TPoint3D and the free point helpers: tolerant comparisons (also with NaN, whose outcome the
// direction of each test decides), axis queries with ties, rounding and the ray-box test.
#include "foundation/TPoint3D.h"

#include "foundation/TBox3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Pins down the edge cases of the point helpers with tables of inputs and expected results: values
// exactly at a tolerance, ties between axes, crossed bounds, halves in rounding and rays that only
// touch a box. NaN makes ordered comparisons false, so the results expected for it depend on which
// way round a helper asks its question.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

TEST(TPoint3DTest, NearnessIsClosedAndFalseForNaN)
{
    // The tolerance applies to each axis separately: (0.5, -0.5, 0.25) is near zero at 0.5
    // although its length is 0.75.
    struct Case
    {
        TPoint3D a, b;
        double t;
        bool near;
    } cases[] = {
        {{1, 2, 3}, {1, 2, 3}, 0, true},       {{0, 0, 0}, {0.5, -0.5, 0.25}, 0.5, true},
        {{0, 0, 0}, {0, 0, 0.75}, 0.5, false}, {{0, 0, 0}, {0, -0.75, 0}, 0.5, false},
        {{0, 0, 0}, {kNaN, 0, 0}, 1, false},   {{0, 0, 0}, {0, 0, 0}, kNaN, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "b = (" << c.b.x << ", " << c.b.y << ", " << c.b.z << "), t = " << c.t);
        EXPECT_EQ(TPoint3D::IsNear(c.a, c.b, c.t), c.near);
        // The same table drives the member form on the difference, so the two tests have to agree,
        // also for NaN.
        EXPECT_EQ((c.b - c.a).IsNearZero(c.t), c.near);
    }
}

TEST(TPoint3DTest, EqualityIsExact)
{
    EXPECT_TRUE((TPoint3D{1, 2, 3} == TPoint3D{1, 2, 3}));
    // The next double above 3 already counts as different, whereas -0.0 equals 0 below.
    EXPECT_FALSE((TPoint3D{1, 2, 3} == TPoint3D{1, 2, std::nextafter(3.0, 4.0)}));
    EXPECT_FALSE((TPoint3D{kNaN, 0, 0} == TPoint3D{kNaN, 0, 0}));
    EXPECT_TRUE((TPoint3D{-0.0, 0, 0}.IsZero()));
    EXPECT_FALSE((TPoint3D{0, 1e-300, 0}.IsZero()));
}

TEST(TPoint3DTest, MajorAndMinorAxesGiveTiesToTheLowerAxis)
{
    // Axes are ranked by absolute value: in (1, 2, -3) z is the major axis although it is the
    // smallest number. In (1, -5, 5) y and z tie, and y wins as the lower axis.
    struct Case
    {
        TPoint3D p;
        int major, minor;
    } cases[] = {
        {{1, 1, 0}, 0, 2},  {{0, 1, 1}, 1, 0},  {{0, 0, 1}, 2, 0}, {{1, 1, 1}, 0, 0},
        {{-3, 2, 1}, 0, 2}, {{1, -5, 5}, 1, 0}, {{2, 1, 1}, 0, 1}, {{1, 2, -3}, 2, 0},
        {{4, -4, 2}, 0, 2}, {{0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "(" << c.p.x << ", " << c.p.y << ", " << c.p.z << ")");
        EXPECT_EQ(c.p.GetMajorAxis(), c.major);
        EXPECT_EQ(c.p.GetMinorAxis(), c.minor);
    }
}

TEST(TPoint3DTest, NormalizeReturnsTheFormerLength)
{
    TPoint3D p{0, 3, -4};
    // Lengths 3 and 4 give exactly 5; the divided coordinates are compared with a small allowance
    // because 0.6 and 0.8 have no exact binary form.
    EXPECT_EQ(p.Normalize(), 5.0);
    EXPECT_DOUBLE_EQ(p.x, 0.0);
    EXPECT_DOUBLE_EQ(p.y, 0.6);
    EXPECT_DOUBLE_EQ(p.z, -0.8);
}

TEST(TPoint3DTest, CrossProductIsRightHanded)
{
    EXPECT_EQ(CrossProduct({1, 0, 0}, {0, 1, 0}), (TPoint3D{0, 0, 1}));
    EXPECT_EQ(CrossProduct({0, 1, 0}, {1, 0, 0}), (TPoint3D{0, 0, -1}));
    EXPECT_EQ(CrossProduct({1, 2, 3}, {4, 5, 6}), (TPoint3D{-3, 6, -3}));
}

TEST(TPoint3DTest, CompareNear3IsLexicographicWithFixedTolerance)
{
    // Equality within the tolerance does not carry over: x = 0 and 1e-6 compare equal, as do 1e-6
    // and 2e-6, but 0 and 2e-6 do not. Sorting with this comparison therefore needs points that
    // are either clearly apart or practically the same.
    struct Case
    {
        TPoint3D a, b;
        int result;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, 0},
        {{1e-6, -1e-6, 1e-6}, {0, 0, 0}, 0}, // exactly the tolerance is still equal
        {{0, 0, 0}, {2e-6, 0, 0}, -1},
        {{2e-6, -5, -5}, {0, 0, 0}, 1}, // x decides before y and z
        {{5e-7, 1, 0}, {0, 0, 0}, 1},   // x within tolerance: y decides
        {{0, 0, -1}, {0, 0, 0}, -1},
        {{kNaN, 0, 1}, {0, 0, 0}, 1}, // a NaN axis is passed over
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "a = (" << c.a.x << ", " << c.a.y << ", " << c.a.z << ")");
        EXPECT_EQ(CompareNear3(c.a, c.b), c.result);
    }
}

TEST(TPoint3DTest, ClampTestsTheLowerBoundFirst)
{
    // Each axis is clamped on its own. In the last row, with lo = 2 and hi = 1, x = 5 is not below
    // lo and is cut to 1, y = 1.5 is below lo and becomes 2, and z = 2 is not below lo and becomes
    // 1.
    struct Case
    {
        TPoint3D v, lo, hi, want;
    } cases[] = {
        {{0.5, -1, 7}, {0, 0, 0}, {1, 1, 1}, {0.5, 0, 1}},
        // lo above hi: lo wins for values below it, the rest are cut to hi.
        {{0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {2, 2, 2}},
        {{5, 1.5, 2}, {2, 2, 2}, {1, 1, 1}, {1, 2, 1}},
    };
    for (const Case& c : cases)
    {
        TPoint3D v = c.v;
        ClampPoint3D(v, c.lo, c.hi);
        EXPECT_EQ(v, c.want);
    }
    // A NaN coordinate fails "lo > v" and then min(hi, v) gives hi.
    TPoint3D v{kNaN, 0.5, 0.5};
    ClampPoint3D(v, {0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(v, (TPoint3D{1, 0.5, 0.5}));
}

TEST(TPoint3DTest, RoundToSignificantDigits)
{
    // Halves go towards positive infinity, not away from zero: 2.5 becomes 3 but -2.5 becomes -2.
    // Rounding may carry into a new digit, as 999.7 to three digits gives 1000. Zero has no
    // leading digit to scale by and has to come back as zero.
    struct Case
    {
        double x;
        int n;
        double want;
    } cases[] = {
        {123456, 2, 120000},   {0.0012345, 3, 0.00123}, {0, 3, 0},
        {-0.0, 3, 0},          {-2.5, 1, -2},           {2.5, 1, 3},
        {-123456, 2, -120000}, {999.7, 3, 1000},        {0.07, 1, 0.07},
        {6.02e23, 2, 6e23},    {1.0, 5, 1.0},           {-0.000987654, 2, -0.00099},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << " to " << c.n << " digits");
        // Exact comparison: the result must be the very double that the decimal literal gives. It
        // does not tell -0.0 from 0, so the sign of a zero result is left open.
        EXPECT_EQ(RoundToSignificant(c.x, c.n), c.want);
    }
}

TEST(TPoint3DTest, RayHitsBox)
{
    const TBox3D box({0, 0, 0}, {1, 1, 1});
    // The box is closed for rays from outside: the edge case meets it only at (0, 0, 0.5), and the
    // grazing ray runs within the face z = 1. For an origin on a face the direction decides:
    // pointing out misses, pointing in hits. A zero direction hits nothing, even from inside.
    struct Case
    {
        const char* what;
        TPoint3D origin, d;
        bool single, hits;
    } cases[] = {
        {"from inside", {0.5, 0.5, 0.5}, {1, 0, 0}, false, true},
        {"from inside, zero direction", {0.5, 0.5, 0.5}, {0, 0, 0}, false, false},
        {"through the box", {-1, 0.5, 0.5}, {1, 0, 0}, false, true},
        {"through the box, slanted", {-1, -0.5, 0.2}, {2, 1, 0.5}, false, true},
        {"pointing away", {-1, 0.5, 0.5}, {-1, 0, 0}, false, false},
        {"passing beside", {-1, 2, 0.5}, {1, 0, 0}, false, false},
        {"touching an edge", {-1, 1, 0.5}, {1, -1, 0}, false, true},
        {"grazing a face", {-1, 0.5, 1}, {1, 0, 0}, false, true},
        {"single crossing from outside", {-1, 0.5, 0.5}, {1, 0, 0}, true, true},
        {"on a face, pointing out", {0, 0.5, 0.5}, {-1, 0, 0}, false, false},
        {"on a face, pointing in", {0, 0.5, 0.5}, {1, 0, 0}, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The direction need not have unit length: the slanted ray (2, 1, 0.5) enters after half
        // its length at (0, 0, 0.45).
        EXPECT_EQ(c.origin.RayHitsBox(c.d, box, c.single), c.hits);
    }
}
