// Tests of a section's extremes and of its information area (area, means and flux of a
// rectangle on the plane) on fields of our own.
#include "viewer/fields/CPlotSection.h"

#include "SectionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace
{

class CPlotSectionStatisticsTest : public ::testing::Test
{
protected:
    /// The Z section at z = 3: root u 0 1 3 6, v 0 2 3; child u 1 2 3 4.5 6, v 0 1 2.
    std::unique_ptr<CPlotSection> Cut(double position = 3.0)
    {
        return MakeSection(source, 0, position);
    }
    void FillScalar(const std::function<double(const TPoint3D&)>& f)
    {
        FillBlockWith(source.m_fields->GetOrCreateField(&source.m_temperature)->GetRootBlock(),
                      f);
    }

    TSectionSource source;
};

/// A piece of our own: `rows` x `columns` nodes with the given values (row by row, from v
/// low), on a grid whose lines are 0, 1, 2, ...
struct THandPiece
{
    THandPiece(int columns, int rows, std::initializer_list<double> values)
    {
        std::vector<double> u;
        std::vector<double> v;
        for (int i = 0; i < columns; ++i)
            u.push_back(i);
        for (int j = 0; j < rows; ++j)
            v.push_back(j);
        grid = std::make_unique<CGrid>();
        EXPECT_TRUE(grid->SetAxis(0, TArray1D(u)));
        EXPECT_TRUE(grid->SetAxis(1, TArray1D(v)));
        EXPECT_TRUE(grid->SetAxis(2, TArray1D(std::vector<double>{0.0, 1.0})));
        piece.m_grid = grid.get();
        piece.m_scalar.Resize(rows, columns);
        auto it = values.begin();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                piece.m_scalar.At(c, r) = *it++;
    }
    std::unique_ptr<CGrid> grid;
    CSectionPiece piece;
};

TEST_F(CPlotSectionStatisticsTest, ExtremaAndTheirPlacesOnFieldsOfOurOwn)
{
    struct Case
    {
        const char* name;
        std::function<double(const TPoint3D&)> field;
        double min;
        double minU, minV;
        double max;
        double maxU, maxV;
    };
    const Case cases[] = {
        // 16 + 2u + 3v on the plane: the ends of the box, both on the root.
        {"linear", LinearField, 16.0, 0.0, 0.0, 37.0, 6.0, 3.0},
        // Every node ties: the child is searched first and keeps its first node.
        {"constant", [](const TPoint3D&) { return 4.0; }, 4.0, 1.0, 0.0, 4.0, 1.0, 0.0},
        // A node only the child has holds the lowest value.
        {"child minimum",
         [](const TPoint3D& p) { return p.x == 4.5 && p.y == 1.0 ? -10.0 : p.x; }, -10.0, 4.5,
         1.0, 6.0, 6.0, 0.0},
        // The same low value in the child and at a root node outside it: the child's.
        {"tie with the parent",
         [](const TPoint3D& p)
         { return (p.x == 4.5 && p.y == 1.0) || (p.x == 0.0 && p.y == 3.0) ? -10.0 : 1.0; },
         -10.0, 4.5, 1.0, 1.0, 1.0, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FillScalar(c.field);
        auto section = Cut();
        EXPECT_FALSE(section->IsExtremaCacheValid());
        ASSERT_TRUE(section->EnsureExtrema());
        EXPECT_TRUE(section->IsExtremaCacheValid());
        EXPECT_NEAR(section->GetMinValue(), c.min, 1e-12);
        EXPECT_NEAR(section->GetMaxValue(), c.max, 1e-12);
        double uv[2];
        ASSERT_TRUE(section->GetMinLocation(uv));
        EXPECT_EQ(uv[0], c.minU);
        EXPECT_EQ(uv[1], c.minV);
        ASSERT_TRUE(section->GetMaxLocation(uv));
        EXPECT_EQ(uv[0], c.maxU);
        EXPECT_EQ(uv[1], c.maxV);
    }
}

TEST_F(CPlotSectionStatisticsTest, ResamplingRefreshesTheExtremaAndNoScalarHasNone)
{
    auto section = Cut();
    ASSERT_TRUE(section->EnsureExtrema());
    EXPECT_EQ(section->GetMaxValue(), 37.0);
    FillScalar([](const TPoint3D& p) { return -p.x; });
    section->RefreshValues();
    ASSERT_TRUE(section->EnsureExtrema());
    EXPECT_EQ(section->GetMaxValue(), 0.0);
    EXPECT_EQ(section->GetMinValue(), -6.0);

    section->SetScalarVariable(nullptr, true);
    EXPECT_FALSE(section->EnsureExtrema());
    double uv[2] = {7.0, 7.0};
    EXPECT_FALSE(section->GetMinLocation(uv));
    EXPECT_FALSE(section->GetMaxLocation(uv));
    EXPECT_EQ(uv[0], 7.0);
}

TEST(CSectionPieceExtremaTest, InvalidNodesAndNodesUnderChildrenDoNotCount)
{
    // 4 x 4 nodes; a child over the index box 0..3 x 0..3 hides the four inner nodes (the
    // outline stays the parent's); an invalid node hides the corner -50.
    THandPiece parent(4, 4, {-50, 3, 3, 3,   //
                             3, -99, 99, 3,  //
                             3, -99, 99, 3,  //
                             3, 3, 2, 60});
    THandPiece child(2, 2, {5, 6, 7, 8});
    child.piece.m_indexBox[0] = 0;
    child.piece.m_indexBox[1] = 0;
    child.piece.m_indexBox[2] = 3;
    child.piece.m_indexBox[3] = 3;
    parent.piece.m_validity = std::make_unique<TArray2D<std::uint8_t>>();
    parent.piece.m_validity->Resize(4, 4);
    parent.piece.m_validity->Fill(1);
    parent.piece.m_validity->At(0, 0) = 0;
    // The child is owned by the piece tree only for the search.
    parent.piece.m_children.emplace_back(&child.piece);

    const CSectionPiece* minPiece = nullptr;
    const CSectionPiece* maxPiece = nullptr;
    int minC = -1, minR = -1, maxC = -1, maxR = -1;
    double minV = 0.0, maxV = 0.0;
    CSectionPiece::FindExtrema(parent.piece, minPiece, minC, minR, minV, maxPiece, maxC, maxR,
                               maxV);
    (void)parent.piece.m_children.back().release();
    EXPECT_EQ(minV, 2.0);
    EXPECT_EQ(minPiece, &parent.piece);
    EXPECT_EQ(minC, 2);
    EXPECT_EQ(minR, 3);
    EXPECT_EQ(maxV, 60.0);
    EXPECT_EQ(maxPiece, &parent.piece);

    // Every node invalid and no child: nothing found.
    THandPiece lonely(2, 2, {1, 2, 3, 4});
    lonely.piece.m_validity = std::make_unique<TArray2D<std::uint8_t>>();
    lonely.piece.m_validity->Resize(2, 2);
    lonely.piece.m_validity->Fill(0);
    CSectionPiece::FindExtrema(lonely.piece, minPiece, minC, minR, minV, maxPiece, maxC, maxR,
                               maxV);
    EXPECT_EQ(minV, DBL_MAX);
    EXPECT_EQ(maxV, -DBL_MAX);
}

TEST(TArray2DTest, FindExtremesKeepTheFirstInRowOrderAndSkipNaN)
{
    TArray2D<double> a;
    a.Resize(2, 3);
    const double values[6] = {NAN, 5, 1, 1, 5, -0.0};
    for (int i = 0; i < 6; ++i)
        a.At(i % 3, i / 3) = values[i];
    int c = -1, r = -1;
    EXPECT_EQ(a.FindMinimum(c, r), 0.0);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(a.FindMaximum(c, r), 5.0);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 0);
}

TEST(TArray2DTest, InterpolateEdgesReadsTheValuesBeforeEitherEdgeMoved)
{
    // One cell wide and high: left and right (bottom and top) edges share their neighbours.
    TArray2D<double> a;
    a.Resize(2, 2);
    a.At(0, 0) = 0;
    a.At(1, 0) = 10;
    a.At(0, 1) = 100;
    a.At(1, 1) = 110;
    a.InterpolateEdges(true, true, true, true, 0.25, 0.75, 0.5, 0.5);
    // Rows first: 2.5 and 7.5, 102.5 and 107.5; then both rows move to their middle.
    EXPECT_DOUBLE_EQ(a.At(0, 0), 52.5);
    EXPECT_DOUBLE_EQ(a.At(1, 0), 57.5);
    EXPECT_DOUBLE_EQ(a.At(0, 1), 52.5);
    EXPECT_DOUBLE_EQ(a.At(1, 1), 57.5);
}

/// The mean of the section's scalar over a rectangle, by the midpoint rule on ValueAt.
double NumericMean(const CPlotSection& section, double u0, double v0, double u1, double v1)
{
    const int n = 400;
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            double s = 0.0;
            section.ValueAt(u0 + (i + 0.5) * (u1 - u0) / n, v0 + (j + 0.5) * (v1 - v0) / n, &s,
                            nullptr, nullptr);
            sum += s;
        }
    return sum / (n * n);
}

TEST_F(CPlotSectionStatisticsTest, InformationAreaTotalsMatchTheFieldOverTheRectangle)
{
    // Not bilinear: every cut and every edge interpolation shows. The flux is the vector's Z
    // component (3 on the plane) over the area.
    FillScalar([](const TPoint3D& p) { return p.x * p.x + 2.0 * p.y * p.y + p.x * p.y; });
    auto section = Cut();
    struct Case
    {
        const char* name;
        double a[2];
        double b[2];
    };
    const Case cases[] = {
        {"whole section", {0, 0}, {6, 3}},
        {"partial, across the child", {0.5, 0.4}, {4.2, 2.5}},
        {"inside the child", {1.3, 0.2}, {5.1, 1.7}},
        {"reversed corners", {4.2, 2.5}, {0.5, 0.4}},
        {"edges on grid lines", {1, 1}, {4.5, 2}},
        {"on the child's outline", {3, 2}, {6, 3}},
        {"one cell wide", {3.2, 0.1}, {3.7, 0.3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        section->SetInfoArea(c.a, c.b, false);
        const double u0 = std::min(c.a[0], c.b[0]), u1 = std::max(c.a[0], c.b[0]);
        const double v0 = std::min(c.a[1], c.b[1]), v1 = std::max(c.a[1], c.b[1]);
        ASSERT_TRUE(section->IsInfoAreaActive());
        EXPECT_EQ(section->GetInfoCorner(0)[0], u0);
        EXPECT_EQ(section->GetInfoCorner(1)[1], v1);
        const double area = (u1 - u0) * (v1 - v0);
        EXPECT_NEAR(section->GetInfoArea(), area, 1e-12);
        EXPECT_NEAR(section->GetInfoMeanScalar(), NumericMean(*section, u0, v0, u1, v1),
                    2e-4 * std::max(1.0, section->GetInfoMeanScalar()));
        EXPECT_NEAR(section->GetInfoFlux(), 3.0 * area, 1e-9);
        EXPECT_NEAR(section->GetInfoMeanNormal(), 3.0, 1e-9);
    }
}

TEST_F(CPlotSectionStatisticsTest, InPlaneVectorMeansFollowTheSectionsAxes)
{
    // V = (x, y, z) is linear, so its mean over a rectangle is the component at the centre:
    // along u the middle of u0 .. u1, along v the middle of v0 .. v1, along the normal the
    // plane's position. Every plane cuts the child, and the rectangle is not square, so a
    // component taken from the wrong axis shows.
    struct Case
    {
        const char* name;
        int normal;
        double position;
        double a[2];
        double b[2];
    };
    const Case cases[] = {
        {"normal Z: u x, v y", 0, 3.0, {0.5, 0.4}, {4.2, 2.5}},
        {"normal Y: u x, v z", 1, 1.0, {0.5, 2.5}, {5.5, 3.5}},
        {"normal X: u z, v y", 2, 2.0, {1.5, 0.25}, {3.75, 2.75}},
        {"reversed corners", 0, 3.0, {4.2, 2.5}, {0.5, 0.4}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto section = MakeSection(source, c.normal, c.position);
        section->SetInfoArea(c.a, c.b, false);
        ASSERT_TRUE(section->IsInfoAreaActive());
        EXPECT_NEAR(section->GetInfoMeanInPlane(0), 0.5 * (c.a[0] + c.b[0]), 1e-9);
        EXPECT_NEAR(section->GetInfoMeanInPlane(1), 0.5 * (c.a[1] + c.b[1]), 1e-9);
        EXPECT_NEAR(section->GetInfoMeanNormal(), c.position, 1e-9);
    }
    // Without a vector, or outside the section, the means are 0.
    auto section = Cut();
    const double far[2][2] = {{10, 10}, {12, 12}};
    section->SetInfoArea(far[0], far[1], false);
    EXPECT_EQ(section->GetInfoMeanInPlane(0), 0.0);
    EXPECT_EQ(section->GetInfoMeanInPlane(1), 0.0);
    section->SetVectorVariable(nullptr, true);
    const double a[2] = {0, 0};
    const double b[2] = {6, 3};
    section->SetInfoArea(a, b, false);
    EXPECT_EQ(section->GetInfoMeanInPlane(0), 0.0);
    EXPECT_EQ(section->GetInfoMeanInPlane(1), 0.0);
}

TEST_F(CPlotSectionStatisticsTest, AnEdgeOnAGridLineReadsThatLine)
{
    // Values only at the root line u = 3 (v 2 .. 3, outside the child): an area from 0 to 3
    // holds the triangle under that line and nothing of the cell beyond it.
    FillScalar([](const TPoint3D& p) { return p.x == 3.0 ? 6.0 : 0.0; });
    auto section = Cut();
    const double a[2] = {0, 2};
    const double b[2] = {3, 3};
    section->SetInfoArea(a, b, false);
    // Cell 1 .. 3 is a ramp from 0 to 6 over 2: integral 6 over height 1.
    EXPECT_NEAR(section->GetInfoMeanScalar() * section->GetInfoArea(), 6.0, 1e-12);
    const double c[2] = {3, 2};
    const double d[2] = {6, 3};
    section->SetInfoArea(c, d, false);
    EXPECT_NEAR(section->GetInfoMeanScalar() * section->GetInfoArea(), 9.0, 1e-12);
}

TEST_F(CPlotSectionStatisticsTest, FlatOutsideAndVectorlessAreasHoldNothing)
{
    auto section = Cut();
    struct Case
    {
        const char* name;
        double a[2];
        double b[2];
    };
    const Case cases[] = {
        {"flat", {2, 0.5}, {2, 2.5}},
        {"outside", {10, 10}, {12, 12}},
        {"outside below", {-5, -5}, {-1, -2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        section->SetInfoArea(c.a, c.b, false);
        EXPECT_EQ(section->GetInfoArea(), 0.0);
        EXPECT_EQ(section->GetInfoMeanScalar(), 0.0);
        EXPECT_EQ(section->GetInfoMeanNormal(), 0.0);
        EXPECT_EQ(section->GetInfoFlux(), 0.0);
    }
    section->SetVectorVariable(nullptr, true);
    const double a[2] = {0, 0};
    const double b[2] = {6, 3};
    section->SetInfoArea(a, b, false);
    EXPECT_EQ(section->GetInfoFlux(), 0.0);
    EXPECT_EQ(section->GetInfoMeanNormal(), 0.0);
    EXPECT_NEAR(section->GetInfoMeanScalar(), 26.5, 1e-12);
}

TEST_F(CPlotSectionStatisticsTest, SnappingCoversTheDrawnRectangle)
{
    auto section = Cut();
    struct Case
    {
        const char* name;
        double a[2];
        double b[2];
        double corner0[2];
        double corner1[2];
    };
    const Case cases[] = {
        // Root lines u 0 1 3 6, v 0 2 3; the child's u 1 2 3 4.5 6, v 0 1 2.
        {"on the root", {0.5, 2.2}, {5.0, 2.7}, {0, 2}, {6, 3}},
        {"reversed", {5.0, 2.7}, {0.5, 2.2}, {0, 2}, {6, 3}},
        {"inside the child", {1.5, 0.5}, {4.0, 1.5}, {1, 0}, {4.5, 2}},
        {"on lines", {2, 1}, {4.5, 2}, {2, 1}, {4.5, 2}},
        {"outside every line", {-4, -1}, {9, 8}, {0, 0}, {6, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        section->SetInfoArea(c.a, c.b, true);
        EXPECT_EQ(section->GetInfoCorner(0)[0], c.corner0[0]);
        EXPECT_EQ(section->GetInfoCorner(0)[1], c.corner0[1]);
        EXPECT_EQ(section->GetInfoCorner(1)[0], c.corner1[0]);
        EXPECT_EQ(section->GetInfoCorner(1)[1], c.corner1[1]);
    }
}

TEST_F(CPlotSectionStatisticsTest, DefaultAreaHintsAndRebuilds)
{
    auto section = Cut();
    source.m_hints.clear();
    section->ShowInfoArea(false);
    EXPECT_FALSE(section->IsInfoAreaActive());
    EXPECT_TRUE(source.m_hints.empty());

    section->ShowInfoArea(true);
    ASSERT_TRUE(section->IsInfoAreaActive());
    EXPECT_TRUE(section->GetInfoAreaRequest());
    EXPECT_NEAR(section->GetInfoCorner(0)[0], 0.6, 1e-12);
    EXPECT_NEAR(section->GetInfoCorner(0)[1], 0.3, 1e-12);
    EXPECT_NEAR(section->GetInfoCorner(1)[0], 5.4, 1e-12);
    EXPECT_NEAR(section->GetInfoCorner(1)[1], 2.7, 1e-12);
    // 16 + 2u + 3v at the centre (3, 1.5) of the area.
    EXPECT_NEAR(section->GetInfoMeanScalar(), 26.5, 1e-9);
    ASSERT_EQ(source.m_hints.size(), 1u);
    EXPECT_EQ(source.m_hints[0], 0x2000u);

    // An active area stays where it is.
    const double a[2] = {1, 1};
    const double b[2] = {2, 2};
    section->SetInfoArea(a, b, false);
    section->ShowInfoArea(true);
    EXPECT_EQ(section->GetInfoCorner(0)[0], 1.0);

    // A new position recomputes the totals: the flux follows z.
    section->SetPosition(1.0, true);
    EXPECT_NEAR(section->GetInfoFlux(), 1.0, 1e-12);
    section->HideInfoArea();
    EXPECT_FALSE(section->IsInfoAreaActive());
    EXPECT_EQ(source.m_hints.back(), 0x2000u);
}

} // namespace
