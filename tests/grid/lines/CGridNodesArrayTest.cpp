// The grid lines of one axis: insertion with a tolerance, removal by kind, merging, queries,
// insertion inside a cell, subdivision, smoothing, moving a line and the automatic
// distribution, each on a table of small axes whose lines are written out in full.
#include "grid/lines/CGridNodesArray.h"

#include "grid/approximation/CAnchorGridNode.h"
#include "grid/approximation/CApproxEdge.h"
#include "grid/lines/CGridGenSettings.h"
#include "grid/lines/CGridInsSettings.h"

#include "foundation/TBox3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Each kind is a single bit (1, 2, 4 and 8, as KindsAreMaskBits checks), so a mask argument is an
// OR of kinds: E | F is 6 and E | Z is 10.
constexpr int A = GRID_NODE_ANCHOR;
constexpr int E = GRID_NODE_EDITABLE;
constexpr int F = GRID_NODE_FIXED;
constexpr int Z = GRID_NODE_FIXED_ZONE;
// An anchor line without a range reports +kInf as its low bound and -kInf as its high one, a
// reversed pair that no real interval has.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Any kind without a case of its own, E included, comes out as an editable line, so a new kind
// needs a case here before a table can use it.
std::unique_ptr<CGridNode> MakeLine(int kind, double x)
{
    switch (kind)
    {
    case A:
        return std::make_unique<CAnchorGridNode>(x);
    case F:
        return std::make_unique<CFixedGridNode>(x);
    case Z:
        return std::make_unique<CFixedZoneGridNode>(x);
    default:
        return std::make_unique<CEditableGridNode>(x);
    }
}

// A plain copy of one line's kind and position, so that a whole axis can be written as a literal
// and compared without touching the node objects the axis owns.
struct TLine
{
    int kind;
    double x;
    bool operator==(const TLine& other) const = default;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// TLine. PrintToString in ExpectLines then shows kinds and positions instead of raw bytes.
void PrintTo(const TLine& line, std::ostream* os)
{
    *os << "{" << line.kind << ", " << line.x << "}";
}

/// An axis of the lines, in the order given (appended, as the tests build sorted lists).
void Fill(CGridNodesArray& axis, const std::vector<TLine>& lines)
{
    // InsertAt takes a position and no tolerance, so two lines may share a coordinate, as {E, 1}
    // and {F, 1} do in Queries. Sorting is left to the caller's list.
    for (const TLine& line : lines)
        axis.InsertAt(axis.GetCount(), MakeLine(line.kind, line.x));
}

std::vector<TLine> Lines(const CGridNodesArray& axis)
{
    std::vector<TLine> lines;
    for (int i = 0; i < axis.GetCount(); ++i)
        lines.push_back({axis.GetAt(i).GetKind(), axis.GetCoordinate(i)});
    return lines;
}

/// Compares coordinates within 1e-12 and kinds exactly.
void ExpectLines(const CGridNodesArray& axis, const std::vector<TLine>& expected)
{
    const std::vector<TLine> actual = Lines(axis);
    // The sizes must agree before the loop, which indexes both vectors up to expected.size(). A
    // fatal assertion returns from this helper only; the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(actual[i].kind, expected[i].kind) << "line " << i;
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-12) << "line " << i;
    }
}

TEST(CGridNodeTest, KindsAreMaskBits)
{
    // The failing masks are all four bits less the line's own: 14 is 15 - 1 for A, 13 is 15 - 2
    // for E and 7 is 15 - 8 for Z.
    const struct
    {
        int kind;
        int mask;
        bool in;
    } cases[] = {{A, 1, true},
                 {E, 2, true},
                 {F, 4, true},
                 {Z, 8, true},
                 {A, 14, false},
                 {E, 13, false},
                 {F, GRID_NODE_ALL_KINDS, true},
                 {Z, 7, false}};
    for (const auto& c : cases)
    {
        const auto line = MakeLine(c.kind, 0);
        EXPECT_EQ(line->GetKind(), c.kind);
        EXPECT_EQ(line->IsKindOf(c.mask), c.in) << c.kind << " in " << c.mask;
        // A line that no axis has numbered yet carries the index -1.
        EXPECT_EQ(line->m_nIndex, -1);
    }
}

TEST(CGridNodesArrayTest, InsertCollidesInclusivelyWithinTheTolerance)
{
    // With t = 0.25 and lines at 0, 1 and 2, the positions 0.75 and 1.25 are exact in binary, so
    // these rows hit the boundary itself and not a rounded neighbour. The result is the index of
    // the new line, or -1 when a line in reach keeps it out.
    const struct
    {
        const char* what;
        double x;
        bool replace;
        int result;
        std::vector<TLine> after;
    } cases[] = {
        {"below all", -1, false, 0, {{E, -1}, {A, 0}, {A, 1}, {A, 2}}},
        {"between", 0.5, false, 1, {{A, 0}, {E, 0.5}, {A, 1}, {A, 2}}},
        {"exactly t above a line", 1.25, false, -1, {{A, 0}, {A, 1}, {A, 2}}},
        {"exactly t below a line", 0.75, false, -1, {{A, 0}, {A, 1}, {A, 2}}},
        {"just beyond t", 1.2500001, false, 2, {{A, 0}, {A, 1}, {E, 1.2500001}, {A, 2}}},
        {"replacing", 1.1, true, 1, {{A, 0}, {E, 1.1}, {A, 2}}},
        {"past the end", 3, false, 3, {{A, 0}, {A, 1}, {A, 2}, {E, 3}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CGridNodesArray axis;
        Fill(axis, {{A, 0}, {A, 1}, {A, 2}});
        // With replace set, the colliding line gives up its place: 1.1 is 0.1 from the anchor at
        // 1, so the editable line takes index 1 and the count stays three.
        EXPECT_EQ(axis.Insert(MakeLine(E, c.x), 0.25, c.replace), c.result);
        ExpectLines(axis, c.after);
    }
    CGridNodesArray empty;
    EXPECT_EQ(empty.Insert(MakeLine(E, 5), 0.1, false), 0);
}

TEST(CGridNodesArrayTest, InsertAtClampsAndRemoveAtIgnoresBadIndexes)
{
    CGridNodesArray axis;
    // The index -5 is clamped to 0 and 99 to the end. The next two calls insert before the line
    // now at that index, so the axis grows as 1; 1, 3; 1, 2, 3; 0, 1, 2, 3.
    axis.InsertAt(-5, MakeLine(A, 1));
    axis.InsertAt(99, MakeLine(A, 3));
    axis.InsertAt(1, MakeLine(E, 2));
    axis.InsertAt(0, MakeLine(F, 0));
    ExpectLines(axis, {{F, 0}, {A, 1}, {E, 2}, {A, 3}});
    axis.RemoveAt(-1);
    // Index 4 is one past the last of the four lines, the nearest bad index above; only the call
    // with 1 removes something, the anchor at 1.
    axis.RemoveAt(4);
    axis.RemoveAt(1);
    ExpectLines(axis, {{F, 0}, {E, 2}, {A, 3}});
    // Numbering starts at the given index and gives each line its position in the axis. The result
    // 3 equals the line count, and the line at 0 is not numbered by this call.
    EXPECT_EQ(axis.Renumber(1), 3);
    EXPECT_EQ(axis.GetAt(0).m_nIndex, -1) << "before the start index";
    EXPECT_EQ(axis.GetAt(2).m_nIndex, 2);
    axis.Clear();
    EXPECT_TRUE(axis.IsEmpty());
}

TEST(CGridNodesArrayTest, RemovesExtractsAndShiftsByKind)
{
    const std::vector<TLine> start = {{A, 0}, {E, 1}, {F, 2}, {Z, 3}, {E, 4}, {A, 5}};
    CGridNodesArray axis;
    Fill(axis, start);
    axis.RemoveKinds(E | Z);
    ExpectLines(axis, {{A, 0}, {F, 2}, {A, 5}});

    axis.Clear();
    Fill(axis, start);
    // Only a line that is both outside 1..4 and of a masked kind goes: the anchors at 0 and 5. F
    // and Z lie inside, and are not in the mask either.
    axis.RemoveKindsOutside(1, 4, A | E);
    // The bounds themselves stay.
    ExpectLines(axis, {{E, 1}, {F, 2}, {Z, 3}, {E, 4}});

    axis.Clear();
    Fill(axis, start);
    CGridNodesArray side;
    Fill(side, {{F, 9}});
    // Extracted lines are appended to the side list in axis order without sorting, which is why
    // the 9 already there stays in front of 1, 2 and 4.
    axis.ExtractKinds(side, E | F);
    ExpectLines(axis, {{A, 0}, {Z, 3}, {A, 5}});
    ExpectLines(side, {{F, 9}, {E, 1}, {F, 2}, {E, 4}});

    // Only kinds in the mask move, so the zone line goes from 3 to 3.5 between two anchors that
    // stay.
    axis.Shift(0.5, Z);
    ExpectLines(axis, {{A, 0}, {Z, 3.5}, {A, 5}});
}

TEST(CGridNodesArrayTest, MergeKeepsOneOfTwoCloseLines)
{
    for (const bool preferSide : {false, true})
    {
        SCOPED_TRACE(preferSide ? "side preferred" : "own preferred");
        CGridNodesArray axis;
        CGridNodesArray side;
        Fill(axis, {{A, 0}, {A, 1}, {A, 3}});
        // With the tolerance 0.15 just two side lines collide, 1.1 with 1 and 2.9 with 3, each 0.1
        // away. The lines at -1, 5 and 6 cover merging before the first and after the last own
        // line.
        Fill(side, {{E, -1}, {E, 1.1}, {E, 2}, {E, 2.9}, {E, 5}, {E, 6}});
        axis.Merge(side, 0.15, preferSide);
        if (preferSide)
        {
            // The side line replaces the own line it collides with, so the side list ends up
            // empty. The anchor at 0 has no rival and survives.
            ExpectLines(axis, {{E, -1}, {A, 0}, {E, 1.1}, {E, 2}, {E, 2.9}, {E, 5}, {E, 6}});
            EXPECT_TRUE(side.IsEmpty());
        }
        else
        {
            ExpectLines(axis, {{E, -1}, {A, 0}, {A, 1}, {E, 2}, {A, 3}, {E, 5}, {E, 6}});
            ExpectLines(side, {{E, 1.1}, {E, 2.9}}); // what was not taken
        }
    }
}

TEST(CGridNodesArrayTest, Queries)
{
    CGridNodesArray axis;
    // Two lines at 1 make cell 1 zero long, which the lookups below have to cope with.
    Fill(axis, {{A, 0}, {E, 1}, {F, 1}, {A, 3}, {E, 4}});
    // A cell owns its low line but not its high one. At 1 the empty cell 1 is passed over and the
    // answer is cell 2, from 1 to 3; at 4, the last line, no cell begins, hence -1.
    const struct
    {
        double x;
        int cell;
    } cells[] = {{-0.1, -1}, {0, 0},   {0.5, 0}, {1, 2}, {2.9, 2},
                 {3, 3},     {3.9, 3}, {4, -1},  {5, -1}};
    for (const auto& c : cells)
        EXPECT_EQ(axis.FindCell(c.x), c.cell) << c.x;
    EXPECT_EQ(CGridNodesArray().FindCell(0), -1);

    // Only lines of the masked kinds compete: among the anchors 0 and 3, the latter is 1 away from
    // 2 and the former 2 away.
    EXPECT_EQ(axis.FindNearest(2, A), 3) << "3 is as near as 1, which is not an anchor";
    EXPECT_EQ(axis.FindNearest(2, E | F), 1) << "a tie goes to the lower index";
    EXPECT_EQ(axis.FindNearest(2, Z), -1);
    EXPECT_EQ(axis.FindLine(1.05, 0.1, E | F), 1);
    // The last argument is the index after which the search goes on, so passing the previous hit
    // steps to the next match: first 1, then 2.
    EXPECT_EQ(axis.FindLine(1.05, 0.1, E | F, 1), 2);
    EXPECT_EQ(axis.FindLine(1.05, 0.1, A), -1);
    EXPECT_EQ(axis.FindLine(2.5, 0.5, A), 3) << "the tolerance is inclusive";

    // The stale 42 shows that the output vector is replaced and not appended to.
    std::vector<double> out = {42};
    axis.GetCoordinates(out, A | F);
    EXPECT_EQ(out, std::vector<double>({0, 1, 3}));
    // Both ends of the index range are included and kinds play no part, so 1..3 yields the two
    // lines at 1 and the one at 3.
    axis.GetCoordinateRange(out, 1, 3);
    EXPECT_EQ(out, std::vector<double>({1, 1, 3}));
}

TEST(CGridNodesArrayTest, FirstStep)
{
    // The count is that of inner lines, so there is one step more than lines, and the first step
    // is length / (1 + r + ... + r^count). For two lines at ratio 2 over 7 this is 7 / (1 + 2 + 4)
    // = 1. A step of 0 in a row means that only a lower bound is checked.
    const struct
    {
        int count;
        double ratio;
        double length;
        double step;
        int countAfter;
    } cases[] = {
        {4, 1.0, 10.0, 2.0, 4},    // five equal steps
        {2, 2.0, 7.0, 1.0, 2},     // 1 + 2 + 4
        {1, 3.0, 8.0, 2.0, 1},     // 2 + 6
        {2, 0.5, 7.0, 4.0, 2},     // 4 + 2 + 1
        {2000, 2.0, 1.0, 0.0, 65}, // the step would vanish: fewer steps
    };
    for (const auto& c : cases)
    {
        // GridFirstStep may lower the count it is given, so each row passes a copy. For 2000 lines
        // at ratio 2 it stops at 65: 66 steps sum to 2^66 - 1, which makes the first about
        // 1.36e-20, and one more line would halve it to below 1e-20.
        int count = c.count;
        const double step = GridFirstStep(count, c.ratio, c.length);
        EXPECT_EQ(count, c.countAfter) << c.count << " at " << c.ratio;
        if (c.step > 0)
            EXPECT_NEAR(step, c.step, 1e-12) << c.count << " at " << c.ratio;
        else
            EXPECT_GT(step, 1e-20);
    }
}

TEST(CGridNodesArrayTest, InsertInCellByMode)
{
    // The lines go into the cell from 2 to 10, 8 long. From either end, two lines at ratio 2 make
    // three steps of 1 + 2 + 4 = 7 parts, so the first step is 8/7 and the second line lies 24/7
    // from that end. The uniform mode ignores its ratio of 5.
    const struct
    {
        const char* what;
        int mode;
        int count;
        double ratio;
        std::vector<double> inner;
    } cases[] = {
        {"symmetric, odd count: a pair and the middle", GRID_INS_SYMMETRIC, 3, 1.0, {4, 6, 8}},
        // Half the cell (4) in steps 4/7 and 8/7 from either end, the third step left over.
        {"symmetric, growing",
         GRID_INS_SYMMETRIC,
         4,
         2.0,
         {2 + 4.0 / 7, 2 + 12.0 / 7, 10 - 12.0 / 7, 10 - 4.0 / 7}},
        {"from the low end", GRID_INS_FROM_LOW, 2, 2.0, {2 + 8.0 / 7, 2 + 24.0 / 7}},
        {"from the high end", GRID_INS_FROM_HIGH, 2, 2.0, {10 - 24.0 / 7, 10 - 8.0 / 7}},
        {"uniform", GRID_INS_UNIFORM, 3, 5.0, {4, 6, 8}},
        {"an unknown mode", 7, 3, 1.0, {}},
        {"no lines", GRID_INS_FROM_LOW, 0, 1.0, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CGridNodesArray axis;
        Fill(axis, {{A, 0}, {A, 2}, {A, 10}, {A, 11}});
        axis.InsertInCell(1, CGridInsSettings(c.mode, c.count, c.ratio), 0.1);
        // The neighbouring cells 0..2 and 10..11 have to come out untouched, and each new line has
        // to be editable.
        std::vector<TLine> expected = {{A, 0}, {A, 2}};
        for (const double x : c.inner)
            expected.push_back({E, x});
        expected.push_back({A, 10});
        expected.push_back({A, 11});
        ExpectLines(axis, expected);
    }
    CGridNodesArray axis;
    Fill(axis, {{A, 0}, {A, 1}});
    // Two lines form a single cell with index 0, so 1 and -1 are the nearest indexes without one.
    axis.InsertInCell(1, CGridInsSettings(GRID_INS_UNIFORM, 3, 1.0), 0.0);
    axis.InsertInCell(-1, CGridInsSettings(GRID_INS_UNIFORM, 3, 1.0), 0.0);
    EXPECT_EQ(axis.GetCount(), 2) << "no cell there";
}

TEST(CGridNodesArrayTest, InsertUniformKeepsTheMinimumStep)
{
    // The cell is 10 long. Nine lines would give steps of 1, below 2.5, so the count falls to what
    // fits: 10 / 2.5 = 4 pieces and three lines. With 6.0 only one whole piece fits, which needs
    // no line. A negative count adds nothing.
    const struct
    {
        int count;
        double minStep;
        std::vector<double> inner;
    } cases[] = {
        {4, 0.1, {2, 4, 6, 8}},
        {9, 2.5, {2.5, 5, 7.5}}, // step 1 is too small: four pieces of 2.5
        {3, 6.0, {}},            // not even two pieces fit
        {-2, 0.0, {}},
    };
    for (const auto& c : cases)
    {
        CGridNodesArray axis;
        Fill(axis, {{A, 0}, {A, 10}});
        axis.InsertUniform(0, c.count, c.minStep);
        std::vector<TLine> expected = {{A, 0}};
        for (const double x : c.inner)
            expected.push_back({E, x});
        expected.push_back({A, 10});
        SCOPED_TRACE(c.count);
        ExpectLines(axis, expected);
    }
}

TEST(CGridNodesArrayTest, Subdivide)
{
    CGridNodesArray axis;
    Fill(axis, {{A, 0}, {A, 6}, {A, 8}, {A, 9}});
    // Two cells 6 and 2 long with one inner line (6); four more lines go to the longest
    // pieces: 6 > 2, 3 > 2, 2 = 2 (of equal ones the lower cell), then 2 > 1.5.
    EXPECT_EQ(axis.SubdivideToInnerLines(0, 2, 5, 0.0), 4);
    ExpectLines(axis, {{A, 0}, {E, 1.5}, {E, 3}, {E, 4.5}, {A, 6}, {E, 7}, {A, 8}, {A, 9}});
    EXPECT_EQ(axis.GetAt(7).m_nIndex, 7) << "renumbered";
    EXPECT_EQ(axis.SubdivideToInnerLines(0, 2, 1, 0.0), 0);

    CGridNodesArray single;
    Fill(single, {{A, 0}, {A, 4}});
    EXPECT_EQ(single.SubdivideToInnerLines(0, 1, 3, 0.0), 3);
    ExpectLines(single, {{A, 0}, {E, 1}, {E, 2}, {E, 3}, {A, 4}});

    CGridNodesArray steps;
    Fill(steps, {{A, 0}, {A, 3}, {A, 4.5}, {A, 5}, {A, 9}});
    // Each cell gets as many equal pieces as whole steps fit. 3 / 1.5 gives two pieces and one
    // line; 1.5 and 0.5 give none; 4 / 1.5 = 2.67 is cut to two pieces, so 5..9 is halved at 7 and
    // its pieces are longer than the step.
    EXPECT_EQ(steps.SubdivideToStep(0, 4, 1.5, 0.0), 1 + 0 + 0 + 1);
    ExpectLines(steps, {{A, 0}, {E, 1.5}, {A, 3}, {A, 4.5}, {A, 5}, {E, 7}, {A, 9}});
    EXPECT_EQ(steps.GetAt(6).m_nIndex, 6);
    EXPECT_EQ(steps.SubdivideToStep(0, 6, 0.0, 0.0), 0) << "a zero step adds nothing";
}

TEST(CGridNodesArrayTest, SmoothMovesEditableLinesAndInsertsBesideOthers)
{
    // A line is moved by the positions of both its neighbours, so the first and last lines stay,
    // and an axis of two lines has nothing to smooth.
    CGridNodesArray two;
    Fill(two, {{E, 0}, {E, 1}});
    two.Smooth(0.5, true, true);
    ExpectLines(two, {{E, 0}, {E, 1}});

    // Forward: line 1 (2) -> 2 + 0.25 (0 - 4 + 3) = 1.75; line 2 (anchor at 3) would go to
    // 3 + 0.25 (1.75 - 6 + 10) = 4.4375, 7 away from its upper neighbour: a new line there.
    CGridNodesArray forward;
    Fill(forward, {{A, 0}, {E, 2}, {A, 3}, {A, 10}});
    // The first flag picks the direction and the second allows new lines. An anchor stays where it
    // is, so its smoothed position can only become an extra editable line beside it.
    forward.Smooth(0.5, true, true);
    ExpectLines(forward, {{A, 0}, {E, 1.75}, {A, 3}, {E, 4.4375}, {A, 10}});

    // Backward and without insertion: line 2 stays, line 1 moves with the current ones.
    CGridNodesArray backward;
    Fill(backward, {{A, 0}, {E, 2}, {E, 3}, {A, 10}});
    backward.Smooth(0.5, false, false);
    const double line2 = 3 + 0.25 * (2 - 6 + 10);
    ExpectLines(backward, {{A, 0}, {E, 2 + 0.25 * (0 - 4 + line2)}, {E, line2}, {A, 10}});

    // The fixed line moves towards 0 and has room there; the anchor at 1000 moves towards
    // 999.99, closer than 0.005 of the extent: nothing for it.
    CGridNodesArray close;
    Fill(close, {{A, 0}, {F, 999.99}, {A, 1000}, {A, 1000.001}});
    close.Smooth(0.5, true, true);
    // The fixed line's smoothed position is 749.995, far from both neighbours, so a line is added
    // there. For the anchor at 1000 the gap below is 0.01, while 0.005 of the extent is about 5.
    ExpectLines(close, {{A, 0},
                        {E, 999.99 + 0.25 * (0 - 2 * 999.99 + 1000)},
                        {F, 999.99},
                        {A, 1000},
                        {A, 1000.001}});
}

TEST(CGridNodesArrayTest, MoveNodeKeepsTheOrder)
{
    // Each result is the index of the line after the move. In the first row the line passes 2 and
    // 3, which each drop one index, and ends at index 3.
    const struct
    {
        const char* what;
        int index;
        double x;
        double t;
        int result;
        std::vector<double> after;
    } cases[] = {
        {"up past two", 1, 3.5, 0.1, 3, {0, 2, 3, 3.5, 4}},
        {"up to the end", 1, 9, 0.1, 4, {0, 2, 3, 4, 9}},
        {"up, stopped by a close line", 1, 3.05, 0.1, 1, {0, 3.05, 2, 3, 4}},
        {"down to the front", 3, -1, 0, 0, {-1, 0, 1, 2, 4}},
        {"down past one", 3, 1.5, 0, 2, {0, 1, 1.5, 2, 4}},
        {"within its cell", 2, 2.5, 0, 2, {0, 1, 2.5, 3, 4}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CGridNodesArray axis;
        Fill(axis, {{A, 0}, {E, 1}, {A, 2}, {E, 3}, {A, 4}});
        EXPECT_EQ(axis.MoveNode(c.index, c.x, c.t), c.result);
        std::vector<double> after;
        axis.GetCoordinates(after, GRID_NODE_ALL_KINDS);
        // Exact comparison works here because the moved line takes x as given and the other
        // coordinates are not recomputed.
        EXPECT_EQ(after, c.after);
    }
}

/// An anchor line at x carrying a face of each given object box on the x axis.
std::unique_ptr<CGridNode> AnchorWithFaces(double x, std::vector<CApproxEdge>& edges,
                                           const std::vector<const TBox3D*>& objects)
{
    auto line = std::make_unique<CAnchorGridNode>(x);
    for (const TBox3D* object : objects)
    {
        edges.emplace_back();
        edges.back().m_coordinate = x;
        edges.back().m_pObjectBox = object;
    }
    // Only the entries just appended belong to this line. Their addresses are taken after the loop
    // above has finished growing the vector, since growth may move every element.
    for (std::size_t i = edges.size() - objects.size(); i < edges.size(); ++i)
        line->AddEdge(&edges[i], false);
    return line;
}

TEST(CGridNodesArrayTest, DistributeLinesOnOneCellStepsLongerInsideObjects)
{
    // One cell from 0 to 10 and two cells wanted: one line at the weighted middle. An end
    // inside an object (an object starts on the low line, or ends on the high line, and none
    // does the opposite) takes twice the step.
    const TBox3D startsAt0({0, 0, 0}, {5, 1, 1});
    const TBox3D endsAt0({-5, 0, 0}, {0, 1, 1});
    const TBox3D endsAt10({5, 0, 0}, {10, 1, 1});
    const TBox3D nearlyStartsAt0({0.00001, 0, 0}, {5, 1, 1});
    const TBox3D notQuite0({0.00002, 0, 0}, {5, 1, 1});
    const struct
    {
        const char* what;
        std::vector<const TBox3D*> low;
        std::vector<const TBox3D*> high;
        double line;
    } cases[] = {
        {"in the fluid", {}, {}, 5},
        {"low end inside", {&startsAt0}, {}, 10.0 / 3},
        {"low end inside within 1e-5", {&nearlyStartsAt0}, {}, 10.0 / 3},
        {"a face 2e-5 away is not on the line", {&notQuite0}, {}, 5},
        {"high end inside", {}, {&endsAt10}, 20.0 / 3},
        {"objects start and end on the low line", {&startsAt0, &endsAt0}, {}, 5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The edges are declared before the axis so that they outlive it: a deleted anchor line
        // clears the links in its edges, as EdgesLinksAndRange checks.
        std::vector<CApproxEdge> edges;
        // The first line already holds pointers into the vector when the second call appends to
        // it, so it must not reallocate. No row needs more than two edges, and four leave room.
        edges.reserve(4);
        CGridNodesArray axis;
        axis.InsertAt(0, AnchorWithFaces(0, edges, c.low));
        axis.InsertAt(1, AnchorWithFaces(10, edges, c.high));
        TGridAxisDistrib distrib;
        distrib.CellSize = 2.9; // its integer part
        axis.DistributeLines(distrib, false);
        ExpectLines(axis, {{A, 0}, {E, c.line}, {A, 10}});
    }
}

TEST(CGridNodesArrayTest, DistributeLinesTakesTheCoarseStepWhenItGivesTheCount)
{
    // Coarse step 5 over 0..10: the one cell gets its middle line, which makes the two cells
    // asked for; the editable line there before goes when asked to.
    CGridNodesArray axis;
    Fill(axis, {{A, 0}, {E, 7}, {A, 10}});
    TGridAxisDistrib distrib;
    // Two cells over an extent of 10 give the coarse step of 5.
    distrib.CellSize = 2;
    axis.DistributeLines(distrib, true);
    ExpectLines(axis, {{A, 0}, {E, 5}, {A, 10}});

    // Kept editable lines count as cell ends.
    CGridNodesArray kept;
    Fill(kept, {{A, 0}, {E, 7}, {A, 10}});
    distrib.CellSize = 2;
    // The old line at 7 already splits the axis into two cells, the number asked for, so nothing
    // is added.
    kept.DistributeLines(distrib, false);
    ExpectLines(kept, {{A, 0}, {E, 7}, {A, 10}});
}

TEST(CGridNodesArrayTest, DistributeLinesGrowsGeometricallyFromTheInnerEnds)
{
    CGridNodesArray axis;
    // Two long cells surround a short one, so the lines at 10 and 11 are the inner ends from which
    // the steps grow outward.
    Fill(axis, {{A, 0}, {A, 10}, {A, 11}, {A, 21}});
    TGridAxisDistrib distrib;
    distrib.ChangeFactor = 1.5;
    distrib.CellSize = 30;
    axis.DistributeLines(distrib, false);
    std::vector<double> x;
    axis.GetCoordinates(x, GRID_NODE_ALL_KINDS);
    ASSERT_GT(x.size(), 10u);
    EXPECT_NEAR(static_cast<double>(x.size() - 1), 30, 2) << "close to the cells asked for";
    ASSERT_TRUE(std::is_sorted(x.begin(), x.end()));

    // The first cell's lines: steps below 10 grow by 1.5 outward; the last cell mirrors it.
    const auto at10 = std::find(x.begin(), x.end(), 10.0) - x.begin();
    const auto at11 = std::find(x.begin(), x.end(), 11.0) - x.begin();
    ASSERT_GT(at10, 2);
    const double h = x[at10] - x[at10 - 1];
    // Each step is compared with the one nearer to 10. The loop stops before the step next to the
    // outer line at 0, which takes what the series leaves over and is checked on its own below.
    for (auto i = at10 - 1; i > 1; --i)
        EXPECT_NEAR((x[i] - x[i - 1]) / (x[i + 1] - x[i]), 1.5, 1e-9) << i;
    EXPECT_NEAR(x[at11 + 1] - x[at11], h, 1e-12) << "the same base step";
    ASSERT_GT(at11 - at10, 2);
    EXPECT_NEAR(x[at10 + 1] - x[at10], h, 1e-12) << "the inner cell starts with it at both ends";
    EXPECT_NEAR(x[at11] - x[at11 - 1], h, 1e-12);
    EXPECT_GE(x[1] - x[0], 1.5 * (x[2] - x[1]) - 1e-9) << "the rest is left for the outer one";
    for (int i = 0; i < axis.GetCount(); ++i)
    {
        const bool anchor = x[i] == 0 || x[i] == 10 || x[i] == 11 || x[i] == 21;
        EXPECT_EQ(axis.GetAt(i).GetKind(), anchor ? A : E) << i;
    }
}

TEST(CGridNodesArrayTest, DistributeLinesFillsOnlyTheLongCellsOfAManyCelledAxis)
{
    // Hundreds of short cells with long ones at both ends and two inside: the long ones take
    // every new line, each in its own cell, and the old lines keep their order around them.
    std::vector<TLine> anchors{{A, 0}, {A, 40}};
    // The run ends at 40 + 0.1 * 300 = 70, where the long cell up to 100 begins; the second run
    // likewise ends at 130.
    for (int i = 1; i <= 300; ++i)
        anchors.push_back({A, 40 + 0.1 * i});
    anchors.push_back({A, 100});
    for (int i = 1; i <= 300; ++i)
        anchors.push_back({A, 100 + 0.1 * i});
    anchors.push_back({A, 160});
    anchors.push_back({A, 200});
    CGridNodesArray axis;
    Fill(axis, anchors);
    TGridAxisDistrib distrib;
    distrib.ChangeFactor = 1.3;
    // There are 605 anchors and so 604 cells; asking for 60 more makes 664, or about 665 lines.
    distrib.CellSize = static_cast<double>(anchors.size() - 1 + 60);
    axis.DistributeLines(distrib, true);

    std::vector<double> x;
    axis.GetCoordinates(x, GRID_NODE_ALL_KINDS);
    ASSERT_TRUE(std::is_sorted(x.begin(), x.end()));
    EXPECT_NEAR(static_cast<double>(x.size()), distrib.CellSize + 1, 2);
    std::vector<double> kept;
    axis.GetCoordinates(kept, A);
    std::vector<double> expected;
    for (const TLine& line : anchors)
        expected.push_back(line.x);
    // Exact equality shows that no anchor was moved, lost or put out of order while lines were
    // added around it.
    EXPECT_EQ(kept, expected);
    int inLongCells[4] = {};
    for (int i = 0; i < axis.GetCount(); ++i)
    {
        if (axis.GetAt(i).GetKind() != E)
            continue;
        const double at = x[i];
        // The long cells are 0..40, 70..100, 130..160 and 160..200; any other position of a new
        // line maps to -1 and fails the assertion below.
        const int cell = at < 40 ? 0 : at > 70 && at < 100 ? 1 : at > 130 && at < 160 ? 2
                                                                       : at > 160 ? 3 : -1;
        ASSERT_GE(cell, 0) << "a new line among the short cells, at " << at;
        ++inLongCells[cell];
    }
    for (const int count : inLongCells)
        EXPECT_GT(count, 5);
}

TEST(CGridNodesArrayTest, DistributeLinesSurvivesDegenerateAxes)
{
    TGridAxisDistrib distrib;
    // One line has no cell, and two lines at the same place have a cell of zero length; neither
    // may gain a line.
    CGridNodesArray one;
    Fill(one, {{A, 1}});
    one.DistributeLines(distrib, false);
    EXPECT_EQ(one.GetCount(), 1);

    CGridNodesArray flat;
    Fill(flat, {{A, 1}, {A, 1}});
    flat.DistributeLines(distrib, false);
    EXPECT_EQ(flat.GetCount(), 2);

    // A shrinking ratio would never fill a cell: it is taken as 1.
    CGridNodesArray shrinking;
    Fill(shrinking, {{A, 0}, {A, 1}, {A, 2}, {A, 3}});
    distrib.ChangeFactor = 0.5;
    shrinking.DistributeLines(distrib, false);
    // The cell size left at its default asks for 20 cells. Three equal cells cannot share 20
    // evenly, 6 each making 18 and 7 each 21, hence the margin of 2.
    EXPECT_NEAR(shrinking.GetCount() - 1, 20, 2);
}

TEST(CAnchorGridNodeTest, EdgesLinksAndRange)
{
    // The edges come before the lines so that they are destroyed after them, because a line clears
    // its links on deletion.
    CApproxEdge edge;
    edge.m_windowLow = 0.9;
    edge.m_windowHigh = 1.1;
    CApproxEdgeZone zoneEdge;
    zoneEdge.m_windowLow = 0.95;
    zoneEdge.m_windowHigh = 1.3;
    CAnchorGridNode line(1), nested(1), other(1.05);
    EXPECT_EQ(line.GetRangeLow(), kInf);
    EXPECT_EQ(line.GetRangeHigh(), -kInf);

    line.AddEdge(&edge, false);
    other.AddEdge(&zoneEdge, false);
    // The flag selects which link of the edge is set, m_pZoneGridNode for true and m_pGridNode for
    // false, so one edge can belong to two lines at once.
    nested.AddEdge(&zoneEdge, true);
    EXPECT_EQ(edge.m_pGridNode, &line);
    EXPECT_EQ(zoneEdge.m_pGridNode, &other);
    EXPECT_EQ(zoneEdge.m_pZoneGridNode, &nested);
    EXPECT_TRUE(zoneEdge.HasLink());
    // A plain edge reports no link although its m_pGridNode is set.
    EXPECT_FALSE(edge.HasLink());
    EXPECT_EQ(line.GetRangeLow(), 0.9);
    EXPECT_EQ(line.GetRangeHigh(), 1.1);

    line.MoveEdges(other);
    EXPECT_EQ(line.GetEdgeCount(), 2);
    EXPECT_EQ(other.GetEdgeCount(), 0);
    EXPECT_EQ(zoneEdge.m_pGridNode, &line) << "relinked";
    EXPECT_EQ(zoneEdge.m_pZoneGridNode, &nested) << "the other link stays";

    // The intersection takes the higher low bound and the lower high bound. The next call asks for
    // 1.2..2.0, which has nothing in common with 1.0..1.1, and the range falls back to the
    // reversed infinite pair.
    line.IntersectRange(1.0, 2.0);
    EXPECT_EQ(line.GetRangeLow(), 1.0);
    EXPECT_EQ(line.GetRangeHigh(), 1.1);
    line.IntersectRange(1.2, 2.0);
    EXPECT_EQ(line.GetRangeLow(), kInf);
    EXPECT_EQ(line.GetRangeHigh(), -kInf);

    auto gone = std::make_unique<CAnchorGridNode>(3);
    CApproxEdge lone;
    gone->AddEdge(&lone, false);
    // Moving a line's edges to itself must neither drop nor duplicate them.
    gone->MoveEdges(*gone);
    EXPECT_EQ(gone->GetEdgeCount(), 1);
    gone.reset();
    EXPECT_EQ(lone.m_pGridNode, nullptr) << "a deleted line leaves no link behind";
}
} // namespace
