// CSolvElem3DDrawContainer: filling from a block tree, the 3-D solids and edges of every
// shape and table row as GL records them, and the 2-D projections painted back to front.
#include "views/model3d/CSolvElem3DDrawContainer.h"

#include "tests/common/gl/GLFeedback.h"
#include "tests/grid/elements/HandMadeElements.h"
#include "tests/platform/gl/GLTestPicture.h"
#include "tests/platform/paint/PaintTestCanvas.h"

#include "views/CDrawContext2D.h"

#include "document/CSorvikDoc.h"

#include "check/CPreprocObj.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/NodeFlags.h"

#include "foundation/CTransform.h"

#include "platform/paint/CDC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace
{

using V3 = std::array<double, 3>;

V3 Sub(const V3& a, const V3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
V3 Cross(const V3& a, const V3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(const V3& a, const V3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
double Length(const V3& a)
{
    return std::sqrt(Dot(a, a));
}

/// Cells 1..4 along x, 1..3 along y and 2..4 along z: a block of unequal sides, so that a
/// normal not divided by the extents would not stand square on a diagonal face.
constexpr int kRange[6] = {1, 4, 1, 3, 2, 4};

/// Makes a cut element of the shape with the cut normal in the block.
CSolvElem& AddCut(CHandMadeElements& made, CSolvElemsContainer& block, CApproxFragmentObj& source,
                  int shape, const double (&n)[3], const int (&range)[6] = kRange)
{
    switch (shape)
    {
    case 2:
        return made.Add<CSolvElemTetrahedron>(block, source, range, nullptr, n);
    case 3:
        return made.Add<CSolvElemPyramid>(block, source, range, nullptr, n);
    case 4:
        return made.Add<CSolvElemHeptahedron>(block, source, range, nullptr, n);
    case 5:
        return made.Add<CSolvElemPrism>(block, source, range, nullptr, n, 0);
    default:
        return made.Add<CSolvElemBaffle>(block, source, range, nullptr, n);
    }
}

class CSolvElem3DDrawContainerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_picture = new CGLTestPicture;
        ASSERT_TRUE(s_picture->Create(16, 16));
    }
    static void TearDownTestSuite()
    {
        delete s_picture;
        s_picture = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_picture->Surface().MakeCurrent()); }

    static CGLTestPicture* s_picture;
    CHandMadeElements m_made;
};
CGLTestPicture* CSolvElem3DDrawContainerTest::s_picture = nullptr;

/// The corners of the kRange block, in feedback coordinates.
std::vector<V3> BlockCorners()
{
    std::vector<V3> corners;
    for (int c = 0; c < 8; ++c)
        corners.push_back({0.1 * kRange[(c & 1) ? 1 : 0], 0.1 * kRange[(c & 2) ? 3 : 2],
                           0.1 * kRange[(c & 4) ? 5 : 4]});
    return corners;
}

int CornerOf(const V3& p)
{
    const std::vector<V3> corners = BlockCorners();
    for (int c = 0; c < 8; ++c)
        if (GLNear(p, corners[static_cast<size_t>(c)]))
            return c;
    return -1;
}

} // namespace

TEST_F(CSolvElem3DDrawContainerTest, EveryRowDrawsTheCornersOfItsBlockWithOutwardNormals)
{
    CApproxFragmentObj& source = m_made.Source(PROPS_SBL, GEOM_PRISM);
    // One element for every row of every table, found by trying cut normals of every sign
    // and every dominant axis.
    std::map<std::pair<int, int>, std::unique_ptr<CSolvElemsContainer>> rows;
    const double values[] = {-3, -1, 0, 1, 2};
    for (int shape = 2; shape <= 6; ++shape)
        for (double x : values)
            for (double y : values)
                for (double z : values)
                {
                    if (x == 0 && y == 0 && z == 0)
                        continue;
                    auto block = std::make_unique<CSolvElemsContainer>();
                    const double n[3] = {x, y, z};
                    TSolvElemDrawRecord record;
                    if (!AddCut(m_made, *block, source, shape, n).FillDrawRecord(record))
                        continue;
                    const int row = shape == 3   ? record.axis * 8 + record.orientation
                                    : shape == 2 ? record.orientation
                                    : shape == 4 ? record.orientation
                                                 : record.axis * 4 + record.orientation;
                    rows.try_emplace({shape, row}, std::move(block));
                }
    const std::map<int, size_t> expectedRows = {{2, 8}, {3, 24}, {4, 8}, {5, 12}, {6, 12}};
    const std::map<int, size_t> expectedCorners = {{2, 4}, {3, 5}, {4, 7}, {5, 6}, {6, 4}};
    for (const auto& [shape, count] : expectedRows)
    {
        size_t found = 0;
        for (const auto& entry : rows)
            found += entry.first.first == shape ? 1 : 0;
        EXPECT_EQ(found, count) << "rows of shape " << shape;
    }

    for (const auto& [key, block] : rows)
    {
        const auto [shape, row] = key;
        SCOPED_TRACE(::testing::Message() << "shape " << shape << " row " << row);
        CSolvElem3DDrawContainer drawing;
        drawing.AddElements(*block, true);
        ASSERT_EQ(drawing.GetRecords().size(), 1u);
        const auto prims = GLRecordFeedback([&] { drawing.Draw3D(0); });
        std::set<int> corners;
        V3 centroid{};
        int polygons = 0;
        int lines = 0;
        for (const TFbPrimitive& p : prims)
        {
            for (const TFbVertex& v : p.vertices)
            {
                const int corner = CornerOf(v.pos);
                ASSERT_GE(corner, 0) << GLText(v.pos);
                if (p.kind == TFbPrimitive::Polygon)
                    corners.insert(corner);
            }
            (p.kind == TFbPrimitive::Polygon ? polygons : lines) += 1;
        }
        EXPECT_EQ(corners.size(), expectedCorners.at(shape));
        EXPECT_GT(lines, 0);
        for (const int corner : corners)
            for (int k = 0; k < 3; ++k)
                centroid[k] += BlockCorners()[static_cast<size_t>(corner)][k] / corners.size();
        for (const TFbPrimitive& p : prims)
        {
            if (p.kind != TFbPrimitive::Polygon)
                continue;
            ASSERT_GE(p.vertices.size(), 3u);
            const V3 face = Cross(Sub(p.vertices[1].pos, p.vertices[0].pos),
                                  Sub(p.vertices[2].pos, p.vertices[0].pos));
            const V3 normal = p.vertices[0].normal;
            // Square on the face...
            EXPECT_NEAR(std::abs(Dot(face, normal)) / (Length(face) * Length(normal)), 1, 1e-3);
            if (shape == 6)
                continue; // a baffle is drawn from both sides
            // ...and pointing away from the middle of the solid.
            V3 middle{};
            for (const TFbVertex& v : p.vertices)
                for (int k = 0; k < 3; ++k)
                    middle[k] += v.pos[k] / p.vertices.size();
            EXPECT_GT(Dot(Sub(middle, centroid), normal), 0) << GLText(middle);
        }
    }
}

TEST_F(CSolvElem3DDrawContainerTest, LookDecidesColourAndPasses)
{
    struct Case
    {
        const char* name;
        bool sunlit;
        std::uint32_t flags;
        bool solids;
    } cases[] = {
        {"plain", false, 0, true},
        {"sunlit", true, 0, true},
        {"wireframe", false, NODE_WIREFRAME, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CApproxFragmentObj& source = m_made.Source(PROPS_SBL, GEOM_BOX);
        source.GetObject()->m_nSunlit = c.sunlit ? 1 : 0;
        source.GetObject()->GetComponent()->SetFlags(c.flags);
        CSolvElemsContainer block;
        m_made.Add<CSolvElemBox>(block, source, kRange, nullptr);
        CSolvElem3DDrawContainer drawing;
        drawing.AddElements(block, true);
        const auto prims = GLRecordFeedback([&] { drawing.Draw3D(0); });
        int polygons = 0;
        int lines = 0;
        for (const TFbPrimitive& p : prims)
        {
            if (p.kind == TFbPrimitive::Polygon)
            {
                ++polygons;
                const auto& color = p.vertices[0].color;
                if (c.sunlit)
                {
                    EXPECT_NEAR(color[0], 250 / 255.0, 1e-3);
                    EXPECT_NEAR(color[1], 159 / 255.0, 1e-3);
                    EXPECT_NEAR(color[2], 69 / 255.0, 1e-3);
                }
            }
            else
            {
                ++lines;
                const float* line = drawing.GetLineColor();
                EXPECT_NEAR(p.vertices[0].color[0], line[0], 1e-3);
            }
        }
        EXPECT_EQ(polygons, c.solids ? 12 : 0); // six quads of two triangles each
        EXPECT_EQ(lines, 12);
    }
}

TEST_F(CSolvElem3DDrawContainerTest, FillTakesSubBlocksFirstAndLeavesDeclinedElementsOut)
{
    CApproxFragmentObj& a = m_made.Source(PROPS_SBL, GEOM_BOX);
    CApproxFragmentObj& b = m_made.Source(PROPS_PLT, GEOM_BOX);
    CSolvElemsContainer root;
    m_made.Add<CSolvElemBox>(root, a, {1, 2, 1, 2, 1, 2}, nullptr);
    // A board cell is drawn by its board, not as an element: it gives no record.
    m_made.Add<CSolvElemBox>(root, a, {5, 6, 1, 2, 1, 2}, nullptr).m_nPcbCell = 1;
    CSolvElemsContainer& child = root.AddChild(std::make_unique<CSolvElemsContainer>());
    m_made.Add<CSolvElemPlate>(child, b, {3, 5, 3, 5, 7, 7}, nullptr, 2);

    CSolvElem3DDrawContainer drawing;
    EXPECT_TRUE(drawing.GetSorted(0).empty());
    drawing.AddElements(root, true);
    ASSERT_EQ(drawing.GetRecords().size(), 2u);
    EXPECT_EQ(drawing.GetRecords()[0]->shape, 1); // the sub-block's plate
    EXPECT_EQ(drawing.GetRecords()[1]->shape, 0);
    // Ascending by the high coordinate of each axis: the plate lies higher along every one.
    for (int axis = 0; axis < 3; ++axis)
    {
        ASSERT_EQ(drawing.GetSorted(axis).size(), 2u);
        EXPECT_EQ(drawing.GetSorted(axis)[0]->shape, 0) << axis;
    }
    // Without the clear flag the records are appended and the orders stay as they were.
    drawing.AddElements(child, false);
    EXPECT_EQ(drawing.GetRecords().size(), 3u);
    EXPECT_EQ(drawing.GetSorted(2).size(), 2u);
    // Filling again replaces everything.
    drawing.AddElements(child, true);
    EXPECT_EQ(drawing.GetRecords().size(), 1u);
    EXPECT_EQ(drawing.GetSorted(2).size(), 1u);
}

namespace
{

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

/// The brushes and pens a 2-D view hands over: red for the solid kind, blue for plates, the
/// null brush for every other kind.
struct TKindTools
{
    CBrush red{kRed};
    CBrush blue{kBlue};
    CBrush* nullBrush = static_cast<CBrush*>(CGdiObject::GetStock(NULL_BRUSH));
    CPen* nullPen = static_cast<CPen*>(CGdiObject::GetStock(NULL_PEN));
    CPen* blackPen = static_cast<CPen*>(CGdiObject::GetStock(BLACK_PEN));
    CBrush* brushes[29];
    CPen* pens[29];

    TKindTools()
    {
        for (int kind = 0; kind < 29; ++kind)
        {
            brushes[kind] = nullBrush;
            pens[kind] = blackPen;
        }
        brushes[PROPS_SBL] = &red;
        brushes[PROPS_PLT] = &blue;
    }
};

/// A 101 x 101 picture of the grid's 0..0.9 cube seen through the view transform.
struct TView2D
{
    PaintTestCanvas canvas{101, 101};
    CDrawContext2D ctx;

    explicit TView2D(const CTransform& view)
    {
        TBox3D world;
        view.TransformBox(TBox3D({0, 0, 0}, {0.9, 0.9, 0.9}), world);
        ctx.SetDeviceRect(CRect(0, 0, 101, 101));
        ctx.SetWorldBox(TBox2D({world.min.x, world.min.y}, {world.max.x, world.max.y}));
        ctx.hdc = &canvas.dc();
    }
};

/// The six views: the model's z, x and y each toward and away from the viewer.
std::vector<CTransform> SixViews()
{
    std::vector<CTransform> views;
    const int turns[6][2] = {{0, 0}, {0, 2}, {1, 1}, {1, 3}, {0, 1}, {0, 3}};
    for (const auto& t : turns)
    {
        CTransform view;
        view.RotateQuarterTurns(t[0], t[1]);
        views.push_back(view);
    }
    return views;
}

} // namespace

TEST_F(CSolvElem3DDrawContainerTest, Draw2DPaintsTheNearerBlockOverTheFartherInAllSixViews)
{
    // Two cubes overlapping in every projection, one higher than the other along every axis.
    CApproxFragmentObj& low = m_made.Source(PROPS_SBL, GEOM_BOX);
    CApproxFragmentObj& high = m_made.Source(PROPS_PLT, GEOM_BOX);
    CSolvElemsContainer block;
    m_made.Add<CSolvElemBox>(block, low, {1, 4, 1, 4, 1, 4}, nullptr);
    m_made.Add<CSolvElemBox>(block, high, {3, 6, 3, 6, 3, 6}, nullptr);
    CSolvElem3DDrawContainer drawing;
    drawing.AddElements(block, true);
    TKindTools tools;
    for (const CTransform& view : SixViews())
    {
        TView2D picture(view);
        drawing.Draw2D(picture.ctx, tools.brushes, tools.pens, tools.nullPen, tools.nullBrush,
                       view);
        TBox3D lowBox;
        TBox3D highBox;
        view.TransformBox(TBox3D({0.1, 0.1, 0.1}, {0.4, 0.4, 0.4}), lowBox);
        view.TransformBox(TBox3D({0.3, 0.3, 0.3}, {0.6, 0.6, 0.6}), highBox);
        const bool highNearer = highBox.max.z > lowBox.max.z;
        SCOPED_TRACE(::testing::Message()
                     << "view with depth z " << highBox.max.z << " / " << lowBox.max.z);
        // The middle of the overlap, 0.35 on the two axes across the view.
        const TPoint3D probe = view.TransformPoint({0.35, 0.35, 0.35});
        EXPECT_EQ(picture.canvas.At(picture.ctx.ToDeviceX(probe.x), picture.ctx.ToDeviceY(probe.y)),
                  highNearer ? kBlue : kRed)
            << picture.canvas.Dump(kRed);
    }
}

TEST_F(CSolvElem3DDrawContainerTest, CutShapesProjectAlongAndAcrossTheirAxis)
{
    CApproxFragmentObj& source = m_made.Source(PROPS_SBL, GEOM_PRISM);
    const double prismZ[3] = {-1, 1, 0}; // a prism along z
    const double baffleZ[3] = {1, -1, 0};
    const int range[6] = {2, 7, 2, 7, 2, 7};
    struct Case
    {
        const char* name;
        int shape;
        const double (&normal)[3];
        int view;     // index into SixViews: 0 along z, 2 along x
        double share; // painted share of the block's rectangle
    } cases[] = {
        {"prism along its axis: a triangle", 5, prismZ, 0, 0.5},
        {"prism across: the block's rectangle", 5, prismZ, 2, 1.0},
        {"baffle along its axis: a segment", 6, baffleZ, 0, 0.0},
        {"baffle across: the block's rectangle", 6, baffleZ, 2, 1.0},
    };
    TKindTools tools;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSolvElemsContainer block;
        AddCut(m_made, block, source, c.shape, c.normal, range);
        CSolvElem3DDrawContainer drawing;
        drawing.AddElements(block, true);
        const CTransform view = SixViews()[static_cast<size_t>(c.view)];
        TView2D picture(view);
        drawing.Draw2D(picture.ctx, tools.brushes, tools.pens, tools.blackPen, tools.nullBrush,
                       view);
        const int side = picture.ctx.ToDeviceX(0.7) - picture.ctx.ToDeviceX(0.2);
        const int painted = 101 * 101 - picture.canvas.Count(kWhite);
        EXPECT_NEAR(painted / double(side * side), c.share, 0.1) << picture.canvas.Dump(kRed);
        if (c.shape == 6 && c.view == 0)
        {
            // The segment: the diagonal of the block's square, one pixel wide.
            EXPECT_EQ(picture.canvas.Count(kRed), 0);
            EXPECT_NEAR(painted, side, 2);
        }
    }
}

TEST_F(CSolvElem3DDrawContainerTest, WireframeAndUnfilledKindsAreOutlinedInTheirKindsPen)
{
    CApproxFragmentObj& wire = m_made.Source(PROPS_SBL, GEOM_BOX);
    wire.GetObject()->GetComponent()->SetFlags(NODE_WIREFRAME);
    CApproxFragmentObj& unfilled = m_made.Source(PROPS_SBL, GEOM_BOX);
    CSolvElemsContainer block;
    m_made.Add<CSolvElemBox>(block, wire, {1, 4, 1, 4, 1, 4}, nullptr);
    m_made.Add<CSolvElemBox>(block, unfilled, {5, 8, 5, 8, 1, 4}, nullptr);
    CSolvElem3DDrawContainer drawing;
    drawing.AddElements(block, true);
    TKindTools tools;
    CPen green(PS_SOLID, 0, RGB(0, 255, 0));
    tools.pens[PROPS_SBL] = &green;
    // The second element's kind shows as filled, so only the wireframe one is outlined.
    TView2D picture(CTransform{});
    drawing.Draw2D(picture.ctx, tools.brushes, tools.pens, tools.nullPen, tools.nullBrush,
                   CTransform{});
    EXPECT_EQ(picture.canvas.At(picture.ctx.ToDeviceX(0.25), picture.ctx.ToDeviceY(0.25)), kWhite);
    EXPECT_EQ(picture.canvas.At(picture.ctx.ToDeviceX(0.1), picture.ctx.ToDeviceY(0.25)),
              RGB(0, 255, 0));
    EXPECT_EQ(picture.canvas.At(picture.ctx.ToDeviceX(0.65), picture.ctx.ToDeviceY(0.65)), kRed);
    // A kind without fill is outlined in its pen too.
    tools.brushes[PROPS_SBL] = tools.nullBrush;
    TView2D outlined(CTransform{});
    drawing.Draw2D(outlined.ctx, tools.brushes, tools.pens, tools.nullPen, tools.nullBrush,
                   CTransform{});
    EXPECT_EQ(outlined.canvas.Count(kRed), 0);
    EXPECT_EQ(outlined.canvas.At(outlined.ctx.ToDeviceX(0.65), outlined.ctx.ToDeviceY(0.65)),
              kWhite);
    EXPECT_EQ(outlined.canvas.At(outlined.ctx.ToDeviceX(0.5), outlined.ctx.ToDeviceY(0.65)),
              RGB(0, 255, 0));
}

TEST_F(CSolvElem3DDrawContainerTest, DocumentMakesTheDrawingAndRefillsItOnlyWhileCellsAreShown)
{
    CSorvikDoc doc;
    auto* drawing = dynamic_cast<CSolvElem3DDrawContainer*>(doc.GetSolverElementDrawing());
    ASSERT_NE(drawing, nullptr);
    CApproxFragmentObj& source = m_made.Source(PROPS_SBL, GEOM_BOX);
    CSolvElemsContainer block;
    m_made.Add<CSolvElemBox>(block, source, kRange, nullptr);
    drawing->AddElements(block, true);
    // Hidden cells: the drawing is left as it is.
    doc.RefreshSolverElementDrawing();
    EXPECT_EQ(drawing->GetRecords().size(), 1u);
    // Switched on, it is filled from the grid part's elements; a program whose grid part has
    // none leaves nothing stale behind.
    doc.SetShowGridCells(true);
    EXPECT_TRUE(doc.IsShowGridCells());
    EXPECT_TRUE(drawing->GetRecords().empty());
    EXPECT_TRUE(drawing->GetSorted(2).empty());
}

TEST_F(CSolvElem3DDrawContainerTest, Draw3DDrawsEveryBoxEdgeOnceBesideTheCutShapesEdges)
{
    // Cells of two kinds side by side, a wireframe cell, a cell that spans two of its
    // neighbours (its edges overlap theirs without being equal) and a cut shape apart.
    CApproxFragmentObj& solid = m_made.Source(PROPS_SBL, GEOM_BOX);
    CApproxFragmentObj& plate = m_made.Source(PROPS_PLT, GEOM_BOX);
    CApproxFragmentObj& wire = m_made.Source(PROPS_SBL, GEOM_BOX);
    wire.GetObject()->GetComponent()->SetFlags(NODE_WIREFRAME);
    CApproxFragmentObj& cut = m_made.Source(PROPS_SBL, GEOM_PRISM);
    CSolvElemsContainer block;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i)
        {
            const int range[6] = {i, i + 1, j, j + 1, 0, 1};
            m_made.Add<CSolvElemBox>(block, i == 2 ? plate : solid, range, nullptr);
        }
    m_made.Add<CSolvElemBox>(block, wire, {0, 1, 0, 1, 1, 2}, nullptr);
    m_made.Add<CSolvElemBox>(block, solid, {1, 3, 0, 1, 1, 2}, nullptr);
    const double n[3] = {1, 1, 0};
    AddCut(m_made, block, cut, 5, n, {3, 4, 2, 3, 1, 2});

    CSolvElem3DDrawContainer drawing;
    drawing.AddElements(block, true);
    using TEnd = std::array<long, 3>;
    using TSegment = std::pair<TEnd, TEnd>;
    // Positions in thousandths, so that the ends of a line compare exactly.
    const auto end = [](const V3& p) {
        return TEnd{std::lround(p[0] * 1000), std::lround(p[1] * 1000), std::lround(p[2] * 1000)};
    };
    std::set<TSegment> boxEdges;
    int cutShapes = 0;
    for (const auto& record : drawing.GetRecords())
    {
        if (record->shape != 0 && record->shape != 1)
        {
            ++cutShapes;
            continue;
        }
        const double* c = record->coords;
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 4; ++side)
            {
                V3 a{}, b{};
                for (int k = 0, bit = 0; k < 3; ++k)
                {
                    a[k] = k == axis ? c[2 * k] : c[2 * k + ((side >> bit) & 1)];
                    b[k] = k == axis ? c[2 * k + 1] : c[2 * k + ((side >> bit) & 1)];
                    bit += k == axis ? 0 : 1;
                }
                boxEdges.insert({end(a), end(b)});
            }
    }
    ASSERT_EQ(cutShapes, 1);

    std::map<TSegment, int> drawn;
    int lines = 0;
    for (const TFbPrimitive& p : GLRecordFeedback([&] { drawing.Draw3D(0); }))
        if (p.kind == TFbPrimitive::Line)
        {
            ++lines;
            ++drawn[{end(p.vertices[0].pos), end(p.vertices[1].pos)}];
        }
    for (const TSegment& edge : boxEdges)
        EXPECT_EQ(drawn[edge], 1) << "an edge lost or drawn twice";
    // The lines left are the prism's, as many as it draws alone.
    CSolvElemsContainer alone;
    AddCut(m_made, alone, cut, 5, n, {3, 4, 2, 3, 1, 2});
    CSolvElem3DDrawContainer prism;
    prism.AddElements(alone, true);
    const auto prismLines = GLRecordFeedback([&] { prism.Draw3D(0); });
    const auto prismLineCount =
        std::count_if(prismLines.begin(), prismLines.end(),
                      [](const TFbPrimitive& p) { return p.kind == TFbPrimitive::Line; });
    EXPECT_GT(prismLineCount, 0);
    EXPECT_EQ(lines, static_cast<int>(boxEdges.size() + prismLineCount));

    // A second fill replaces the edges with the new block's.
    CSolvElemsContainer one;
    m_made.Add<CSolvElemBox>(one, solid, {0, 1, 0, 1, 0, 1}, nullptr);
    drawing.AddElements(one, true);
    int after = 0;
    for (const TFbPrimitive& p : GLRecordFeedback([&] { drawing.Draw3D(0); }))
        after += p.kind == TFbPrimitive::Line ? 1 : 0;
    EXPECT_EQ(after, 12);
}
