// The 2-D draw list over a real document and its preprocessed data, painted headless into a
// memory context: paint order in two views, pieces and outlines of a box with a cut-out,
// no-fill kinds, the dim and transparent-only passes, the back-to-front order's rules, and the
// room's floor-tile grid.
#include "views/model2d/C2DDrawList.h"
#include "views/CDrawContext2D.h"
#include "views/model2d/BackToFrontSort.h"

#include "views/I2DBoardDrawing.h"

#include "common/textures/CTexture.h"
#include "views/IRender.h"
#include "views/base/CProjView.h"

#include "check/CPreprocModelData.h"
#include "check/CPreprocObj.h"

#include "grid/lines/CObjectGrid.h"

#include "objects/datacenter/CRoomSettings.h"
#include "objects/pcb/CNewPcbBoardGrp.h"
#include "objects/pcb/CNewPcbObj.h"

#include "document/CSorvikDoc.h"

#include "common/looks/IColorLookupTable.h"
#include "model/looks/CVisualPropsSolid.h"
#include "model/props/CProps_FANx.h"
#include "model/props/CProps_FSR.h"
#include "model/props/CProps_PVR.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/RoomObjectIds.h"

#include "foundation/TMatrix3x3.h"

#include "platform/image/TDibImage.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include "tests/document/DocCommandTestSupport.h"
#include "tests/platform/paint/PaintTestCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>

namespace
{
// The id ties the empty template that SetUp registers to the parent dialog it creates from it, so
// both uses must take this constant.
constexpr UINT kParentTemplate = 64433;
// One more than 200, so that at 200 pixels a unit both ends of the unit package fall on a pixel. A
// side of 0.6 becomes 120 pixels, and many probes below rely on that scale.
constexpr int kCanvas = 201;

// Stands in for the real view and replaces its answer about measuring with a plain switch, so a
// test can turn corner snapping on and off between two hit tests without starting a tool.
class CTestView : public CProjView
{
public:
    CTestView() : CProjView(0, false) {}
    bool IsDistanceMeasureActive() const override { return measuring; }
    bool measuring = false;
};

/// Distinct colours for the ids the drawing reads; kinds 0 and 2 in colours of their own.
class CTestColors : public IColorLookupTable
{
public:
    // Ids missing from the table get a colour made from the id itself, so a wrong id shows up as a
    // wrong colour. Id 227 gives RGB(27, 40, 60) and 226 gives RGB(26, 40, 60). Two unlisted ids
    // 200 apart would share a colour.
    COLORREF GetColor(int id) const override
    {
        const auto found = colors.find(id);
        return found != colors.end() ? found->second : RGB(id % 200, 40, 60);
    }
    // Public and writable because a test replaces an entry to ask for another fill. Entry 1 equals
    // kOutline, and the entries of kinds 0 and 2 equal kBlue and kOrange in the fixture, so they
    // must be changed together.
    std::map<int, COLORREF> colors = {
        {0, RGB(255, 255, 255)},
        {1, RGB(10, 20, 30)},
        {3, RGB(250, 250, 0)},
        {4, RGB(0, 250, 250)},
        {228, RGB(200, 0, 0)},
        {229, RGB(0, 200, 0)},
        {GetKindColorId(0), RGB(0, 128, 224)},
        {GetKindColorId(2), RGB(224, 128, 0)},
    };
};
/// An owner of arbitrary components that paints them itself: a box in its own colour.
class CSelfPaintingGroup : public CGroupObj, public IRender
{
public:
    void Render3D(const TDrawEntry&, IBoxFacePainter*) override {}
    void Render3DEdges(const TDrawEntry&) override {}
    void Render2D(CDrawContext2D& context, const T2DViewPlacement& item,
                  const CTransform& viewTransform) override
    {
        // The count shows how often the list handed over an item, and the kept transform lets the
        // test compare it with the list's own.
        ++painted;
        lastView = viewTransform;
        // The item's box is already in view axes and needs just the step to device pixels. RGB(1,
        // 2, 3) is a colour the test table does not produce, so finding it proves that the owner
        // did the painting.
        context.hdc->FillSolidRect(context.ToDeviceRect(item.box), RGB(1, 2, 3));
    }
    int GetFacetCount() const override { return 0; }
    bool GetFacet(int, SurfaceFacet&) const override { return false; }
    int GetEdgeCount() const override { return 0; }
    bool GetEdge(int, SurfaceEdge&) const override { return false; }
    int painted = 0;
    CTransform lastView;
};

/// A texture of two by two texels, red and green over blue and yellow, without a library.
class CTestTexture : public CTexture
{
public:
    // Builds a new image on each call and gives it to the caller.
    std::unique_ptr<TDibImage> CreateBitmap() override
    {
        auto image = std::make_unique<TDibImage>();
        image->Allocate(2, 2);
        // Indexed by row and then column, with row 0 at the top, so blue is the bottom left texel.
        // The texture test depends on that place to tell a stretched image from a tiled one.
        const COLORREF texels[2][2] = {{RGB(255, 0, 0), RGB(0, 255, 0)},
                                       {RGB(0, 0, 255), RGB(255, 255, 0)}};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
            {
                // The pixel's bytes are stored blue first, then green, then red, the reverse of
                // the order in which RGB takes them.
                std::uint8_t* p = image->PixelFromTop(x, y);
                p[0] = GetBValue(texels[y][x]);
                p[1] = GetGValue(texels[y][x]);
                p[2] = GetRValue(texels[y][x]);
            }
        return image;
    }
};

/// A PCB object whose board drawing answers one shown layer of type 1 and a via list.
class CTestPcb : public CNewPcbObj
{
public:
    bool HasType1Layer() const override { return true; }
    // Paints nothing. It counts the call and notes the colour of the brush selected at that
    // moment, which shows how the caller prepared the context.
    void DrawType1Layers2D(CDrawContext2D& ctx, const CTransform& toView,
                           const TPoint3D& size) const override
    {
        ++layerPaints;
        LOGBRUSH brush{};
        // With no brush selected, or one that cannot be described, the colour noted earlier stays
        // as it was.
        if (ctx.hdc->GetCurrentBrush() && ctx.hdc->GetCurrentBrush()->GetLogBrush(&brush))
            layerBrush = brush.lbColor;
        (void)toView;
        (void)size;
    }
    bool AreViasSuppressed() const override { return suppressed; }
    std::vector<TBoardVia> GetVias() const override { return vias; }
    // The two records are mutable because the drawing method that writes them is const.
    mutable int layerPaints = 0;
    mutable COLORREF layerBrush = 0;
    bool suppressed = false;
    std::vector<TBoardVia> vias;
};
} // namespace

// Gives each test a headless window, a new document, a view on it and a draw list on the view. A
// test adds components, calls ShowSide to set the projection, then paints, probes pixels or
// hit-tests. Pixel, At, Paint and HitTest all use m_ctx, so ShowSide has to come first.
class C2DDrawListTest : public CDocCommandTestBase
{
protected:
    // Each step needs the one before it: the template is registered and the host installed before
    // the parent window is created, the view needs that window and the document, and the list
    // needs the view.
    void SetUp() override
    {
        CDialogTemplate::Register(CDialogTemplate::Parse(
            R"({"id": )" + std::to_string(kParentTemplate) + R"(, "controls": []})",
            "view-parent-2d"));
        m_host.Install();
        ASSERT_TRUE(m_parent.Create(kParentTemplate));
        m_doc = std::make_unique<CSorvikDoc>();
        m_doc->InitNewDocument();
        m_view = std::make_unique<CTestView>();
        ASSERT_TRUE(m_view->CreateView(m_parent, 1000, m_doc.get()));
        m_list = std::make_unique<C2DDrawList>(m_view.get());
    }
    // Takes things down in the reverse order of SetUp. The list refers to the view and the view to
    // the document, so each must go before the thing it refers to, and the window goes before its
    // host.
    void TearDown() override
    {
        m_list.reset();
        m_view.reset();
        m_doc.reset();
        m_parent.DestroyWindow();
        m_host.Uninstall();
    }
    CInteriorObj& Interior() { return *m_doc->GetPackageRoot()->GetInterior(); }
    // Creates a component, places it, and hangs it under the given group, or under the package's
    // interior when no parent is passed. The holder lets go on return, so the raw pointer is good
    // just as long as the tree keeps the component.
    CCompObj* Add(int kind, int geometry, const TPoint3D& at, const TPoint3D& size,
                  CGroupObj* parent = nullptr)
    {
        ObjRefHolder<CCompObj> component = CreateComponent(kind, geometry);
        // A value-returning function cannot use the ASSERT macros, which return nothing, so the
        // failure is recorded here and the null check below leaves the function.
        EXPECT_TRUE(component.Get()) << kind << " " << geometry;
        if (!component.Get())
            return nullptr;
        component->SetSize(size);
        component->GetTransform().SetTranslation(at);
        (parent ? *parent : static_cast<CGroupObj&>(Interior())).AddChild(component.Get());
        // The tree was changed directly, so the preprocessed data must be marked stale before the
        // next refresh.
        Touch();
        return component.Get();
    }
    /// Hides the enclosure's walls, which would otherwise answer at the package's border.
    void HideWalls()
    {
        // The walls are found through the list's items, so the list must first match the tree. The
        // items stay in the list afterwards; the flag is set on their components.
        m_list->Refresh();
        for (const auto& item : m_list->GetItems())
            if (item->GetSource()->IsPackage())
                item->GetComponent()->ModifyFlags(NODE_HIDDEN, 0);
    }
    // Call it after changing the tree or a component's flags directly. It forgets the root the
    // preprocessed data were last made for. If the document's data are absent or of another class,
    // the cast gives null and nothing happens.
    void Touch()
    {
        if (auto* data = dynamic_cast<CPreprocModelData*>(m_doc->GetPreprocModelData()))
            data->SetLastRootId(-1);
    }
    /// The view kind's side of the unit package fills the canvas: 200 pixels a unit.
    void ShowSide(int kind)
    {
        // The kind is set before the refresh because the list's box and transform are expressed in
        // the axes of the chosen view. Reading the box first would give the extent of the former
        // side.
        m_view->SetViewKind(kind);
        m_list->Refresh();
        const TBox3D& box = m_list->GetModelBox();
        m_ctx.SetDeviceRect(CRect(0, 0, kCanvas, kCanvas));
        // The projection keeps the view's x and y and drops its depth. Device rectangle and world
        // box together define the mapping that painting, probing and picking share.
        m_ctx.SetWorldBox(TBox2D(TPoint2D(box.min.x, box.min.y), TPoint2D(box.max.x, box.max.y)));
    }
    /// Paints the list into a fresh canvas.
    std::unique_ptr<PaintTestCanvas> Paint(bool noHighlight = false, bool dim = false,
                                           bool transparentOnly = false)
    {
        auto canvas = std::make_unique<PaintTestCanvas>(kCanvas, kCanvas);
        m_ctx.hdc = &canvas->dc();
        m_list->Draw(m_ctx, noHighlight, dim, transparentOnly);
        // The canvas belongs to the caller from here on and may be destroyed before m_ctx, so the
        // pointer to its device context must not stay behind.
        m_ctx.hdc = nullptr;
        return canvas;
    }
    /// The device pixel of a model point in the side shown.
    CPoint Pixel(const TPoint3D& model) const
    {
        const TPoint3D v = m_list->GetViewTransform().TransformPoint(model);
        return CPoint(m_ctx.ToDeviceX(v.x), m_ctx.ToDeviceY(v.y));
    }
    COLORREF At(const PaintTestCanvas& canvas, const TPoint3D& model) const
    {
        const CPoint p = Pixel(model);
        return canvas.At(p.x, p.y);
    }

    CHeadlessHost m_host;
    CTestColors m_colors;
    // Members are built in this order and destroyed in reverse, so the colours and the factory
    // exist before the registrations that refer to them and outlast them. The document, view and
    // list come later and are gone before either registration ends.
    TScopedRegistration<const IColorLookupTable> m_colorRegistration{m_colors};
    CPreprocModelDataFactory m_preprocFactory;
    TScopedRegistration<const IPreprocModelDataFactory> m_preprocRegistration{m_preprocFactory};
    CDialog m_parent;
    std::unique_ptr<CSorvikDoc> m_doc;
    std::unique_ptr<CTestView> m_view;
    std::unique_ptr<C2DDrawList> m_list;
    CDrawContext2D m_ctx;
    const COLORREF kBlue = RGB(0, 128, 224);
    const COLORREF kOrange = RGB(224, 128, 0);
    const COLORREF kOutline = RGB(10, 20, 30);
};

TEST_F(C2DDrawListTest, ViewTransformsAreRightHandedWithDepthTowardTheViewer)
{
    struct TCase
    {
        int viewKind;
        TPoint3D modelDepth; // the model direction toward the viewer
    };
    // View kinds come in opposite pairs: 0 and 1 look along z, 2 and 3 along y, 4 and 5 along x.
    // Kind 4 has its viewer on the -x side and kind 5 on the +x side.
    const TCase cases[] = {{0, {0, 0, 1}},  {1, {0, 0, -1}}, {2, {0, 1, 0}},
                           {3, {0, -1, 0}}, {4, {-1, 0, 0}}, {5, {1, 0, 0}}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.viewKind);
        m_view->SetViewKind(c.viewKind);
        m_list->Refresh();
        const CTransform& view = m_list->GetViewTransform();
        EXPECT_TRUE(view.GetOrientation().IsValid());
        TPoint3D toward;
        view.GetOrientation().Apply(c.modelDepth, toward);
        // Compared without a tolerance. Larger view z means nearer to the viewer in each view, and
        // the paint order and the picking of the nearest item build on that.
        EXPECT_EQ(toward, TPoint3D(0, 0, 1));
        // A proper turn: the axes keep their handedness.
        TMatrix3x3 m;
        view.GetRotationMatrix(m);
        const auto& r = m.m;
        // The determinant, expanded along the first row. It is +1 for a rotation and -1 for a
        // mirror image, which could meet the depth check above and still show the model with its
        // sides swapped.
        const double det = r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) -
                           r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
                           r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
        EXPECT_NEAR(det, 1.0, 1e-12);
    }
}

TEST_F(C2DDrawListTest, OverlappingBoxesPaintBackToFrontInFrontAndTopViews)
{
    // Made in this order, so in the front view the nearer box comes first in the model.
    Add(2, 1, TPoint3D(0.4, 0.4, 0.3), TPoint3D(0.4, 0.1, 0.4)); // orange: z up to 0.7
    // The boxes overlap in all three axes: x 0.4 to 0.6, y 0.4 to 0.5, z 0.3 to 0.5. Each probe
    // must lie within both boxes as seen from its side, otherwise the order would not decide the
    // colour.
    Add(0, 1, TPoint3D(0.2, 0.2, 0.1), TPoint3D(0.4, 0.4, 0.4)); // blue: y up to 0.6
    struct TCase
    {
        int viewKind;
        TPoint3D probe;
        COLORREF nearer;
    };
    // The same pair must change order with the view. From the front 0.7 beats 0.5 in z, so orange
    // wins; from the top 0.6 beats 0.5 in y, so blue wins. An order fixed by creation would fail
    // one of the two.
    const TCase cases[] = {
        {0, {0.5, 0.45, 0.0}, kOrange}, // front: the orange box reaches nearer (z 0.7)
        {2, {0.5, 0.0, 0.4}, kBlue},    // top: the blue box reaches higher (y 0.6)
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.viewKind);
        ShowSide(c.viewKind);
        const auto canvas = Paint();
        EXPECT_EQ(At(*canvas, c.probe), c.nearer);
    }
}

TEST_F(C2DDrawListTest, BoxWithCutOutShowsFilledPiecesAndItsTrueOutline)
{
    // The box spans 0.2 to 0.8 in x and y and 0.2 to 0.4 in z. The cutter reaches through that
    // whole depth, so the upper right quarter is gone from front to back and an L remains.
    CCompObj* box = Add(0, 1, TPoint3D(0.2, 0.2, 0.2), TPoint3D(0.6, 0.6, 0.2));
    // A hidden later box still takes the corner out of the first one's region.
    CCompObj* cutter = Add(0, 1, TPoint3D(0.5, 0.5, 0.1), TPoint3D(0.3, 0.3, 0.4));
    cutter->ModifyFlags(NODE_HIDDEN, 0);
    Touch();
    ShowSide(0);
    m_list->Refresh();
    std::size_t pieces = 0;
    for (const auto& item : m_list->GetItems())
        if (item->GetComponent() == box)
        {
            pieces = item->pieces.size();
            // A box that has lost part of its region can no longer be handled as one plain
            // rectangle, so its outline has to come from the pieces.
            EXPECT_FALSE(item->plainBox);
            // The L's sides, each once although the far face projects onto the near one: one
            // closed chain as long as the L's perimeter.
            ASSERT_FALSE(item->outline.empty());
            double length = 0;
            for (std::size_t k = 0; k < item->outline.size(); ++k)
            {
                const auto& [a, b] = item->outline[k];
                length += std::hypot(b.x - a.x, b.y - a.y);
                if (k > 0)
                {
                    // The end points must match exactly, not nearly. Together with the closing
                    // check below this makes the segments one loop without gaps or stray edges.
                    EXPECT_EQ(a, item->outline[k - 1].second) << "one chain";
                }
            }
            EXPECT_EQ(item->outline.back().second, item->outline.front().first) << "closed";
            // The L has two sides of 0.6 and four of 0.3, which gives 2.4. Seams between the
            // pieces or the far face counted twice would make the sum larger.
            EXPECT_NEAR(length, 2.4, 1e-9);
        }
        else if (item->GetComponent() == cutter)
        {
            // The cutter was made later, so the earlier box takes nothing from it, and it keeps
            // the four sides of a rectangle.
            EXPECT_TRUE(item->plainBox);
            EXPECT_EQ(item->outline.size(), 4u);
        }
    // The count starts at zero, so this also fails if the box has no item in the list at all.
    ASSERT_GE(pieces, 2u) << "the cut leaves an L of several pieces";

    const auto canvas = Paint(true);
    // Inside the L no line separates the pieces; the notch shows the background.
    const CRect inside(Pixel({0.22, 0.48, 0}).x, Pixel({0.22, 0.48, 0}).y, Pixel({0.48, 0.22, 0}).x,
                       Pixel({0.48, 0.22, 0}).y);
    EXPECT_EQ(canvas->Count(kOutline, inside), 0) << canvas->Dump(kOutline);
    // Each pixel of the area must have the fill colour, so a gap between pieces would fail here as
    // well as a line.
    EXPECT_EQ(canvas->Count(kBlue, inside), inside.Width() * inside.Height());
    // The point lies in the notch, x and y between 0.5 and 0.8. The hidden cutter must remove the
    // fill there without painting anything itself.
    EXPECT_EQ(At(*canvas, {0.65, 0.65, 0}), RGB(255, 255, 255));
    // The true outline runs along the notch's inner corner.
    EXPECT_EQ(At(*canvas, {0.5, 0.65, 0}), kOutline);
    EXPECT_EQ(At(*canvas, {0.65, 0.5, 0}), kOutline);

    // Large-model rendering: each piece is its own outlined rectangle.
    m_list->SetLargeModelRendering(true);
    const auto simple = Paint(true);
    // The area stops 0.01 inside the box, about 2 pixels, to leave out the outer edges that both
    // pictures share. Any extra outline pixels in the simple picture then come from the borders
    // between pieces.
    const CRect body(Pixel({0.21, 0.79, 0}).x, Pixel({0.21, 0.79, 0}).y, Pixel({0.79, 0.21, 0}).x,
                     Pixel({0.79, 0.21, 0}).y);
    EXPECT_GT(simple->Count(kOutline, body), canvas->Count(kOutline, body));
}

TEST_F(C2DDrawListTest, NoFillKindsDimPassAndTransparentOnlyPass)
{
    CCompObj* solid = Add(0, 1, TPoint3D(0.1, 0.1, 0.1), TPoint3D(0.3, 0.3, 0.3));
    CCompObj* wire = Add(2, 1, TPoint3D(0.6, 0.6, 0.1), TPoint3D(0.3, 0.3, 0.3));
    wire->ModifyFlags(NODE_WIREFRAME, 0);
    // The solid spans 0.1 to 0.4 and the wireframe box 0.6 to 0.9 in both axes shown. The probes
    // below are a point within each box and a point on its left edge.
    ShowSide(0);

    // Normal paint: the solid is filled, the wireframe one only outlined in its kind colour.
    {
        const auto canvas = Paint(true);
        EXPECT_EQ(At(*canvas, {0.25, 0.25, 0}), kBlue);
        EXPECT_EQ(At(*canvas, {0.75, 0.75, 0}), RGB(255, 255, 255));
        EXPECT_EQ(At(*canvas, {0.6, 0.75, 0}), kOrange);
    }
    // Dimmed three quarters of the way to the white background.
    {
        const auto canvas = Paint(true, true);
        // Each channel moves three quarters of its distance to 255, with the fraction dropped: 0
        // becomes 191, 128 becomes 128 + 95 = 223, and 224 becomes 224 + 23 = 247.
        EXPECT_EQ(At(*canvas, {0.25, 0.25, 0}), RGB(191, 223, 247));
    }
    // The second pass of the grid tree: only the wireframe component.
    {
        const auto canvas = Paint(true, true, true);
        // The solid must be missing in both its full and its dimmed colour, since this pass sets
        // the dim flag too.
        EXPECT_EQ(canvas->Count(kBlue) + canvas->Count(RGB(191, 223, 247)), 0);
        EXPECT_EQ(At(*canvas, {0.25, 0.25, 0}), RGB(255, 255, 255));
        // The outline has its full orange even with dim set, so dimming must not reach what the
        // transparent-only pass paints.
        EXPECT_EQ(At(*canvas, {0.6, 0.75, 0}), kOrange);
    }
    // A kind whose colour asks for no fill: outline only, in the kind's pen.
    m_colors.colors[GetKindColorId(0)] = 0x2000000 | RGB(0, 128, 224);
    {
        const auto canvas = Paint(true);
        EXPECT_EQ(At(*canvas, {0.25, 0.25, 0}), RGB(255, 255, 255)) << canvas->Dump(kBlue);
        // The probe lies on the left edge. The extra bit sits above the three colour bytes, and
        // the pen must come out without it.
        EXPECT_EQ(At(*canvas, {0.1, 0.25, 0}), kBlue);
    }
    (void)solid;
}

TEST_F(C2DDrawListTest, RoomTileGridNeedsAPositiveTileSizeAndAShownFloor)
{
    auto* room = dynamic_cast<CRoomSettings*>(m_doc->GetRoomSettings());
    ASSERT_TRUE(room);
    // The floor is made the way a room has it: raised in the settings, and a thin slab over the
    // whole unit square that is recognised by its fixed id.
    room->RaisedFloor = 1;
    room->FloorHeight = 0.2;
    ObjRefHolder<CCompObj> floor = CreateComponent(0, 1);
    floor->SetGuid(kRoomFloorId);
    floor->SetSize(TPoint3D(1, 0.01, 1));
    Interior().AddChild(floor.Get());
    Touch();
    ShowSide(2);
    struct TCase
    {
        double tile;
        // The total of both directions as counted by the last paint. A tile of 0.25 gives int(4 +
        // 1) = 5 lines each way, so 10. A tile of 1e-9 would need about a billion each way, and
        // the expected 0 means such a grid is skipped.
        int lines;
    };
    // The package is a unit cube: int(1 / tile + 1) lines each way.
    const TCase cases[] = {{0.25, 10}, {1.0, 4}, {0.0, 0}, {-0.5, 0}, {1e-9, 0}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.tile);
        // Set without Touch or a refresh, so the new tile size must take effect at the next paint.
        room->TileSize = c.tile;
        const auto canvas = Paint(true);
        EXPECT_EQ(m_list->GetTileLineCount(), c.lines);
        if (c.tile == 0.25)
        {
            // The lines fall on multiples of 0.25. The first probe is on the line x = 0.25 and the
            // second on z = 0.5, each with its other coordinate between lines, so each tests one
            // direction.
            EXPECT_EQ(At(*canvas, {0.25, 0, 0.6}), RGB(64, 64, 64));
            EXPECT_EQ(At(*canvas, {0.6, 0, 0.5}), RGB(64, 64, 64));
        }
    }
    // Only the views along the model's y axis show the tiles.
    room->TileSize = 0.25;
    ShowSide(0);
    (void)Paint(true);
    // The count must go back to zero when no grid is drawn; a value left over from the top view
    // would fail here.
    EXPECT_EQ(m_list->GetTileLineCount(), 0);
    ShowSide(2);
    floor->ModifyFlags(NODE_HIDDEN, 0);
    Touch();
    (void)Paint(true);
    EXPECT_EQ(m_list->GetTileLineCount(), 0) << "a hidden floor has no tiles drawn";
}

// ---- Symbols and special shapes ----------------------------------------------------------

namespace
{
// Reads a fresh table, so changes a test makes to m_colors do not show here. The mask drops flag
// bits above the three colour bytes, because a painted pixel has none.
COLORREF IdColor(int id)
{
    return CTestColors().GetColor(id) & 0xFFFFFF;
}
COLORREF KindColor(int kind)
{
    return IdColor(GetKindColorId(kind));
}
/// Pixels of the rectangle that are not the white background.
int Ink(const PaintTestCanvas& canvas, const CRect& r)
{
    // Counts what is not white, so any colour counts, dimmed or not. Subtracting the ink of a box
    // from that of a larger rectangle around it leaves what was drawn outside the box.
    return r.Width() * r.Height() - canvas.Count(RGB(255, 255, 255), r);
}
} // namespace

// Each row builds one component in a document of its own, paints it from one side and checks
// pixels within and around its projected box. A failed check names its row through the trace.
TEST_F(C2DDrawListTest, SymbolTableOfPixelCountsAndProbes)
{
    const COLORREF white = RGB(255, 255, 255);
    struct TCase
    {
        const char* what;
        int kind;
        int geometry;
        TPoint3D at;
        TPoint3D size;
        int viewKind;
        // Optional changes to the component before the list is refreshed; null means the component
        // is used as created.
        std::function<void(CCompObj&)> prepare;
        // Receives the painted canvas and the component's box in device pixels, so that checks can
        // be written relative to the symbol.
        std::function<void(const PaintTestCanvas&, const CRect& box)> check;
    };
    const auto centre = [](const CRect& r)
    { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); };
    // Sizes are in package units at 200 pixels each: 0.04 gives the 8 pixel fan and 0.6 a symbol
    // of about 120 pixels. Components of kinds with geometry 0 here have no thickness, so from the
    // side they project to a thin strip.
    const TCase cases[] = {
        {"a fan of 8 pixels or less is a filled rectangle",
         5,
         0,
         {0.5, 0.5, 0.5},
         {0.04, 0.04, 0},
         0,
         nullptr,
         [&](const PaintTestCanvas& c, const CRect& box)
         { EXPECT_EQ(c.Count(KindColor(5), box), box.Width() * box.Height()); }},
        {"a large fan: casing, blades, hub, and the disc open between the blades",
         5,
         0,
         {0.2, 0.2, 0.5},
         {0.6, 0.6, 0},
         0,
         nullptr,
         [&](const PaintTestCanvas& c, const CRect& box)
         {
             const CPoint m = centre(box);
             // About 60 pixels for this fan. Probes at 0.6 of the radius lie between the hub and
             // the casing, where blades and gaps alternate.
             const int r = std::min(box.Width(), box.Height()) / 2;
             EXPECT_EQ(c.At(m.x, m.y), KindColor(5)) << "hub";
             // Three pixels in from the corner is well outside the circle, so just the casing's
             // fill can colour it.
             EXPECT_EQ(c.At(box.left + 3, box.top + 3), KindColor(5)) << "casing";
             // The direction (-0.309, 0.951) is 18 degrees away from straight down, since device y
             // grows downward. The probe must find a gap there, while the blade probe below goes
             // straight down at the same radius.
             EXPECT_EQ(c.At(m.x + static_cast<int>(-0.309 * 0.6 * r),
                            m.y + static_cast<int>(0.951 * 0.6 * r)),
                       white)
                 << "between two blades";
             EXPECT_EQ(c.At(m.x, m.y + static_cast<int>(0.6 * r)), KindColor(5)) << "a blade";
             // Red marks a failed fan, so a working one must have none.
             EXPECT_EQ(c.Count(RGB(255, 0, 0)), 0);
         }},
        {"a failed fan shows the red cross",
         5,
         0,
         {0.2, 0.2, 0.5},
         {0.6, 0.6, 0},
         0,
         [](CCompObj& fan) { dynamic_cast<CProps_FANx&>(*fan.GetProps()).Values().m_bFailed = 1; },
         [&](const PaintTestCanvas& c, const CRect&) { EXPECT_GT(c.Count(RGB(255, 0, 0)), 100); }},
        {"a wireframe fan has no fill",
         5,
         0,
         {0.2, 0.2, 0.5},
         {0.6, 0.6, 0},
         0,
         [](CCompObj& fan) { fan.ModifyFlags(NODE_WIREFRAME, 0); },
         [&](const PaintTestCanvas& c, const CRect& box)
         {
             const CPoint m = centre(box);
             EXPECT_EQ(c.At(box.left + 3, box.top + 3), white);
             EXPECT_EQ(c.At(m.x + 1, m.y + 1), white);
             // The white probes alone would pass on an empty canvas; this makes sure that the
             // outline was drawn.
             EXPECT_GT(c.Count(KindColor(5), box), 0);
         }},
        {"a blowing fan seen from the side has its flow arrow",
         5,
         0,
         {0.2, 0.2, 0.5},
         {0.6, 0.6, 0},
         4,
         [](CCompObj& fan)
         {
             auto& values = dynamic_cast<CProps_FANx&>(*fan.GetProps()).Values();
             values.m_nFlowSpec = CProps_FANx::FLOW_INPUT_VELOCITY;
             values.m_dVelocity = 2;
         },
         [&](const PaintTestCanvas& c, const CRect& box)
         {
             // From the side the fan is an upright strip and its flow runs left or right. Widening
             // the box by 20 pixels on those sides and subtracting its own ink leaves the arrow.
             CRect outside = box;
             outside.InflateRect(20, 0);
             EXPECT_GT(Ink(c, outside) - Ink(c, box), 5);
         }},
        {"a failed fan has no flow arrow",
         5,
         0,
         {0.2, 0.2, 0.5},
         {0.6, 0.6, 0},
         4,
         [](CCompObj& fan)
         {
             auto& values = dynamic_cast<CProps_FANx&>(*fan.GetProps()).Values();
             // The flow is the same as in the row before, so the failed flag alone must account
             // for the missing arrow.
             values.m_nFlowSpec = CProps_FANx::FLOW_INPUT_VELOCITY;
             values.m_dVelocity = 2;
             values.m_bFailed = 1;
         },
         [&](const PaintTestCanvas& c, const CRect& box)
         {
             CRect outside = box;
             outside.InflateRect(20, 0);
             EXPECT_EQ(Ink(c, outside) - Ink(c, box), 0);
         }},
        {"a swirling fan shows the swirl arc round its hub",
         5,
         0,
         {0.2, 0.2, 0.5},
         {0.6, 0.6, 0},
         0,
         [](CCompObj& fan)
         {
             auto& values = dynamic_cast<CProps_FANx&>(*fan.GetProps()).Values();
             values.m_nFlowSpec = CProps_FANx::FLOW_INPUT_VELOCITY;
             values.m_dVelocity = 2;
             values.m_dAngularVelocity = 100;
         },
         [&](const PaintTestCanvas& c, const CRect& box)
         {
             const CPoint m = centre(box);
             // For a 120 pixel fan this is 15 pixels.
             const int r = std::min(box.Width(), box.Height()) / 8; // the arc radius
             // Outline-coloured pixels on the ring of the arc's radius, inside the hub.
             int ring = 0;
             for (int y = m.y - r - 2; y <= m.y + r + 2; ++y)
                 for (int x = m.x - r - 2; x <= m.x + r + 2; ++x)
                 {
                     const double d = std::hypot(x - m.x, y - m.y);
                     // Adds one for each outline-coloured pixel within 1.5 pixels of the radius.
                     // The full circle would be about 94 pixels long, so more than 20 means a real
                     // arc and not a few stray pixels.
                     ring += d > r - 1.5 && d < r + 1.5 && c.At(x, y) == RGB(10, 20, 30);
                 }
             EXPECT_GT(ring, 20);
         }},
        {"a flow source face-on from its front",
         16,
         0,
         {0.2, 0.2, 0.5},
         {0.6, 0.6, 0},
         0,
         nullptr,
         [&](const PaintTestCanvas& c, const CRect& box)
         {
             const CPoint m = centre(box);
             EXPECT_EQ(c.At(m.x, m.y), IdColor(227));
             // The corner has a colour of its own, so the symbol is more than one filled
             // rectangle.
             EXPECT_EQ(c.At(box.left + 3, box.top + 3), IdColor(216));
         }},
        {"a flow source face-on from behind",
         16,
         0,
         {0.2, 0.2, 0.5},
         {0.6, 0.6, 0},
         1,
         nullptr,
         [&](const PaintTestCanvas& c, const CRect& box)
         {
             const CPoint m = centre(box);
             // The centre differs from the one seen from the front, 226 in place of 227, which
             // lets the user tell which way the source faces.
             EXPECT_EQ(c.At(m.x, m.y), IdColor(226));
         }},
        {"a flow source seen from the side without flow has no arrow",
         16,
         0,
         {0.2, 0.2, 0.5},
         {0.6, 0.6, 0},
         4,
         [](CCompObj& source)
         {
             auto& props = dynamic_cast<CProps_FSR&>(*source.GetProps());
             props.SetMassFlowInput(1);
             // A rate that is tiny but not zero must still count as no flow. The row after this
             // one uses 0.5 and expects the arrow.
             props.SetMassFlowRate(1e-7);
         },
         [&](const PaintTestCanvas& c, const CRect& box)
         {
             CRect outside = box;
             outside.InflateRect(20, 0);
             EXPECT_EQ(Ink(c, outside) - Ink(c, box), 0);
         }},
        {"a flow source seen from the side with flow has its arrow",
         16,
         0,
         {0.2, 0.2, 0.5},
         {0.6, 0.6, 0},
         4,
         [](CCompObj& source)
         {
             auto& props = dynamic_cast<CProps_FSR&>(*source.GetProps());
             props.SetMassFlowInput(1);
             props.SetMassFlowRate(0.5);
         },
         [&](const PaintTestCanvas& c, const CRect& box)
         {
             CRect outside = box;
             outside.InflateRect(20, 0);
             EXPECT_GT(Ink(c, outside) - Ink(c, box), 5);
         }},
        {"an opening is a halftone: every other pixel",
         10,
         0,
         {0.2, 0.2, 0.5},
         {0.6, 0.6, 0},
         0,
         nullptr,
         [&](const PaintTestCanvas& c, const CRect& box)
         {
             const CPoint m = centre(box);
             const COLORREF a = c.At(m.x, m.y), b = c.At(m.x + 1, m.y);
             EXPECT_NE(a, b);
             EXPECT_TRUE((a == white && b == KindColor(10)) || (b == white && a == KindColor(10)));
             // Sideways neighbours differ and the diagonal one agrees, which makes a checkerboard
             // and not stripes.
             EXPECT_EQ(c.At(m.x + 1, m.y + 1), a);
             CRect inner = box;
             inner.DeflateRect(2, 2);
             // The rectangle is shrunk first to keep the outline out of the count. Half the area
             // is allowed to be off by 2 because an odd number of pixels cannot split evenly.
             EXPECT_NEAR(c.Count(KindColor(10), inner), inner.Width() * inner.Height() / 2, 2);
         }},
        {"a perforated plate face-on fills only its bars",
         4,
         0,
         {0.2, 0.2, 0.5},
         {0.6, 0.6, 0},
         0,
         nullptr,
         [&](const PaintTestCanvas& c, const CRect& box)
         {
             // 15 cells of 8 pixels: holes around the cell corners, bars through the middles.
             EXPECT_EQ(c.At(box.left + 8 * 5 + 4, box.top + 8 * 5 + 4), KindColor(4));
             EXPECT_EQ(c.At(box.left + 8 * 5, box.top + 8 * 5), white);
             const int filled = c.Count(KindColor(4), box);
             // Bounds in place of an exact count: more than half must be bar and at least a tenth
             // must be hole, so neither a solid fill nor a nearly empty one passes.
             EXPECT_GT(filled, box.Width() * box.Height() / 2);
             EXPECT_LT(filled, box.Width() * box.Height() * 9 / 10);
         }},
        {"a cooler seen with local y across: red on -y, blue on +y",
         20,
         1,
         {0.8, 0.2, 0.2},
         {0.6, 0.6, 0.6},
         0,
         // A quarter turn about z: local y points to model -x, to the left.
         [](CCompObj& cooler) { cooler.GetTransform().RotateQuarterTurns(2, 1); },
         [&](const PaintTestCanvas& c, const CRect& box)
         {
             // The turn sends local y to -x, so the box extends leftward from its origin at x =
             // 0.8 and covers 0.2 to 0.8. Probes 10 pixels in from each side reach the two halves.
             const CPoint m = centre(box);
             EXPECT_EQ(c.At(box.left + 10, m.y), RGB(0, 0, 255));
             EXPECT_EQ(c.At(box.right - 10, m.y), RGB(255, 0, 0));
         }},
        {"a cooler seen along local y from +y is blue",
         20,
         1,
         {0.2, 0.2, 0.2},
         {0.6, 0.6, 0.6},
         3,
         nullptr,
         [&](const PaintTestCanvas& c, const CRect& box)
         {
             const CPoint m = centre(box);
             EXPECT_EQ(c.At(m.x, m.y), RGB(255, 0, 0)) << "the bottom view sees its -y side";
         }},
        {"a resistor model from its top and from the side",
         21,
         1,
         {0.2, 0.2, 0.2},
         {0.6, 0.6, 0.6},
         0,
         nullptr,
         [&](const PaintTestCanvas& c, const CRect& box)
         {
             const CPoint m = centre(box);
             // The three resistor rows expect three colours for the same block: 222 from the
             // front, 221 from the side and 223 from the back. Its top is therefore the +z side.
             EXPECT_EQ(c.At(m.x, m.y), IdColor(222));
         }},
        {"a cooler with local y up the view: blue above, red below",
         20,
         1,
         {0.2, 0.2, 0.2},
         {0.6, 0.6, 0.6},
         4,
         nullptr,
         [&](const PaintTestCanvas& c, const CRect& box)
         {
             const CPoint m = centre(box);
             EXPECT_EQ(c.At(m.x, box.top + 10), RGB(0, 0, 255));
             EXPECT_EQ(c.At(m.x, box.bottom - 10), RGB(255, 0, 0));
         }},
        {"a resistor model from the side",
         21,
         1,
         {0.2, 0.2, 0.2},
         {0.6, 0.6, 0.6},
         4,
         nullptr,
         [&](const PaintTestCanvas& c, const CRect& box)
         {
             const CPoint m = centre(box);
             EXPECT_EQ(c.At(m.x, m.y), IdColor(221));
         }},
        {"a resistor model from below",
         21,
         1,
         {0.2, 0.2, 0.2},
         {0.6, 0.6, 0.6},
         1,
         nullptr,
         [&](const PaintTestCanvas& c, const CRect& box)
         {
             const CPoint m = centre(box);
             EXPECT_EQ(c.At(m.x, m.y), IdColor(223));
         }},
        {"a porous filter has arrows in and out along its flow axis",
         1,
         1,
         {0.3, 0.3, 0.3},
         {0.4, 0.4, 0.4},
         0,
         [](CCompObj& block)
         {
             auto& values = dynamic_cast<CProps_PVR&>(*block.GetProps()).Values();
             // Both the type and the axis matter: axis 0 runs along x, which is horizontal in the
             // front view, so arrows are expected at the left and right.
             values.type = CProps_PVR::TYPE_LIBRARY_FILTER;
             values.libFlowAxis = 0;
         },
         [&](const PaintTestCanvas& c, const CRect& box)
         {
             // The strips start one pixel beyond the box so that its outline is not taken for an
             // arrow. The strip above must stay empty, which rules out arrows along the other
             // axis.
             const CRect left(box.left - 15, box.top, box.left - 1, box.bottom);
             const CRect right(box.right + 1, box.top, box.right + 15, box.bottom);
             const CRect above(box.left, box.top - 15, box.right, box.top - 1);
             EXPECT_GT(Ink(c, left), 5);
             EXPECT_GT(Ink(c, right), 5);
             EXPECT_EQ(Ink(c, above), 0);
         }},
        {"a porous block of coefficients has no arrows",
         1,
         1,
         {0.3, 0.3, 0.3},
         {0.4, 0.4, 0.4},
         0,
         nullptr,
         [&](const PaintTestCanvas& c, const CRect& box)
         {
             CRect around = box;
             around.InflateRect(15, 15);
             // Equal ink in the box and in the wider rectangle means that nothing at all was drawn
             // around the block.
             EXPECT_EQ(Ink(c, around), Ink(c, box));
         }},
        {"a cooling pipe from the side has its inlet and outlet arrows",
         14,
         1,
         {0.3, 0.3, 0.3},
         {0.4, 0.4, 0.4},
         4,
         nullptr,
         [&](const PaintTestCanvas& c, const CRect& box)
         {
             // Seen along x the pipe's axis, local z, lies across the picture, so the arrows stick
             // out on the left and right. The next row looks along that axis and expects none.
             const CRect left(box.left - 15, box.top, box.left - 1, box.bottom);
             const CRect right(box.right + 1, box.top, box.right + 15, box.bottom);
             EXPECT_GT(Ink(c, left), 5);
             EXPECT_GT(Ink(c, right), 5);
         }},
        {"a cooling pipe end-on has no arrows",
         14,
         1,
         {0.3, 0.3, 0.3},
         {0.4, 0.4, 0.4},
         0,
         nullptr,
         [&](const PaintTestCanvas& c, const CRect& box)
         {
             CRect around = box;
             around.InflateRect(15, 15);
             EXPECT_EQ(Ink(c, around), Ink(c, box));
         }},
        {"a room floor of perforated tiles is filled whole",
         4,
         0,
         {0.0, 0.2, 0.0},
         {1.0, 1.0, 0},
         2,
         [](CCompObj& floor)
         {
             // This id is what sets the row apart from the perforated plate above, which has the
             // same kind but shows holes.
             floor.SetGuid(kRoomFloorId);
             floor.GetTransform().RotateQuarterTurns(0, 1); // lying flat, local z along y
             floor.GetTransform().SetTranslation(TPoint3D(0, 0.2, 0));
         },
         [&](const PaintTestCanvas& c, const CRect& box)
         {
             CRect inner = box;
             inner.DeflateRect(2, 2);
             EXPECT_EQ(c.Count(KindColor(4), inner), inner.Width() * inner.Height());
         }},
        {"an inclined block along its local x is its slab",
         0,
         11,
         {0.2, 0.2, 0.2},
         {0.6, 0.6, 0.6},
         4,
         nullptr,
         [&](const PaintTestCanvas& c, const CRect& box)
         {
             const int filled = c.Count(KindColor(0), box);
             EXPECT_GT(filled, 0);
             // A slab set at a slant fills less than half of its bounding square. The two corner
             // probes then fix its lean: the foot is at the lower left and the upper left is
             // empty.
             EXPECT_LT(filled, box.Width() * box.Height() / 2);
             EXPECT_EQ(c.At(box.left + 3, box.bottom - 3), KindColor(0)) << "the slab's foot";
             EXPECT_EQ(c.At(box.left + 3, box.top + 3), white);
         }},
        {"a prism along its local x is a right triangle",
         0,
         5,
         {0.2, 0.2, 0.2},
         {0.6, 0.6, 0.6},
         4,
         nullptr,
         [&](const PaintTestCanvas& c, const CRect& box)
         {
             const int filled = c.Count(KindColor(0), box);
             // Half of 120 by 120 is 7200 pixels. The margin of four box widths, 480 pixels, takes
             // up the rounding along the slanted side and the outline.
             EXPECT_NEAR(filled, box.Width() * box.Height() / 2, box.Width() * 4);
         }},
        {"a prism seen across is a rectangle",
         0,
         5,
         {0.2, 0.2, 0.2},
         {0.6, 0.6, 0.6},
         0,
         nullptr,
         [&](const PaintTestCanvas& c, const CRect& box)
         {
             CRect inner = box;
             // One pixel is taken off each side because the outline has another colour than the
             // fill.
             inner.DeflateRect(1, 1);
             EXPECT_EQ(c.Count(KindColor(0), inner), inner.Width() * inner.Height());
         }},
        {"a tetrahedron is a triangle",
         0,
         6,
         {0.2, 0.2, 0.2},
         {0.6, 0.6, 0.6},
         0,
         nullptr,
         [&](const PaintTestCanvas& c, const CRect& box)
         {
             EXPECT_NEAR(c.Count(KindColor(0), box), box.Width() * box.Height() / 2,
                         box.Width() * 4);
             // The upper right corner lies beyond the slanted side. The area alone would also fit
             // a triangle turned another way.
             EXPECT_EQ(c.At(box.right - 3, box.top + 3), white);
         }},
        {"a pyramid is a quadrilateral",
         0,
         7,
         {0.2, 0.2, 0.2},
         {0.6, 0.6, 0.6},
         4,
         nullptr,
         [&](const PaintTestCanvas& c, const CRect& box) {
             EXPECT_NEAR(c.Count(KindColor(0), box), box.Width() * box.Height() / 2,
                         box.Width() * 4);
         }},
        {"a cap from the side is half an ellipse on its base",
         0,
         8,
         {0.2, 0.2, 0.2},
         {0.6, 0.6, 0.6},
         4,
         nullptr,
         [&](const PaintTestCanvas& c, const CRect& box)
         {
             const CPoint m = centre(box);
             // Half an ellipse whose half-axes are the full width and half the height: 0.5 * pi *
             // w * h / 2 = pi * w * h / 4, about 11300 pixels for a box of 120 by 120.
             const double area = box.Width() * box.Height() * 3.14159 / 4;
             EXPECT_NEAR(c.Count(KindColor(0), box), area, box.Width() * 4);
             EXPECT_EQ(c.At(box.left + 2, m.y), KindColor(0)) << "the base edge";
             EXPECT_EQ(c.At(box.right - 2, box.top + 2), white);
         }},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The list and the view go before the document they listen to.
        m_list.reset();
        m_view.reset();
        m_doc = std::make_unique<CSorvikDoc>();
        m_doc->InitNewDocument();
        m_view = std::make_unique<CTestView>();
        ASSERT_TRUE(m_view->CreateView(m_parent, 1000, m_doc.get()));
        m_list = std::make_unique<C2DDrawList>(m_view.get());
        CCompObj* component = Add(c.kind, c.geometry, c.at, c.size);
        ASSERT_TRUE(component);
        // A row that gives nullptr makes an empty std::function, and calling that would throw.
        if (c.prepare)
            c.prepare(*component);
        // The component may have been changed after Add marked the data stale, so they are marked
        // again before ShowSide refreshes the list.
        Touch();
        ShowSide(c.viewKind);
        // Comes after ShowSide because it works on the list's items. Without it the enclosure's
        // own drawing could add to the ink counted around a symbol.
        HideWalls();
        const auto canvas = Paint(true);
        TBox3D box;
        for (const auto& item : m_list->GetItems())
            if (item->GetComponent() == component)
                box.Include(item->box);
        // A component may have several items, so their boxes are joined first. They are in view
        // axes, which is what the context maps to pixels.
        c.check(*canvas, m_ctx.ToDeviceRect(box));
    }
}

// ---- Picking and snapping -----------------------------------------------------------------

TEST_F(C2DDrawListTest, HitTestTableOfFacesBordersAndSnapping)
{
    CCompObj* filled = Add(0, 1, TPoint3D(0.1, 0.1, 0.1), TPoint3D(0.3, 0.3, 0.3));
    CCompObj* wire = Add(2, 1, TPoint3D(0.6, 0.1, 0.1), TPoint3D(0.3, 0.3, 0.3));
    wire->ModifyFlags(NODE_WIREFRAME, 0);
    // The nearer of two overlapping boxes is made first.
    CCompObj* nearer = Add(0, 1, TPoint3D(0.2, 0.6, 0.5), TPoint3D(0.3, 0.3, 0.3));
    CCompObj* rear = Add(2, 1, TPoint3D(0.1, 0.55, 0.1), TPoint3D(0.3, 0.3, 0.2));
    // An object grid around a hidden component: only its frame is there to pick.
    CGroupObj* zone = new CGroupObj;
    Interior().AddChild(zone);
    CCompObj* inZone = Add(0, 1, TPoint3D(0.6, 0.6, 0.1), TPoint3D(0.2, 0.2, 0.2), zone);
    inZone->ModifyFlags(NODE_HIDDEN, 0);
    // The component is hidden so that it cannot answer the hit itself; what remains is the frame
    // of the grid around it.
    zone->SetObjectGrid(std::make_unique<CObjectGrid>(zone, 0));
    Touch();
    ShowSide(0);
    HideWalls();
    CNodeObj* package = m_doc->GetPackageRoot();

    struct TCase
    {
        const char* what;
        TPoint3D at;
        CNodeObj* expected;
        bool measuring;
    };
    // In the front view the nearer box covers x 0.2 to 0.5 and y 0.6 to 0.9, the rear one x 0.1 to
    // 0.4 and y 0.55 to 0.85. So (0.3, 0.7) is in both and (0.15, 0.6) in the rear one alone. The
    // rear corner (0.4, 0.85) is covered, yet while measuring it wins over the nearer face.
    const TCase cases[] = {
        {"filled box inside", {0.25, 0.25, 0}, filled, false},
        {"wireframe box inside", {0.75, 0.25, 0}, nullptr, false},
        {"wireframe box at its outline", {0.6, 0.25, 0}, wire, false},
        {"the nearer of two overlapping boxes", {0.3, 0.7, 0}, nearer, false},
        {"the rear box where it shows", {0.15, 0.6, 0}, rear, false},
        {"the enclosure at its border", {0.001, 0.5, 0}, package, false},
        {"the enclosure's interior", {0.5, 0.5, 0}, nullptr, false},
        {"an object grid at its frame", {0.6, 0.7, 0}, zone, false},
        {"inside the object grid's frame", {0.7, 0.7, 0}, nullptr, false},
        {"a covered corner snaps while measuring", {0.4, 0.85, 0}, rear, true},
        {"no corner near: faces as usual", {0.3, 0.7, 0}, nearer, true},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_view->measuring = c.measuring;
        EXPECT_EQ(m_list->HitTest(m_ctx, Pixel(c.at)), c.expected);
    }

    // A corner within 2 pixels snaps to its copy nearest the viewer, marked by a blue dot.
    m_view->measuring = true;
    const CPoint corner = Pixel({0.4, 0.4, 0});
    // Two pixels right and two up from the upper right corner is outside the box, so a face test
    // could not return it; the answer must come from snapping.
    EXPECT_EQ(m_list->HitTest(m_ctx, CPoint(corner.x + 2, corner.y - 2)), filled);
    EXPECT_GE(m_list->GetHoverVertex(), 0);
    // The corners at z 0.1 and 0.4 project to the same pixel, and the one with the larger z is
    // nearer in the front view.
    EXPECT_EQ(m_list->GetSnapPoint(), TPoint3D(0.4, 0.4, 0.4));
    // The marker comes from state that the last hit test left in the list, so the order of HitTest
    // and Paint matters. The count tells how many markers this paint drew.
    const auto canvas = Paint();
    EXPECT_EQ(m_list->GetSnapMarkerCount(), 1);
    EXPECT_EQ(canvas->At(corner.x, corner.y), RGB(0, 0, 255));
    // Four pixels left and down is within the face but too far to snap. The hit must also clear
    // the stored corner, or the next paint would still show the dot.
    EXPECT_EQ(m_list->HitTest(m_ctx, CPoint(corner.x - 4, corner.y + 4)), filled)
        << "the face, no snap";
    EXPECT_EQ(m_list->GetHoverVertex(), -1);
    const auto unmarked = Paint();
    EXPECT_EQ(m_list->GetSnapMarkerCount(), 0);
    // Pure blue is used by nothing else in this scene; the boxes' blue is RGB(0, 128, 224).
    EXPECT_EQ(unmarked->Count(RGB(0, 0, 255)), 0);
}

TEST_F(C2DDrawListTest, RubberBandCollectsTheItemsItMeets)
{
    CCompObj* a = Add(0, 1, TPoint3D(0.1, 0.1, 0.1), TPoint3D(0.2, 0.2, 0.2));
    CCompObj* b = Add(0, 1, TPoint3D(0.6, 0.6, 0.1), TPoint3D(0.2, 0.2, 0.2));
    // Lies within the first box in the front view and nearer to the viewer, so any band that meets
    // the first box meets this one too. It must stay out of the results.
    CCompObj* hidden = Add(0, 1, TPoint3D(0.15, 0.15, 0.4), TPoint3D(0.1, 0.1, 0.1));
    hidden->ModifyFlags(NODE_HIDDEN, 0);
    ShowSide(0);
    HideWalls();
    const CPoint p = Pixel({0.2, 0.2, 0});
    struct TCase
    {
        const char* what;
        CRect band;
        std::vector<CNodeObj*> expected;
    };
    // Both empty bands lie over the first box and still must collect nothing. The last row also
    // checks the order of the results: the box made later comes first.
    const TCase cases[] = {
        {"zero size", CRect(p.x, p.y, p.x, p.y), {}},
        {"zero width", CRect(p.x, p.y - 20, p.x, p.y + 20), {}},
        {"around the first box", CRect(p.x - 5, p.y - 5, p.x + 5, p.y + 5), {a}},
        {"everything", CRect(0, 0, kCanvas, kCanvas), {b, a}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Starts with an entry in it, so the rows that expect an empty result show that the call
        // replaces old contents and does not add to them.
        std::vector<CNodeObj*> out = {a};
        m_list->CollectInRect(m_ctx, c.band, out);
        EXPECT_EQ(out, c.expected);
    }
}

TEST_F(C2DDrawListTest, TexturesAreStretchedOrTiledIntoTheBox)
{
    TObjRef<CTexture> texture{new CTestTexture};
    CCompObj* box = Add(0, 1, TPoint3D(0.3, 0.3, 0.3), TPoint3D(0.4, 0.4, 0.4));
    auto* look = dynamic_cast<CVisualPropsSolid*>(box->GetVisualProps());
    ASSERT_TRUE(look);
    look->SetTexture(texture.Get(), 0);
    // The flag goes with the texture: it marks the component as having a look of its own, which is
    // where the texture was set.
    box->ModifyFlags(NODE_CUSTOM_LOOK, 0);
    Touch();
    ShowSide(0);
    HideWalls();
    // A 10 x 10 block in the middle of each quarter of the box.
    const auto colours = [&](const PaintTestCanvas& canvas, double x, double y)
    {
        std::set<COLORREF> seen;
        const CPoint p = Pixel({x, y, 0});
        for (int dy = -5; dy < 5; ++dy)
            for (int dx = -5; dx < 5; ++dx)
                seen.insert(canvas.At(p.x + dx, p.y + dy));
        return seen;
    };
    const auto blueMost = [](COLORREF c)
    { return GetBValue(c) > GetRValue(c) && GetBValue(c) > GetGValue(c); };
    const auto anyBlue = [&](const std::set<COLORREF>& seen)
    { return std::any_of(seen.begin(), seen.end(), blueMost); };
    // Stretched: the image spans the box once, red in its top left quarter and yellow in its
    // bottom right, the blue texel only at the bottom left.
    (void)texture->SetMapping(true, 1.0);
    ASSERT_TRUE(texture->IsStretched());
    {
        const auto canvas = Paint(true);
        const COLORREF topLeft = At(*canvas, {0.4, 0.6, 0});
        const COLORREF bottomRight = At(*canvas, {0.6, 0.4, 0});
        // The margin of 64 asks for a clearly red pixel but not an exact one, which leaves room
        // for blending when two texels are stretched over the box.
        EXPECT_GT(GetRValue(topLeft), GetGValue(topLeft) + 64);
        EXPECT_GT(GetRValue(topLeft), GetBValue(topLeft) + 64);
        // Yellow is strong in red and green at once, so the weaker of the two must still exceed
        // blue.
        EXPECT_GT(std::min(GetRValue(bottomRight), GetGValue(bottomRight)),
                  GetBValue(bottomRight) + 64);
        EXPECT_FALSE(anyBlue(colours(*canvas, 0.4, 0.6)));
        EXPECT_TRUE(anyBlue(colours(*canvas, 0.4, 0.4)));
    }
    // Tiled at the texture's scale: every quarter shows the texels repeating.
    (void)texture->SetMapping(false, 1.0);
    ASSERT_FALSE(texture->IsStretched());
    {
        const auto canvas = Paint(true);
        // When stretched, the top left quarter had no blue, so finding some here means that the
        // small image repeats within it. The same holds for the bottom right quarter.
        EXPECT_TRUE(anyBlue(colours(*canvas, 0.4, 0.6)));
        EXPECT_TRUE(anyBlue(colours(*canvas, 0.6, 0.4)));
        EXPECT_EQ(At(*canvas, {0.25, 0.5, 0}), RGB(255, 255, 255)) << "nothing outside the box";
    }
}

TEST_F(C2DDrawListTest, ArbitraryShapesArePaintedByTheirOwner)
{
    CSelfPaintingGroup* owner = new CSelfPaintingGroup;
    Interior().AddChild(owner);
    CCompObj* body = Add(0, 12, TPoint3D(0.2, 0.2, 0.2), TPoint3D(0.4, 0.4, 0.4), owner);
    ASSERT_TRUE(body);
    Touch();
    ShowSide(0);
    const auto canvas = Paint(true);
    std::size_t items = 0;
    for (const auto& item : m_list->GetItems())
        items += item->GetComponent() == body ? 1 : 0;
    // One call for each item of the body and no more, so an owner must not be asked once per group
    // or twice per item. The next check rules out a match of zero with zero.
    EXPECT_EQ(owner->painted, static_cast<int>(items));
    EXPECT_GT(owner->painted, 0);
    EXPECT_EQ(owner->lastView, m_list->GetViewTransform());
    // The point is the middle of the body, which spans 0.2 to 0.6, and it shows the owner's colour
    // and not that of kind 0.
    EXPECT_EQ(At(*canvas, {0.4, 0.4, 0}), RGB(1, 2, 3));
}

TEST_F(C2DDrawListTest, ParametricCornersSnapThroughTheWalk)
{
    CTestParametric* parametric = new CTestParametric;
    Interior().AddChild(parametric);
    Add(0, 1, TPoint3D(0.5, 0.5, 0.5), TPoint3D(0.2, 0.2, 0.2), parametric);
    Touch();
    ShowSide(0);
    HideWalls();
    m_view->measuring = true;
    // The group's corner (0.7, 0.7) seen from the front: its nearer copy at z 0.7.
    const CPoint corner = Pixel({0.7, 0.7, 0});
    // One pixel inside the corner the component's own face is also under the point. While
    // measuring, the snap must win and return the group, not the component.
    EXPECT_EQ(m_list->HitTest(m_ctx, CPoint(corner.x - 1, corner.y + 1)), parametric);
    EXPECT_EQ(m_list->GetSnapPoint(), TPoint3D(0.7, 0.7, 0.7));
    const auto canvas = Paint();
    EXPECT_EQ(m_list->GetSnapMarkerCount(), 1);
    EXPECT_EQ(canvas->At(corner.x, corner.y), RGB(0, 0, 255));
    // Without the measure the same point hits the component's face.
    m_view->measuring = false;
    // Tested three pixels away with measuring off; what matters is that the group is no longer the
    // answer.
    EXPECT_NE(m_list->HitTest(m_ctx, CPoint(corner.x - 3, corner.y + 3)), parametric);
}

TEST_F(C2DDrawListTest, BoardLayersAndViasOfPcbComponents)
{
    CTestPcb* pcb = new CTestPcb;
    Interior().AddChild(pcb);
    // Vias beyond the board are clamped to its edges.
    pcb->vias = {{-0.1, 0.3, 0.05}, {0.3, 0.3, 0.05}, {0.9, 0.3, 0.05}};
    // The test's own board block in place of the default one.
    (void)pcb->GetBoardGroup()->RemoveChildAt(0);
    // The board starts at 0.2 and is 0.6 wide, so via positions from 0 to 0.6 appear at 0.2 to 0.8
    // in the model.
    CCompObj* board =
        Add(0, 1, TPoint3D(0.2, 0.2, 0.2), TPoint3D(0.6, 0.6, 0.02), pcb->GetBoardGroup());
    ASSERT_TRUE(board);
    Touch();
    struct TCase
    {
        const char* what;
        int viewKind;
        bool suppressed;
        int layerPaints;
        std::vector<double> viaXs; // model x of the vias shown
    };
    // The vias at -0.1, 0.3 and 0.9 become 0, 0.3 and 0.6 after clamping, and adding the board's
    // 0.2 gives 0.2, 0.5 and 0.8. Layers are expected from one side of the board, vias from both,
    // and edge-on neither.
    const TCase cases[] = {
        {"front: the board face-on from its +z side", 0, false, 1, {0.2, 0.5, 0.8}},
        {"rear: from below, no layers, vias still", 1, false, 0, {0.2, 0.5, 0.8}},
        {"vias suppressed", 0, true, 1, {}},
        {"top: the board edge-on", 2, false, 0, {}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        pcb->suppressed = c.suppressed;
        // Set back for each row, since the expected number is that of a single paint.
        pcb->layerPaints = 0;
        ShowSide(c.viewKind);
        HideWalls();
        const auto canvas = Paint(true);
        EXPECT_EQ(pcb->layerPaints, c.layerPaints);
        if (c.layerPaints > 0)
        {
            EXPECT_EQ(pcb->layerBrush, kOutline) << "the layers take the pen's colour";
        }
        // Stops short of the board's edges at 0.2 and 0.8, because the outline has the same colour
        // as the vias and would be counted with them.
        const CRect R =
            m_ctx.ToDeviceRect(TBox3D(TPoint3D(0.25, 0.45, 0), TPoint3D(0.75, 0.55, 0)));
        const int vias = canvas->Count(kOutline, R);
        if (c.viaXs.empty())
        {
            EXPECT_EQ(vias, 0) << canvas->Dump(kOutline);
        }
        for (const double x : c.viaXs)
            EXPECT_EQ(At(*canvas, {x, 0.5, 0.22}), kOutline) << x;
    }
}

// ---- The back-to-front order ---------------------------------------------------------------

TEST(BackToFrontSortTest, NearEqualDepthsKeepEveryOrderRule)
{
    constexpr double tol = 1e-3;
    // A fixed seed, so that a failure can be repeated.
    std::mt19937 random(56);
    std::uniform_real_distribution<double> step(0, 0.3 * tol);
    std::vector<TDepthKey> keys;
    double z = 0;
    // Steps average 0.15 of the tolerance, so neighbours are nearly equal while the ends of a run
    // of 500 lie about 75 tolerances apart. Calling two depths equal whenever they are within the
    // tolerance is not transitive over such a run and would be no valid sort order.
    for (int i = 0; i < 4000; ++i)
    {
        // Runs of near-equal depths with a jump now and then.
        z += i % 500 == 0 ? 10 * tol : step(random);
        keys.push_back(TDepthKey{z, random() % 3 == 0, static_cast<int>(random() % 4000)});
    }
    std::shuffle(keys.begin(), keys.end(), random);
    const std::vector<TDepthRank> ranks = RankBackToFront(keys, tol);
    ASSERT_EQ(ranks.size(), keys.size());
    // The inverse of the ranking: for each key, its place in the paint order. Smaller places are
    // painted earlier.
    std::vector<std::size_t> position(keys.size());
    for (std::size_t k = 0; k < ranks.size(); ++k)
        position[ranks[k].index] = k;
    // Each seventh key is checked against all keys, about 2.3 million pairs, to keep the running
    // time down.
    for (std::size_t a = 0; a < keys.size(); a += 7)
        for (std::size_t b = 0; b < keys.size(); ++b)
        {
            const TDepthKey& A = keys[a];
            const TDepthKey& B = keys[b];
            // Holds across clusters as well: a larger maxZ is nearer to the viewer and must be
            // painted later.
            if (A.maxZ < B.maxZ - tol)
            {
                ASSERT_LT(position[a], position[b]) << "well separated depths go back to front";
            }
            if (ranks[position[a]].cluster == ranks[position[b]].cluster)
            {
                ASSERT_LE(std::abs(A.maxZ - B.maxZ), tol) << "a cluster spans the tolerance";
                if (A.flat != B.flat)
                {
                    // Exactly one of the two is flat, so a must come after b when a is the flat
                    // one and before it otherwise.
                    ASSERT_EQ(position[a] > position[b], A.flat) << "flat rectangles go last";
                }
                else if (A.creation < B.creation)
                {
                    ASSERT_LT(position[a], position[b]) << "equal depths keep the model order";
                }
            }
        }
    // The comparator of the final sort is a strict weak order.
    for (std::size_t k = 0; k + 1 < ranks.size(); ++k)
    {
        // No rank may sort before its predecessor, nor before itself; std::sort has undefined
        // behaviour with a comparator that breaks the latter.
        ASSERT_FALSE(ranks[k + 1] < ranks[k]);
        ASSERT_FALSE(ranks[k] < ranks[k]);
    }
}

TEST(BackToFrontSortTest, EqualDepthBoxAndRectangleTable)
{
    struct TCase
    {
        std::vector<TDepthKey> keys;
        // The indices into keys in paint order, the farthest first.
        std::vector<std::size_t> order;
    };
    const TCase cases[] = {
        // A flat rectangle within the tolerance goes after (over) a box made later.
        {{{1.0, true, 0}, {1.0005, false, 1}}, {1, 0}},
        // Two boxes within the tolerance keep the model order, whatever their depths.
        {{{1.0005, false, 0}, {1.0, false, 1}}, {0, 1}},
        // Depths further apart than the tolerance: the farther first.
        {{{2.0, true, 0}, {1.0, false, 1}}, {1, 0}},
        // Depths that are not numbers go first rather than break the sort.
        {{{1.0, false, 0}, {std::nan(""), false, 1}}, {1, 0}},
    };
    for (const TCase& c : cases)
    {
        // With this tolerance 1.0 and 1.0005 count as the same depth, so flatness and creation
        // decide between them, while 1.0 and 2.0 do not.
        const std::vector<TDepthRank> ranks = RankBackToFront(c.keys, 1e-3);
        std::vector<std::size_t> order;
        for (const TDepthRank& rank : ranks)
            order.push_back(rank.index);
        EXPECT_EQ(order, c.order);
    }
}
