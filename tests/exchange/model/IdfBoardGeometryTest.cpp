// The geometry of IDF boards turned into model objects: the board description text against
// hand-built lines, quarter turns, footprint corners by side and turns, round parts, rounding
// by precision and the package material nearest a conductivity.
#include "exchange/model/IdfBoardGeometry.h"

#include "external/velmar/CIdfFileReader.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace idfgeometry
{
namespace
{
constexpr double kTolerance = 1e-12;

TIdfSegment Line(double x0, double y0, double x1, double y1)
{
    TIdfSegment s;
    s.kind = EIdfSegmentKind::Line;
    s.start = {x0, y0};
    s.end = {x1, y1};
    return s;
}

TIdfSegment Arc(double x0, double y0, double x1, double y1, double angle)
{
    TIdfSegment s = Line(x0, y0, x1, y1);
    s.kind = EIdfSegmentKind::Arc;
    s.angle = angle;
    return s;
}

TIdfSegment Circle(double cx, double cy, double r)
{
    TIdfSegment s;
    s.kind = EIdfSegmentKind::Circle;
    s.center = {cx, cy};
    s.radius = r;
    return s;
}

TIdfOutline Rectangle(double w, double h, double thickness)
{
    TIdfOutline outline;
    outline.topHeight = thickness;
    outline.loop.segments = {Line(0, 0, w, 0), Line(w, 0, w, h), Line(w, h, 0, h),
                             Line(0, h, 0, 0)};
    return outline;
}

TEST(IdfBoardDat, RectangleWithCircleCutoutAndHoles)
{
    TIdfBoard board;
    TIdfOutline outline = Rectangle(0.1, 0.05, 0.0016);
    outline.cutouts.push_back({{Circle(0.01, 0.01, 0.002)}});
    board.holes = {{{0.02, 0.03}, 0.001, kIdfHoleVia},
                   {{0.04, 0.03}, 0.0008, kIdfHolePin},
                   {{0.05, 0.01}, 0.003, kIdfHoleMounting}};
    TBoardDatOptions options;
    options.holesPrecision = 0.0005;

    struct
    {
        bool cutouts;
        bool holes;
        int loops;
        const char* tail;
    } const cases[] = {
        {false, false, 1, ""},
        {true, false, 2, "1\t2\r\n0.01\t0.01\t0\r\n0.012\t0.01\t360\r\n"},
        {false, true, 4, "-1\t3\r\n0.02\t0.03\t0.001\r\n0.04\t0.03\t0.0008\r\n0.05\t0.01\t0.003\r\n"},
        {true, true, 5,
         "1\t2\r\n0.01\t0.01\t0\r\n0.012\t0.01\t360\r\n"
         "-1\t3\r\n0.02\t0.03\t0.001\r\n0.04\t0.03\t0.0008\r\n0.05\t0.01\t0.003\r\n"},
    };
    const std::string head = "0.0005\r\n0.0016\r\n0\t5\r\n0\t0\t0\r\n0.1\t0\t0\r\n"
                             "0.1\t0.05\t0\r\n0\t0.05\t0\r\n0\t0\t0\r\n";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.cutouts) + std::to_string(c.holes));
        options.cutouts = c.cutouts;
        options.holes = c.holes;
        const TBoardDatText dat = FormatBoardDat(board, outline, 0.0016, options);
        EXPECT_EQ(dat.text, head + c.tail);
        EXPECT_EQ(dat.loopCount, c.loops);
    }
}

// A round board: the circle is written as a cutout's circle is, so that the header's count
// matches the points that follow.
TEST(IdfBoardDat, CircularBoardOutlineIsWritten)
{
    TIdfOutline outline;
    outline.topHeight = 0.001;
    outline.loop.segments = {Circle(0.05, 0.05, 0.05)};
    const TBoardDatText dat = FormatBoardDat(TIdfBoard(), outline, 0.001, TBoardDatOptions());
    EXPECT_EQ(dat.text, "0.001\r\n0.001\r\n0\t2\r\n0.05\t0.05\t0\r\n0.1\t0.05\t360\r\n");
}

// A board file of ours through the loader: arcs keep their angle, the cutouts their labels.
TEST(IdfBoardDat, LoadedBoardMatchesHandBuiltText)
{
    const std::string file = ".HEADER\nBOARD_FILE 3.0 \"x\" 1/1/2026.0:0:0 1\nb MM\n.END_HEADER\n"
                             ".BOARD_OUTLINE\n2\n0 0 0 0\n0 40 0 0\n0 40 20 0\n0 30 30 90\n"
                             "0 0 30 0\n0 0 0 0\n1 5 5 0\n1 10 5 0\n1 10 10 0\n1 5 5 0\n"
                             ".END_BOARD_OUTLINE\n.DRILLED_HOLES\n1 20 20 PTH BOARD VIA ECAD\n"
                             ".END_DRILLED_HOLES\n";
    const TIdfBoard board = CIdfFileReader(file, "b.emn", nullptr).ReadBoard();
    TBoardDatOptions options;
    options.cutouts = options.holes = true;
    const TBoardDatText dat = FormatBoardDat(board, board.outlines[0], 0.002, options);
    EXPECT_EQ(dat.text, "0.001\r\n0.002\r\n"
                        "0\t6\r\n0\t0\t0\r\n0.04\t0\t0\r\n0.04\t0.02\t0\r\n0.03\t0.03\t90\r\n"
                        "0\t0.03\t0\r\n0\t0\t0\r\n"
                        "1\t4\r\n0.005\t0.005\t0\r\n0.01\t0.005\t0\r\n0.01\t0.01\t0\r\n"
                        "0.005\t0.005\t0\r\n"
                        "-1\t1\r\n0.02\t0.02\t0.001\r\n");
    EXPECT_EQ(dat.loopCount, 3);
}

TEST(IdfBoardDat, WriteReplacesTheFileAndReportsFailure)
{
    TempFolder folder("idf-board-dat");
    const std::string path = folder / "board.dat";
    WriteTextFile(path, "stale");
    ASSERT_TRUE(WriteBoardDat(path, "new\r\n"));
    EXPECT_EQ(ReadTextFile(path), "new\r\n");
    EXPECT_FALSE(WriteBoardDat(folder / "missing/board.dat", "x"));
}

TEST(IdfGeometry, QuarterTurns)
{
    const struct
    {
        double degrees;
        int turns;
    } cases[] = {{0, 0}, {90, 1}, {-90, 3}, {45, 1}, {44, 0}, {-45, 0}, {-46, 3},
                 {180, 2}, {270, 3}, {360, 0}, {450, 1}, {-270, 1}, {135, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(IdfQuarterTurns(c.degrees), c.turns) << c.degrees;
}

// A 4 x 2 footprint from (1, 1) at (10, 20) on a board starting at (2, 3): the corner of the
// table, turned and moved, is the block's minimum corner.
TEST(IdfGeometry, PlaceOnPcbTakesTheCornerBySideAndTurns)
{
    TBox3D footprint({1, 1, 0}, {5, 3, 1.5});
    const TPoint3D extent = footprint.GetSize();
    const struct
    {
        int side;
        double rotation;
        double x, y, sx, sy;
    } cases[] = {
        // top: the turned footprint's minimum corner
        {kIdfSideTop, 0, 10 + 1 - 2, 20 + 1 - 3, 4, 2},
        {kIdfSideTop, 90, 10 - 3 - 2, 20 + 1 - 3, 2, 4},
        {kIdfSideTop, 180, 10 - 5 - 2, 20 - 3 - 3, 4, 2},
        {kIdfSideTop, -90, 10 + 1 - 2, 20 - 5 - 3, 2, 4},
        // bottom: mirrored in x first; at odd turns the table's corner is the turned
        // footprint's far corner
        {kIdfSideBottom, 0, 10 - 5 - 2, 20 + 1 - 3, 4, 2},
        {kIdfSideBottom, 90, 10 - 1 - 2, 20 - 1 - 3, 2, 4},
        {kIdfSideBottom, 180, 10 + 1 - 2, 20 - 3 - 3, 4, 2},
        {kIdfSideBottom, 270, 10 + 3 - 2, 20 + 5 - 3, 2, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.side) + " " + std::to_string(c.rotation));
        TIdfComponent component;
        component.position = {10, 20};
        component.side = c.side;
        component.rotation = c.rotation;
        const TIdfPcbPlacement p = PlaceOnPcb(component, {2, 3, 0}, footprint, extent);
        ASSERT_TRUE(p.placed);
        EXPECT_NEAR(p.x, c.x, kTolerance);
        EXPECT_NEAR(p.y, c.y, kTolerance);
        EXPECT_EQ(p.sizeX, c.sx);
        EXPECT_EQ(p.sizeY, c.sy);
        EXPECT_EQ(p.sizeZ, 1.5);
    }
    TIdfComponent unplaced;
    unplaced.placed = false;
    EXPECT_FALSE(PlaceOnPcb(unplaced, {}, footprint, extent).placed);
    TIdfComponent sideways;
    sideways.side = 2;
    EXPECT_FALSE(PlaceOnPcb(sideways, {}, footprint, extent).placed);
}

TEST(IdfGeometry, BoxesAndRoundParts)
{
    TIdfLibraryPart half;
    TIdfOutline round;
    round.topHeight = 0.002;
    round.loop.segments = {Arc(0, 0, 0.004, 0, 180), Arc(0.004, 0, 0, 0, 180)};
    half.outlines.push_back(round);
    EXPECT_TRUE(IsCircularPart(half));
    const TBox3D box = GetLibraryPartBox(half);
    // The lower half first (anticlockwise from the left end), then the upper one.
    EXPECT_NEAR(box.min.y, -0.002, kTolerance) << "the arcs' bulges are in the box";
    EXPECT_NEAR(box.max.y, 0.002, kTolerance);
    const TPoint3D extent = CircularExtent(box.GetSize());
    EXPECT_NEAR(extent.x, 0.004, kTolerance);
    EXPECT_NEAR(extent.y, 0.004, kTolerance);
    EXPECT_EQ(extent.z, 0.002);

    // One arc each: the box holds its two ends and the extremes it sweeps through, by the sense
    // of its angle.
    const struct
    {
        TIdfSegment arc;
        TPoint3D min, max;
    } arcs[] = {
        // A quarter anticlockwise about the origin: no extreme passed.
        {Arc(1, 0, 0, 1, 90), {0, 0, 0}, {1, 1, 0}},
        // The same ends clockwise: three quarters about the origin.
        {Arc(1, 0, 0, 1, -270), {-1, -1, 0}, {1, 1, 0}},
        // Clockwise a quarter about (1, 1): bulges towards the origin, reaching no extreme.
        {Arc(1, 0, 0, 1, -90), {0, 0, 0}, {1, 1, 0}},
        // Anticlockwise three quarters about (1, 1): past its left, top and right extremes.
        {Arc(1, 0, 0, 1, 270), {0, 0, 0}, {2, 2, 0}},
        // Half circles over a vertical chord, to the right and to the left.
        {Arc(0, -1, 0, 1, 180), {0, -1, 0}, {1, 1, 0}},
        {Arc(0, -1, 0, 1, -180), {-1, -1, 0}, {0, 1, 0}},
        // A shallow arc above its chord, about (0, -0.75) with radius 1.25: its top only.
        {Arc(1, 0, -1, 0, 180 - 2 * 36.86989764584402), {-1, 0, 0}, {1, 0.5, 0}},
    };
    for (const auto& c : arcs)
    {
        SCOPED_TRACE(c.arc.angle);
        TIdfLoop loop;
        loop.segments = {c.arc};
        const TBox3D arcBox = GetLoopBox(loop);
        for (int k = 0; k < 2; ++k)
        {
            EXPECT_NEAR(arcBox.min[k], c.min[k], 1e-9) << "axis " << k;
            EXPECT_NEAR(arcBox.max[k], c.max[k], 1e-9) << "axis " << k;
        }
    }

    const struct
    {
        std::vector<TIdfSegment> segments;
        bool circular;
    } shapes[] = {
        {{Arc(0, 0, 1, 0, -180), Arc(1, 0, 0, 0, -180)}, true},
        {{Arc(0, 0, 1, 0, 90), Arc(1, 0, 0, 0, 270)}, false},
        {{Circle(0, 0, 1)}, false},
        {{Line(0, 0, 1, 0), Line(1, 0, 0, 0)}, true},
        {Rectangle(1, 1, 1).loop.segments, false},
    };
    for (const auto& shape : shapes)
    {
        TIdfOutline outline;
        outline.loop.segments = shape.segments;
        EXPECT_EQ(IsCircularOutline(outline), shape.circular);
    }

    TIdfOutline withCircle;
    withCircle.topHeight = 0.001;
    withCircle.bottomHeight = 0.003;
    withCircle.loop.segments = {Circle(0.01, 0.02, 0.005)};
    const TBox3D circleBox = GetOutlineBox(withCircle);
    EXPECT_EQ(circleBox.min, TPoint3D({0.005, 0.015, 0.001}));
    EXPECT_EQ(circleBox.max, TPoint3D({0.015, 0.025, 0.003}));

    TIdfBoard empty;
    const TBox3D zero = GetBoardBox(empty);
    EXPECT_EQ(zero.min, TPoint3D());
    EXPECT_EQ(zero.max, TPoint3D());
}

TEST(IdfGeometry, RoundingMaterialsAndNames)
{
    EXPECT_NEAR(RoundToPrecision(0.0026, 0.001), 0.003, kTolerance);
    EXPECT_NEAR(RoundToPrecision(0.0034, 0.001), 0.003, kTolerance);
    EXPECT_NEAR(RoundToPrecision(0.0125, 0.001), 0.013, kTolerance);

    const struct
    {
        double conductivity;
        double expected;
    } materials[] = {{20, 25.0}, {0.6, 0.3}, {13, 1.0}, {0.64, 0.3}, {1000, 25.0}, {0, 0.3}};
    for (const auto& m : materials)
        EXPECT_EQ(NearestPackageMaterial(m.conductivity).conductivity, m.expected)
            << m.conductivity;

    EXPECT_EQ(IdfComponentName("U1", "AB/12\\3", "SO-8"), "U1 - AB-12-3 (SO-8)");
}
} // namespace
} // namespace idfgeometry
