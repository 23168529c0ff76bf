// Grid-line searches, pixel runs, resampling and palette-index rows on lines of our own.
#include "viewer/fields/GridLineSearch.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{

const TArray1D& Lines()
{
    static const TArray1D lines(std::vector<double>{0.0, 1.0, 3.0, 6.0});
    return lines;
}

struct TRun
{
    int cell;
    int count;
    double offset;
};

std::vector<TRun> Runs(const TPixelRunArray& runs)
{
    std::vector<TRun> out;
    for (int i = 0; i < runs.GetCount(); ++i)
        out.push_back({runs[i].m_cell, runs[i].m_count, runs[i].m_offset});
    return out;
}

} // namespace

TEST(GridLineSearchTest, FindCellAndWeights)
{
    struct TCase
    {
        double x;
        int cell;
    };
    const TCase cases[] = {{-5.0, 0}, {0.0, 0}, {0.5, 0}, {1.0, 1}, {2.9, 1},
                           {3.0, 2}, {5.0, 2}, {6.0, 2}, {9.0, 2}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(FindCell(c.x, Lines()), c.cell);
    }
    double w0 = 0.0;
    double w1 = 0.0;
    EXPECT_EQ(LocateLineWeights(2.5, Lines(), w0, w1), 1);
    EXPECT_DOUBLE_EQ(w0, 0.25);
    EXPECT_DOUBLE_EQ(w1, 0.75);
    // The weights are not clamped outside the lines.
    EXPECT_EQ(LocateLineWeights(7.5, Lines(), w0, w1), 2);
    EXPECT_DOUBLE_EQ(w1, 1.5);
}

TEST(GridLineSearchTest, FindLineCellOnAndBetweenLines)
{
    struct TCase
    {
        double x;
        bool upper;
        bool found;
        int cell;
        double fraction;
    };
    const TCase cases[] = {
        {3.0, true, true, 2, 0.0},  {3.0, false, true, 1, 1.0}, {2.0, true, true, 1, 0.5},
        {2.0, false, true, 1, 0.5}, {0.0, false, false, 0, 0.0}, {0.0, true, true, 0, 0.0},
        {6.0, false, true, 2, 1.0}, {6.0, true, false, 0, 0.0}, {7.0, true, false, 0, 0.0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << (c.upper ? " upper" : " lower"));
        int cell = -7;
        double fraction = -7.0;
        ASSERT_EQ(FindLineCell(c.x, Lines(), c.upper, cell, &fraction), c.found);
        if (c.found)
        {
            EXPECT_EQ(cell, c.cell);
            EXPECT_DOUBLE_EQ(fraction, c.fraction);
        }
        else
            EXPECT_EQ(cell, -7);
    }
}

TEST(GridLineSearchTest, FindCellFromHintSearchesBothWays)
{
    struct TCase
    {
        double x;
        int hint;
        int cell;
    };
    const TCase cases[] = {{0.5, 2, 0}, {-1.0, 2, -1}, {2.0, 1, 1}, {3.0, 1, 1},
                           {5.0, 0, 2}, {7.0, 0, 3}, {1.0, 0, 0}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << " from " << c.hint);
        EXPECT_EQ(FindCellFromHint(c.x, c.hint, Lines()), c.cell);
    }
}

TEST(GridLineSearchTest, BlendsGiveCornerValuesAndTheirMix)
{
    const double quad[4] = {1.0, 2.0, 3.0, 4.0};
    const double atB[4] = {0.0, 1.0, 1.0, 0.0};
    EXPECT_DOUBLE_EQ(BilinearBlend(quad, atB), 2.0);
    const double centre[4] = {0.5, 0.5, 0.5, 0.5};
    EXPECT_DOUBLE_EQ(BilinearBlend(quad, centre), 2.5);
    double cube[8];
    for (int k = 0; k < 8; ++k)
        cube[k] = k;
    // Corner with x = 1, y = 0, z = 1 is value 5.
    const double corner[6] = {0.0, 1.0, 1.0, 0.0, 0.0, 1.0};
    EXPECT_DOUBLE_EQ(TrilinearBlend(cube, corner), 5.0);
    const double middle[6] = {0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
    EXPECT_DOUBLE_EQ(TrilinearBlend(cube, middle), 3.5);
}

TEST(GridLineSearchTest, PixelRunsPerCell)
{
    struct TCase
    {
        const char* name;
        double x0;
        double x1;
        int pixels;
        std::vector<TRun> runs;
    };
    const TCase cases[] = {
        // Step 1: pixels 0..6 at 0, 1, ..., 6; a pixel on an interior line counts below it.
        {"on lines", 0.0, 6.0, 7, {{0, 2, 0.0}, {1, 2, 1.0}, {2, 3, 1.0}}},
        // Step 0.5 starting inside a cell.
        {"inside cells", 0.5, 5.5, 11, {{0, 2, 0.5}, {1, 4, 0.5}, {2, 5, 0.5}}},
        // Step 2.5: the pixel at 3 lies on a line and opens a run in the cell below it.
        {"line pixel", 0.5, 5.5, 3, {{0, 1, 0.5}, {1, 1, 2.0}, {2, 1, 2.5}}},
        {"one pixel", 2.0, 5.0, 1, {{1, 1, 1.0}}},
        // The window runs past the last line: the last run takes the rest.
        {"past the end", 4.0, 8.0, 5, {{2, 5, 1.0}}},
    };
    TPixelRunArray runs;
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        runs.SetSize(Lines().GetCount());
        const int n = BuildPixelRuns(c.x0, c.x1, Lines(), c.pixels, runs);
        const std::vector<TRun> got = Runs(runs);
        ASSERT_EQ(n, static_cast<int>(c.runs.size()));
        ASSERT_EQ(got.size(), c.runs.size());
        int total = 0;
        for (std::size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_EQ(got[i].cell, c.runs[i].cell) << i;
            EXPECT_EQ(got[i].count, c.runs[i].count) << i;
            EXPECT_NEAR(got[i].offset, c.runs[i].offset, 1e-12) << i;
            total += got[i].count;
        }
        EXPECT_EQ(total, c.pixels);
    }
}

TEST(GridLineSearchTest, RunsSkipCellsWithoutPixelsAndCountLinePixelsBelow)
{
    const TArray1D narrow(std::vector<double>{0.0, 1.0, 1.2, 3.0});
    TPixelRunArray skipped;
    ASSERT_EQ(BuildPixelRuns(0.0, 3.0, narrow, 4, skipped), 2);
    EXPECT_EQ(skipped[0].m_count, 2);
    EXPECT_EQ(skipped[1].m_cell, 2);
    EXPECT_EQ(skipped[1].m_count, 2);
    EXPECT_NEAR(skipped[1].m_offset, 0.8, 1e-12);

    // 0.1 * 3 is 0.30000000000000004: the fourth pixel lies on the line 0.3 within rounding.
    const TArray1D lines(std::vector<double>{0.0, 0.3, 1.0});
    TPixelRunArray runs;
    ASSERT_EQ(BuildPixelRuns(0.0, 1.0, lines, 11, runs), 2);
    EXPECT_EQ(runs[0].m_count, 4);
    EXPECT_EQ(runs[1].m_count, 7);
}

TEST(GridLineSearchTest, ResampledRasterFollowsTheNodesLinearly)
{
    // Node values v = x + 10 y on lines x 0, 1, 3 and y 0, 2.
    const TArray1D x(std::vector<double>{0.0, 1.0, 3.0});
    const TArray1D y(std::vector<double>{0.0, 2.0});
    TArray2D<double> nodes;
    nodes.Resize(2, 3);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            nodes.At(c, r) = x[c] + 10.0 * y[r];
    TArray2D<double> pixels;
    pixels.Resize(5, 7);
    ResampleRaster(x, y, nodes, 0.0, 3.0, 0.0, 2.0, pixels);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 7; ++c)
            EXPECT_NEAR(pixels.At(c, r), 0.5 * c + 10.0 * 0.5 * r, 1e-5) << c << "," << r;

    TArray3D<double> vectors;
    vectors.Allocate(3, 2, 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
        {
            vectors.At(c, r, 0) = x[c];
            vectors.At(c, r, 1) = y[r];
        }
    TArray3D<double> out;
    out.Allocate(4, 3, 1);
    const int map[1] = {1};
    ResampleComponents(x, y, vectors, 0.0, 3.0, 0.0, 2.0, map, out);
    for (int r = 0; r < 3; ++r)
        EXPECT_NEAR(out.At(2, r, 0), 1.0 * r, 1e-6);
}

TEST(GridLineSearchTest, PaletteIndicesClampAndMaskedCellsKeepTheirBytes)
{
    // Lines x 0, 1, 2 (two cells), y 0, 1; values along x only.
    const TArray1D x(std::vector<double>{0.0, 1.0, 2.0});
    const TArray1D y(std::vector<double>{0.0, 1.0});
    TArray2D<double> nodes;
    nodes.Resize(2, 3);
    const double row[3] = {-10.0, 5.0, 20.0};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            nodes.At(c, r) = row[c];
    TArray2D<double> centres;
    centres.Resize(1, 2);
    centres.Fill(-DBL_MAX);
    TArray2D<std::uint8_t> mask;
    mask.Resize(1, 2);
    mask.Fill(1);
    // 5 pixels: x = 0, 0.5, 1, 1.5, 2 over a range 0..10 -> values -10, -2.5, 5, 12.5, 20.
    std::vector<std::uint8_t> bytes(2 * (5 + 3), 77);
    TPixelRunArray xRuns;
    TPixelRunArray yRuns;
    RenderCellsToIndices(x, y, nodes, centres, mask, 0.0, 2.0, 0.0, 1.0, 0.0, 10.0,
                         {bytes.data(), 5, 2, 3}, xRuns, yRuns);
    const std::uint8_t expected[5] = {0, 0, 127, 255, 255};
    for (int r = 0; r < 2; ++r)
    {
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(bytes[static_cast<std::size_t>(r * 8 + c)], expected[c]) << c;
        // The row gap is skipped, not written.
        for (int g = 5; g < 8; ++g)
            EXPECT_EQ(bytes[static_cast<std::size_t>(r * 8 + g)], 77);
    }
    // Rasters that do not match the lines are not read: the image stays as it was.
    std::fill(bytes.begin(), bytes.end(), 77);
    TArray2D<double> shortNodes;
    shortNodes.Resize(2, 2);
    shortNodes.Fill(1.0);
    RenderCellsToIndices(x, y, shortNodes, centres, mask, 0.0, 2.0, 0.0, 1.0, 0.0, 10.0,
                         {bytes.data(), 5, 2, 3}, xRuns, yRuns);
    EXPECT_EQ(bytes[4], 77);
    // A masked cell leaves its pixels as they were.
    std::fill(bytes.begin(), bytes.end(), 77);
    mask.At(0, 0) = 0;
    RenderCellsToIndices(x, y, nodes, centres, mask, 0.0, 2.0, 0.0, 1.0, 0.0, 10.0,
                         {bytes.data(), 5, 2, 3}, xRuns, yRuns);
    EXPECT_EQ(bytes[0], 77);
    EXPECT_EQ(bytes[1], 77);
    EXPECT_EQ(bytes[2], 77); // x = 1 lies on the line: counted in the masked cell below it
    EXPECT_EQ(bytes[3], 255);
}

TEST(GridLineSearchTest, ACentreAtTheCornerAverageDrawsLikeTheBilinearCell)
{
    // One cell 0..4 x 0..4 with corners 0, 40, 80, 200 on a range 0..255: with the centre at
    // the corners' average the triangles meet the bilinear cell at the corners and the centre.
    const TArray1D lines(std::vector<double>{0.0, 4.0});
    TArray2D<double> nodes;
    nodes.Resize(2, 2);
    nodes.At(0, 0) = 0.0;
    nodes.At(1, 0) = 40.0;
    nodes.At(0, 1) = 80.0;
    nodes.At(1, 1) = 200.0;
    TArray2D<std::uint8_t> mask;
    mask.Resize(1, 1);
    mask.Fill(1);
    TArray2D<double> bilinear;
    bilinear.Resize(1, 1);
    bilinear.Fill(-DBL_MAX);
    TArray2D<double> centred;
    centred.Resize(1, 1);
    centred.Fill((0.0 + 40.0 + 80.0 + 200.0) / 4.0);
    std::vector<std::uint8_t> a(81);
    std::vector<std::uint8_t> b(81);
    TPixelRunArray xRuns;
    TPixelRunArray yRuns;
    RenderCellsToIndices(lines, lines, nodes, bilinear, mask, 0.0, 4.0, 0.0, 4.0, 0.0, 255.0,
                         {a.data(), 9, 9, 0}, xRuns, yRuns);
    RenderCellsToIndices(lines, lines, nodes, centred, mask, 0.0, 4.0, 0.0, 4.0, 0.0, 255.0,
                         {b.data(), 9, 9, 0}, xRuns, yRuns);
    for (const int i : {0, 4, 8})
    {
        const auto main = static_cast<std::size_t>(i * 9 + i);
        const auto anti = static_cast<std::size_t>(i * 9 + 8 - i);
        EXPECT_NEAR(a[main], b[main], 1) << i;
        EXPECT_NEAR(a[anti], b[anti], 1) << i;
    }
    // A centre pushed up shows in the middle pixel only through the triangles.
    centred.Fill(250.0);
    RenderCellsToIndices(lines, lines, nodes, centred, mask, 0.0, 4.0, 0.0, 4.0, 0.0, 255.0,
                         {b.data(), 9, 9, 0}, xRuns, yRuns);
    EXPECT_NEAR(b[4 * 9 + 4], 250, 1);
    EXPECT_NEAR(a[4 * 9 + 4], 80, 1);
}

TEST(GridLineSearchTest, WithoutCentresEachPixelMatchesTheRunsOfTheCellsWithMarkers)
{
    // Cells drawn bilinearly either way: without a centre raster the image is made pixel by
    // pixel, with one of markers run by run; both must give the same bytes, and a masked
    // cell and the row gap keep theirs.
    const TArray1D x(std::vector<double>{0.0, 0.3, 1.0, 1.1, 2.5, 4.0});
    const TArray1D y(std::vector<double>{0.0, 0.5, 2.0, 3.0});
    TArray2D<double> nodes;
    nodes.Resize(4, 6);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c)
            nodes.At(c, r) = 3.0 * c * c - 7.0 * r + 1.5 * c * r; // not linear in a cell
    TArray2D<double> markers;
    markers.Resize(3, 5);
    markers.Fill(-DBL_MAX);
    TArray2D<double> none;
    struct TCase
    {
        const char* name;
        double window[4];
        int width, height, gap;
        int maskedColumn; // -1: no mask
    };
    const TCase cases[] = {
        {"whole", {0.0, 4.0, 0.0, 3.0}, 23, 17, 0, -1},
        {"zoomed in, pixels smaller than cells", {0.2, 2.7, 0.4, 2.5}, 41, 29, 3, -1},
        {"wider than the lines", {-0.5, 4.5, 0.0, 3.0}, 9, 5, 1, -1},
        {"one pixel", {1.0, 1.0, 1.0, 1.0}, 1, 1, 2, -1},
        {"a masked column of cells", {0.0, 4.0, 0.0, 3.0}, 31, 13, 2, 2},
        {"a masked column seen from a window inside", {1.05, 4.0, 0.0, 3.0}, 29, 11, 0, 3},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TArray2D<std::uint8_t> mask;
        if (c.maskedColumn >= 0)
        {
            mask.Resize(3, 5);
            mask.Fill(1);
            for (int r = 0; r < 3; ++r)
                mask.At(c.maskedColumn, r) = 0;
        }
        const std::size_t size = static_cast<std::size_t>((c.width + c.gap) * c.height);
        std::vector<std::uint8_t> runs(size, 77);
        std::vector<std::uint8_t> pixels(size, 77);
        TPixelRunArray xRuns;
        TPixelRunArray yRuns;
        RenderCellsToIndices(x, y, nodes, markers, mask, c.window[0], c.window[1], c.window[2],
                             c.window[3], -20.0, 50.0, {runs.data(), c.width, c.height, c.gap},
                             xRuns, yRuns);
        RenderCellsToIndices(x, y, nodes, none, mask, c.window[0], c.window[1], c.window[2],
                             c.window[3], -20.0, 50.0, {pixels.data(), c.width, c.height, c.gap},
                             xRuns, yRuns);
        // Drawn again over other bytes: the bytes left alone are those that differ.
        std::vector<std::uint8_t> again(size, 200);
        RenderCellsToIndices(x, y, nodes, none, mask, c.window[0], c.window[1], c.window[2],
                             c.window[3], -20.0, 50.0, {again.data(), c.width, c.height, c.gap},
                             xRuns, yRuns);
        int keptInRows = 0;
        for (std::size_t i = 0; i < size; ++i)
        {
            // Sums taken in another order may round across an index boundary.
            ASSERT_LE(std::abs(runs[i] - pixels[i]), 1) << "byte " << i;
            const bool kept = pixels[i] != again[i];
            if (static_cast<int>(i) % (c.width + c.gap) >= c.width)
                ASSERT_TRUE(kept) << "gap byte " << i;
            else
                keptInRows += kept;
        }
        EXPECT_EQ(keptInRows > 0, c.maskedColumn >= 0);
    }
}
