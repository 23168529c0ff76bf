// The fill and limit formulas of grid generation on cases of our own: the geometric and
// proportional fills, the stretch limit, the matching of a nested grid's cells with its
// parent's, the lines at a child zone's transitions and the merging of close anchor lines.
// Every case gives the lines of one axis before and after.
#include "grid/lines/CSolverGrid.h"

#include "grid/approximation/CAnchorGridNode.h"
#include "grid/approximation/CApproxFragment.h"
#include "grid/lines/CGridGenSettings.h"

#include "tests/grid/lines/NestedGridsFixture.h"

#include "check/CPreprocObj.h"
#include "model/props/PropsKindTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>

namespace
{
using Lines = std::vector<double>;

void MakeAxis(CGridNodesArray& axis, const Lines& lines)
{
    for (const double x : lines)
        (void)axis.Insert(std::make_unique<CEditableGridNode>(x), 0.0, false);
    axis.Renumber();
}

Lines LinesOf(const CGridNodesArray& axis)
{
    Lines out;
    axis.GetCoordinates(out, GRID_NODE_ALL_KINDS);
    return out;
}

/// A grid whose X axis holds the lines and whose other axes hold [0, 1], generated with
/// the settings.
Lines StretchX(const Lines& lines, double ratio)
{
    CGridGenSettings settings;
    settings.MaxStretchRatio = ratio;
    CSolverGrid grid;
    grid.m_pSettings = &settings;
    CNestedGrids::AddLines(grid, 0, lines);
    CNestedGrids::AddLines(grid, 1, {0.0, 1.0});
    CNestedGrids::AddLines(grid, 2, {0.0, 1.0});
    (void)grid.LimitStretch();
    return CNestedGrids::Lines(grid, 0);
}

/// The main grid's and the child grid's X lines after matching with the ratio.
std::pair<Lines, Lines> Matched(const Lines& mainExtra, const Lines& childExtra, double ratio)
{
    CNestedGrids tree(4.0, 6.0);
    CNestedGrids::AddLines(tree.mainGrid, 0, mainExtra);
    CNestedGrids::AddLines(tree.childGrid, 0, childExtra);
    tree.childGrid.MatchParentCells(ratio);
    return {CNestedGrids::Lines(tree.mainGrid, 0), CNestedGrids::Lines(tree.childGrid, 0)};
}

/// Two single-box objects on X faces 1 (the first's high face) and `second` (the second's
/// low face), the lines' windows ± w, merged with a non-zero ATolerance.
Lines MergedAnchors(double second, double w, int preserveChannels, bool facing)
{
    CPreprocObj first;
    CPreprocObj other;
    first.m_nKind = PROPS_SBL;
    other.m_nKind = PROPS_SBL;
    const double y = facing ? 0.0 : 2.0;
    CApproxFragmentObj a(&first, TBox3D(TPoint3D(0, 0, 0), TPoint3D(1, 1, 1)));
    CApproxFragmentObj b(&other, TBox3D(TPoint3D(second, y, 0), TPoint3D(2.5, y + 1, 1)));
    for (CApproxFragmentObj* fragment : {&a, &b})
        for (int side = 0; side < 2; ++side)
        {
            CApproxEdge& edge = fragment->GetEdge(0, side);
            edge.m_windowLow = edge.m_coordinate - w;
            edge.m_windowHigh = edge.m_coordinate + w;
        }
    CGridNodesArray axes[3] = {CGridNodesArray(nullptr, 0), CGridNodesArray(nullptr, 1),
                               CGridNodesArray(nullptr, 2)};
    CApproxFragment* const fragments[] = {&a, &b};
    for (CGridNodesArray& axis : axes)
        axis.BuildAnchorLines(fragments, {}, 1e-9, nullptr);
    CGridGenSettings settings;
    settings.ATolerance.Data[0] = 1e-3;
    settings.PreserveChannels = preserveChannels;
    axes[0].MergeCloseAnchors(settings, 1e-9);
    return LinesOf(axes[0]);
}

struct TCase
{
    const char* name;
    std::function<Lines()> run;
    Lines expected;
};

TEST(GridFormulasTest, FillsAndLimitsGiveTheLinesOfTheirFormulas)
{
    const auto fill = [](Lines lines, int from, int to, int cells, double ratio)
    {
        CGridNodesArray axis;
        MakeAxis(axis, lines);
        FillGapGeometric(axis, from, to, cells, ratio, 1e-9);
        return LinesOf(axis);
    };
    const TCase cases[] = {
        // Even e = 2: p = 1, g = 2 (1.2 - 1) / 0.2 + 1.2 = 3.2, sizes h, 1.2 h, h.
        {"geometric, even", [&] { return fill({0.0, 3.2}, 0, 1, 3, 1.2); }, {0, 1, 2.2, 3.2}},
        // Odd e = 3: p = 1, g = 2 (1.2^2 - 1) / 0.2 = 4.4; a line in the middle.
        {"geometric, odd", [&] { return fill({0.0, 4.4}, 0, 1, 4, 1.2); }, {0, 1, 2.2, 3.4, 4.4}},
        {"geometric, ratio 1", [&] { return fill({0.0, 4.0}, 0, 1, 4, 1.0); }, {0, 1, 2, 3, 4}},
        {"geometric, one cell asked", [&] { return fill({0.0, 4.0}, 0, 1, 1, 1.2); }, {0, 4}},
        // Over two cells the fill is proportional: targets from the top down 1, then 2.
        {"geometric over two cells", [&] { return fill({0.0, 1.0, 3.0}, 0, 2, 4, 1.2); },
         {0, 0.5, 1, 2, 3}},
        // 1 and 6: a line min(1 x 5 x 0.95, 6 x 0.5) = 3 past the common line.
        {"stretch, growing", [] { return StretchX({0, 1, 7}, 5.0); }, {0, 1, 4, 7}},
        {"stretch, shrinking", [] { return StretchX({0, 6, 7}, 5.0); }, {0, 3, 6, 7}},
        {"stretch, exactly the ratio", [] { return StretchX({0, 1, 6}, 5.0); }, {0, 1, 6}},
        // First cell 1 against a parent cell of 0.1 below the zone: 10 > 8 puts a line at
        // 4 + min(0.1 x 8, 1 / 2); with ratio 12 nothing changes.
        {"match, above the ratio", [] { return Matched({3.9}, {5}, 8.0).second; },
         {4, 4.5, 5, 6}},
        {"match, parent above", [] { return Matched({3.9}, {5}, 8.0).first; },
         {0, 3.9, 4, 6, 10}},
        {"match, below the ratio", [] { return Matched({3.9}, {5}, 12.0).second; }, {4, 5, 6}},
        // The parent cell below is the larger one: 3 / 0.25 > 8 puts a parent line at
        // 4 - min(0.25 x 8, 3 / 2).
        {"match, parent cell too large", [] { return Matched({1}, {4.25}, 8.0).first; },
         {0, 1, 2.5, 4, 6, 10}},
        // Ten grid lines across one parent cell: (10 - 8) / 8 + 1 = 1 line splits it.
        {"match, many lines across one cell",
         [] { return Matched({3.9, 6.1}, {4.2, 4.4, 4.6, 4.8, 5, 5.2, 5.4, 5.6}, 8.0).first; },
         {0, 3.9, 4, 5, 6, 6.1, 10}},
        // The child zone [4, 6] spans one cell of the main grid: a line in its middle, and in
        // the middle of the cells beside it, whose far ends are the grid's ends.
        {"fixed-zone lines",
         []
         {
             CNestedGrids tree(4.0, 6.0);
             tree.mainGrid.AddFixedZoneLines();
             return CNestedGrids::Lines(tree.mainGrid, 0);
         },
         {0, 2, 4, 5, 6, 8, 10}},
        // Windows of 0.125 reach from 1 to 1.125 exactly: the lines merge into the one with
        // the larger gap beyond it. Half that window does not, nor does a channel the
        // settings preserve.
        {"merge at the window's end", [] { return MergedAnchors(1.125, 0.125, 0, false); },
         {0, 1.125, 2.5}},
        {"merge beyond the window", [] { return MergedAnchors(1.125, 0.0625, 0, false); },
         {0, 1, 1.125, 2.5}},
        {"merge across a preserved channel",
         [] { return MergedAnchors(1.125, 0.125, 1, true); }, {0, 1, 1.125, 2.5}},
        {"merge across a free channel", [] { return MergedAnchors(1.125, 0.125, 0, true); },
         {0, 1.125, 2.5}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Lines actual = c.run();
        ASSERT_EQ(actual.size(), c.expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(actual[i], c.expected[i], 1e-12) << "line " << i;
    }
}

TEST(GridFormulasTest, AspectStatisticsCountEachRatioBelowItsBound)
{
    const auto text = [](const Lines& z)
    { return std::string(FormatAspectStatistics("Main", {0, 1}, {0, 1}, z).GetString()); };
    const auto table = [](const char* shares)
    {
        return std::string("Grid aspect ratio statistics for grid 'Main' (percents):\n") + shares;
    };
    struct TText
    {
        const char* name;
        Lines z;
        std::string expected;
    };
    const TText cases[] = {
        {"ratio 5 opens the second bucket", {0, 5},
         table("\tFrom   1 to    5\t 0.0\n\tFrom   5 to   10\t100.0\n\tFrom  10 to   20\t 0.0\n"
               "\tFrom  20 to   50\t 0.0\n\tFrom  50 to  100\t 0.0\n\tFrom 100 to  200\t 0.0\n"
               "\tFrom 200 to  500\t 0.0\n\tFrom 500 to 1000\t 0.0")},
        {"just below 1000, and 1000 in no bucket", {0, 999.5, 1999.5},
         table("\tFrom   1 to    5\t 0.0\n\tFrom   5 to   10\t 0.0\n\tFrom  10 to   20\t 0.0\n"
               "\tFrom  20 to   50\t 0.0\n\tFrom  50 to  100\t 0.0\n\tFrom 100 to  200\t 0.0\n"
               "\tFrom 200 to  500\t 0.0\n\tFrom 500 to 1000\t50.0")},
        {"three buckets in thirds", {0, 1, 3, 23},
         table("\tFrom   1 to    5\t66.7\n\tFrom   5 to   10\t 0.0\n\tFrom  10 to   20\t 0.0\n"
               "\tFrom  20 to   50\t33.3\n\tFrom  50 to  100\t 0.0\n\tFrom 100 to  200\t 0.0\n"
               "\tFrom 200 to  500\t 0.0\n\tFrom 500 to 1000\t 0.0")},
        // An axis of one line has no cells: every share is 0, never "nan".
        {"a single line", {0},
         table("\tFrom   1 to    5\t 0.0\n\tFrom   5 to   10\t 0.0\n\tFrom  10 to   20\t 0.0\n"
               "\tFrom  20 to   50\t 0.0\n\tFrom  50 to  100\t 0.0\n\tFrom 100 to  200\t 0.0\n"
               "\tFrom 200 to  500\t 0.0\n\tFrom 500 to 1000\t 0.0")},
    };
    for (const TText& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text(c.z), c.expected);
    }
}
TEST(GridFormulasTest, AspectStatisticsMatchACellByCellCount)
{
    // The shares over every cell, counted one by one: what the statistics must print.
    const auto cellByCell = [](const Lines& x, const Lines& y, const Lines& z)
    {
        static constexpr double kBounds[8] = {5, 10, 20, 50, 100, 200, 500, 1000};
        double counts[8] = {};
        double total = 0.0;
        for (std::size_t i = 0; i + 1 < x.size(); ++i)
            for (std::size_t j = 0; j + 1 < y.size(); ++j)
                for (std::size_t k = 0; k + 1 < z.size(); ++k)
                {
                    const double a = x[i + 1] - x[i];
                    const double b = y[j + 1] - y[j];
                    const double c = z[k + 1] - z[k];
                    const double r = std::max({a, b, c}) / std::min({a, b, c});
                    total += 1.0;
                    for (int n = 0; n < 8; ++n)
                        if (r < kBounds[n])
                        {
                            counts[n] += 1.0;
                            break;
                        }
                }
        std::string shares;
        for (double count : counts)
            shares += FormatString("%4.1f|", total > 0.0 ? 100.0 * count / total : 0.0)
                          .GetString();
        return shares;
    };
    const auto printed = [](const Lines& x, const Lines& y, const Lines& z)
    {
        const std::string text = FormatAspectStatistics("G", x, y, z).GetString();
        // The share is the last field of every line after the heading.
        std::string shares;
        std::size_t end = text.find('\n');
        while (end != std::string::npos)
        {
            const std::size_t next = text.find('\n', end + 1);
            const std::string line = text.substr(end + 1, next - end - 1);
            shares += line.substr(line.rfind('\t') + 1) + "|";
            end = next;
        }
        return shares;
    };
    // Widths drawn from a few values that put ratios on the bucket bounds, with repeats and
    // coincident lines (zero widths), on axes of different lengths in every order.
    static constexpr double kWidths[] = {0.0, 0.001, 0.002, 0.01, 0.05, 0.1, 0.2, 0.5, 1.0, 5.0};
    std::uint32_t state = 7;
    const auto axis = [&state](int cells)
    {
        Lines lines{0.0};
        for (int k = 0; k < cells; ++k)
        {
            state = state * 1664525u + 1013904223u;
            lines.push_back(lines.back() + kWidths[(state >> 8) % std::size(kWidths)]);
        }
        return lines;
    };
    for (int round = 0; round < 40; ++round)
    {
        SCOPED_TRACE(round);
        const Lines x = axis(1 + round % 7);
        const Lines y = axis(1 + round % 5 * 3);
        const Lines z = axis(1 + round % 3 * 11);
        EXPECT_EQ(printed(x, y, z), cellByCell(x, y, z));
        EXPECT_EQ(printed(z, x, y), cellByCell(x, y, z));
    }
}
} // namespace
