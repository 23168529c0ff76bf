// The copper area of artwork layers, each case against an area worked out by hand, and the
// area of Gerber layers and of drawings written back by ezdxf.
#include "exchange/artwork/ArtworkArea.h"

#include "exchange/artwork/gerber/GerberReader.h"
#include "tests/exchange/artwork/ArtworkTestSupport.h"
#include "tests/platform/SourceFolder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace artworktest;

namespace
{
TDXFPolygon Square(double x, double y, double side, double holeSide)
{
    TDXFPolygon polygon;
    for (const TPoint2D p : {TPoint2D{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}})
        polygon.points.Add(p);
    polygon.contourSizes.Add(4);
    polygon.area = side * side;
    if (holeSide > 0)
    {
        const double m = x + (side - holeSide) / 2;
        const double n = y + (side - holeSide) / 2;
        for (const TPoint2D p : {TPoint2D{m, n}, {m, n + holeSide}, {m + holeSide, n + holeSide},
                                 {m + holeSide, n}})
            polygon.points.Add(p);
        polygon.contourSizes.Add(4);
        polygon.area -= holeSide * holeSide;
    }
    return polygon;
}
} // namespace

TEST(ArtworkAreaTest, CopperAreaIsTheUnionOfTheTracesPlusThePolygons)
{
    struct Case
    {
        const char* name;
        std::vector<TDXFLine> lines;
        std::vector<TDXFPolygon> polygons;
        bool result;
        double bboxArea;
        double copperArea;
    };
    const std::vector<Case> cases = {
        // Two traces of 10 x 1 meeting in a corner overlap in a square of 0.5 x 0.5, counted
        // once.
        {"corner joint",
         {Line(0, 0, 10, 0, 1, 3), Line(0, 0, 0, 10, 1, 3)},
         {},
         true,
         100,
         20 - 0.25},
        // A polyline of three segments with square joints: the chain's outline, 0.2 wide.
        {"polyline joints count once",
         {Line(0, 0, 10, 0, 0.2, 1), Line(10, 0, 10, 10, 0.2, 0), Line(10, 10, 0, 10, 0.2, 2)},
         {},
         true,
         100,
         0.2 * (10 + 0.1) * 2 + 0.2 * (10 - 0.2)},
        // Extended ends: a trace 4 long and 1 wide with both ends extended covers 5 x 1.
        {"extended ends",
         {Line(0, 0, 4, 0, 1, 0), Line(0, 0, 0, 1, 0, 0)},
         {},
         true,
         4,
         5},
        // Crossing traces of several widths: 12 x 2 and 1 x 9 crossing in a 1 x 2 patch.
        {"crossing widths",
         {Line(0, 5, 12, 5, 2, 3), Line(6, 0.5, 6, 9.5, 1, 3)},
         {},
         true,
         12 * 9,
         24 + 9 - 2},
        // The same trace twice counts once.
        {"coincident", {Line(0, 0, 10, 0, 1, 3), Line(0, 0, 10, 0, 1, 3), Line(0, 0, 0, 2, 1, 3)},
         {}, true, 20, 10 + 2 - 0.25},
        {"opposite directions",
         {Line(0, 0, 10, 0, 1, 3), Line(10, 0, 0, 0, 1, 3), Line(0, 0, 0, 2, 1, 3)},
         {},
         true,
         20,
         10 + 2 - 0.25},
        // Polygons with holes are added as stored, overlapping or not.
        {"polygons with holes",
         {},
         {Square(0, 0, 4, 2), Square(1, 1, 2, 0)},
         true,
         16,
         12 + 4},
        {"traces and polygons",
         {Line(0, 0, 10, 0, 1, 3)},
         {Square(0, 0, 4, 0)},
         true,
         40,
         10 + 16},
        // Zero-length and zero-width traces add nothing.
        {"degenerate traces",
         {Line(0, 0, 0, 0, 5, 0), Line(0, 0, 10, 10, 0, 0), Line(0, 0, 10, 0, 1, 3)},
         {},
         true,
         100,
         10},
        // A single straight trace: its centre line has no height, so there is no box.
        {"no box height", {Line(0, 0, 10, 0, 1, 0)}, {}, false, 0, 0},
        {"nothing", {}, {}, false, 0, 0},
        // Far from the origin, the coordinates are taken relative to the box's corner.
        {"far from the origin",
         {Line(1e7, 1e7, 1e7 + 10, 1e7, 1, 3), Line(1e7, 1e7, 1e7, 1e7 + 10, 1, 3)},
         {},
         true,
         100,
         20 - 0.25},
        // A trace far wider than the box around the centre lines still measures.
        {"wide beside the box",
         {Line(0, 0, 1, 0, 1000, 3), Line(0, 0, 0, 1, 1, 3)},
         {},
         true,
         1,
         1000 + 0.5},
        {"beyond the double range", {Line(0, 0, 1e300, 0, 1, 3), Line(0, 0, 0, 1e300, 1, 3)},
         {}, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TDXFLayer layer;
        for (const TDXFLine& line : c.lines)
            layer.lines.Add(line);
        for (const TDXFPolygon& polygon : c.polygons)
            layer.polygons.Add(polygon);
        double bboxArea = -1;
        double copperArea = -1;
        EXPECT_EQ(MeasureArtworkLayerArea(&layer, bboxArea, copperArea), c.result);
        if (c.result)
        {
            EXPECT_NEAR(bboxArea, c.bboxArea, 1e-9 * c.bboxArea);
        }
        EXPECT_NEAR(copperArea, c.copperArea, 1e-6 * std::max(1.0, c.copperArea));
    }
    double bboxArea = -1;
    double copperArea = -1;
    EXPECT_FALSE(MeasureArtworkLayerArea(nullptr, bboxArea, copperArea));
    EXPECT_EQ(bboxArea, 0);
    EXPECT_EQ(copperArea, 0);
}

TEST(ArtworkAreaTest, AGerberLayerMeasuresTheReadersPolygons)
{
    // Two overlapping flashes of a 2 mm square and a stroke of a 0.5 mm circle, and a clear
    // square in the middle of a dark one.
    const std::string file = "%FSLAX34Y34*%\n%MOMM*%\n%ADD10R,2X2*%\n%ADD11C,0.5*%\n"
                             "D10*\nX0Y0D03*\nX10000Y0D03*\nD11*\nX0Y50000D02*\nX100000Y50000D01*\n"
                             "%ADD12R,10X10*%\nD12*\nX200000Y200000D03*\n%LPC*%\nD10*\n"
                             "X200000Y200000D03*\nM02*\n";
    std::vector<std::string> lines;
    std::istringstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::ostringstream out;
    Gerber::GerberReader reader(out);
    std::vector<Gerber::Paths> sets = reader.ReadLines(lines);
    ASSERT_FALSE(sets.empty()) << out.str();
    double expected = 0;
    for (const Gerber::Paths& set : sets)
        for (const Gerber::Path& path : set)
            expected += std::fabs(ClipperLib::Area(path)) * (&path == &set.front() ? 1 : -1);
    expected *= 1e-10;

    CDXFCreationClass artwork;
    artwork.AddGerberLayer(sets);
    double bboxArea = 0;
    double copperArea = 0;
    ASSERT_TRUE(MeasureArtworkLayerArea(artwork.GetLayer(0), bboxArea, copperArea));
    EXPECT_NEAR(copperArea, expected, 1e-9);
    // 3 x 2 of the flashes (1 mm apart), the stroke 10 mm and two half circles, and the ring.
    EXPECT_NEAR(copperArea, 6 + 10 * 0.5 + 0.0625 * 3.14159 * 0.98 + 100 - 4, 0.02);
}

TEST(ArtworkAreaTest, SegmentsWrittenBackByEzdxfMeasureTheSame)
{
    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    CDXFCreationClass artwork;
    const fs::path fixture = SourceFolderOf(__FILE__) / "dxf" / "artwork_r2000.dxf";
    ASSERT_TRUE(artwork.ReadDxfFile(fixture.string()));

    // Each segment goes back as a two-vertex polyline (flat ends) of its width, its ends moved
    // out by the extensions it had.
    const fs::path folder =
        fs::temp_directory_path() / ("artwork_back_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream script(folder / "back.py");
    script.precision(17);
    script << "import ezdxf\ndoc = ezdxf.new('R2000')\nmsp = doc.modelspace()\n";
    for (int i = 0; i < artwork.GetLayerCount(); ++i)
    {
        const TDXFLayer& layer = *artwork.GetLayer(i);
        script << "doc.layers.add('L" << i << "')\n";
        for (const TDXFLine& line : layer.lines)
        {
            TPoint2D c[4];
            if (!line.GetCorners(c))
                continue;
            const TPoint2D start = (c[0] + c[1]) * 0.5;
            const TPoint2D end = (c[2] + c[3]) * 0.5;
            script << "msp.add_polyline2d([(" << start.x << "," << start.y << "),(" << end.x
                   << "," << end.y << ")], dxfattribs={'layer':'L" << i
                   << "','default_start_width':" << line.width
                   << ",'default_end_width':" << line.width << "})\n";
        }
    }
    script << "doc.saveas('" << (folder / "back.dxf").string() << "')\n";
    script.close();
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + (folder / "back.py").string() + "'").c_str()), 0);

    CDXFCreationClass back;
    ASSERT_TRUE(back.ReadDxfFile((folder / "back.dxf").string()));
    int measured = 0;
    for (int i = 0; i < artwork.GetLayerCount(); ++i)
    {
        const TDXFLayer* theirs = back.FindLayer("L" + std::to_string(i));
        ASSERT_NE(theirs, nullptr);
        double bboxOurs = 0, copperOurs = 0, bboxTheirs = 0, copperTheirs = 0;
        const bool ours = MeasureArtworkLayerArea(artwork.GetLayer(i), bboxOurs, copperOurs);
        EXPECT_EQ(MeasureArtworkLayerArea(theirs, bboxTheirs, copperTheirs), ours);
        if (ours)
        {
            SCOPED_TRACE(artwork.GetLayer(i)->name);
            EXPECT_NEAR(copperTheirs, copperOurs, 1e-6 * copperOurs);
            ++measured;
        }
    }
    EXPECT_EQ(measured, 2);
    fs::remove_all(folder);
}
