// Tests of the Gerber apertures: the shape, size and description of every kind, the placing of
// a flash by the graphics state, holes, and the integer path operations.
#include "exchange/artwork/gerber/AbstractAperture.h"

#include "exchange/artwork/gerber/GerberText.h"

#include "tests/exchange/artwork/gerber/GerberTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Gerber;
using gerbertest::AreaMm2;
using gerbertest::kMm;

namespace
{
// Checks the outlines that apertures flash, in integer units of 10 nm, so that 1 mm is 100000
// units. An aperture turns its size in millimetres into paths, and the graphics state then
// mirrors, scales, rotates and moves them. Winding carries the polarity: dark outlines have a
// positive area and clear ones a negative area, which the flash, hole and block tests all rely on.
// The last test covers the path functions directly, including their coordinate limit.
const double kPiValue = 3.14159265358979323846;

// Everything but the position keeps its default, which the tests take to be dark, unmirrored,
// unrotated and at scale 1.
GraphicsState StateAt(int x, int y)
{
    GraphicsState state;
    state.x = x;
    state.y = y;
    return state;
}
} // namespace

TEST(AbstractApertureTest, KindsShapeSizeAndDescription)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<AbstractAperture> aperture;
        ApertureKind kind;
        std::string describe;
        double size;
        std::size_t paths;
        double area; // mm2
    };
    // An 18-gon inscribed in a circle of diameter d has area 18/2 r^2 sin 20 degrees.
    const double circle1 = 9 * 0.25 * std::sin(20 * kPiValue / 180);
    // The size is the diameter for circles and polygons, the diagonal for rectangles (2 x 1 gives
    // the root of 5) and the longer side for obrounds. An obround's area is a rectangle plus two
    // half circles: 1 x 3 gives 2 x 1 + circle1. A circle of diameter 0 still counts as one path,
    // whereas a block without objects has none.
    Case cases[] = {
        {"circle", std::make_unique<ApCircle>(1.0, 0.0, kMm), kCircle, "C(\xC3\x98" "1)", 1.0, 1,
         circle1},
        {"circle 0", std::make_unique<ApCircle>(0.0, 0.0, kMm), kCircle, "C(\xC3\x98" "0)", 0.0, 1,
         0.0},
        {"square", std::make_unique<ApRectangle>(1.5, 1.5, 0.0, kMm), kRectangle, "R(SQ 1.5)",
         std::sqrt(4.5), 1, 2.25},
        {"rectangle", std::make_unique<ApRectangle>(2.0, 1.0, 0.0, kMm), kRectangle, "R(2 x 1)",
         std::sqrt(5.0), 1, 2.0},
        {"obround round", std::make_unique<ApObround>(1.0, 1.0, 0.0, kMm), kObround, "O(1 x 1)",
         1.0, 1, circle1},
        {"obround wide", std::make_unique<ApObround>(2.0, 1.0, 0.0, kMm), kObround, "O(2 x 1)", 2.0,
         1, 1.0 + circle1},
        {"obround tall", std::make_unique<ApObround>(1.0, 3.0, 0.0, kMm), kObround, "O(1 x 3)", 3.0,
         1, 2.0 + circle1},
        {"hexagon", std::make_unique<ApPolygon>(2.0, 6, 0.0, 0.0, kMm), kPolygon,
         "P(\xC3\x98" "2, N6)", 2.0, 1, 1.5 * std::sqrt(3.0)},
        {"block", std::make_unique<ApBlock>(kMm), kBlock, "BLOCK", 1.0, 0, 0.0},
    };
    // Taken by reference because a Case owns its aperture through a unique_ptr and cannot be
    // copied.
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.aperture->GetKind(), c.kind);
        EXPECT_EQ(c.aperture->Describe(), c.describe);
        EXPECT_DOUBLE_EQ(c.aperture->GetSize(), c.size);
        Paths flash;
        c.aperture->GetFlashPaths(flash, StateAt(0, 0));
        EXPECT_EQ(flash.size(), c.paths);
        // Truncation to 10 nm units loses a little of each vertex.
        EXPECT_NEAR(AreaMm2(flash), c.area, 1e-4);
    }
}

// The comparison is strict and uses the narrowest width: the shorter side of a rectangle or
// obround, and the distance between flats of the hexagon, 2 cos 30 degrees = 1.732, which lies
// between 1.7 and 1.75. A block answers true even for 1e9.
TEST(AbstractApertureTest, IsWiderThan)
{
    const ApCircle circle(1.0, 0.0, kMm);
    const ApRectangle rectangle(2.0, 0.5, 0.0, kMm);
    const ApObround obround(0.4, 2.0, 0.0, kMm);
    const ApPolygon hexagon(2.0, 6, 0.0, 0.0, kMm);
    const ApBlock block(kMm);
    EXPECT_TRUE(circle.IsWiderThan(0.9));
    EXPECT_FALSE(circle.IsWiderThan(1.0));
    EXPECT_TRUE(rectangle.IsWiderThan(0.4));
    EXPECT_FALSE(rectangle.IsWiderThan(0.5));
    EXPECT_TRUE(obround.IsWiderThan(0.3));
    EXPECT_FALSE(obround.IsWiderThan(0.4));
    EXPECT_TRUE(hexagon.IsWiderThan(1.7));
    EXPECT_FALSE(hexagon.IsWiderThan(1.75));
    EXPECT_TRUE(block.IsWiderThan(1e9));
}

TEST(AbstractApertureTest, PolygonRotationAboveATenthOfADegree)
{
    struct Case
    {
        double rotation;
        bool rotated;
    };
    // A negative angle counts as below the threshold too, so -45 leaves the square as it is. At 30
    // degrees the first vertex moves away from (100000, 0).
    for (const Case c : {Case{-45, false}, Case{0.05, false}, Case{0, false}, Case{30, true}})
    {
        SCOPED_TRACE(c.rotation);
        ApPolygon square(2.0, 4, c.rotation, 0.0, kMm);
        Paths flash;
        square.GetFlashPaths(flash, StateAt(0, 0));
        ASSERT_EQ(flash.size(), 1u);
        // Unrotated, the first vertex lies on the positive X axis.
        EXPECT_EQ(flash[0][0] == IntPoint(100000, 0), !c.rotated);
    }
}

TEST(AbstractApertureTest, FlashPlacement)
{
    ApRectangle rectangle(2.0, 1.0, 0.0, kMm);
    Paths plain;
    rectangle.GetFlashPaths(plain, StateAt(0, 0));
    ASSERT_EQ(plain.size(), 1u);

    // Mirror keeps the orientation of the polarity.
    for (const int polarity : {0, 1})
    {
        // Mirroring alone would reverse the winding and so turn dark into clear. The sign of the
        // area must still follow the polarity, positive for 0 and negative for 1.
        GraphicsState state = StateAt(0, 0);
        state.mirror = 1;
        state.polarity = polarity;
        Paths flash;
        rectangle.GetFlashPaths(flash, state);
        EXPECT_EQ(ClipperLib::Area(flash[0]) > 0, polarity == 0);
    }

    // Rotation 0 and scale 1 are bit-exact; scale 2 doubles through the polar form.
    GraphicsState moved = StateAt(500, -700);
    Paths shifted;
    rectangle.GetFlashPaths(shifted, moved);
    for (std::size_t i = 0; i < plain[0].size(); ++i)
        EXPECT_EQ(shifted[0][i], IntPoint(plain[0][i].X + 500, plain[0][i].Y - 700));
    GraphicsState doubled = StateAt(0, 0);
    doubled.scale = 2.0;
    Paths big;
    rectangle.GetFlashPaths(big, doubled);
    for (std::size_t i = 0; i < plain[0].size(); ++i)
    {
        // One unit of tolerance allows for rounding on the way through the polar form.
        EXPECT_NEAR(static_cast<double>(big[0][i].X), 2.0 * plain[0][i].X, 1.0);
        EXPECT_NEAR(static_cast<double>(big[0][i].Y), 2.0 * plain[0][i].Y, 1.0);
    }

    // A quarter turn puts the long side upright.
    GraphicsState turned = StateAt(0, 0);
    turned.rotation = 90;
    Paths upright;
    rectangle.GetFlashPaths(upright, turned);
    // The clipper is used only for its bounding box; no clipping is run. The sides of 200000 x
    // 100000 units must come out swapped.
    ClipperLib::Clipper bounds;
    bounds.AddPaths(upright, ClipperLib::ptSubject, true);
    const ClipperLib::IntRect box = bounds.GetBounds();
    EXPECT_NEAR(static_cast<double>(box.right - box.left), 100000, 2);
    EXPECT_NEAR(static_cast<double>(box.bottom - box.top), 200000, 2);
}

TEST(AbstractApertureTest, HoleIsClearAndNotScaled)
{
    // The hole of 0.3 mm has a radius of 15000 units. Scale 2 would make it 30000, but the last
    // vertex is expected at 1000 + 15000, so the state only moves the hole.
    ApCircle circle(1.0, 0.3, kMm);
    GraphicsState state = StateAt(1000, 2000);
    state.scale = 2.0;
    const Path hole = circle.GetHolePath(state);
    ASSERT_EQ(hole.size(), 18u);
    EXPECT_LT(ClipperLib::Area(hole), 0);
    // Reversed: the vertex at angle 0 comes last.
    EXPECT_EQ(hole.back(), IntPoint(15000 + 1000, 2000));
    // On a clear flash the hole turns round as well, so it always winds against its outline.
    state.polarity = 1;
    EXPECT_GT(ClipperLib::Area(circle.GetHolePath(state)), 0);
    EXPECT_TRUE(ApCircle(1.0, 0.0, kMm).GetHolePath(state).empty());
}

TEST(AbstractApertureTest, BlockMergesByPolarity)
{
    ApBlock block(kMm);
    GraphicObject clear;
    clear.shape = {MakeRectPath(100, 100, IntPoint(0, 0))};
    clear.state.polarity = 1;
    // Gives the clear square the negative winding that belongs to its polarity.
    ClipperLib::ReversePath(clear.shape[0]);
    GraphicObject dark;
    dark.shape = {MakeRectPath(200, 200, IntPoint(1000, 0))};
    // The clear square comes first and lies apart from the dark one, x from -50 to 50 against 900
    // to 1100. It has nothing to erase and must not appear itself, which leaves one path of 200 x
    // 200 = 40000.
    block.Objects() = {clear, dark};
    Paths flash;
    block.GetFlashPaths(flash, StateAt(0, 0));
    ASSERT_EQ(flash.size(), 1u);
    EXPECT_DOUBLE_EQ(ClipperLib::Area(flash[0]), 40000.0);
}

TEST(AbstractApertureTest, PathOperations)
{
    // The first argument is the diameter, so the first vertex lies 100000 to the right of the
    // centre, at x = 100010.
    const Path circle = MakeCirclePath(200000, IntPoint(10, 20));
    ASSERT_EQ(circle.size(), 18u);
    EXPECT_EQ(circle[0], IntPoint(100010, 20));
    EXPECT_GT(ClipperLib::Area(circle), 0);
    EXPECT_TRUE(MakeCirclePath(0, IntPoint(5, 5)).empty());

    const Path rect = MakeRectPath(4, 2, IntPoint(10, 10));
    // The corners run from the top left down and round counter-clockwise, with y up. A negative
    // width keeps the area positive, as the next check shows.
    EXPECT_EQ(rect, (Path{IntPoint(8, 11), IntPoint(8, 9), IntPoint(12, 9), IntPoint(12, 11)}));
    EXPECT_GT(ClipperLib::Area(MakeRectPath(-4, 2, IntPoint(0, 0))), 0);

    struct AngleCase
    {
        IntPoint point;
        double angle;
    };
    // Angles grow clockwise here, with (0, -1) at 90 degrees, while RotatePath below turns
    // counter-clockwise.
    for (const AngleCase c : {AngleCase{IntPoint(1, 0), 0}, AngleCase{IntPoint(0, -1), 90},
                              AngleCase{IntPoint(-1, 0), 180}, AngleCase{IntPoint(0, 1), 270}})
        EXPECT_DOUBLE_EQ(PointAngle(IntPoint(0, 0), c.point), c.angle);
    EXPECT_DOUBLE_EQ(PointDistance(IntPoint(0, 0), IntPoint(3, 4)), 5.0);

    Path square = MakeRectPath(200, 200, IntPoint(0, 0));
    RotatePath(square, 90, IntPoint(100, 100));
    EXPECT_GT(ClipperLib::Area(square), 0);
    EXPECT_EQ(square[0], IntPoint(100, -100)); // (-100, 100) turned about (100, 100)
    Path moved = square;
    // Moving by (0, 0) must leave each vertex exactly as it was.
    TranslatePath(moved, IntPoint(0, 0));
    EXPECT_EQ(moved, square);

    // Beyond 2^30 units nothing is converted.
    EXPECT_THROW(MakeCirclePath(3e9, IntPoint(0, 0)), ClipperLib::clipperException);
    // This is exactly 2^30, still within the limit, so it is the step of one unit that throws. The
    // circle above fails because its radius of 1.5e9 is already beyond it.
    Path edge{IntPoint(1073741824, 0)};
    EXPECT_THROW(TranslatePath(edge, IntPoint(1, 0)), ClipperLib::clipperException);
}
