// TBox3D: the empty state, growing and cutting, and the tolerant box tests at their exact
// boundaries (tolerances and coordinates are binary fractions, so the boundaries are exact),
// for plates as well as solids, and with NaN input, whose outcome each test's direction fixes.
#include "foundation/TBox3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Takes the minimum corner first, then the maximum, and orders nothing. A flat box is written by
// repeating a coordinate.
TBox3D Box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return TBox3D({x0, y0, z0}, {x1, y1, z1});
}

TBox3D Cube(double lo, double hi)
{
    return Box(lo, lo, lo, hi, hi, hi);
}
} // namespace

TEST(TBox3DTest, EmptyBoxTakesTheFirstPointAsBothCorners)
{
    TBox3D box;
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_FALSE(box.IsValid());
    EXPECT_TRUE(box.IncludePoint({1, -2, 3}));
    EXPECT_EQ(box.min, (TPoint3D{1, -2, 3}));
    EXPECT_EQ(box.max, (TPoint3D{1, -2, 3}));
    EXPECT_TRUE(box.IsValid());
    EXPECT_FALSE(box.IncludePoint({1, -2, 3}));
    // Growing works per axis and per side: x moves its minimum from 1 to 0, y moves its maximum
    // from -2 to 0, and z, already at 3, stays flat. One moved side is enough for a true result.
    EXPECT_TRUE(box.IncludePoint({0, 0, 3}));
    EXPECT_EQ(box, Box(0, -2, 3, 1, 0, 3));
}

TEST(TBox3DTest, IsEmptyMeansExactlyTheEmptyState)
{
    TBox3D inflated;
    // A step of 1e300 is far above the spacing of doubles near DBL_MAX, so the corners really
    // move. The box then no longer equals the empty state, yet its minimum is still above its
    // maximum, so it is not valid either. Neither test can therefore stand in for the negation of
    // the other.
    inflated.Inflate(1e300);
    EXPECT_FALSE(inflated.IsEmpty());
    EXPECT_FALSE(inflated.IsValid());

    // Moving a single axis is enough to leave the empty state; x and y still hold their empty
    // values here.
    TBox3D shifted;
    shifted.min += {0, 0, -1e300};
    shifted.max += {0, 0, -1e300};
    EXPECT_FALSE(shifted.IsEmpty());

    // A step far below the spacing of doubles near DBL_MAX changes nothing.
    TBox3D nudged;
    nudged.Inflate(1);
    EXPECT_TRUE(nudged.IsEmpty());

    TBox3D box = Cube(0, 1);
    box.SetEmpty();
    EXPECT_TRUE(box.IsEmpty());
    box.SetInfinite();
    EXPECT_EQ(box, Cube(-DBL_MAX, DBL_MAX));
    box.SetZero();
    EXPECT_EQ(box, Cube(0, 0));
    EXPECT_TRUE(box.IsValid()); // flat along every axis still counts
}

TEST(TBox3DTest, IncludeReportsChanges)
{
    TBox3D box;
    EXPECT_FALSE(box.Include(TBox3D())); // an empty box adds nothing
    EXPECT_TRUE(box.Include(Cube(0, 1)));
    EXPECT_EQ(box, Cube(0, 1));
    EXPECT_FALSE(box.Include(Cube(0.25, 0.75)));
    // The added box is a segment from z = 0.5 to z = 2 without width in x or y. Only its upper end
    // lies outside the cube, so z max alone grows from 1 to 2.
    EXPECT_TRUE(box.Include(Box(0.5, 0.5, 0.5, 0.5, 0.5, 2)));
    EXPECT_EQ(box, Box(0, 0, 0, 1, 1, 2));
}

TEST(TBox3DTest, SetCornersOrdersEachAxis)
{
    TBox3D box;
    // Each axis is ordered separately: x is swapped (1 > 0), y is kept (-1 < 2) and z is flat at
    // 5. The corners given need not be the minimum and maximum corner of anything.
    box.SetCorners({1, -1, 5}, {0, 2, 5});
    EXPECT_EQ(box, Box(0, -1, 5, 1, 2, 5));
    // "p > q" fails for NaN, so p becomes the minimum.
    box.SetCorners({kNaN, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(std::isnan(box.min.x));
    EXPECT_EQ(box.max.x, 1);
}

TEST(TBox3DTest, MeasuresAndInflation)
{
    TBox3D box = Box(0, 1, 2, 2, 5, 3);
    EXPECT_EQ(box.GetCenter(), (TPoint3D{1, 3, 2.5}));
    EXPECT_EQ(box.GetSize(), (TPoint3D{2, 4, 1}));
    // The amount is applied to both sides of an axis, so inflating by 0.5 makes each extent larger
    // by 1: x goes from [0, 2] to [-0.5, 2.5].
    box.Inflate(0.5);
    EXPECT_EQ(box, Box(-0.5, 0.5, 1.5, 2.5, 5.5, 3.5));
    // A negative amount undoes the step before, exactly so because all the values are binary
    // fractions. The next call therefore starts again from x [0, 2], y [1, 5], z [2, 3], and its
    // -0.5 along z brings both sides to 2.5, a flat but ordered axis.
    box.Inflate(-0.5);
    box.InflateBy({1, 0, -0.5});
    EXPECT_EQ(box, Box(-1, 1, 2.5, 3, 5, 2.5));
}

TEST(TBox3DTest, IntersectKeepsTheCommonPartOrEmpties)
{
    struct Case
    {
        const char* what;
        TBox3D a, b;
        // The return value expected from Intersect. Touching counts as meeting and leaves a flat
        // box, here x from 1 to 1; without a common part the result is false and the box ends in
        // the empty state.
        bool meet;
        TBox3D want;
    } cases[] = {
        {"overlapping", Cube(0, 2), Box(1, -1, 0.5, 3, 1, 1.5), true, Box(1, 0, 0.5, 2, 1, 1.5)},
        {"touching", Cube(0, 1), Box(1, 0, 0, 2, 1, 1), true, Box(1, 0, 0, 1, 1, 1)},
        {"inside", Cube(0, 4), Cube(1, 2), true, Cube(1, 2)},
        {"apart", Cube(0, 1), Box(0, 0, 1.5, 1, 1, 2), false, TBox3D()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Intersect overwrites the box it is called on, so it works on a copy of the table entry.
        TBox3D a = c.a;
        EXPECT_EQ(a.Intersect(c.b), c.meet);
        EXPECT_EQ(a, c.want);
    }
}

TEST(TBox3DTest, OverlapAndContactTests)
{
    const TBox3D cube = Cube(0, 1);
    const TBox3D plate = Box(0, 0, 0, 0, 1, 1); // on the plane x = 0
    struct Case
    {
        const char* what;
        TBox3D a, b;
        // The tolerance, 0.25 in all rows but one. Rows placed at, below and above it show which
        // tests include the boundary: a gap of exactly 0.25 still passes IntersectsTol and
        // IsWithinGap but is no contact, and an overlap of exactly 0.25 passes OverlapsVolume but
        // not OverlapsVolumeStrict.
        double t;
        // The volume tests fail for plates, which have no thickness to share, while Overlaps and
        // Contacts also accept plates that cover each other by at least t in their plane or lie
        // parallel closer than t. In the NaN row, tests that look for a reason to reject find none
        // and answer true; OverlapsVolumeStrict needs its comparisons to hold and answers false.
        bool intersects, intersectsTol, apart, withinGap, overlapsVolume, overlapsVolumeStrict,
            overlaps, contacts;
    } cases[] = {
        {"same box", cube, cube, 0.25, true, true, false, true, true, true, true, true},
        {"sharing the face x = 1", cube, Box(1, 0, 0, 2, 1, 1), 0.25, true, true, false, true,
         false, false, false, true},
        {"overlap of exactly t", cube, Box(0.75, 0, 0, 1.75, 1, 1), 0.25, true, true, false, true,
         true, false, true, true},
        {"overlap of exactly t on the low side", cube, Box(-0.75, 0, 0, 0.25, 1, 1), 0.25, true,
         true, false, true, true, false, true, true},
        {"gap below t", cube, Box(1.125, 0, 0, 2, 1, 1), 0.25, false, true, false, true, false,
         false, false, true},
        {"gap of exactly t", cube, Box(1.25, 0, 0, 2, 1, 1), 0.25, false, true, false, true, false,
         false, false, false},
        {"gap above t", cube, Box(1.5, 0, 0, 2, 1, 1), 0.25, false, false, true, false, false,
         false, false, false},
        {"gap above t along z only", cube, Box(0, 0, -2, 1, 1, -0.5), 0.25, false, false, true,
         false, false, false, false, false},
        {"coplanar plates meeting at an edge", plate, Box(0, 1, 0, 0, 2, 1), 1e-5, true, true,
         false, true, false, false, false, false},
        {"coplanar plates overlapping", plate, Box(0, 0.5, 0, 0, 1.5, 1), 0.25, true, true, false,
         true, false, false, true, true},
        {"coplanar plates overlapping by less than t", plate, Box(0, 0.875, 0, 0, 2, 1), 0.25, true,
         true, false, true, false, false, false, false},
        {"parallel plates closer than t", plate, Box(0.125, 0, 0, 0.125, 1, 1), 0.25, false, true,
         false, true, false, false, true, true},
        {"plate on a face of a solid", Box(1, 0, 0, 1, 1, 1), cube, 0.25, true, true, false, true,
         false, false, false, true},
        {"NaN minimum", cube, Box(kNaN, 0, 0, 1, 1, 1), 0.25, true, true, false, true, true, false,
         true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a.Intersects(c.b), c.intersects);
        EXPECT_EQ(c.a.IntersectsTol(c.b, c.t), c.intersectsTol);
        // IsApart is the exact opposite of IntersectsTol in each row, the NaN row included.
        EXPECT_EQ(c.a.IsApart(c.b, c.t), c.apart);
        EXPECT_EQ(c.a.IsWithinGap(c.b, c.t), c.withinGap);
        EXPECT_EQ(c.a.OverlapsVolume(c.b, c.t), c.overlapsVolume);
        EXPECT_EQ(c.a.OverlapsVolumeStrict(c.b, c.t), c.overlapsVolumeStrict);
        EXPECT_EQ(c.a.Overlaps(c.b, c.t), c.overlaps);
        EXPECT_EQ(c.a.Contacts(c.b, c.t), c.contacts);
    }
}

TEST(TBox3DTest, ContainmentTests)
{
    const TBox3D a = Cube(0, 4);
    struct Case
    {
        const char* what;
        TBox3D b;
        double t;
        // With a = [0, 4] and t = 1 the limits differ per test. ContainsBox needs b strictly
        // within (-1, 5), ContainsBoxClosed also accepts -1 and 5 themselves, and
        // ContainsWithClearance needs b strictly within (1, 3), so [1, 3] fails it.
        bool containsBox, containsBoxClosed, containsBoxInner, aInsideB, eitherInside;
    } cases[] = {
        {"itself, no tolerance", a, 0, false, true, false, false, false},
        {"itself, tolerance 1", a, 1, true, true, false, false, false},
        {"well inside", Cube(1.5, 2.5), 1, true, true, true, false, true},
        {"inside by exactly t", Cube(1, 3), 1, true, true, false, false, false},
        {"larger by exactly t", Cube(-1, 5), 1, false, true, false, false, false},
        {"larger by more than t", Cube(-2, 6), 1, false, false, false, true, true},
        {"reaching out on one face", Box(1, 1, 1, 3, 3, 4.5), 0, false, false, false, false, false},
        {"NaN minimum", Box(kNaN, 1, 1, 3, 3, 3), 1, false, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(a.ContainsBox(c.b, c.t), c.containsBox);
        EXPECT_EQ(a.ContainsBoxClosed(c.b, c.t), c.containsBoxClosed);
        EXPECT_EQ(a.ContainsWithClearance(c.b, c.t), c.containsBoxInner);
        // With false only the box called on may be the inner one, and it needs more than t of room
        // on each side: [0, 4] lies within [-2, 6] for t = 1, but not within [-1, 5].
        EXPECT_EQ(a.StrictlyInside(c.b, c.t, false), c.aInsideB);
        // With true either box may be the inner one, so the row "well inside" passes here although
        // it fails the call above.
        EXPECT_EQ(a.StrictlyInside(c.b, c.t, true), c.eitherInside);
    }
}

TEST(TBox3DTest, PointContainment)
{
    const TBox3D a = Cube(0, 4);
    struct Case
    {
        TPoint3D p;
        // For t = 1 the closed test accepts -1 to 5 with both ends, and the inner test accepts
        // only what lies strictly between 1 and 3. A coordinate of 1 or 3 therefore passes the
        // first and fails the second.
        bool closed, inner;
    } cases[] = {
        {{2, 2, 2}, true, true},  {{-1, 2, 2}, true, false},    {{-1.5, 2, 2}, false, false},
        {{1, 2, 2}, true, false}, {{2, 2, 5}, true, false},     {{2, 2, 5.5}, false, false},
        {{2, 3, 2}, true, false}, {{kNaN, 2, 2}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "(" << c.p.x << ", " << c.p.y << ", " << c.p.z << ")");
        EXPECT_EQ(a.ContainsPoint(c.p, 1), c.closed);
        EXPECT_EQ(a.ContainsPointInner(c.p, 1), c.inner);
    }
}

TEST(TBox3DTest, ApartOrUnaligned)
{
    const TBox3D a = Cube(0, 1);
    struct Case
    {
        const char* what;
        TBox3D b;
        // False needs both nearness and alignment: the boxes are not apart, and some face lies
        // within t of a face of the other. In the third row z = 0.125 is close enough to 0. For
        // [0.5, 1.5] the nearest faces are 0.5 away, more than 0.25, so overlapping alone does not
        // make it false.
        bool result;
    } cases[] = {
        {"apart", Cube(2, 3), true},
        {"overlapping, no face near another", Cube(0.5, 1.5), true},
        {"a z face within t", Box(0.5, 0.5, 0.125, 1.5, 1.5, 1.5), false},
        {"an x face exactly t away", Box(1.25, 0, 0, 2, 1, 1), false},
        {"identical", a, false},
        {"NaN along x, y faces apart", Box(kNaN, 0.5, 0.5, kNaN, 1.5, 1.5), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(a.IsApartOrUnaligned(c.b, 0.25), c.result);
    }
}
