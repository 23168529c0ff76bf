// Copper layers and their artwork: copper areas of lines and polygons in boxes against exact
// areas, the placement of drawing points, the triangulation of polygons with holes, coverage
// summed on one and on four threads, Joule heat, refused coordinates and the archive forms of
// every stored schema from hand-built bytes.
#include "objects/pcb/CNewPcbLayer.h"

#include "objects/pcb/CNewPcbLayerEntity.h"
#include "objects/pcb/PolygonTriangulation.h"

#include "platform/CArchive.h"

#include "tests/platform/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

namespace
{
// Copies the float's bytes as they lie in memory, so their order is the host's. U64 below fixes
// the order itself, by shifting out the lowest byte first.
Bytes Flt(float value)
{
    Bytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

Bytes U64(std::uint64_t value)
{
    Bytes bytes(8);
    for (int i = 0; i < 8; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    return bytes;
}

TBox2D Box(double x0, double y0, double x1, double y1)
{
    return TBox2D({x0, y0}, {x1, y1});
}

/// A square ring, counter-clockwise, centred on (cx, cy).
std::vector<TPoint2D> Square(double cx, double cy, double half)
{
    return {{cx - half, cy - half}, {cx + half, cy - half}, {cx + half, cy + half},
            {cx - half, cy + half}};
}

/// A square plate of side 2 at the origin with a square hole of side 1 at its centre.
std::unique_ptr<CNewPcbLayerEntity_Polygon> PlateWithHole()
{
    std::vector<TPoint2D> points = Square(1.0, 1.0, 1.0);
    const std::vector<TPoint2D> hole = Square(1.0, 1.0, 0.5);
    // The hole's corners go in backwards, so its ring runs clockwise against the counter-clockwise
    // outer ring. Both rings share one point list, and the counts {4, 4} say where one ends and
    // the next begins. The area passed is 4 - 1 = 3.
    points.insert(points.end(), hole.rbegin(), hole.rend());
    return std::make_unique<CNewPcbLayerEntity_Polygon>(points, std::vector<std::int32_t>{4, 4},
                                                        3.0);
}

// ReadObject returns a raw pointer and the unique_ptr takes it over at once, so a test that stops
// early still frees the object. The static_cast checks nothing: cls has to be the runtime class of
// T.
template <class T> std::unique_ptr<T> LoadAs(const Bytes& bytes, const CRuntimeClass* cls)
{
    std::unique_ptr<T> result;
    LoadBytes(bytes, [&](CArchive& ar) { result.reset(static_cast<T*>(ar.ReadObject(cls))); });
    return result;
}

// Takes the template argument and the runtime class from one name, so the two cannot disagree and
// LoadAs's unchecked cast holds.
#define LOAD_PCB(T, bytes) LoadAs<T>(bytes, RUNTIME_CLASS(T))

// Each triangle counts with its absolute area, so overlapping triangles raise the sum instead of
// cancelling by orientation. The indices are used unchecked, so a caller must first know that they
// lie within p.
double TriangleArea(const std::vector<TPoint2D>& p, const std::vector<std::uint32_t>& t)
{
    double sum = 0.0;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3)
    {
        const TPoint2D a = p[t[i]], b = p[t[i + 1]], c = p[t[i + 2]];
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
    }
    return sum;
}

// Shoelace sum over count points from start, with the modulo joining the last point back to the
// first. The absolute value at the end makes the ring's direction irrelevant.
double RingArea(const std::vector<TPoint2D>& p, std::size_t start, std::size_t count)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const TPoint2D a = p[start + i], b = p[start + (i + 1) % count];
        sum += a.x * b.y - a.y * b.x;
    }
    return std::fabs(sum) / 2.0;
}
} // namespace

// ---- Areas in boxes -------------------------------------------------------------------------

TEST(CNewPcbLayerEntityTest, LineAreaInBoxes)
{
    // A trace from (0, 0.5) to (4, 0.5) of area 0.4 (width 0.1).
    const CNewPcbLayerEntity_Line line(0.0F, 0.5F, 4.0F, 0.5F, 0.4F, 0);
    struct Case
    {
        const char* what;
        TBox2D box;
        double expected;
    };
    // The crossing case and both one-end cases hold 1 of the trace's 4 units of length, hence a
    // quarter of 0.4.
    const Case cases[] = {
        {"wholly inside", Box(-1, 0, 5, 1), 0.4},
        {"crossing from side to side", Box(1, 0, 2, 1), 0.1},
        {"first end inside", Box(-1, 0, 1, 1), 0.1},
        {"second end inside", Box(3, 0, 5, 1), 0.1},
        {"outside", Box(0, 2, 4, 3), 0.0},
        // Lying on the bottom edge: collinear, a hit at t = 1, paired with the right edge's
        // crossing at t = 0.5.
        {"on a box edge", Box(1, 0.5, 2, 1), 0.2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The line takes its area as a float, and 0.4F is already about 6e-9 away from 0.4, so the
        // tolerance has to be wider than the one for the polygon below, which is built from
        // doubles.
        EXPECT_NEAR(line.GetAreaInBox(c.box), c.expected, 1e-7);
    }
}

TEST(CNewPcbLayerEntityTest, IntersectSegmentsCases)
{
    // Starting at -1, outside the 0 to 1 range of a hit, shows that the call really wrote both
    // results.
    double t = -1.0, u = -1.0;
    EXPECT_TRUE(IntersectSegments({0, 0}, {2, 0}, {1, -1}, {1, 1}, t, u));
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_DOUBLE_EQ(u, 0.5);
    // The lines would meet at x = 3, which is t = 1.5 on the first segment and so past its end.
    EXPECT_FALSE(IntersectSegments({0, 0}, {2, 0}, {3, -1}, {3, 1}, t, u));
    // Parallel apart: no hit; collinear: t = u = 1.
    EXPECT_FALSE(IntersectSegments({0, 0}, {2, 0}, {0, 1}, {2, 1}, t, u));
    // These collinear segments share no point, x from 0 to 2 against 5 to 6, and still count as a
    // hit. A true result with t = u = 1 therefore does not prove that the segments touch.
    EXPECT_TRUE(IntersectSegments({0, 0}, {2, 0}, {5, 0}, {6, 0}, t, u));
    EXPECT_EQ(t, 1.0);
    EXPECT_EQ(u, 1.0);
}

TEST(CNewPcbLayerEntityTest, PolygonWithHoleAreaInBoxes)
{
    const auto plate = PlateWithHole();
    struct Case
    {
        const char* what;
        TBox2D box;
        double expected;
    };
    // The hole spans 0.5 to 1.5 both ways. The corner box ends just where it begins and is full
    // copper, 0.5 * 0.5 = 0.25. The strip of height 0.2 crosses 2 units of plate less 1 unit of
    // hole, which leaves 0.2.
    const Case cases[] = {
        {"covering all: outer less the hole", Box(-1, -1, 3, 3), 3.0},
        {"inside the hole", Box(0.75, 0.75, 1.25, 1.25), 0.0},
        {"a corner of copper", Box(0, 0, 0.5, 0.5), 0.25},
        {"crossing the hole", Box(0, 0.9, 2, 1.1), 0.2 * 1.0},
        {"outside", Box(5, 5, 6, 6), 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(plate->GetAreaInBox(c.box), c.expected, 1e-11);
    }
}

TEST(CNewPcbLayerEntityTest, CopyStartsWithoutClipCacheAndAnswersAlike)
{
    const auto plate = PlateWithHole();
    const TBox2D box = Box(0.2, 0.3, 1.7, 1.1);
    // This query is what fills the plate's clip cache; without it the copy would have nothing to
    // leave behind and the test would show nothing.
    const double before = plate->GetAreaInBox(box);
    EXPECT_TRUE(plate->HasClipCache());
    const std::unique_ptr<CNewPcbLayerEntity> copy(plate->Clone());
    const auto& polygon = static_cast<const CNewPcbLayerEntity_Polygon&>(*copy);
    // Has to come before the copy's own area query, because a query fills the cache.
    EXPECT_FALSE(polygon.HasClipCache());
    // Exact equality is meant: the copy must work out its cache afresh from the same points and
    // reach the very same double.
    EXPECT_EQ(polygon.GetAreaInBox(box), before);
    EXPECT_EQ(polygon.GetTriangles(), plate->GetTriangles());
}

TEST(CNewPcbLayerEntityTest, ClipCacheFilledOnceWhenThreadsRace)
{
    // Many threads ask the same fresh polygon at once: each must see the whole cache.
    for (int round = 0; round < 20; ++round)
    {
        // The polygon is new in each round because only the first queries on it can race to fill
        // the cache; later ones would find it ready.
        const auto plate = PlateWithHole();
        // Sized before any thread starts, so the vector never reallocates and each thread writes
        // only its own element without a lock. No area can be -1, so a result that was not written
        // would show.
        std::vector<double> results(8, -1.0);
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < results.size(); ++i)
            threads.emplace_back([&, i] { results[i] = plate->GetAreaInBox(Box(-1, -1, 3, 3)); });
        // All threads are joined before the results are read, and before the asserts, which may
        // leave the function while the vectors are still in use.
        for (std::thread& thread : threads)
            thread.join();
        for (const double result : results)
            ASSERT_NEAR(result, 3.0, 1e-11);
    }
}

TEST(CNewPcbLayerEntityTest, OutlineFollowsTheCaps)
{
    // Width 0.2 along x from (0, 0) to (1, 0): half width 0.1.
    struct Case
    {
        int caps;
        double startX;
        double endX;
    };
    // Bit 0 of caps drops the half-width extension at the start and bit 1 the one at the end. With
    // 0 both ends reach out by 0.1, with 3 neither does, and 7 gives the same outline as 3, so bit
    // 2 changes nothing.
    const Case cases[] = {{0, -0.1, 1.1}, {1, 0.0, 1.1}, {2, -0.1, 1.0}, {3, 0.0, 1.0},
                          {7, 0.0, 1.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.caps);
        const CNewPcbLayerEntity_Line line(0.0F, 0.0F, 1.0F, 0.0F, 0.2F, c.caps);
        TPoint2D corners[4];
        line.GetOutline(corners);
        // Corners 0 and 1 belong to the start of the trace and 2 and 3 to its end. Corners 0 and 1
        // lie a full width apart, area 0.2 over length 1.
        EXPECT_NEAR(corners[0].x, c.startX, 1e-7);
        EXPECT_NEAR(corners[1].x, c.startX, 1e-7);
        EXPECT_NEAR(corners[2].x, c.endX, 1e-7);
        EXPECT_NEAR(corners[3].x, c.endX, 1e-7);
        EXPECT_NEAR(std::fabs(corners[0].y - corners[1].y), 0.2, 1e-7);
    }
}

TEST(CNewPcbLayerEntityTest, ArtworkPointsPlacedByQuarterTurns)
{
    // A drawing of 2 by 1 turned once becomes 1 by 2 and is moved back to start at the origin.
    // Both results fit (x, y) -> (1 - y, x): (0, 1) goes to (0, 0) and (2, 0) to (1, 2).
    const ArtworkPlacement q1{0.0, 0.0, 2.0, 1.0, 1};
    EXPECT_EQ(PlaceArtworkPoint({0, 1}, q1), (TPoint2D{0, 0}));
    EXPECT_EQ(PlaceArtworkPoint({2, 0}, q1), (TPoint2D{1, 2}));
    const ArtworkPlacement q[4] = {{1, 2, 5, 4, 0}, {1, 2, 5, 4, 1}, {1, 2, 5, 4, 2},
                                   {1, 2, 5, 4, 3}};
    // The point (3, 3) is the centre of the box from (1, 2) to (5, 4), so it must land on half the
    // extents whatever the turn: (2, 1) while the drawing is 4 by 2, and (1, 2) after an odd
    // number of turns, when it is 2 by 4.
    const TPoint2D expected[4] = {{2, 1}, {1, 2}, {2, 1}, {1, 2}};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(PlaceArtworkPoint({3, 3}, q[i]), expected[i]);
    }
}

// ---- Triangulation --------------------------------------------------------------------------

TEST(PolygonTriangulationTest, RandomPolygonsWithHolesAreCoveredExactly)
{
    // The fixed seed gives the same polygons on each run with the same standard library, so a
    // failing round can be repeated by its traced number.
    std::mt19937 random(20261215);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int round = 0; round < 50; ++round)
    {
        SCOPED_TRACE(round);
        // A star-shaped outer ring around the origin, radius between 2 and 3.
        const int n = 5 + static_cast<int>(unit(random) * 40);
        std::vector<TPoint2D> points;
        for (int i = 0; i < n; ++i)
        {
            // Each point stays in the first half of its own 1/n sector, so the angles strictly
            // increase and the outer ring runs counter-clockwise without crossing itself.
            const double angle = 2.0 * std::numbers::pi * (i + 0.5 * unit(random)) / n;
            const double r = 2.0 + unit(random);
            points.push_back({r * std::cos(angle), r * std::sin(angle)});
        }
        std::vector<std::int32_t> rings{n};
        // Up to three small square holes inside radius 2, apart from one another.
        const int holes = static_cast<int>(unit(random) * 4);
        double holeArea = 0.0;
        for (int h = 0; h < holes; ++h)
        {
            // Dividing by 3 whatever the number of holes keeps the centres about 1.73 apart on the
            // unit circle. A half side below 0.4 reaches less than 0.57 from its centre, so no two
            // holes can meet.
            const double angle = 2.0 * std::numbers::pi * h / 3.0;
            const double half = 0.1 + 0.3 * unit(random);
            const auto hole = Square(std::cos(angle), std::sin(angle), half);
            points.insert(points.end(), hole.rbegin(), hole.rend());
            // The ring counts must grow together with the points, since they alone tell the
            // triangulation where each hole lies in the list.
            rings.push_back(4);
            holeArea += 4.0 * half * half;
        }
        const std::vector<std::uint32_t> triangles = TriangulatePolygonWithHoles(points, rings);
        ASSERT_EQ(triangles.size() % 3, 0u);
        // Asserted before the areas are summed, because TriangleArea indexes the points without a
        // check.
        for (const std::uint32_t index : triangles)
            ASSERT_LT(index, points.size());
        const double expected = RingArea(points, 0, static_cast<std::size_t>(n)) - holeArea;
        // The sum of absolute areas is set against the outer ring less the holes, so a lone gap
        // makes it too small and a lone overlap too large. The tolerance scales with the area.
        EXPECT_NEAR(TriangleArea(points, triangles), expected, 1e-12 * expected);
    }
}

TEST(PolygonTriangulationTest, DegenerateRingsGiveNoCrash)
{
    const std::vector<TPoint2D> line{{0, 0}, {1, 1}, {2, 2}};
    EXPECT_TRUE(TriangulatePolygonWithHoles(line, {3}).empty());
    // Ring counts that do not fit the three points also give an empty list: 2 is too few for a
    // triangle, 7 claims more points than there are, and -1 is no count at all.
    EXPECT_TRUE(TriangulatePolygonWithHoles(line, {2}).empty());
    EXPECT_TRUE(TriangulatePolygonWithHoles(line, {7}).empty());
    EXPECT_TRUE(TriangulatePolygonWithHoles(line, {-1}).empty());
    EXPECT_TRUE(TriangulatePolygonWithHoles({}, {}).empty());
    // A square with a zero-area hole and a repeated point keeps its two triangles' area.
    std::vector<TPoint2D> square = Square(0, 0, 1);
    square.push_back({0.1, 0.1});
    square.push_back({0.1, 0.1});
    square.push_back({0.1, 0.1});
    // The second ring is the one point three times over, at indices 4 to 6. It takes away no area,
    // so the square of side 2 must still come to 4.
    const auto triangles = TriangulatePolygonWithHoles(square, {4, 3});
    for (const std::uint32_t index : triangles)
        EXPECT_LT(index, square.size());
    EXPECT_NEAR(TriangleArea(square, triangles), 4.0, 1e-12);
    // Crossing rings (a bow tie) neither crash nor give an index out of range.
    const std::vector<TPoint2D> bowTie{{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    // Only the index range is checked here; the area covered for a self-crossing ring is left
    // open.
    for (const std::uint32_t index : TriangulatePolygonWithHoles(bowTie, {4}))
        EXPECT_LT(index, bowTie.size());
}

// ---- Layers ---------------------------------------------------------------------------------

TEST(CNewPcbLayerTest, CoverageInBoxCases)
{
    CNewPcbLayer layer(1363, 0, 3.5e-5, 20.0);
    layer.m_nArtwork = 1;
    // release() gives the plate up to the layer, and the test does not delete it afterwards.
    ASSERT_TRUE(layer.AddEntity(PlateWithHole().release()));
    struct Case
    {
        const char* what;
        int artwork;
        int negative;
        TBox2D box;
        double expected;
    };
    // The unit box holds a quarter of the hole, from 0.5 to 1 both ways, so 0.75 of it is copper:
    // 75, or 25 when negative. The 20 is the constructor's last argument, used when the layer has
    // no artwork or the box has no area to divide by.
    const Case cases[] = {
        {"uniform layer: stored coverage", 0, 0, Box(0, 0, 0.5, 0.5), 20.0},
        {"empty box: stored coverage", 1, 0, Box(0, 0, 0, 1), 20.0},
        {"quarter of a box", 1, 0, Box(0, 0, 1, 1), 75.0},
        {"negative: the complement", 1, 1, Box(0, 0, 1, 1), 25.0},
        {"copper beyond the box: 100", 1, 0, Box(0, 0, 0.5, 0.5), 100.0},
        {"negative over full copper: 0", 1, 1, Box(0, 0, 0.5, 0.5), 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        layer.m_nArtwork = c.artwork;
        layer.m_nNegative = c.negative;
        EXPECT_NEAR(layer.GetCoverageInBox(c.box), c.expected, 1e-9);
    }
}

TEST(CNewPcbLayerTest, CoverageOnOneAndFourThreadsAgrees)
{
    CNewPcbLayer layer(1363, 0, 3.5e-5, 20.0);
    layer.m_nArtwork = 1;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Enough entities for the parallel loop.
    for (int i = 0; i < 2 * CNewPcbLayer::kParallelEntityThreshold; ++i)
    {
        // Positions fall in 0 to 0.1 both ways, the span of the 5 by 5 grid of cells queried
        // below.
        const double x = unit(random) * 0.1, y = unit(random) * 0.1, h = 0.0005 + unit(random) * 0.002;
        // Polygons and lines alternate, so the sum over threads mixes both kinds of entity.
        if (i % 2)
            ASSERT_TRUE(layer.AddEntity(new CNewPcbLayerEntity_Polygon(
                Square(x, y, h), {4}, 4.0 * h * h)));
        else
            ASSERT_TRUE(layer.AddEntity(new CNewPcbLayerEntity_Line(
                static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + 0.01),
                static_cast<float>(y + 0.003), 1e-6F, 0)));
    }
    // omp_set_num_threads outlasts the test, so the old value is kept and put back at the end. The
    // loop uses EXPECT and not ASSERT, so a mismatch does not skip that step.
    const int threads = omp_get_max_threads();
    for (int cell = 0; cell < 25; ++cell)
    {
        // The remainder gives the column and the integer quotient the row: cell 7 is column 2, row
        // 1, the box from (0.04, 0.02) to (0.06, 0.04).
        const TBox2D box = Box((cell % 5) * 0.02, (cell / 5) * 0.02, (cell % 5 + 1) * 0.02,
                               (cell / 5 + 1) * 0.02);
        omp_set_num_threads(1);
        const double one = layer.GetCoverageInBox(box);
        omp_set_num_threads(4);
        const double four = layer.GetCoverageInBox(box);
        // Threads add the parts in another order, so the last bits may differ and exact equality
        // would be too strict. The tolerance is relative above 1 and absolute below.
        EXPECT_NEAR(four, one, 1e-12 * std::max(1.0, std::fabs(one)));
    }
    omp_set_num_threads(threads);
}

TEST(CNewPcbLayerTest, JouleHeatOfTraces)
{
    CNewPcbLayer layer(1363, 0, 3.5e-5, 20.0);
    layer.m_nArtwork = 1;
    ASSERT_TRUE(layer.AddEntity(new CNewPcbLayerEntity_Line(0, 0, 1, 0, 1e-4F, 0)));
    layer.UpdateJouleHeat();
    // The test has not set m_dCurrent yet, so this also fixes that a new layer carries no current.
    EXPECT_EQ(layer.m_dJouleHeat, 0.0) << "no current, no heat";
    layer.m_dCurrent = 1.0;
    layer.UpdateJouleHeat();
    // The width is area over length, 1e-4. With the factor 1.68e-8 used below for the polygon and
    // the thickness 3.5e-5, 1.68e-8 * 1 / (1e-4 * 3.5e-5) = 4.8 at a current of 1.
    EXPECT_NEAR(layer.m_dJouleHeat, 4.8, 4.8e-6);
    // A trace of no area and a point-like one add nothing; a polygon adds along its longer side.
    ASSERT_TRUE(layer.AddEntity(new CNewPcbLayerEntity_Line(0, 0, 1, 0, 0.0F, 0)));
    ASSERT_TRUE(layer.AddEntity(new CNewPcbLayerEntity_Line(2, 2, 2, 2, 1e-4F, 0)));
    ASSERT_TRUE(layer.AddEntity(new CNewPcbLayerEntity_Polygon(
        {{0, 0}, {2, 0}, {2, 0.001}, {0, 0.001}}, {4}, 0.002)));
    // Each update replaces the stored heat instead of adding to it, otherwise the earlier 4.8
    // would be counted twice.
    layer.UpdateJouleHeat();
    // The longer side, 2, is the length and the other, 0.001, the width, which gives 0.96 and a
    // total of 5.76.
    const double polygon = 1.68e-8 * 2.0 / (0.001 * 3.5e-5);
    EXPECT_NEAR(layer.m_dJouleHeat, 4.8 + polygon, 1e-5);
}

TEST(CNewPcbLayerTest, CoordinatesBeyondTheClipRangeAreRefused)
{
    CNewPcbLayer layer(1363, 0, 3.5e-5, 20.0);
    layer.m_strName = "Top";
    CString error;
    // The refusal text has to name the layer, so that a user can tell which one holds the bad
    // artwork.
    EXPECT_FALSE(layer.AddEntity(new CNewPcbLayerEntity_Line(0, 0, 3000.0F, 0, 1.0F, 0), &error));
    EXPECT_NE(error.Find("Top"), -1);
    // A negative coordinate is refused like a positive one, and the error pointer may be null.
    // With 2000 accepted below, the limit lies between 2000 and 2200.
    EXPECT_FALSE(layer.AddEntity(
        new CNewPcbLayerEntity_Polygon({{0, 0}, {1, 0}, {1, -2200}}, {3}, 1.0), nullptr));
    EXPECT_TRUE(layer.AddEntity(new CNewPcbLayerEntity_Line(0, 0, 2000.0F, 0, 1.0F, 0)));
    // Only the accepted line is counted; a refused entity leaves the layer as it was.
    EXPECT_EQ(layer.GetEntityCount(), 1);
}

TEST(CNewPcbLayerTest, EqualityIgnoresArtworkAndCopiesCloneIt)
{
    CNewPcbLayer layer(1364, 1, 1.7e-5, 90.0);
    ASSERT_TRUE(layer.AddEntity(PlateWithHole().release()));
    layer.m_dArtworkArea = 3.0;
    CNewPcbLayer copy(layer);
    ASSERT_EQ(copy.GetEntityCount(), 1);
    // Different pointers show a deep copy, so emptying the copy below cannot touch the artwork of
    // the original.
    EXPECT_NE(copy.GetEntity(0), layer.GetEntity(0));
    EXPECT_EQ(copy.m_dArtworkArea, 3.0);
    copy.RemoveAllEntities();
    copy.m_dArtworkArea = 0.0;
    // The copy now differs in its entities and its artwork area, and neither counts for equality.
    // The change of m_dZ that follows shows that other fields do.
    EXPECT_TRUE(layer.IsEqual(copy));
    copy.m_dZ = 1e-5;
    EXPECT_FALSE(layer.IsEqual(copy));
    // The test sets neither of these two fields, so the values come from the constructor.
    EXPECT_EQ(layer.m_dConductivity, 83.0);
    EXPECT_EQ(layer.m_dDensity, 8000.0);
}

// ---- Archive forms --------------------------------------------------------------------------

TEST(CNewPcbLayerArchiveTest, EntitiesFromHandBuiltBytes)
{
    // The object's class tag is followed by a tag for its base class with a schema of its own,
    // then both end points and the area. Schema 0 stores no caps, so the reader has to supply 0.
    const Bytes lineV0 = Cat({NewClass("CNewPcbLayerEntity_Line", 0), NewClass("CNewPcbLayerEntity", 0),
                              Flt(1), Flt(2), Flt(3), Flt(4), Flt(0.5F)});
    const auto v0 = LOAD_PCB(CNewPcbLayerEntity_Line, lineV0);
    ASSERT_NE(v0, nullptr);
    EXPECT_EQ(v0->GetP1(), (TPoint2D{1, 2}));
    EXPECT_EQ(v0->GetP2(), (TPoint2D{3, 4}));
    EXPECT_EQ(v0->GetCaps(), 0);
    const Bytes lineV1 = Cat({NewClass("CNewPcbLayerEntity_Line", 1), NewClass("CNewPcbLayerEntity", 0),
                              Flt(1), Flt(2), Flt(3), Flt(4), Flt(0.5F), Int(2)});
    const auto v1 = LOAD_PCB(CNewPcbLayerEntity_Line, lineV1);
    ASSERT_NE(v1, nullptr);
    EXPECT_EQ(v1->GetCaps(), 2);
    // Storing gives schema 1 back byte for byte, caps included.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar.WriteObject(v1.get()); }), lineV1);

    // In order: 3 points, a 64-bit count of 1 ring with its size 3, a 64-bit count of 3 triangle
    // indices 0, 1, 2, the area 0.5, and four doubles equal to the triangle's extent, 0, 0, 1, 1.
    const Bytes polygon = Cat({NewClass("CNewPcbLayerEntity_Polygon", 0),
                               NewClass("CNewPcbLayerEntity", 0), Int(3), Dbl(0), Dbl(0), Dbl(1),
                               Dbl(0), Dbl(0), Dbl(1), U64(1), Int(3), U64(3), Int(0), Int(1),
                               Int(2), Dbl(0.5), Dbl(0), Dbl(0), Dbl(1), Dbl(1)});
    const auto read = LOAD_PCB(CNewPcbLayerEntity_Polygon, polygon);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetPoints().size(), 3u);
    EXPECT_EQ(read->GetArea(), 0.5);
    EXPECT_NEAR(read->GetAreaInBox(Box(0, 0, 1, 1)), 0.5, 1e-12);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar.WriteObject(read.get()); }), polygon);

    // A wrong base tag, a newer schema, an index past the points, counts beyond the bytes.
    const Bytes wrongBase = Cat({NewClass("CNewPcbLayerEntity_Line", 1), NewClass("CNewPcbLayer", 7),
                                 Flt(1), Flt(2), Flt(3), Flt(4), Flt(0.5F), Int(2)});
    EXPECT_EQ(ArchiveFailure([&] { LOAD_PCB(CNewPcbLayerEntity_Line, wrongBase); }),
              CArchiveException::badClass);
    const Bytes newer = Cat({NewClass("CNewPcbLayerEntity_Line", 2), NewClass("CNewPcbLayerEntity", 0),
                             Flt(1), Flt(2), Flt(3), Flt(4), Flt(0.5F), Int(2)});
    EXPECT_EQ(ArchiveFailure([&] { LOAD_PCB(CNewPcbLayerEntity_Line, newer); }),
              CArchiveException::badSchema);
    Bytes badIndex = polygon;
    // Five doubles, 40 bytes, end the record, and the last index takes the 4 bytes before them.
    // Its low byte comes first, so this turns index 2 into 7, past the 3 points.
    badIndex[badIndex.size() - 5 * 8 - 4] = 7;
    EXPECT_NE(ArchiveFailure([&] { LOAD_PCB(CNewPcbLayerEntity_Polygon, badIndex); }), 0);
    // The count claims over two thousand million points of two doubles each, about 32 GiB, while a
    // single double follows. The load has to fail; which cause it reports is left open.
    const Bytes hugeCount = Cat({NewClass("CNewPcbLayerEntity_Polygon", 0),
                                 NewClass("CNewPcbLayerEntity", 0), Int(0x7FFFFFFF), Dbl(0)});
    EXPECT_NE(ArchiveFailure([&] { LOAD_PCB(CNewPcbLayerEntity_Polygon, hugeCount); }), 0);
}

namespace
{
/// The fields of a layer up to the entities, as every schema stores them.
Bytes LayerHead(std::uint16_t schema)
{
    Bytes bytes = Cat({NewClass("CNewPcbLayer", schema), Text("Top"), Dbl(3.5e-5), Dbl(398.0),
                       Dbl(40.0)});
    if (schema >= 1)
        bytes = Cat({bytes, Int(1)});
    // Visible 0 and negative 1 are the opposite of what older schemas fall back to, so a field
    // that was skipped would show in the test below.
    if (schema >= 2)
        bytes = Cat({bytes, Int(0), Int(1)});
    return bytes;
}

// A record is a kind byte, here 1, and five floats, 21 bytes in all. Both x values come before
// both y values, unlike the archived line object, which stores point by point.
Bytes PackedLine(float x1, float x2, float y1, float y2, float area)
{
    return Cat({Byte(1), Flt(x1), Flt(x2), Flt(y1), Flt(y2), Flt(area)});
}
} // namespace

TEST(CNewPcbLayerArchiveTest, EverySchemaFromHandBuiltBytes)
{
    // Areas 0.25 and 0.5 are exact in binary, so their sum 0.75 can be compared without a
    // tolerance.
    const Bytes packed = Cat({PackedLine(0, 1, 0, 0, 0.25F), PackedLine(0, 2, 1, 1, 0.5F)});
    for (std::uint16_t schema = 0; schema <= 7; ++schema)
    {
        SCOPED_TRACE(schema);
        Bytes bytes = LayerHead(schema);
        // Schemas 6 and 7 store a count and then whole archived objects. Schemas 2 to 5 store a
        // record count, a byte length and the packed block, and 0 and 1 have no entities.
        if (schema >= 6)
            bytes = Cat({bytes, Int(1), NewClass("CNewPcbLayerEntity_Line", 1),
                         NewClass("CNewPcbLayerEntity", 0), Flt(0), Flt(0), Flt(1), Flt(0),
                         Flt(0.25F), Int(0)});
        else if (schema >= 2)
            bytes = Cat({bytes, Int(2), Int(static_cast<std::int32_t>(packed.size())), packed});
        // Later schemas only append after the entities, so these steps must stay in this order to
        // match what the reader expects.
        if (schema >= 3)
            bytes = Cat({bytes, Dbl(8000.0), Dbl(400.0)});
        if (schema >= 4)
            bytes = Cat({bytes, Dbl(1e-4)});
        if (schema >= 5)
            bytes = Cat({bytes, Dbl(2.0)});
        if (schema >= 7)
            bytes = Cat({bytes, Dbl(9.0)});
        const auto layer = LOAD_PCB(CNewPcbLayer, bytes);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->m_strName, CString("Top"));
        EXPECT_EQ(layer->m_dCoverage, 40.0);
        EXPECT_EQ(layer->m_nArtwork, schema >= 1 ? 1 : 0);
        EXPECT_EQ(layer->m_nVisible, schema >= 2 ? 0 : 1);
        EXPECT_EQ(layer->m_nNegative, schema >= 2 ? 1 : 0);
        EXPECT_EQ(layer->GetEntityCount(), schema >= 6 ? 1 : schema >= 2 ? 2 : 0);
        // Files older than schema 3 hold neither density nor heat capacity, and the reader fills
        // in these values.
        EXPECT_EQ(layer->m_dDensity, schema >= 3 ? 8000.0 : 9000.784);
        EXPECT_EQ(layer->m_dHeatCapacity, schema >= 3 ? 400.0 : 385.0217);
        EXPECT_EQ(layer->m_dZ, schema >= 4 ? 1e-4 : 0.0);
        EXPECT_EQ(layer->m_dCurrent, schema >= 5 ? 2.0 : 0.0);
        // Before schema 7 the artwork area is not stored and must be the sum of the entity areas.
        // Schema 7 stores 9, on purpose not the 0.25 of its one line, which proves that the stored
        // value is used.
        const double sum = schema >= 6 ? 0.25 : schema >= 2 ? 0.75 : 0.0;
        EXPECT_EQ(layer->m_dArtworkArea, schema >= 7 ? 9.0 : sum);
        if (schema >= 2 && schema < 6)
        {
            // x2 is stored before y1.
            const auto& second = static_cast<const CNewPcbLayerEntity_Line&>(*layer->GetEntity(1));
            EXPECT_EQ(second.GetP1(), (TPoint2D{0, 1}));
            EXPECT_EQ(second.GetP2(), (TPoint2D{2, 1}));
        }
        // Storing writes schema 7, so only that form can come back byte for byte.
        if (schema == 7)
        {
            EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar.WriteObject(layer.get()); }), bytes);
        }
    }
}

TEST(CNewPcbLayerArchiveTest, PackedRecordsStopAtAnUnknownKindOrShortBlock)
{
    struct Case
    {
        const char* what;
        std::int32_t records;
        Bytes block;
        int lines;
    };
    // Reading stops at the first record it cannot take, so the good third record after kind 2 is
    // not reached. The cut record has 6 of its 21 bytes, and the count of 9 is bounded by a block
    // that holds one record.
    const Case cases[] = {
        {"kinds 1, 2, 1 give one line", 3,
         Cat({PackedLine(0, 1, 0, 0, 0.1F), Byte(2), Bytes(20, 0), PackedLine(0, 1, 0, 0, 0.1F)}),
         1},
        {"a record cut short", 2, Cat({PackedLine(0, 1, 0, 0, 0.1F), Byte(1), Bytes(5, 0)}), 1},
        {"more records counted than stored", 9, PackedLine(0, 1, 0, 0, 0.1F), 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Bytes bytes = Cat({LayerHead(2), Int(c.records),
                                 Int(static_cast<std::int32_t>(c.block.size())), c.block});
        const auto layer = LOAD_PCB(CNewPcbLayer, bytes);
        // A short or unknown record is no load failure: the layer still arrives, with the lines
        // read up to that point.
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->GetEntityCount(), c.lines);
    }
    // A block length beyond the file is refused before anything is allocated.
    const Bytes huge = Cat({LayerHead(2), Int(1), Int(0x7FFFFFF0), PackedLine(0, 1, 0, 0, 0.1F)});
    EXPECT_NE(ArchiveFailure([&] { LOAD_PCB(CNewPcbLayer, huge); }), 0);
}

#undef LOAD_PCB
