// The cell-coverage routines on small grids whose answers can be worked out by hand: the
// records of a triangle's diagonal and of an ellipse, and the staircase along a segment.
#include "grid/elements/CellCoverage.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
/// A record as (first, lower kind, lower value, end, upper kind, upper value).
using TRecord = std::array<int, 6>;

// Turns the runs into plain arrays, which compare and print as a whole. The share is not part of a
// record, so it is checked here to be 0 for each run.
std::vector<TRecord> Records(const std::vector<CellRun>& runs)
{
    std::vector<TRecord> out;
    for (const CellRun& r : runs)
    {
        EXPECT_EQ(r.share, 0.0);
        out.push_back({r.firstCell, r.lowerKind, r.lowerValue, r.endCell, r.upperKind,
                       r.upperValue});
    }
    return out;
}

// Evenly spaced lines from 0; count lines enclose count - 1 cells, so Lines(4) gives three
// columns.
std::vector<double> Lines(int count, double step = 1.0)
{
    std::vector<double> out;
    for (int i = 0; i < count; ++i)
        out.push_back(i * step);
    return out;
}
} // namespace

// Each record stands for one column of A, and its cells run from the first up to but not including
// the end: 0 to 4 fills a column of four cells, 0 to 0 is empty.
TEST(CellCoverageTest, DiagonalAndEllipseRecords)
{
    struct TCase
    {
        const char* name;
        /// 'd' diagonal with the two sides, 'e' ellipse.
        char routine;
        // Read only by the diagonal cases; the ellipse cases leave both at 0.
        int startSide, slopeSide;
        std::vector<double> a, b;
        std::vector<TRecord> expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Under a diagonal, a run ends at the lower of the two heights at the column's edges. Falling
    // from 3 over three columns, the heights are 3, 2, 1, 0 and the ends 2, 1, 0. In the steep
    // case they are 4, 2, 0, giving ends 2 and 0. Above a diagonal, the run starts at the higher
    // of the two instead.
    const TCase cases[] = {
        {"rising diagonal: an empty run and a cut cell in the first column", 'd', 0, 1, Lines(4),
         Lines(4), {{0, 0, -1, 0, -1, 1}, {0, 0, -1, 1, -1, 1}, {0, 0, -1, 2, -1, 1}}},
        {"falling diagonal: runs end a cell short of the next column's bound", 'd', 1, 1,
         Lines(4), Lines(4), {{0, 0, -1, 2, 1, 1}, {0, 0, -1, 1, 1, 1}, {0, 0, -1, 0, 1, 1}}},
        {"above a falling diagonal", 'd', 0, -1, Lines(4), Lines(4),
         {{3, -1, -1, 3, 0, 1}, {2, -1, -1, 3, 0, 1}, {1, -1, -1, 3, 0, 1}}},
        {"above a rising diagonal", 'd', 1, -1, Lines(4), Lines(4),
         {{1, 1, -1, 3, 0, 1}, {2, 1, -1, 3, 0, 1}, {3, 1, -1, 3, 0, 1}}},
        {"steep diagonal: the falling bound stops halfway", 'd', 1, 1, Lines(3), Lines(5),
         {{0, 0, -1, 2, 1, 1}, {0, 0, -1, 0, 1, 1}}},
        {"one cell of A gives one record", 'd', 0, 1, Lines(2), Lines(3), {{0, 0, -1, 0, -1, 1}}},
        {"coinciding lines of A give nothing", 'd', 0, 1, {1.0, 1.0}, Lines(3), {}},
        {"a line that is no number gives nothing", 'd', 0, 1, {0.0, nan, 2.0}, Lines(3), {}},
        {"ellipse over three lines of A: both columns full", 'e', 0, 0, Lines(3), Lines(5),
         {{0, 0, -1, 4, 0, 1}, {0, 0, -1, 4, 0, 1}}},
        {"ellipse over two lines of A", 'e', 0, 0, Lines(2), Lines(3), {{0, 0, -1, 2, 0, 1}}},
        {"ellipse over one line of A", 'e', 0, 0, Lines(1), Lines(3), {}},
        // The circle of radius 2: mirror-symmetric records about its centre.
        {"circle on a square grid", 'e', 0, 0, Lines(5), Lines(5),
         {{1, -1, -1, 2, -1, 1},
          {0, 0, -1, 4, 0, 1},
          {0, 0, -1, 4, 0, 1},
          {1, 1, -1, 2, 1, 1}}},
        // The chord ends at x = 1 lie at 2 -+ 1.7321: nearest lines 0 and 4.
        {"chord ends on grid lines stay put", 'e', 0, 0, Lines(5), {0.0, 1.0, 2.0, 3.0, 4.0},
         {{1, -1, -1, 2, -1, 1},
          {0, 0, -1, 4, 0, 1},
          {0, 0, -1, 4, 0, 1},
          {1, 1, -1, 2, 1, 1}}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts with three leftover runs, so the cases that expect nothing pass only if the
        // routine clears its output.
        std::vector<CellRun> out(3);
        if (c.routine == 'd')
            CoverUnderDiagonal(c.startSide, c.slopeSide, c.a, c.b, out);
        else
            CoverEllipse(c.a, c.b, out);
        EXPECT_EQ(Records(out), c.expected);
    }
}

// A staircase is a list of signed moves that take turns between the axes, the first along A for
// kind 0 and along B for kind 1. Two by one with kind 0 and {1, 1, 1} goes one along A, one along
// B and one along A, from (0, 0) to (2, 1).
TEST(CellCoverageTest, SegmentStaircases)
{
    struct TCase
    {
        const char* name;
        // Start and end are line indices on each axis, not coordinates.
        int a0, a1, b0, b1, flagStart, flagEnd;
        int firstKind;
        std::vector<int> runs;
    };
    const TCase cases[] = {
        {"inside one column, up B", 0, 0, 2, 5, 0, 0, 1, {3}},
        {"inside one column, down B", 0, 0, 5, 2, 0, 0, 1, {-3}},
        {"along A, up", 1, 4, 2, 2, 1, 1, 0, {3}},
        {"along A, down", 4, 1, 2, 2, 1, 1, 0, {-3}},
        {"one cell, A first", 0, 1, 0, 1, 0, 0, 0, {1, 1}},
        {"one cell, B first", 0, 1, 0, 1, 1, 1, 1, {1, 1}},
        {"one cell backwards", 1, 0, 1, 0, 0, 0, 0, {-1, -1}},
        {"two by one: the single B move in the middle", 0, 2, 0, 1, -1, -1, 0, {1, 1, 1}},
        {"two by one backwards", 2, 0, 1, 0, -1, -1, 0, {-1, -1, -1}},
        {"one by two", 0, 1, 0, 2, -1, -1, 1, {1, 1, 1}},
        {"an index off the axis: nothing", 0, 9, 0, 1, 0, 0, -1, {}},
    };
    // Six lines, so valid indices are 0 to 5 and the 9 of the last case is off the axis.
    const std::vector<double> axis = Lines(6);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Neither 7 nor the 42 below is expected by a case, so an output left untouched shows up,
        // also where the answer is -1 and no runs.
        int firstKind = 7;
        std::vector<int> runs = {42};
        CoverSegment(c.a0, c.a1, c.b0, c.b1, c.flagStart, c.flagEnd, axis, axis, firstKind, runs);
        EXPECT_EQ(firstKind, c.firstKind);
        EXPECT_EQ(runs, c.runs);
    }
}

// Every diagonal, both ways and with every pair of end flags: the moves add up to the
// segment, each axis's moves keep one sign, and every grid point passed lies within one
// cell of the segment's line (on a grid of uneven cells).
TEST(CellCoverageTest, SegmentStaircaseFollowsItsLine)
{
    // The two axes differ in length and spacing, so a mix-up of A and B would not go unnoticed as
    // it could on a square grid.
    const std::vector<double> a = {0.0, 0.1, 0.3, 0.35, 0.6, 0.8, 1.0, 1.1};
    const std::vector<double> b = {0.0, 0.2, 0.25, 0.5, 0.9, 1.0};
    const int na = static_cast<int>(a.size());
    const int nb = static_cast<int>(b.size());
    for (int a0 = 0; a0 < na; ++a0)
        for (int a1 = 0; a1 < na; ++a1)
            for (int b0 = 0; b0 < nb; ++b0)
                for (int b1 = 0; b1 < nb; ++b1)
                    for (int flags = 0; flags < 9; ++flags)
                    {
                        // Segments along one axis are left to the table of the test above.
                        // Skipping them also keeps the length below from being zero.
                        if (a0 == a1 || b0 == b1)
                            continue;
                        // Unpacks 0 to 8 into the nine pairs of -1, 0 and 1: flags 5 gives fs = 0
                        // and fe = 1.
                        const int fs = flags / 3 - 1, fe = flags % 3 - 1;
                        SCOPED_TRACE(testing::Message() << a0 << "," << b0 << " -> " << a1
                                                        << "," << b1 << " flags " << fs << ","
                                                        << fe);
                        int kind = -1;
                        std::vector<int> runs;
                        CoverSegment(a0, a1, b0, b1, fs, fe, a, b, kind, runs);
                        ASSERT_TRUE(kind == 0 || kind == 1);
                        // A start flag of 0 or 1 is held to name the first axis only when the
                        // segment spans more than one cell on both axes. With -1 either axis may
                        // come first.
                        if (fs >= 0 && std::abs(a1 - a0) > 1 && std::abs(b1 - b0) > 1)
                        {
                            EXPECT_EQ(kind, fs);
                        }
                        int i = a0, j = b0;
                        const double dx = a[a1] - a[a0], dy = b[b1] - b[b0];
                        const double length = std::hypot(dx, dy);
                        // The longest diagonal of a cell serves as the tolerance. The widest gaps
                        // are 0.25 on A and 0.4 on B, so it is about 0.47.
                        double cellDiagonal = 0.0;
                        for (int k = 1; k < na; ++k)
                            for (int l = 1; l < nb; ++l)
                                cellDiagonal = std::max(
                                    cellDiagonal, std::hypot(a[k] - a[k - 1], b[l] - b[l - 1]));
                        for (std::size_t r = 0; r < runs.size(); ++r)
                        {
                            // Moves alternate, so the parity of kind + r tells the axis: with kind
                            // 1, move 0 goes along B and move 1 along A.
                            const bool alongA = (kind + r) % 2 == 0;
                            const int step = runs[r];
                            // A move of zero would also spoil the sign check below, which takes
                            // whatever is not positive for a move backwards.
                            ASSERT_NE(step, 0);
                            EXPECT_EQ(step > 0, alongA ? a1 > a0 : b1 > b0);
                            (alongA ? i : j) += step;
                            // Has to stop the test before the coordinates are looked up, since i
                            // and j index the two line lists next.
                            ASSERT_TRUE(i >= 0 && i < na && j >= 0 && j < nb);
                            // The cross product of the segment with the vector from its start to
                            // the current point, divided by the length, is the point's distance
                            // from the line. It is measured at the corner where each move ends.
                            const double off =
                                std::fabs(dy * (a[i] - a[a0]) - dx * (b[j] - b[b0])) / length;
                            EXPECT_LE(off, cellDiagonal);
                        }
                        // With the signs checked above, arriving exactly at the end means the
                        // staircase neither overshoots nor doubles back.
                        EXPECT_EQ(i, a1);
                        EXPECT_EQ(j, b1);
                    }
}
