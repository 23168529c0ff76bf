// Tests of the grid tree: axes, snapping children onto their parent, point location.
#include "viewer/fields/CGrid.h"

#include "GridTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Copies one axis into a plain vector so that a test can compare the whole axis at once. The
// comparison is exact, which also catches a line that moved by a rounding error.
std::vector<double> Lines(const CGrid& grid, int axis)
{
    std::vector<double> out;
    for (int i = 0; i < grid.GetLineCount(axis); ++i)
        out.push_back(grid.GetAxis(axis)[i]);
    return out;
}

} // namespace

TEST(CGridTest, SetAxisRefusesBadLinesAndKeepsTheOldOnes)
{
    struct TCase
    {
        const char* name;
        int axis;
        std::vector<double> lines;
        EGridError error;
    };
    const TCase cases[] = {
        {"one line", 0, {1.0}, EGridError::kTooFewLines},
        {"no lines", 1, {}, EGridError::kTooFewLines},
        {"equal lines", 0, {0.0, 1.0, 1.0}, EGridError::kNotIncreasing},
        {"decreasing", 2, {1.0, 0.0}, EGridError::kNotIncreasing},
        {"NaN", 0, {0.0, kNaN, 2.0}, EGridError::kNotFinite},
        {"infinite", 1, {0.0, kInf}, EGridError::kNotFinite},
        {"minus infinite", 2, {-kInf, 0.0}, EGridError::kNotFinite},
        {"axis 3", 3, {0.0, 1.0}, EGridError::kBadAxis},
        {"axis -1", -1, {0.0, 1.0}, EGridError::kBadAxis},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh grid for each case, with a different upper end on each axis (1, 2, 3), so a
        // change to the wrong axis shows up in the checks below.
        auto grid = MakeGrid({0, 1}, {0, 2}, {0, 3});
        // Starts as kNone, so the comparison below also proves that SetAxis wrote the reason.
        EGridError error = EGridError::kNone;
        EXPECT_FALSE(grid->SetAxis(c.axis, TArray1D(c.lines), &error));
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(GetGridErrorText(error).IsEmpty());
        EXPECT_EQ(Lines(*grid, 0), (std::vector<double>{0, 1}));
        EXPECT_EQ(grid->GetBoxMax().y, 2.0);
        EXPECT_EQ(grid->GetBoxMax().z, 3.0);
    }
}

TEST(CGridTest, SetAxisTakesStridedLinesAsOneRun)
{
    // The real lines sit at the even positions; each 99 is filler that a reader ignoring the
    // stride would pick up, giving 0, 99, 1 instead of 0, 1, 5.
    const std::vector<double> raw = {0, 99, 1, 99, 5, 99};
    TArray1D all(raw);
    // A view of three elements, two apart, over the same memory. The constructor takes a writable
    // pointer, hence the cast.
    const TArray1D strided(all.GetBuffer(), const_cast<double*>(all.GetData()), 3, 2);
    CGrid grid;
    ASSERT_TRUE(grid.SetAxis(0, strided));
    // Stride 1 means the grid holds its own packed run: in the source memory the element after 0
    // is 99, not 1.
    EXPECT_EQ(grid.GetAxis(0).GetStride(), 1);
    EXPECT_EQ(Lines(grid, 0), (std::vector<double>{0, 1, 5}));
    EXPECT_EQ(grid.GetBoxMin().x, 0.0);
    EXPECT_EQ(grid.GetBoxMax().x, 5.0);
}

TEST(CGridTest, FindNearestLine)
{
    const TArray1D lines(std::vector<double>{0, 1, 3, 7});
    struct TCase
    {
        double x;
        int line;
    };
    const TCase cases[] = {
        {-5, 0},  {0, 0},   {0.4, 0},         {0.5, 0} /* tie: lower */,
        {0.6, 1}, {1, 1},   {2, 1} /* tie */, {2.1, 2},
        {3, 2},   {6.9, 3}, {7, 3},           {100, 3},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(CGrid::FindNearestLine(lines, c.x), c.line);
    }
}

// One axis of unevenly spaced lines 0, 1, 3, 7 (and trivial Y, Z axes).
TEST(CGridTest, LocateOnUnevenLines)
{
    auto grid = MakeGrid({0, 1, 3, 7}, {0, 1}, {0, 1});
    struct TCase
    {
        const char* name;
        double x;
        bool clamp;
        bool found;
        int cell;
        // Distance from the cell's lower line in grid units, while t is the same distance as a
        // fraction of the cell width. For x = 6 the cell is 3 .. 7, so the offset is 3 and t is 3
        // / 4.
        double offset;
        double t;
    };
    // A point on an interior line belongs to the cell above it, so x = 1 gives cell 1 with offset
    // 0. The last line has no cell above and closes the last cell instead: x = 7 gives cell 2, t =
    // 1. There is no tolerance at the ends, and clamping brings in infinities but not NaN.
    const TCase cases[] = {
        {"first line", 0, false, true, 0, 0, 0},
        {"inside first cell", 0.25, false, true, 0, 0.25, 0.25},
        {"interior line", 1, false, true, 1, 0, 0},
        {"inside middle cell", 2, false, true, 1, 1, 0.5},
        {"interior line 3", 3, false, true, 2, 0, 0},
        {"inside last cell", 6, false, true, 2, 3, 0.75},
        {"last line", 7, false, true, 2, 4, 1},
        {"last line clamped", 7, true, true, 2, 4, 1},
        {"below", -1e-9, false, false, 0, 0, 0},
        {"below clamped", -1e-9, true, true, 0, 0, 0},
        {"far below clamped", -1e9, true, true, 0, 0, 0},
        {"above", 7 + 1e-9, false, false, 0, 0, 0},
        {"above clamped", 7 + 1e-9, true, true, 2, 4, 1},
        {"minus infinity clamped", -kInf, true, true, 0, 0, 0},
        {"plus infinity", kInf, false, false, 0, 0, 0},
        {"NaN", kNaN, false, false, 0, 0, 0},
        {"NaN clamped", kNaN, true, false, 0, 0, 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Impossible values, so that a refused call can be shown to leave the cell output alone.
        double offset = -1;
        int cell = -1;
        ASSERT_EQ(grid->LocateOnAxis(0, c.x, c.clamp, offset, cell), c.found);
        CGridLocation location;
        location.Reset();
        // Y and Z lie in the middle of their only cell, so X alone decides whether the point is
        // found.
        ASSERT_EQ(grid->LocatePoint(TPoint3D{c.x, 0.5, 0.5}, location, c.clamp), c.found);
        if (!c.found)
        {
            EXPECT_EQ(cell, -1); // untouched
            EXPECT_FALSE(location.IsLocated());
            continue;
        }
        EXPECT_EQ(cell, c.cell);
        EXPECT_DOUBLE_EQ(offset, c.offset);
        EXPECT_EQ(location.GetGrid(), grid.get());
        EXPECT_EQ(location.GetCell(0), c.cell);
        EXPECT_DOUBLE_EQ(location.GetOffset(0), c.offset);
        // Two weights per axis, the lower line's before the upper line's, and each pair adds up to
        // 1. For x = 6, w[0] is 0.25 and w[1] is 0.75; w[2] is the lower weight in Y.
        double w[6];
        location.GetWeights(w);
        EXPECT_DOUBLE_EQ(w[1], c.t);
        EXPECT_DOUBLE_EQ(w[0], 1 - c.t);
        EXPECT_DOUBLE_EQ(w[2], 0.5);
    }
}

TEST(CGridTest, ChildSnapsOntoParentLines)
{
    struct TCase
    {
        const char* name;
        std::vector<double> x;
        // Indices of the parent lines on which the child's first and last lines end up.
        int i0, i1;
        std::vector<double> snapped;
    };
    // Parent X lines 0 1 2 3 4.
    const TCase cases[] = {
        {"exact", {1, 1.5, 2, 3}, 1, 3, {1, 1.5, 2, 3}},
        {"moved in", {0.9, 1.5, 2.5, 3.1}, 1, 3, {1, 1.5, 2.5, 3}},
        {"tie goes to the lower line", {1.5, 1.8, 2.5, 3.5}, 1, 3, {1, 1.8, 2.5, 3}},
        {"whole domain", {-0.2, 2, 4.3}, 0, 4, {0, 2, 4}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto root = MakeGrid({0, 1, 2, 3, 4}, {0, 1, 2}, {0, 10});
        auto child = std::make_unique<CGrid>();
        ASSERT_TRUE(child->SetAxis(0, TArray1D(c.x)));
        ASSERT_TRUE(child->SetAxis(1, TArray1D(std::vector<double>{0, 0.5, 1})));
        ASSERT_TRUE(child->SetAxis(2, TArray1D(std::vector<double>{0, 5, 10})));
        CGrid* attached = Attach(*root, std::move(child));
        ASSERT_NE(attached, nullptr);
        ASSERT_EQ(root->GetChildren().GetCount(), 1);
        EXPECT_EQ(attached->GetParent(), root.get());
        // Three lower line indices for X, Y, Z come first, then the three upper ones, so an axis
        // is read at box[axis] and box[axis + 3].
        const int* box = attached->GetIndexBox();
        EXPECT_EQ(box[0], c.i0);
        EXPECT_EQ(box[3], c.i1);
        EXPECT_EQ(box[1], 0);
        EXPECT_EQ(box[4], 1);
        EXPECT_EQ(box[2], 0);
        EXPECT_EQ(box[5], 1);
        EXPECT_EQ(Lines(*attached, 0), c.snapped);
        // The bounding box has to follow the snapped ends, not the lines first given to SetAxis.
        EXPECT_EQ(attached->GetBoxMin().x, c.snapped.front());
        EXPECT_EQ(attached->GetBoxMax().x, c.snapped.back());
    }
}

TEST(CGridTest, RefusedChildLeavesParentAndChildUnchanged)
{
    struct TCase
    {
        const char* name;
        std::vector<double> z; // X and Y of the child are fine; Z is tested last
        EGridError error;
    };
    // Parent Z lines 0 1 2 3 4.
    const TCase cases[] = {
        {"lower end passes its neighbour", {0.6, 0.9, 2}, EGridError::kChildCutsCell},
        {"upper end passes its neighbour", {1, 3.1, 3.4}, EGridError::kChildCutsCell},
        {"lower end lands on its neighbour", {0.6, 1.0, 2}, EGridError::kChildCutsCell},
        {"collapses", {1.1, 1.2, 1.3}, EGridError::kChildCollapsed},
        {"collapses beyond the parent", {5, 6}, EGridError::kChildCollapsed},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto root = MakeGrid({0, 1, 2}, {0, 1, 2}, {0, 1, 2, 3, 4});
        // X can be snapped and Z cannot, so the child stays unchanged only if the axes are all
        // checked before one of them is written.
        const TArray1D x(std::vector<double>{0.1, 0.5, 1.1}); // would snap to 0 and 1
        auto child = std::make_unique<CGrid>();
        ASSERT_TRUE(child->SetAxis(0, x));
        ASSERT_TRUE(child->SetAxis(1, TArray1D(std::vector<double>{0, 1})));
        ASSERT_TRUE(child->SetAxis(2, TArray1D(c.z)));
        EGridError error = EGridError::kNone;
        // The pointer is passed without a move, which lets a refusal leave ownership with the
        // caller.
        EXPECT_FALSE(root->AddChild(child, &error));
        EXPECT_EQ(error, c.error);
        ASSERT_NE(child, nullptr); // still the caller's
        EXPECT_EQ(root->GetChildren().GetCount(), 0);
        EXPECT_EQ(child->GetParent(), nullptr);
        EXPECT_EQ(Lines(*child, 0), (std::vector<double>{0.1, 0.5, 1.1}));
        EXPECT_EQ(Lines(*child, 2), c.z);
        EXPECT_EQ(child->GetBoxMin().x, 0.1);
        // X alone would have given box[3] = 1, so zeros show that no index was stored for the axes
        // that passed.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(child->GetIndexBox()[i], 0);
    }
}

TEST(CGridTest, SnappingDoesNotWriteIntoSharedLines)
{
    auto root = MakeGrid({0, 1, 2, 3}, {0, 1}, {0, 1});
    // The test keeps its own handle on these lines. Snapping has to move 0.9 to 1 and 2.1 to 2 in
    // the child without those writes showing through here.
    const TArray1D shared(std::vector<double>{0.9, 1.5, 2.1});
    auto child = std::make_unique<CGrid>();
    ASSERT_TRUE(child->SetAxis(0, shared));
    ASSERT_TRUE(child->SetAxis(1, TArray1D(std::vector<double>{0, 1})));
    ASSERT_TRUE(child->SetAxis(2, TArray1D(std::vector<double>{0, 1})));
    CGrid* attached = Attach(*root, std::move(child));
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(Lines(*attached, 0), (std::vector<double>{1, 1.5, 2}));
    EXPECT_EQ(shared[0], 0.9);
    EXPECT_EQ(shared[2], 2.1);
}

TEST(CGridTest, ChildWithoutAxesIsRefused)
{
    auto root = MakeGrid({0, 1, 2}, {0, 1}, {0, 1});
    auto child = std::make_unique<CGrid>();
    // Only X is set; Y and Z are left without lines on purpose.
    ASSERT_TRUE(child->SetAxis(0, TArray1D(std::vector<double>{0, 1})));
    EGridError error = EGridError::kNone;
    EXPECT_FALSE(root->AddChild(child, &error));
    EXPECT_EQ(error, EGridError::kAxesMissing);
    EXPECT_EQ(root->GetChildren().GetCount(), 0);
}

// Root X lines 0 1 2 3 4 (Y, Z 0 1 2); child A refines X cells 0..1 (lines 0 .. 2), child B
// the same cells again, child C cells 3.
class CGridTreeTest : public ::testing::Test
{
protected:
    // The order of attachment matters: a and b cover the same root cells, and the tests expect the
    // one attached first to win. A failed assertion here keeps the test body from running with
    // null pointers.
    void SetUp() override
    {
        root = MakeGrid({0, 1, 2, 3, 4}, {0, 1, 2}, {0, 1, 2});
        a = Attach(*root, MakeGrid({0, 0.5, 1, 1.5, 2}, {0, 0.5, 1, 1.5, 2}, {0, 1, 2}));
        b = Attach(*root, MakeGrid({0, 2}, {0, 2}, {0, 2}));
        c = Attach(*root, MakeGrid({3, 3.25, 4}, {0, 2}, {0, 2}));
        ASSERT_TRUE(a && b && c);
    }
    std::unique_ptr<CGrid> root;
    // Plain pointers to grids handed over to the root; they must not be used after it is gone.
    CGrid* a = nullptr;
    CGrid* b = nullptr;
    CGrid* c = nullptr;
};

TEST_F(CGridTreeTest, LocatePointDescendsIntoTheFinestGrid)
{
    struct TCase
    {
        const char* name;
        TPoint3D p;
        bool clamp;
        int grid; // 0 root, 1 a, 3 c, -1 refused
        int cell[3];
        double t[3];
    };
    // The root picks its cell first, and that cell decides the child. X = 2 falls in root cell 2,
    // which no child covers, although a ends there. X = 4 falls in the last root cell, which c
    // covers. In c, 3.5 lies in the cell 3.25 .. 4, so t = 0.25 / 0.75 = 1 / 3.
    const TCase cases[] = {
        {"in the first child", {0.75, 1.25, 0.5}, false, 1, {1, 2, 0}, {0.5, 0.5, 0.5}},
        {"on the child's lower line", {0, 0, 0}, false, 1, {0, 0, 0}, {0, 0, 0}},
        {"on the parent line ending the child", {2, 1, 1}, false, 0, {2, 1, 1}, {0, 0, 0}},
        {"in the last child", {3.5, 1, 1}, false, 3, {1, 0, 0}, {1.0 / 3, 0.5, 0.5}},
        {"on the root's last line, in the last child", {4, 2, 2}, false, 3, {1, 0, 0}, {1, 1, 1}},
        {"uncovered cell", {2.5, 1.5, 0.5}, false, 0, {2, 1, 0}, {0.5, 0.5, 0.5}},
        {"outside", {-1, 1, 1}, false, -1, {}, {}},
        // Clamped onto the root's side first, then the child holds the point.
        {"clamped into a child", {-1, 0.25, 7}, true, 1, {0, 0, 1}, {0, 0.5, 1}},
        {"clamped, uncovered", {2.5, -3, 9}, true, 0, {2, 0, 1}, {0.5, 0, 1}},
        {"clamped onto the last child", {99, 99, 99}, true, 3, {1, 0, 0}, {1, 1, 1}},
    };
    // Indexed by the table's grid column. Refused cases carry -1 and leave the loop before the
    // lookup.
    const CGrid* grids[4] = {root.get(), a, b, c};
    for (const TCase& tc : cases)
    {
        SCOPED_TRACE(tc.name);
        CGridLocation location;
        location.Reset();
        const bool found = root->LocatePoint(tc.p, location, tc.clamp);
        ASSERT_EQ(found, tc.grid >= 0);
        if (!found)
        {
            EXPECT_FALSE(location.IsLocated());
            EXPECT_EQ(location.GetGrid(), nullptr);
            continue;
        }
        EXPECT_TRUE(location.IsLocated());
        EXPECT_EQ(location.GetGrid(), grids[tc.grid]);
        double w[6];
        location.GetWeights(w);
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_EQ(location.GetCell(axis), tc.cell[axis]) << "axis " << axis;
            // A tolerance is needed because values such as 1 / 3 have no exact double.
            EXPECT_NEAR(w[2 * axis + 1], tc.t[axis], 1e-12) << "axis " << axis;
            EXPECT_NEAR(w[2 * axis], 1 - tc.t[axis], 1e-12) << "axis " << axis;
        }
    }
}

TEST_F(CGridTreeTest, QueriesOfTheTree)
{
    EXPECT_EQ(root->FindChildByCell(1, 1, 1), a); // a and b both hold it: first attached
    EXPECT_EQ(root->FindChildByCell(3, 0, 1), c);
    EXPECT_EQ(root->FindChildByCell(2, 0, 0), nullptr);
    // Five X lines make four cells, 0 to 3, so index 4 is past the end and has to give null.
    EXPECT_EQ(root->FindChildByCell(4, 0, 0), nullptr);

    // A face counts as on the boundary when it lies on the root's first or last line: a starts at
    // 0 but ends at 2, while c starts at 3 and ends at 4.
    EXPECT_TRUE(root->IsLowerFaceOnDomainBoundary(0));
    EXPECT_TRUE(a->IsLowerFaceOnDomainBoundary(0));
    EXPECT_FALSE(c->IsLowerFaceOnDomainBoundary(0));
    EXPECT_FALSE(a->IsUpperFaceOnDomainBoundary(0));
    EXPECT_TRUE(c->IsUpperFaceOnDomainBoundary(0));
    EXPECT_TRUE(c->IsUpperFaceOnDomainBoundary(1));

    TArray3D<std::uint8_t> mask;
    root->BuildUncoveredMask(mask, -1, 0);
    // One entry per node, not per cell: 5 x 3 x 3 lines.
    ASSERT_TRUE(mask.HasDimensions(5, 3, 3));
    // a and b clear the interior nodes i = 1 (j = 1, k = 1); c clears nothing (one cell wide).
    int cleared = 0;
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 5; ++i)
                cleared += mask.At(i, j, k) == 0;
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(mask.At(1, 1, 1), 0);
    // With 0 and 1 the cleared range takes in the end nodes of a child, so a clears nodes 0 to 2
    // on X, where the call with -1 and 0 cleared node 1 only.
    root->BuildUncoveredMask(mask, 0, 1);
    EXPECT_EQ(mask.At(0, 0, 0), 0);
    EXPECT_EQ(mask.At(2, 2, 2), 0);
    EXPECT_EQ(mask.At(3, 0, 0), 0);
    EXPECT_EQ(mask.At(4, 2, 2), 0); // c's range 3 .. 4 kept inside the grid
}

TEST(TArray3DTest, ExtremesTakeTheFirstInStorageOrderAndSkipNaN)
{
    TArray3D<double> values;
    values.Allocate(3, 2, 2);
    values.Fill(0.0);
    values.At(2, 0, 0) = 5; // first in storage order (x fastest)
    values.At(0, 1, 0) = 5;
    values.At(1, 1, 1) = -2;
    values.At(0, 0, 1) = -2;
    values.At(1, 0, 0) = std::numeric_limits<double>::quiet_NaN();
    int c = -1, b = -1, a = -1;
    // The indices come back slowest axis first: Z, Y, X. Both fives tie; (2, 0, 0) is at storage
    // position 2 and (0, 1, 0) at position 3, so the former is reported.
    EXPECT_EQ(values.FindMaximum(c, b, a), 5);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(values.FindMinimum(c, b, a), -2);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 1);

    // NaN in the very first element would spoil a search that starts from that value, since
    // comparisons with NaN are false.
    values.At(0, 0, 0) = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(values.FindMaximum(c, b, a), 5);

    // The bounds are inclusive pairs for X, Y, Z: X 1 .. 2, Y 1, Z 0 .. 1. The view points into
    // the memory of values without holding its buffer, so values must outlive it.
    const TArray3D<double> sub = values.SubView(1, 2, 1, 1, 0, 1);
    EXPECT_EQ(sub.GetCount(0), 2);
    EXPECT_EQ(sub.GetBuffer(), nullptr);
    EXPECT_EQ(&sub.At(0, 0, 1), &values.At(1, 1, 1));
    EXPECT_EQ(sub.FindMinimum(c, b, a), -2);
    // Indices count from the view's own corner: X 0 here is X 1 in values.
    EXPECT_EQ(a, 0);
    EXPECT_EQ(c, 1);
}

TEST(TArray2DTest, ResizeGivesAFreshDenseBuffer)
{
    TArray2D<double> raster;
    // Resize takes rows before columns, whereas At takes the column first.
    double* first = raster.Resize(2, 3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(raster.GetColumnCount(), 3);
    EXPECT_EQ(raster.GetRowCount(), 2);
    raster.At(2, 1) = 7;
    // Column 2 of row 1 is element 1 * 3 + 2 = 5, the last of the six.
    EXPECT_EQ(first[1 * 3 + 2], 7); // row stride = column count
    raster.Resize(2, 3);
    EXPECT_EQ(raster.GetColumnCount(), 3);
    raster.Release();
    EXPECT_EQ(raster.GetData(), nullptr);
    EXPECT_EQ(raster.GetRowCount(), 0);
}

TEST(TRefBufferTest, SharedViewsKeepTheBufferAlive)
{
    // Declared outside the block so that it outlives the array it is assigned from.
    TArray1D copy;
    {
        const TArray1D lines(std::vector<double>{1, 2, 3});
        EXPECT_EQ(lines.GetBuffer()->GetRefCount(), 1);
        copy = lines;
        EXPECT_EQ(lines.GetBuffer()->GetRefCount(), 2);
        EXPECT_TRUE(lines.IsShared());
    }
    EXPECT_FALSE(copy.IsShared());
    // Reading an element after the first owner has gone shows that the memory itself survived, not
    // just the count.
    EXPECT_EQ(copy[2], 3);
    TArray3D<std::uint8_t> bytes;
    bytes.Allocate(3, 1, 1);
    const TArray3D<std::uint8_t> view = bytes;
    EXPECT_EQ(bytes.GetBuffer()->GetRefCount(), 2);
    bytes.Allocate(3, 1, 1); // a fresh buffer; the view keeps the old one
    EXPECT_EQ(view.GetBuffer()->GetRefCount(), 1);
}

TEST(TRefBufferTest, LargeBlocksComeBackForTheSameSize)
{
    // Empties the store first, as blocks kept from earlier tests in the same process would upset
    // the byte totals below.
    TRefBuffer::ReleaseKeptBlocks();
    constexpr std::int64_t kThreeMiB = (std::int64_t{3} << 20) / 8; // doubles; 4 MiB rounded
    constexpr std::int64_t kFiveMiB = (std::int64_t{5} << 20) / 8;  // 6 MiB rounded

    TRefBuffer* first = TRefBuffer::Create(kThreeMiB);
    double* const block = first->GetData<double>();
    block[kThreeMiB - 1] = 1.5;
    // Drops the only reference. From here on the address in block is only compared, not read
    // through.
    first->Release();

    // Another size does not take it; the same rounded size does.
    TRefBuffer* other = TRefBuffer::Create(kFiveMiB);
    EXPECT_NE(other->GetData<double>(), block);
    TRefBuffer* again = TRefBuffer::Create(kThreeMiB - 100);
    EXPECT_EQ(again->GetData<double>(), block);
    // The count is the one asked for, not the capacity of the larger block that was reused.
    EXPECT_EQ(again->GetCount(), kThreeMiB - 100);
    again->Release();
    other->Release();

    // Both blocks are back in the store: 4 MiB + 6 MiB = 10 MiB, counted in rounded sizes. The
    // second call finds nothing left.
    EXPECT_EQ(TRefBuffer::ReleaseKeptBlocks(), std::size_t{10} << 20);
    EXPECT_EQ(TRefBuffer::ReleaseKeptBlocks(), 0u);

    // Small buffers are not kept.
    TRefBuffer::Create(1000)->Release();
    EXPECT_EQ(TRefBuffer::ReleaseKeptBlocks(), 0u);
}
