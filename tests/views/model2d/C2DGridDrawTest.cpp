// The grid drawing of the 2-D views on a memory DC: which lines each pass draws in which pen,
// the grids' frames, the clip that keeps a grid's lines out of the object grids inside it, the
// selected line's mark, and the hit tests on lines, cells and object grids.
#include "views/model2d/C2DGridDraw.h"

#include "views/CDrawContext2D.h"

#include "tests/grid/GridTreeTestSupport.h"

#include "grid/CGridAndElements.h"
#include "grid/edit/CGridUi.h"
#include "grid/lines/CObjectGrid.h"
#include "grid/lines/CSolverGrid.h"

#include "common/looks/IColorLookupTable.h"
#include "document/CSorvikDoc.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/CTransform.h"

#include "platform/window/CHeadlessHost.h"

#include "tests/platform/paint/PaintTestCanvas.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr COLORREF kSelectedColor = RGB(255, 0, 0);
constexpr COLORREF kGridColor = RGB(0, 0, 255);
constexpr COLORREF kEditableColor = RGB(0, 128, 0);
constexpr COLORREF kFixedColor = RGB(200, 200, 200);
constexpr COLORREF kCurrentFrameColor = RGB(255, 0, 255);
constexpr COLORREF kOtherFrameColor = RGB(0, 255, 255);

class CTestColors : public IColorLookupTable
{
public:
    COLORREF GetColor(int id) const override
    {
        switch (id)
        {
        case 5:
            return kSelectedColor;
        case 7:
            return kGridColor;
        case 8:
            return kEditableColor;
        case 16:
            return kCurrentFrameColor;
        case 17:
            return kOtherFrameColor;
        default:
            return RGB(1, 2, 3);
        }
    }
};

/// A new 1 m model in grid mode, its main grid manual. The front view (model X to the right,
/// Y up) shows the model's 1 m square on device pixels 10 to 110 of a 121-pixel canvas.
class C2DGridDrawTest : public testing::Test
{
protected:
    C2DGridDrawTest()
    {
        doc.InitNewDocument();
        ctx.hdc = &canvas.dc();
        ctx.SetDeviceRect(CRect(10, 10, 111, 111));
        ctx.SetWorldBox(TBox2D({0, 0}, {1, 1}));
    }

    /// Clears the main grid and gives its X axis the lines at the coordinates, of the kinds.
    CSolverGrid* ManualGrid(std::initializer_list<std::pair<double, int>> lines)
    {
        ui = dynamic_cast<CGridUi*>(doc.GetGridUi());
        if (!ui || !doc.SetDocumentMode(kModeGrid))
            return nullptr;
        ui->OnCmdMsg(CGridUi::ID_GRID_CLEAR, CN_COMMAND, nullptr, nullptr);
        CSolverGrid* grid = ui->GetGrids();
        for (const auto& [x, kind] : lines)
            (void)grid->GetAxis(0).Insert(MakeLine(kind, x), 1e-9, false);
        grid->GetAxis(0).Renumber();
        return grid;
    }

    static std::unique_ptr<CGridNode> MakeLine(int kind, double x)
    {
        switch (kind)
        {
        case GRID_NODE_FIXED:
            return std::make_unique<CFixedGridNode>(x);
        case GRID_NODE_FIXED_ZONE:
            return std::make_unique<CFixedZoneGridNode>(x);
        default:
            return std::make_unique<CEditableGridNode>(x);
        }
    }

    void Paint(bool secondPass, bool hideSelectedLine = false)
    {
        canvas.dc().FillSolidRect(0, 0, 121, 121, RGB(255, 255, 255));
        draw.Draw(ctx, secondPass, hideSelectedLine);
    }

    /// Inside the main grid's frame.
    static CRect Interior() { return CRect(13, 13, 108, 108); }

    CHeadlessHost host;
    CGridFactoryScope grids;
    CPreprocModelDataFactory preprocFactory;
    TScopedRegistration<const IPreprocModelDataFactory> preproc{preprocFactory};
    CTestColors colors;
    TScopedRegistration<const IColorLookupTable> colorRegistration{colors};
    CSorvikDoc doc;
    CGridUi* ui = nullptr;
    CTransform front;
    PaintTestCanvas canvas{121, 121};
    CDrawContext2D ctx;
    C2DGridDraw draw{&doc, &front};
};

TEST_F(C2DGridDrawTest, TheTopGridDrawsItsKindsInTwoPassesInsideItsFrame)
{
    ASSERT_NE(ManualGrid({{0.2, GRID_NODE_FIXED_ZONE},
                          {0.4, GRID_NODE_FIXED},
                          {0.6, GRID_NODE_EDITABLE},
                          {0.8, GRID_NODE_EDITABLE}}),
              nullptr);
    const int rows = Interior().Height();

    Paint(false);
    ASSERT_EQ(draw.GetGrids().size(), 1u);
    EXPECT_EQ(canvas.Count(kGridColor, Interior()), rows) << "the fixed-zone line";
    EXPECT_EQ(canvas.Count(kFixedColor, Interior()), rows);
    EXPECT_EQ(canvas.Count(kEditableColor), 0);
    EXPECT_EQ(canvas.At(30, 60), kGridColor);
    EXPECT_EQ(canvas.At(50, 60), kFixedColor);
    // A frame 2 pixels wide on each side, in the current grid's frame colour.
    EXPECT_EQ(canvas.Count(kCurrentFrameColor, CRect(0, 60, 121, 61)), 4);
    EXPECT_EQ(canvas.Count(kCurrentFrameColor, CRect(60, 0, 61, 121)), 4);
    EXPECT_EQ(canvas.Count(kOtherFrameColor), 0);

    Paint(true);
    EXPECT_EQ(canvas.Count(kEditableColor, Interior()), 2 * rows) << canvas.Dump(kEditableColor);
    // The lines end under the frame: nothing of them shows beyond it.
    EXPECT_EQ(canvas.Count(kEditableColor, CRect(0, 0, 121, 11)), 0);
    EXPECT_EQ(canvas.Count(kEditableColor, CRect(0, 109, 121, 121)), 0);
    EXPECT_EQ(canvas.At(70, 60), kEditableColor);
    EXPECT_EQ(canvas.At(90, 60), kEditableColor);
    EXPECT_EQ(canvas.Count(kGridColor, Interior()), 0);
    EXPECT_EQ(canvas.Count(kFixedColor, Interior()), 0);
    EXPECT_EQ(canvas.Count(kCurrentFrameColor, CRect(0, 60, 121, 61)), 4);
}

TEST_F(C2DGridDrawTest, TheSelectedLineIsMarkedInTheSubModesThatSelect)
{
    CSolverGrid* grid = ManualGrid({{0.6, GRID_NODE_EDITABLE}});
    ASSERT_NE(grid, nullptr);
    (void)grid->AddEditableLine(1, 0.25);
    Paint(false); // the first pass of a paint keeps the box the mark runs across
    struct
    {
        const char* what;
        TGridLineRef line;
        int subMode;
        bool marked;
        CPoint inside; // a pixel of the mark's outline
    } cases[] = {
        {"select", {0, 1}, 0, true, {69, 60}},
        {"delete", {0, 1}, 1, false, {69, 60}},
        {"add a horizontal line", {0, 1}, 2, true, {71, 60}},
        {"add a vertical line", {0, 1}, 3, true, {69, 30}},
        {"add several horizontal lines", {0, 1}, 4, false, {69, 60}},
        {"add several vertical lines", {0, 1}, 5, false, {69, 60}},
        {"a horizontal line", {1, 1}, 0, true, {60, 84}},
        {"a line along the depth", {2, 1}, 0, false, {69, 60}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ui->SelectGridLine(c.line);
        ASSERT_EQ(ui->GetSelectedGridLine(), c.line);
        Paint(true, !C2DGridDraw::ShowsSelectedLine(c.subMode));
        EXPECT_EQ(canvas.Count(kSelectedColor) > 0, c.marked);
        EXPECT_EQ(canvas.At(c.inside.x, c.inside.y) == kSelectedColor, c.marked);
    }
    // The mark is an outline: the line itself shows through it.
    ui->SelectGridLine({0, 1});
    Paint(true);
    EXPECT_EQ(canvas.At(70, 60), kEditableColor);
}

TEST_F(C2DGridDrawTest, ASelectedGroupsObjectGridKeepsTheOuterLinesOut)
{
    CGroupObj& zone =
        AddGridZone(*doc.GetPackageRoot()->GetInterior(), "Zone", {0.3, 0.3, 0.3}, {0.4, 0.4, 0.4});
    zone.ModifyFlags(NODE_SELECTED, 0);
    CSolverGrid* main =
        ManualGrid({{0.1, GRID_NODE_EDITABLE}, {0.5, GRID_NODE_EDITABLE}, {0.25, GRID_NODE_FIXED}});
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->m_children.size(), 1u);
    CSolverGrid* object = main->m_children.front();
    ASSERT_EQ(object->m_pObjectGrid->GetOwner(), &zone);
    const CRect zoneRect = ctx.ToDeviceRect(object->m_box);
    ASSERT_GT(zoneRect.Width(), 20);

    Paint(false);
    ASSERT_EQ(draw.GetGrids(), (std::vector<CSolverGrid*>{object, main}));
    EXPECT_EQ(draw.GetLastBox(), main->m_box);
    const int y = zoneRect.CenterPoint().y;
    EXPECT_EQ(canvas.Count(kOtherFrameColor, CRect(0, y, 121, y + 1)), 4)
        << canvas.Dump(kOtherFrameColor);
    EXPECT_GT(canvas.Count(kFixedColor), 0);

    Paint(true);
    EXPECT_GT(canvas.Count(kEditableColor), 0) << "the line at 0.1";
    CRect inside = zoneRect;
    inside.DeflateRect(2, 2);
    EXPECT_EQ(canvas.Count(kEditableColor, inside), 0) << canvas.Dump(kEditableColor);
    EXPECT_GT(canvas.Count(kGridColor, inside), 0) << "the object grid's own lines";

    // Without the selection the object grid is not drawn, and the main grid's line crosses.
    zone.ModifyFlags(0, NODE_SELECTED);
    Paint(true);
    EXPECT_EQ(draw.GetGrids(), (std::vector<CSolverGrid*>{main}));
    EXPECT_GT(canvas.Count(kEditableColor, inside), 0);

    CSolverGrid* hit = nullptr;
    const CPoint inZone = zoneRect.CenterPoint();
    EXPECT_TRUE(draw.HitTestObjectGrid(ctx, inZone, hit, true));
    EXPECT_EQ(hit, object);
    EXPECT_FALSE(draw.HitTestObjectGrid(ctx, CPoint(15, 15), hit, true));
    EXPECT_EQ(hit, nullptr);
    EXPECT_FALSE(draw.HitTestObjectGrid(ctx, inZone, hit, false)) << "inside the current grid";
}

TEST_F(C2DGridDrawTest, HitTestsOnALineInACellAndOutside)
{
    ASSERT_NE(ManualGrid({{0.6, GRID_NODE_EDITABLE}}), nullptr);
    struct
    {
        const char* what;
        CPoint point;
        bool hit;
        TGridLineRef cellH;
        TGridLineRef cellV;
        TGridLineRef line;
    } cases[] = {
        {"on a line", {70, 60}, true, {0, 1}, {1, 0}, {0, 1}},
        {"beside a line", {69, 60}, true, {0, 0}, {1, 0}, {0, 1}},
        {"in a cell", {85, 60}, true, {0, 1}, {1, 0}, {}},
        {"left of the grid", {5, 60}, false, {}, {}, {}},
        {"above the grid", {60, 5}, false, {0, 0}, {}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TGridLineRef line{7, 7};
        TGridLineRef cellH;
        TGridLineRef cellV;
        EXPECT_EQ(draw.HitTestGridLine(ctx, c.point, &line, cellH, cellV), c.hit);
        EXPECT_EQ(cellH, c.cellH);
        EXPECT_EQ(cellV, c.cellV);
        EXPECT_EQ(line, c.line);
    }
}
} // namespace
