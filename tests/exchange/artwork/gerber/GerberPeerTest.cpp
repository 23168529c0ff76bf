// The reader against peers: files of ours covering every kind of object, rasterised at 10 µm
// and compared with gerbv's picture of the same file; the same files exported again by gerbv;
// and the Gerber files pcb-rnd writes for a small board of ours. Run with the `peer` label;
// skipped where a peer is not installed.
//
// gerbv (2.9) knows neither block apertures (%AB) nor the mirroring, rotation and scaling
// commands (%LM, %LR, %LS), leaves a circle primitive's rotation out and turns regular
// polygon, moire and thermal primitives about their own centres, where the format turns every
// primitive about the macro's origin: the files here turn those four only where they are
// centred on the origin, and the reader's own tests cover the rest.
#include "exchange/artwork/gerber/GerberReader.h"

#include "platform/image/ImageImport.h"
#include "tests/exchange/artwork/gerber/GerberTestSupport.h"
#include "tests/platform/SourceFolder.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Gerber::IntPoint;
using Gerber::Path;
using Gerber::Paths;

namespace
{
const fs::path kSamples = SourceFolderOf(__FILE__) / "peer";

/// Integer units (10 nm) per pixel: 10 µm pixels.
constexpr long long kPixel = 1000;
/// Pixels per inch at 10 µm a pixel.
constexpr int kDpi = 2540;

bool HasProgram(const char* name)
{
    return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

/// A window of whole pixels: its lower-left corner in integer units and its size in pixels.
struct Window
{
    long long left = 0;
    long long bottom = 0;
    int width = 0;
    int height = 0;
};

/// The window of a rectangle given in millimetres.
Window WindowMm(double left, double bottom, double right, double top)
{
    Window window;
    window.left = static_cast<long long>(std::floor(left * 100.0)) * kPixel;
    window.bottom = static_cast<long long>(std::floor(bottom * 100.0)) * kPixel;
    window.width = static_cast<int>(std::ceil((right - left) * 100.0));
    window.height = static_cast<int>(std::ceil((top - bottom) * 100.0));
    return window;
}

/// Painted pixels, row by row from the top.
struct Raster
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> painted;

    long long Count() const { return std::count(painted.begin(), painted.end(), 1); }
};

/// Our polygon sets painted at the pixel centres with the non-zero rule (outlines and their
/// holes run opposite ways, so a hole winds back to zero).
Raster RasteriseSets(const std::vector<Paths>& sets, const Window& window)
{
    Raster raster;
    raster.width = window.width;
    raster.height = window.height;
    raster.painted.assign(static_cast<std::size_t>(window.width) * window.height, 0);
    struct Crossing
    {
        double x;
        int winding;
    };
    std::vector<Crossing> crossings;
    for (int row = 0; row < window.height; ++row)
    {
        const double y = static_cast<double>(window.bottom) +
                         (window.height - row - 0.5) * static_cast<double>(kPixel);
        crossings.clear();
        for (const Paths& set : sets)
            for (const Path& path : set)
                for (std::size_t i = 0; i < path.size(); ++i)
                {
                    const IntPoint& p = path[i];
                    const IntPoint& q = path[(i + 1) % path.size()];
                    const double py = static_cast<double>(p.Y);
                    const double qy = static_cast<double>(q.Y);
                    if ((py <= y) == (qy <= y))
                        continue;
                    const double x = static_cast<double>(p.X) +
                                     (y - py) * static_cast<double>(q.X - p.X) / (qy - py);
                    crossings.push_back({x, qy > py ? 1 : -1});
                }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i)
        {
            winding += crossings[i].winding;
            if (winding == 0)
                continue;
            // Columns whose centres lie in [x_i, x_i+1).
            const double from = (crossings[i].x - static_cast<double>(window.left)) / kPixel - 0.5;
            const double to =
                (crossings[i + 1].x - static_cast<double>(window.left)) / kPixel - 0.5;
            const int first = std::max(0, static_cast<int>(std::ceil(from)));
            const int last = std::min(window.width, static_cast<int>(std::ceil(to)));
            for (int column = first; column < last; ++column)
                raster.painted[static_cast<std::size_t>(row) * window.width + column] = 1;
        }
    }
    return raster;
}

/// gerbv's picture of `file` over the window, white on black without smoothing; a pixel is
/// painted where its brightest channel passes the middle. gerbv draws at most 2000 pixels a
/// side, so a larger window is drawn in tiles. Empty when gerbv failed.
Raster GerbvRaster(const std::string& file, const Window& window, const TempFolder& folder)
{
    constexpr int kTile = 2000;
    Raster raster;
    raster.width = window.width;
    raster.height = window.height;
    raster.painted.assign(static_cast<std::size_t>(window.width) * window.height, 0);
    const std::string png = folder / "gerbv.png";
    for (int top = 0; top < window.height; top += kTile)
        for (int left = 0; left < window.width; left += kTile)
        {
            const int width = std::min(kTile, window.width - left);
            const int height = std::min(kTile, window.height - top);
            const long long x = window.left + left * kPixel;
            const long long y = window.bottom + (window.height - top - height) * kPixel;
            // gerbv takes at most 20 characters here.
            char origin[64];
            std::snprintf(origin, sizeof origin, "%.6f;%.6f",
                          static_cast<double>(x) / kPixel / kDpi,
                          static_cast<double>(y) / kPixel / kDpi);
            std::remove(png.c_str());
            const std::string command = "gerbv -x png -D " + std::to_string(kDpi) + " -B 0 -O " +
                                        Quoted(origin) + " -w " + std::to_string(width) + "x" +
                                        std::to_string(height) + " -b '#000000' -f '#ffffff' -o " +
                                        Quoted(png) + " " + Quoted(file) + " >" +
                                        Quoted(folder / "gerbv.log") + " 2>&1";
            TDibImage image;
            if (std::system(command.c_str()) != 0 || !DecodeImageFile(png, image) ||
                image.width != width || image.height != height)
                return {};
            for (int row = 0; row < height; ++row)
                for (int column = 0; column < width; ++column)
                {
                    const std::uint8_t* pixel = image.PixelFromTop(column, row);
                    if (std::max({pixel[0], pixel[1], pixel[2]}) > 127)
                        raster.painted[static_cast<std::size_t>(top + row) * window.width + left +
                                       column] = 1;
                }
        }
    return raster;
}

/// Pixels within this distance of an edge of gerbv's picture may differ: our circles and arcs
/// are polygons of 18 vertices a turn, which stay inside the true curve by up to 1.5 % of
/// the radius (45 µm at a radius of 3 mm).
constexpr int kEdgeBand = 5;

struct Comparison
{
    double agreement = 0; // share of the window's pixels both paint or both leave
    long long ours = 0;
    long long theirs = 0;
    long long far = 0; // pixels that differ away from every edge
};

Comparison Compare(const Raster& ours, const Raster& theirs)
{
    Comparison comparison;
    long long same = 0;
    const auto at = [&theirs](int column, int row)
    { return theirs.painted[static_cast<std::size_t>(row) * theirs.width + column]; };
    for (int row = 0; row < ours.height; ++row)
        for (int column = 0; column < ours.width; ++column)
        {
            const std::size_t i = static_cast<std::size_t>(row) * ours.width + column;
            if (ours.painted[i] == theirs.painted[i])
            {
                ++same;
                continue;
            }
            bool nearEdge = false;
            for (int r = std::max(0, row - kEdgeBand);
                 !nearEdge && r <= std::min(ours.height - 1, row + kEdgeBand); ++r)
                for (int c = std::max(0, column - kEdgeBand);
                     !nearEdge && c <= std::min(ours.width - 1, column + kEdgeBand); ++c)
                    nearEdge = at(c, r) != theirs.painted[i];
            comparison.far += !nearEdge;
        }
    comparison.agreement = static_cast<double>(same) / static_cast<double>(ours.painted.size());
    comparison.ours = ours.Count();
    comparison.theirs = theirs.Count();
    return comparison;
}

struct Reading
{
    std::vector<Paths> sets;
    std::string written;
};

Reading ReadGerber(const std::string& file)
{
    std::ostringstream out;
    Gerber::GerberReader reader(out);
    Reading reading;
    reading.sets = reader.ReadFile(file);
    reading.written = out.str();
    return reading;
}

ClipperLib::IntRect BoundsOf(const std::vector<Paths>& sets)
{
    ClipperLib::Clipper clipper;
    for (const Paths& set : sets)
        clipper.AddPaths(set, ClipperLib::ptSubject, true);
    return clipper.GetBounds();
}

/// Total length of every outline and hole, in integer units.
double Perimeter(const std::vector<Paths>& sets)
{
    double length = 0;
    for (const Paths& set : sets)
        for (const Path& path : set)
            for (std::size_t i = 0; i < path.size(); ++i)
            {
                const IntPoint& p = path[i];
                const IntPoint& q = path[(i + 1) % path.size()];
                length +=
                    std::hypot(static_cast<double>(q.X - p.X), static_cast<double>(q.Y - p.Y));
            }
    return length;
}

/// The window's border pixels that are painted: a shape reaching the border may go on beyond
/// it, out of the comparison.
long long PaintedOnBorder(const Raster& raster)
{
    long long count = 0;
    for (int row = 0; row < raster.height; ++row)
        for (int column = 0; column < raster.width; ++column)
            if ((row == 0 || column == 0 || row == raster.height - 1 ||
                 column == raster.width - 1) &&
                raster.painted[static_cast<std::size_t>(row) * raster.width + column])
                ++count;
    return count;
}

/// Ours and gerbv's pictures of `file` over `window` agree on 99.5 % of the pixels, and on
/// every pixel away from an edge.
void ExpectAgreesWithGerbv(const std::string& file, const std::vector<Paths>& sets,
                           const Window& window, const TempFolder& folder)
{
    ASSERT_FALSE(sets.empty());
    const ClipperLib::IntRect box = BoundsOf(sets);
    EXPECT_GE(box.left, window.left);
    EXPECT_GE(box.top, window.bottom);
    EXPECT_LE(box.right, window.left + window.width * kPixel);
    EXPECT_LE(box.bottom, window.bottom + window.height * kPixel);
    const Raster theirs = GerbvRaster(file, window, folder);
    ASSERT_FALSE(theirs.painted.empty()) << ReadTextFile(folder / "gerbv.log");
    EXPECT_EQ(PaintedOnBorder(theirs), 0) << "gerbv paints beyond the window";
    const Comparison comparison = Compare(RasteriseSets(sets, window), theirs);
    const std::string counts = "painted pixels: ours " + std::to_string(comparison.ours) +
                               ", gerbv's " + std::to_string(comparison.theirs);
    EXPECT_GE(comparison.agreement, 0.995) << counts;
    // The share of the window alone lets a small shape in the wrong place pass: away from
    // the edges no pixel may differ.
    EXPECT_EQ(comparison.far, 0) << counts;
}

struct Sample
{
    const char* file;
    double left, bottom, right, top; // window, mm
    bool exported;                   // gerbv's RS-274X export can write it
};

// Each file's window holds the whole of its drawing with a margin. gerbv 2.9 crashes when it
// exports a file with step and repeat.
const Sample kSampleFiles[] = {
    {"standard_apertures.gbr", -2, -2, 14, 5, true},
    {"strokes.gbr", -1, -1, 12, 6, true},
    {"regions_arcs.gbr", -1, -4, 12, 9, true},
    {"polarity.gbr", -5, -5, 10, 5, true},
    {"macros.gbr", -3, -3, 13, 13, true},
    {"step_repeat.gbr", -1.5, -1.5, 6.5, 3, false},
    {"inch_trailing.gbr", -1, -4, 13, 4, true},
};
} // namespace

TEST(GerberPeerTest, AreaAgreesWithGerbvRaster)
{
    if (!HasProgram("gerbv"))
        GTEST_SKIP() << "gerbv is not installed (Debian package gerbv)";
    TempFolder folder("gerber-peer");
    for (const Sample& sample : kSampleFiles)
    {
        SCOPED_TRACE(sample.file);
        const std::string file = (kSamples / sample.file).string();
        const Reading reading = ReadGerber(file);
        EXPECT_EQ(reading.written.find("Line ignored"), std::string::npos) << reading.written;
        ExpectAgreesWithGerbv(file, reading.sets,
                              WindowMm(sample.left, sample.bottom, sample.right, sample.top),
                              folder);
    }
}

TEST(GerberPeerTest, GerbvExportReadsToTheSameArea)
{
    if (!HasProgram("gerbv"))
        GTEST_SKIP() << "gerbv is not installed (Debian package gerbv)";
    TempFolder folder("gerber-peer");
    for (const Sample& sample : kSampleFiles)
    {
        if (!sample.exported)
            continue;
        SCOPED_TRACE(sample.file);
        const std::string file = (kSamples / sample.file).string();
        const std::string exported = folder / "exported.gbr";
        ASSERT_EQ(std::system(("gerbv -x rs274x -o " + Quoted(exported) + " " + Quoted(file) +
                               " >/dev/null 2>&1")
                                  .c_str()),
                  0);
        const Reading original = ReadGerber(file);
        const Reading back = ReadGerber(exported);
        EXPECT_EQ(back.written.find("Line ignored"), std::string::npos) << back.written;
        ASSERT_FALSE(back.sets.empty()) << back.written;
        // gerbv writes inches: aperture sizes with four decimals (an edge moves by up to a
        // quarter of 1e-4 inch), coordinates and macro values with six; the reader keeps an
        // inch macro's shape in 1e-5 inch.
        const double step = (0.25e-4 + 1e-6 + 1e-5) * 25.4 * 100000.0;
        const double tolerance = Perimeter(original.sets) * step / 1e10;
        EXPECT_NEAR(gerbertest::AreaMm2(back.sets), gerbertest::AreaMm2(original.sets), tolerance);
    }
}

TEST(GerberPeerTest, PcbRndBoardReadsAndAgreesWithGerbv)
{
    if (!HasProgram("pcb-rnd"))
        GTEST_SKIP() << "pcb-rnd is not installed (Debian package pcb-rnd)";
    if (!HasProgram("gerbv"))
        GTEST_SKIP() << "gerbv is not installed (Debian package gerbv)";
    TempFolder folder("gerber-peer");
    const std::string board = (kSamples / "board.pcb").string();
    ASSERT_EQ(std::system(("cd " + Quoted(folder.Path().string()) +
                           " && pcb-rnd -x gerber --gerberfile board " + Quoted(board) +
                           " >pcb-rnd.log 2>&1")
                              .c_str()),
              0)
        << ReadTextFile(folder / "pcb-rnd.log");
    int layers = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
    {
        const std::string name = entry.path().filename().string();
        if (name.find(".copper.") == std::string::npos || entry.path().extension() != ".gbr")
            continue;
        SCOPED_TRACE(name);
        const Reading reading = ReadGerber(entry.path().string());
        // Every drawing command is read: only extended commands that paint nothing (an old
        // layer name, say) may be passed over.
        std::istringstream written(reading.written);
        std::string line;
        while (std::getline(written, line))
        {
            const std::size_t at = line.find("Line ignored");
            if (at == std::string::npos)
                continue;
            const std::size_t quote = line.find("'", at);
            ASSERT_NE(quote, std::string::npos) << line;
            EXPECT_EQ(line.substr(quote + 1, 1), "%") << line;
        }
        // The board is 30 by 20 mm with its corner at the origin.
        ExpectAgreesWithGerbv(entry.path().string(), reading.sets, WindowMm(-1, -1, 31, 21),
                              folder);
        ++layers;
    }
    EXPECT_EQ(layers, 2);
}
