// The DXF entity collection: polylines, solids, blocks and inserts read through dxflib from
// drawings written here and by ezdxf, layer colours, and the Gerber layer.
#include "exchange/artwork/CDXFCreationClass.h"

#include "tests/exchange/artwork/ArtworkTestSupport.h"
#include "tests/platform/SourceFolder.h"

#include <clipper.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace artworktest;

namespace
{
// Built during static initialisation from this source's own path, so the tests don't depend on the
// working directory. It holds the stored drawings and the script that writes them afresh.
const fs::path kFixtures = SourceFolderOf(__FILE__) / "dxf";

// Filled positionally by the tables below, so the order of the fields is part of every
// expectation: start point, end point, width, then end flags.
struct ExpectedLine
{
    double x1, y1, x2, y2, width;
    // Bit 1 marks a flat start and bit 2 a flat end. A chain of three segments therefore reads 1,
    // 0, 2, a lone segment reads 3, and a closed loop has 0 throughout.
    int endFlags;
};

// Compares a layer's segments one by one and in order, so a segment that is right but stored in
// another place fails too.
void ExpectLines(const TDXFLayer& layer, const std::vector<ExpectedLine>& expected)
{
    // The count comes first because the loop indexes `expected` by the layer's own count. A failed
    // ASSERT leaves only this helper, and the calling test carries on.
    ASSERT_EQ(layer.lines.GetCount(), static_cast<int>(expected.size())) << layer.name;
    for (int i = 0; i < layer.lines.GetCount(); ++i)
    {
        SCOPED_TRACE(::testing::Message() << layer.name << " line " << i);
        const TDXFLine& line = layer.lines[i];
        const ExpectedLine& e = expected[static_cast<std::size_t>(i)];
        EXPECT_EQ(line.kind, IDXFEntity::kLine);
        EXPECT_NEAR(line.x1, e.x1, 1e-9);
        EXPECT_NEAR(line.y1, e.y1, 1e-9);
        EXPECT_NEAR(line.x2, e.x2, 1e-9);
        EXPECT_NEAR(line.y2, e.y2, 1e-9);
        EXPECT_NEAR(line.width, e.width, 1e-9);
        // The area is plain length times width, whatever the end flags say: the segment from (0,
        // 0) to (10, 0) of width 0.2 must hold 2.0, with nothing added for a joint.
        EXPECT_NEAR(line.area, std::hypot(e.x2 - e.x1, e.y2 - e.y1) * e.width, 1e-9);
        EXPECT_EQ(line.endFlags, e.endFlags);
    }
}
} // namespace

// Each case is read into a fresh artwork whose table declares only TOP, so segments and end flags
// can't carry over from one case to the next.
TEST(CDXFCreationClassTest, PolylinesBecomeChainsOfSegmentsWithFlatOuterEnds)
{
    struct Case
    {
        const char* name;
        std::string entities;
        // The segments layer TOP must hold, in the order their vertices appear in the text.
        std::vector<ExpectedLine> top;
    };
    // A segment's width is the mean of a start and an end width: 0.3 and 0.1 give 0.2. Where the
    // vertices carry widths, the vertex that ends the segment counts: 0.5 and 0.7 give 0.6, 1 and
    // 2 give 1.5, and the 9 and 9 of the first vertex go unused.
    const std::vector<Case> cases = {
        {"three vertices, default width",
         DxfText().Polyline("TOP", 0.2, 0.2, {{0, 0}, {10, 0}, {10, 5}}).Str(),
         {{0, 0, 10, 0, 0.2, 1}, {10, 0, 10, 5, 0.2, 2}}},
        {"two vertices",
         DxfText().Polyline("TOP", 0.3, 0.1, {{1, 1}, {4, 5}}).Str(),
         {{1, 1, 4, 5, 0.2, 3}}},
        {"widths of the vertex that ends each segment",
         DxfText().Polyline("TOP", 0, 0, {{0, 0, 9, 9}, {5, 0, 0.5, 0.7}, {9, 0, 1, 2}}).Str(),
         {{0, 0, 5, 0, 0.6, 1}, {5, 0, 9, 0, 1.5, 2}}},
        {"lightweight polyline of constant width",
         DxfText().LwPolyline("TOP", 0.4, {{0, 20}, {30, 20}, {30, 0}, {0, 0}}).Str(),
         {{0, 20, 30, 20, 0.4, 1}, {30, 20, 30, 0, 0.4, 0}, {30, 0, 0, 0, 0.4, 2}}},
        // The 40 and 41 of a lightweight polyline belong to its vertices, which give none.
        {"lightweight polyline without a constant width",
         DxfText()(0, "LWPOLYLINE")(8, "TOP")(90, "2")(70, "0")(10, 0.0)(20, 0.0)(40, 0.7)(41, 0.7)(
             10, 3.0)(20, 0.0)(40, 0.7)(41, 0.7)
             .Str(),
         {{0, 0, 3, 0, 0, 3}}},
        {"one vertex gives nothing and leaves the segment before it alone",
         DxfText().Polyline("TOP", 1, 1, {{0, 0}, {2, 0}}).Polyline("TOP", 1, 1, {{3, 3}}).Str(),
         {{0, 0, 2, 0, 1, 3}}},
        {"vertices naming another layer follow their polyline",
         DxfText()(0, "POLYLINE")(8, "TOP")(66, "1")(40, 0.5)(41, 0.5)(0, "VERTEX")(8, "TOP")(
             10, 0.0)(20, 0.0)(0, "VERTEX")(8, "TOP")(10, 5.0)(20, 0.0)(0, "VERTEX")(8, "GHOST")(
             10, 0.0)(20, 3.0)(0, "SEQEND")
             .Str(),
         {{0, 0, 5, 0, 0.5, 1}, {5, 0, 0, 3, 0.5, 2}}},
        // A closed polyline's last vertex joins its first, and the loop has no flat ends.
        {"closed lightweight polyline",
         DxfText()(0, "LWPOLYLINE")(8, "TOP")(90, "3")(70, "1")(43, 0.25)(10, 0.0)(20, 0.0)(
             10, 4.0)(20, 0.0)(10, 4.0)(20, 3.0)
             .Str(),
         {{0, 0, 4, 0, 0.25, 0}, {4, 0, 4, 3, 0.25, 0}, {4, 3, 0, 0, 0.25, 0}}},
        {"closed polyline whose last vertex is its first adds no segment",
         DxfText()(0, "POLYLINE")(8, "TOP")(66, "1")(70, "1")(40, 0.5)(41, 0.5)(0, "VERTEX")(
             8, "TOP")(10, 0.0)(20, 0.0)(0, "VERTEX")(8, "TOP")(10, 2.0)(20, 0.0)(0, "VERTEX")(
             8, "TOP")(10, 0.0)(20, 0.0)(0, "SEQEND")
             .Str(),
         {{0, 0, 2, 0, 0.5, 0}, {2, 0, 0, 0, 0.5, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDXFCreationClass artwork;
        ASSERT_TRUE(ReadDrawing(artwork, Drawing({{"TOP", 1}}, "", c.entities)));
        // Still one layer, even for the case whose last vertex names GHOST: a vertex's own layer
        // name must not create a layer.
        ASSERT_EQ(artwork.GetLayerCount(), 1);
        ExpectLines(*artwork.GetLayer(0), c.top);
    }
}

TEST(CDXFCreationClassTest, LayersTheTableDoesNotDeclareAreMadeOnTheirFirstEntity)
{
    // No LAYER table at all: entities on layer "0" (and on any other name) are layers.
    const std::string entities =
        DxfText()
            .LwPolyline("0", 0.5, {{0, 0}, {10, 0}})
            .Polyline("GHOST", 1, 1, {{0, 0}, {0, 7}})(0, "SOLID")(8, "RED")(62, "1")(10, 0.0)(
                20, 0.0)(11, 0.0)(21, 1.0)(12, 4.0)(22, 0.0)(13, 4.0)(23, 1.0)
            .LwPolyline("0", 0.5, {{0, 5}, {10, 5}})
            .Str();
    // Put together by hand because Drawing() writes a LAYER table even for an empty list of
    // layers, and this case needs a text without one.
    std::string drawing = "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
    CDXFCreationClass artwork;
    ASSERT_TRUE(ReadDrawing(artwork, drawing));
    // Four entities give three layers, in the order of first use; the second polyline on "0" joins
    // the layer the first one made.
    ASSERT_EQ(artwork.GetLayerCount(), 3);
    EXPECT_EQ(std::string(artwork.GetLayer(0)->name), "0");
    EXPECT_EQ(std::string(artwork.GetLayer(1)->name), "GHOST");
    EXPECT_EQ(std::string(artwork.GetLayer(2)->name), "RED");
    ExpectLines(*artwork.GetLayer(0), {{0, 0, 10, 0, 0.5, 3}, {0, 5, 10, 5, 0.5, 3}});
    ExpectLines(*artwork.GetLayer(1), {{0, 0, 0, 7, 1, 3}});
    // The polyline on GHOST names no colour, so its layer takes index 7. The solid carries a 62 of
    // 1, and its layer RED takes that colour.
    EXPECT_EQ(artwork.GetLayer(1)->colour, CDXFCreationClass::ColourOfIndex(7));
    EXPECT_EQ(artwork.GetLayer(2)->colour, CDXFCreationClass::ColourOfIndex(1));
    EXPECT_EQ(artwork.GetLayer(2)->lines.GetCount(), 1);

    // A declared layer keeps its place and colour; an undeclared one follows it.
    CDXFCreationClass declared;
    ASSERT_TRUE(
        ReadDrawing(declared, Drawing({{"TOP", 3}}, "",
                                      DxfText()
                                          .Polyline("GHOST", 1, 1, {{0, 0}, {7, 0}, {7, 7}})
                                          .Polyline("TOP", 0.1, 0.1, {{0, 0}, {1, 0}, {1, 1}})
                                          .Str())));
    // GHOST's polyline stands before TOP's in the entities, yet TOP keeps index 0, because the
    // table is read ahead of them.
    ASSERT_EQ(declared.GetLayerCount(), 2);
    EXPECT_EQ(std::string(declared.GetLayer(0)->name), "TOP");
    EXPECT_EQ(declared.GetLayer(0)->colour, CDXFCreationClass::ColourOfIndex(3));
    ExpectLines(*declared.GetLayer(0), {{0, 0, 1, 0, 0.1, 1}, {1, 0, 1, 1, 0.1, 2}});
    ExpectLines(*declared.GetLayer(1), {{0, 0, 7, 0, 1, 1}, {7, 0, 7, 7, 1, 2}});
}

TEST(CDXFCreationClassTest, LayerColoursComeFromTheColourIndex)
{
    struct Case
    {
        int index;
        // A COLORREF holds blue in the high byte and red in the low one, so red (index 1) is
        // 0x0000FF and blue (index 5) is 0xFF0000.
        COLORREF colour;
    };
    // The sign of an index is ignored, as DXF uses a negative one for a layer that is switched
    // off: -5 gives the same blue as 5. Indexes outside the palette (0, 256, and -300 even without
    // its sign) fall back to 0, which is black.
    const Case cases[] = {
        {1, 0x0000FF},  {2, 0x00FFFF}, {5, 0xFF0000}, {7, 0},    {8, 0x7F7F7F},
        {-5, 0xFF0000}, {0, 0},        {256, 0},      {-300, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(CDXFCreationClass::ColourOfIndex(c.index), c.colour);
    }

    CDXFCreationClass artwork;
    // "A" is declared twice and "a" once. The repeat adds no layer and doesn't change the first
    // colour, while the name differing only in case is a layer of its own.
    ASSERT_TRUE(ReadDrawing(artwork, Drawing({{"A", 1}, {"B", 7}, {"A", 3}, {"a", -5}}, "", "")));
    ASSERT_EQ(artwork.GetLayerCount(), 3);
    EXPECT_EQ(artwork.GetLayer(0)->name, "A");
    EXPECT_EQ(artwork.GetLayer(0)->colour, 0x0000FFu);
    EXPECT_EQ(artwork.GetLayer(1)->colour, 0u);
    EXPECT_EQ(artwork.GetLayer(2)->name, "a");
    EXPECT_EQ(artwork.GetLayer(2)->colour, 0xFF0000u);
    EXPECT_EQ(artwork.FindLayer("a"), artwork.GetLayer(2));
    // Names are matched exactly, so a trailing blank is enough to miss.
    EXPECT_EQ(artwork.FindLayer("A "), nullptr);
    // Indexes just below and just past the valid range give null, which lets a caller probe
    // without checking the count first.
    EXPECT_EQ(artwork.GetLayer(-1), nullptr);
    EXPECT_EQ(artwork.GetLayer(3), nullptr);

    artwork.Reset();
    EXPECT_EQ(artwork.GetLayerCount(), 0);
    EXPECT_EQ(artwork.GetBlockCount(), 0);
}

// A solid's four corners become one segment: its ends are the midpoints of the two short sides,
// and its width is the length of those sides.
TEST(CDXFCreationClassTest, SolidsBecomeSegmentsAlongTheirLongerSide)
{
    struct Case
    {
        std::vector<std::pair<double, double>> corners;
        ExpectedLine line;
    };
    // In the first case corners 0 and 1 span a short side, so the ends are the midpoints of 0-1
    // and 2-3: (0, 0.5) and (4, 0.5), width 1. In the last case 0-1 runs along the length, so the
    // pairs are 0-2 and 1-3: (0, 1) and (8, 1), width 2.
    const Case cases[] = {
        {{{0, 0}, {0, 1}, {4, 0}, {4, 1}}, {0, 0.5, 4, 0.5, 1, 0}},
        {{{0, 0}, {2, 0}, {0, 6}, {2, 6}}, {1, 0, 1, 6, 2, 0}},
        // Corners in the order 0, 1 along the length: the segment joins the other pairs.
        {{{0, 0}, {8, 0}, {0, 2}, {8, 2}}, {0, 1, 8, 1, 2, 0}},
    };
    for (const Case& c : cases)
    {
        CDXFCreationClass artwork;
        // The same solid is also put on the undeclared GHOST. TOP must still hold exactly one
        // segment, so entities of one layer can't leak into another.
        ASSERT_TRUE(ReadDrawing(
            artwork, Drawing({{"TOP", 1}}, "",
                             DxfText().Solid("TOP", c.corners).Solid("GHOST", c.corners).Str())));
        ExpectLines(*artwork.GetLayer(0), {c.line});
    }
}

TEST(CDXFCreationClassTest, InsertsPlaceTransformedCopiesOfTheBlock)
{
    // Block PAD, base (1, 1): one segment from (1, 1) to (3, 1) of width 0.5 and a solid.
    const std::string blocks =
        DxfText()(0, "BLOCK")(8, "0")(2, "PAD")(70, "0")(10, 1.0)(20, 1.0)(30, 0.0)(3, "PAD")
            .Polyline("0", 0.5, 0.5, {{1, 1}, {3, 1}})(0, "ENDBLK")(8, "0")
            .Str();
    // Writes an INSERT of `block` on `layer` at (x, y), with its scales in codes 41 and 42 and its
    // turn, in degrees, in code 50.
    const auto insert = [](const std::string& layer, const std::string& block, double x, double y,
                           double sx, double sy, double angle)
    {
        return DxfText()(0, "INSERT")(8, layer)(2, block)(10, x)(20, y)(30, 0.0)(41, sx)(42, sy)(
                   50, angle)
            .Str();
    };
    // A point is taken relative to the base, scaled, turned and then moved. The far end (3, 1)
    // less the base is (2, 0): the first insert scales it to (4, 0) and lands it at (54, 50); the
    // second turns (2, 0) into (0, 2) and lands it at (60, 62). The insert of the unknown block
    // NONE adds nothing, and the one on GHOST stays off TOP.
    const std::string entities =
        insert("TOP", "PAD", 50, 50, 2, 1, 0) + insert("TOP", "PAD", 60, 60, 1, 3, 90) +
        insert("TOP", "NONE", 0, 0, 1, 1, 0) + insert("GHOST", "PAD", 0, 0, 1, 1, 0);
    CDXFCreationClass artwork;
    ASSERT_TRUE(ReadDrawing(artwork, Drawing({{"0", 7}, {"TOP", 1}}, blocks, entities)));
    ASSERT_EQ(artwork.GetBlockCount(), 1);
    EXPECT_EQ(artwork.GetBlock(0)->name, "PAD");
    // Nothing lands at the block's own coordinates on the block's layer.
    EXPECT_EQ(artwork.FindLayer("0")->lines.GetCount(), 0);
    // Across a scale of 1 the width stays; across a scale of 3 it triples; the turn of 90
    // degrees does not change it.
    ExpectLines(*artwork.FindLayer("TOP"), {{50, 50, 54, 50, 0.5, 3}, {60, 60, 60, 62, 1.5, 3}});
}

TEST(CDXFCreationClassTest, AnInsertScaledAlongAnAngleScalesTheWidthAcrossTheSegment)
{
    // A diagonal segment of width 1 scaled by (1, 2): the strip's area (sqrt 2) doubles, its
    // length grows from sqrt 2 to sqrt 5, so the width becomes 2 sqrt 2 / sqrt 5.
    const std::string blocks =
        DxfText()(0, "BLOCK")(8, "0")(2, "D")(70, "0")(10, 0.0)(20, 0.0)(30, 0.0)
            .Polyline("0", 1, 1, {{0, 0}, {1, 1}})(0, "ENDBLK")
            .Str();
    const std::string entities =
        DxfText()(0, "INSERT")(8, "TOP")(2, "D")(10, 0.0)(20, 0.0)(30, 0.0)(41, 1.0)(42, 2.0).Str();
    CDXFCreationClass artwork;
    ASSERT_TRUE(ReadDrawing(artwork, Drawing({{"TOP", 1}}, blocks, entities)));
    const TDXFLayer& top = *artwork.FindLayer("TOP");
    ASSERT_EQ(top.lines.GetCount(), 1);
    // The new width is the scaled area divided by the new length, about 2.828 / 2.236 = 1.265.
    // Multiplying the width by either scale alone would give 1 or 2.
    EXPECT_NEAR(top.lines[0].width, 2.0 * std::sqrt(2.0) / std::sqrt(5.0), 1e-12);
    EXPECT_NEAR(top.lines[0].area, 2.0 * std::sqrt(2.0), 1e-12);
}

TEST(CDXFCreationClassTest, CollectingGivesEveryEntityAndTheBoundsOfTheCentreLines)
{
    TDXFLayer layer;
    Array<const IDXFEntity*> list;
    TBox2D bounds;
    // An empty layer has no bounds to report, so the call returns false and puts nothing in the
    // list.
    EXPECT_FALSE(layer.CollectEntities(list, bounds));
    EXPECT_EQ(list.GetCount(), 0);

    // The ends are given from the larger to the smaller coordinates, and the width of 10 would
    // swamp the box. The bounds must come out ordered and must follow the centre line alone.
    layer.lines.Add(Line(5, 5, 1, 2, 10, 0));
    ASSERT_TRUE(layer.CollectEntities(list, bounds));
    EXPECT_EQ(bounds, TBox2D({1, 2}, {5, 5}));
    ASSERT_EQ(list.GetCount(), 1);

    // A segment of no length still counts as an entity. Its box is the single point (3, 4), which
    // also shows that the box of the call before is replaced, not extended.
    TDXFLayer zero;
    zero.lines.Add(Line(3, 4, 3, 4, 1, 0));
    list.RemoveAll();
    ASSERT_TRUE(zero.CollectEntities(list, bounds));
    EXPECT_EQ(bounds, TBox2D({3, 4}, {3, 4}));

    // The polygon's points widen the box left and up, from (1, 2)-(5, 5) to (-1, 2)-(5, 9).
    TDXFPolygon polygon;
    polygon.points.Add({-1, 7});
    polygon.points.Add({0, 9});
    polygon.contourSizes.Add(2);
    layer.polygons.Add(polygon);
    // Emptied before the call so that the count of 2 speaks for this collection alone.
    list.RemoveAll();
    ASSERT_TRUE(layer.CollectEntities(list, bounds));
    ASSERT_EQ(list.GetCount(), 2);
    // The list points into the layer's own arrays, segments before polygons, so its entries are
    // good only as long as the layer that holds them.
    EXPECT_EQ(list[0], &layer.lines[0]);
    EXPECT_EQ(list[1], &layer.polygons[0]);
    EXPECT_EQ(bounds, TBox2D({-1, 2}, {5, 9}));
}

TEST(CDXFCreationClassTest, GerberSetsBecomeOnePolygonEachInMillimetres)
{
    using ClipperLib::IntPoint;
    // Coordinates are whole numbers at 100000 to the millimetre. The first set is a 2 mm square
    // with a 1 mm hole running the other way round, so 4 - 1 = 3. The second is a lone triangle of
    // 0.5 whose points run clockwise, and its area must still come out positive.
    std::vector<ClipperLib::Paths> sets = {
        {{{0, 0}, {200000, 0}, {200000, 200000}, {0, 200000}},
         {{50000, 50000}, {50000, 150000}, {150000, 150000}, {150000, 50000}}},
        {{{300000, 0}, {300000, 100000}, {400000, 100000}}},
    };
    CDXFCreationClass artwork;
    artwork.AddGerberLayer(sets);
    // The call uses up the sets it is given. The second call further down relies on this to pass
    // an empty reading.
    EXPECT_TRUE(sets.empty());
    ASSERT_EQ(artwork.GetLayerCount(), 1);
    const TDXFLayer& layer = *artwork.GetLayer(0);
    EXPECT_EQ(layer.name, "Layer 0");
    EXPECT_EQ(layer.colour, 0x505050u);
    EXPECT_EQ(layer.lines.GetCount(), 0);
    ASSERT_EQ(layer.polygons.GetCount(), 2);
    const TDXFPolygon& square = layer.polygons[0];
    EXPECT_EQ(square.kind, IDXFEntity::kPolygon);
    EXPECT_NEAR(square.area, 3.0, 1e-12);
    ASSERT_EQ(square.contourSizes.GetCount(), 2);
    EXPECT_EQ(square.contourSizes[0], 4);
    EXPECT_EQ(square.points.GetCount(), 8);
    // Room is taken for the points of both contours together, 4 + 4, with no slack.
    EXPECT_EQ(square.points.GetCapacity(), 8);
    // The contours lie one after the other in a single array, and contourSizes tells where each
    // ends: index 2 is the third corner of the outline, and index 4 the first corner of the hole.
    EXPECT_EQ(square.points[2], TPoint2D({2.0, 2.0}));
    EXPECT_EQ(square.points[4], TPoint2D({0.5, 0.5}));
    EXPECT_NEAR(layer.polygons[1].area, 0.5, 1e-12);

    // An empty reading still gives its layer.
    artwork.AddGerberLayer(sets);
    ASSERT_EQ(artwork.GetLayerCount(), 2);
    EXPECT_EQ(artwork.GetLayer(1)->polygons.GetCount(), 0);
}

TEST(CDXFCreationClassTest, PolygonCopiesReuseStorageOrTakeExactlyTheCount)
{
    TDXFPolygon source;
    // Added one at a time, so the source's own capacity may exceed its count; the copy below must
    // be sized by the count.
    for (int i = 0; i < 20; ++i)
        source.points.Add({double(i), 0});
    source.contourSizes.Add(20);
    source.area = 7;
    TDXFPolygon target;
    target = source;
    EXPECT_EQ(target.points.GetCapacity(), 20);
    EXPECT_EQ(target.area, 7);
    EXPECT_EQ(target.kind, IDXFEntity::kPolygon);
    TDXFPolygon smaller;
    smaller.points.Add({1, 1});
    // A smaller polygon fits in the storage already there: the count drops to 1 while the capacity
    // stays at 20.
    target = smaller;
    EXPECT_EQ(target.points.GetCount(), 1);
    EXPECT_EQ(target.points.GetCapacity(), 20);
    // Growing by hand takes exactly the size asked for and keeps the points already stored.
    target.points.Reserve(64);
    EXPECT_EQ(target.points.GetCapacity(), 64);
    EXPECT_EQ(target.points[0], TPoint2D({1, 1}));
}

// ---- Drawings written by ezdxf ------------------------------------------------------------

namespace
{
struct FixtureExpectation
{
    const char* file;
    bool lightweight;
};

// Checks one drawing of the fixture set, stored or freshly written. `lightweight` is true for the
// R2000 drawing, which has an LWPOLYLINE that the R12 one lacks.
void ExpectFixture(const fs::path& path, bool lightweight)
{
    SCOPED_TRACE(path.string());
    CDXFCreationClass artwork;
    ASSERT_TRUE(artwork.ReadDxfFile(path.string()));
    // The LAYER table: "0", "Defpoints", then ours; GHOST is used but never declared, and is
    // made last, on its first entity, in the default colour.
    ASSERT_EQ(artwork.GetLayerCount(), 6);
    EXPECT_EQ(std::string(artwork.GetLayer(5)->name), "GHOST");
    EXPECT_EQ(artwork.GetLayer(5)->colour, 0u);
    ExpectLines(*artwork.GetLayer(5), {{100, 100, 200, 100, 1, 3}});
    EXPECT_EQ(artwork.FindLayer("TOP")->colour, 0x0000FFu);
    EXPECT_EQ(artwork.FindLayer("BOTTOM")->colour, 0xFF0000u);
    EXPECT_EQ(artwork.FindLayer("SILK")->colour, 0u);
    EXPECT_EQ(artwork.FindLayer("0")->lines.GetCount(), 0);

    // Built in the order the entities stand in the drawing, since ExpectLines compares by
    // position: the polyline's two segments, the lightweight polyline where there is one, then the
    // solid.
    std::vector<ExpectedLine> top = {{0, 0, 10, 0, 0.2, 1}, {10, 0, 10, 5, 0.2, 2}};
    if (lightweight)
        top.push_back({0, 20, 30, 20, 0.4, 3});
    top.push_back({0, 0.5, 4, 0.5, 1, 0});
    ExpectLines(*artwork.FindLayer("TOP"), top);
    ExpectLines(*artwork.FindLayer("BOTTOM"), {{0, 10, 5, 10, 0.6, 1},
                                               {5, 10, 20, 10, 1.0, 2},
                                               {50, 50, 54, 50, 0.5, 3},
                                               {60, 60, 60, 62, 1.5, 3}});
    const TDXFBlock* pad = nullptr;
    // Looked up by name, because ezdxf also writes blocks for its layouts, so the index of PAD
    // isn't fixed.
    for (int i = 0; i < artwork.GetBlockCount(); ++i)
        if (artwork.GetBlock(i)->name == "PAD")
            pad = artwork.GetBlock(i);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->baseX, 1.0);
    ASSERT_EQ(pad->lines.GetCount(), 1);
    EXPECT_EQ(pad->lines[0].x2, 2.0);
}

bool HaveEzdxf()
{
    // The import is tried in a separate interpreter with its output discarded; the result is 0
    // only when python3 starts and finds the module.
    return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0;
}
} // namespace

TEST(CDXFCreationClassTest, DrawingsWrittenByEzdxfGiveTheirSegmentsWidthsAndColours)
{
    ExpectFixture(kFixtures / "artwork_r12.dxf", false);
    ExpectFixture(kFixtures / "artwork_r2000.dxf", true);
}

// Runs the fixture script again and holds its drawings to the same expectations, so the stored
// files and the installed ezdxf are checked against each other.
TEST(CDXFCreationClassTest, FreshlyWrittenEzdxfDrawingsReadAsTheStoredOnes)
{
    if (!HaveEzdxf())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    // The process id keeps test runs going on side by side out of each other's folder.
    const fs::path folder =
        fs::temp_directory_path() / ("artwork_fixtures_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string command = "/usr/bin/python3 '" + (kFixtures / "make_fixtures.py").string() +
                                "' '" + folder.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ExpectFixture(folder / "artwork_r12.dxf", false);
    ExpectFixture(folder / "artwork_r2000.dxf", true);
    fs::remove_all(folder);
}

TEST(CDXFCreationClassTest, UnreadableDrawingsLeaveNoLayers)
{
    CDXFCreationClass artwork;
    // A file that can't be opened is reported by the return value and leaves an empty artwork.
    EXPECT_FALSE(artwork.ReadDxfFile((kFixtures / "missing.dxf").string()));
    EXPECT_EQ(artwork.GetLayerCount(), 0);

    // Numbers that are no numbers, and ones beyond the double range, add nothing.
    ASSERT_TRUE(
        ReadDrawing(artwork, Drawing({{"TOP", 1}}, "",
                                     DxfText()(0, "POLYLINE")(8, "TOP")(66, "1")(40, "1")(
                                         41, "nan")(0, "VERTEX")(8, "TOP")(10, "0")(20, "0")(
                                         0, "VERTEX")(8, "TOP")(10, "1e999")(20, "inf")(0, "SEQEND")
                                         .Solid("TOP", {{0, 0}, {0, 1}, {4, 0}, {4, 1}})
                                         .Str())));
    // One sum is enough for all five values: a NaN or an infinity in any of them makes the sum
    // non-finite, and opposite infinities add up to NaN.
    for (const TDXFLine& line : artwork.GetLayer(0)->lines)
        EXPECT_TRUE(std::isfinite(line.x1 + line.x2 + line.y1 + line.y2 + line.width));
}

namespace
{
/// The names of a drawing's LAYER table, read from its group codes without dxflib.
std::vector<std::string> DeclaredLayers(const fs::path& path)
{
    std::ifstream in(path);
    std::vector<std::string> names;
    std::string code;
    std::string value;
    // True from a LAYER entry's start until its name has been taken.
    bool inLayer = false;
    // Strips the carriage return and blanks at the end and the blanks in front, as codes are often
    // written right-aligned ("  0") and files may have CR LF line ends.
    const auto trim = [](std::string& s)
    {
        while (!s.empty() && (s.back() == '\r' || s.back() == ' '))
            s.pop_back();
        s.erase(0, s.find_first_not_of(' '));
    };
    // Lines are taken in pairs, a code and then its value. Reading them singly would mistake a
    // value such as "0" for the start of a new object.
    while (std::getline(in, code) && std::getline(in, value))
    {
        trim(code);
        trim(value);
        // Each code 0 opens a new object and so also ends a LAYER entry. The table's own name, a
        // code 2 with the value LAYER, follows a 0 with TABLE and isn't taken for a layer.
        if (code == "0")
            inLayer = value == "LAYER";
        else if (inLayer && code == "2")
        {
            // A name declared twice is listed once, to match the artwork, which keeps only the
            // first declaration.
            if (std::find(names.begin(), names.end(), value) == names.end())
                names.push_back(value);
            inLayer = false;
        }
    }
    return names;
}
} // namespace

// Peer data: the part library of a CAD program (Debian's librecad-data), run with the `peer`
// label; skipped where it is not installed.
TEST(CDXFCreationClassTest, PeerLibraryDrawingsReadWithEveryLayer)
{
    const fs::path library = "/usr/share/librecad/library";
    if (!fs::is_directory(library))
        GTEST_SKIP() << "librecad-data is not installed";
    int drawings = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(library))
    {
        if (entry.path().extension() != ".dxf")
            continue;
        SCOPED_TRACE(entry.path().string());
        CDXFCreationClass artwork;
        ASSERT_TRUE(artwork.ReadDxfFile(entry.path().string()));
        const std::vector<std::string> declared = DeclaredLayers(entry.path());
        // An exact count, so it also fails when an entity's undeclared layer adds one that the
        // table doesn't name.
        ASSERT_EQ(artwork.GetLayerCount(), static_cast<int>(declared.size()));
        for (const std::string& name : declared)
            EXPECT_NE(artwork.FindLayer(name), nullptr) << name;
        ++drawings;
    }
    // Keeps the test from passing on a folder where hardly any drawings were found.
    EXPECT_GT(drawings, 100);
}

// Counts in a drawing are only claims. The vertices really present decide the segments, and a
// count of two thousand million must not be turned into storage of that size.
TEST(CDXFCreationClassTest, MadeUpCountsNeverReachDxflib)
{
    struct Case
    {
        const char* name;
        std::string entities;
        std::vector<ExpectedLine> top;
    };
    // Holds the layer and a constant width of 0.5 but no code 90, so each case can put its count
    // before the vertices, after them, or give a wrong one.
    const std::string lwHead = "0\nLWPOLYLINE\n8\nTOP\n43\n0.5\n";
    // A count of 2000000000 with two vertices gives one segment, and a count of 1 with three
    // vertices gives two. Splines, leaders and hatches add no segments. The overlong line is a
    // comment (code 999) inside a polyline, whose width and vertices must survive it.
    const std::vector<Case> cases = {
        {"vertex count far beyond the vertices",
         lwHead + "90\n2000000000\n10\n1\n20\n1\n10\n4\n20\n1\n",
         {{1, 1, 4, 1, 0.5, 3}}},
        {"vertex count below the vertices",
         lwHead + "90\n1\n10\n1\n20\n1\n10\n4\n20\n1\n10\n4\n20\n5\n",
         {{1, 1, 4, 1, 0.5, 1}, {4, 1, 4, 5, 0.5, 2}}},
        {"negative vertex count",
         lwHead + "90\n-7\n10\n1\n20\n1\n10\n4\n20\n1\n",
         {{1, 1, 4, 1, 0.5, 3}}},
        {"vertex count after the vertices",
         lwHead + "10\n1\n20\n1\n10\n4\n20\n1\n90\n99\n",
         {{1, 1, 4, 1, 0.5, 3}}},
        {"spline with made-up counts",
         "0\nSPLINE\n8\nTOP\n73\n2000000000\n74\n2000000000\n10\n1\n20\n1\n",
         {}},
        {"leader with a made-up count", "0\nLEADER\n8\nTOP\n76\n2000000000\n10\n1\n20\n1\n", {}},
        {"hatch with made-up counts", "0\nHATCH\n8\nTOP\n91\n2000000000\n93\n2000000000\n", {}},
        {"a line longer than dxflib reads",
         "0\nPOLYLINE\n8\nTOP\n66\n1\n40\n1\n41\n1\n999\n" + std::string(100000, 'x') +
             "\n0\nVERTEX\n8\nTOP\n10\n0\n20\n0\n0\nVERTEX\n8\nTOP\n10\n2\n20\n0\n0\nSEQEND\n",
         {{0, 0, 2, 0, 1, 3}}},
        {"carriage returns and blanks around codes",
         "  0\r\nSOLID\r\n  8\r\nTOP\r\n 10\r\n0\r\n 20\r\n0\r\n 11\r\n0\r\n 21\r\n1\r\n"
         " 12\r\n4\r\n 22\r\n0\r\n 13\r\n4\r\n 23\r\n1\r\n",
         {{0, 0.5, 4, 0.5, 1, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDXFCreationClass artwork;
        ASSERT_TRUE(ReadDrawing(artwork, Drawing({{"TOP", 1}}, "", c.entities)));
        ASSERT_EQ(artwork.GetLayerCount(), 1);
        ExpectLines(*artwork.GetLayer(0), c.top);
    }
    // A line table entry with a made-up dash count.
    CDXFCreationClass artwork;
    // This text has no LAYER table and no entities, so a successful read must end with no layers.
    EXPECT_TRUE(ReadDrawing(artwork, "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n0\nLTYPE\n2\nX\n"
                                     "73\n2000000000\n49\n1\n0\nENDTAB\n0\nENDSEC\n0\nEOF\n"));
    EXPECT_EQ(artwork.GetLayerCount(), 0);
}
