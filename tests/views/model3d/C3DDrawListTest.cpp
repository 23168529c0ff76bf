// The 3-D draw list over a real document and its preprocessed data, observed through GL
// selection and feedback: the bucket table, the node states no pass draws, face names, the
// highlight pass, grid boxes by zone kind, lazy rebuilding, the room's tile grid and the
// reference points of the measure.
#include "views/model3d/C3DDrawList.h"
#include "views/model3d/C3DViewBase.h"

#include "views/IRender.h"

#include "grid/lines/CObjectGrid.h"

#include "check/CPreprocModelData.h"
#include "check/CPreprocObj.h"

#include "objects/datacenter/CRoomSettings.h"

#include "document/CSorvikDoc.h"
#include "document/CViewModeState.h"

#include "common/looks/IColorLookupTable.h"
#include "model/IObjectGrid.h"
#include "model/looks/CVisualProps.h"
#include "model/looks/CVisualPropsSolid.h"
#include "model/props/CProps_CLP.h"
#include "model/props/CProps_FSR.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/RoomObjectIds.h"

#include "foundation/TObjRef.h"

#include "common/gl/GLPrimitives.h"
#include "common/textures/CTexture.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include "tests/document/DocCommandTestSupport.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// The same id goes into the registered template text and into Create, so the parent dialog is
// found only while both use this constant.
constexpr UINT kParentTemplate = 64432;

constexpr C3DViewBase::TLayoutEntry kLayout[] = {{0, 0, 0, 0, 0, 0}};

class CTestView : public C3DViewBase
{
public:
    CTestView() : C3DViewBase(1, kLayout, false) {}
    // Lets a test switch the measure on and off without driving the user interface that would
    // start it.
    bool IsDistanceMeasureActive() const override { return measuring; }
    bool measuring = false;
};

/// Distinct colours for the ids the drawing reads.
class CTestColors : public IColorLookupTable
{
public:
    // An id in the table gets its own colour; any other gets one computed from the id, so 221
    // gives RGB(21, 40, 60). Computed colours repeat for ids 200 apart, so a test that must tell
    // two ids apart sets them itself.
    COLORREF GetColor(int id) const override
    {
        const auto found = colors.find(id);
        return found != colors.end() ? found->second : RGB(id % 200, 40, 60);
    }
    // Open to the tests, which replace entries before they draw.
    std::map<int, COLORREF> colors = {
        {0, RGB(0, 0, 0)},     {1, RGB(10, 20, 30)},  {3, RGB(250, 250, 0)},
        {4, RGB(0, 250, 250)}, {228, RGB(200, 0, 0)}, {229, RGB(0, 200, 0)},
    };
};

/// An owner of arbitrary components that draws their box itself.
class CSelfDrawingGroup : public CGroupObj, public IRender
{
public:
    void Render3D(const TDrawEntry& entry, IBoxFacePainter* painter) override
    {
        ++drawn;
        (void)entry;
        // Drawn through the painter it is handed, in the object's own coordinates. The counter
        // shows that the owner was called, while the selection hit shows under which node the box
        // was named.
        GLDrawBoxFaces(TBox3D(TPoint3D(0, 0, 0), TPoint3D(0.1, 0.1, 0.1)), 0x3F, true, painter);
    }
    void Render3DEdges(const TDrawEntry&) override {}
    void Render2D(CDrawContext2D&, const T2DViewPlacement&, const CTransform&) override {}
    int GetFacetCount() const override { return 0; }
    bool GetFacet(int, SurfaceFacet&) const override { return false; }
    int GetEdgeCount() const override { return 0; }
    bool GetEdge(int, SurfaceEdge&) const override { return false; }
    int drawn = 0;
};

// One primitive read back from feedback, in model coordinates. The colour is that of the last
// vertex read, and `line` is also set for single points, so a count of faces takes polygons alone.
struct TFeedbackPolygon
{
    std::vector<TPoint3D> points;
    float color[4];
    bool line = false;
    // Needs at least one point, since it divides by their number. Tests place a primitive by its
    // centroid, so a long edge of the enclosure is not taken for part of a small box it passes.
    TPoint3D Centroid() const
    {
        TPoint3D sum(0, 0, 0);
        for (const TPoint3D& p : points)
            sum = sum + p;
        return TPoint3D(sum.x / points.size(), sum.y / points.size(), sum.z / points.size());
    }
};

// The margin widens the box on each side and absorbs the rounding of feedback's float coordinates:
// with 1e-3 a box from 0.2 to 0.3 takes in x from 0.199 to 0.301.
bool Inside(const TPoint3D& p, const TBox3D& box, double margin = 1e-3)
{
    return p.x > box.min.x - margin && p.x < box.max.x + margin && p.y > box.min.y - margin &&
           p.y < box.max.y + margin && p.z > box.min.z - margin && p.z < box.max.z + margin;
}
} // namespace

class C3DDrawListTest : public CDocCommandTestBase
{
protected:
    // Builds from the outside in: the host before any window, the parent before the view, the
    // document before the view that shows it. The list comes last, because OnGLCreate needs the
    // view's context to be current.
    void SetUp() override
    {
        CDialogTemplate::Register(CDialogTemplate::Parse(
            R"({"id": )" + std::to_string(kParentTemplate) + R"(, "controls": []})",
            "view-parent"));
        m_host.Install();
        ASSERT_TRUE(m_parent.Create(kParentTemplate));
        m_doc = std::make_unique<CSorvikDoc>();
        m_doc->InitNewDocument();
        m_view = std::make_unique<CTestView>();
        ASSERT_TRUE(m_view->CreateView(m_parent, 1000, m_doc.get()));
        m_view->MoveWindow(0, 0, 200, 200);
        ASSERT_TRUE(m_view->HasContext());
        ASSERT_TRUE(m_view->MakeCurrent());
        m_list = std::make_unique<C3DDrawList>(*m_view);
        m_list->OnGLCreate();
    }
    // Takes things down in the reverse order. The list frees its GL objects while the view's
    // context can still be made current, and it goes before the view it was built on.
    void TearDown() override
    {
        if (m_view->MakeCurrent())
            m_list->OnGLDestroy();
        m_list.reset();
        m_view.reset();
        m_doc.reset();
        m_parent.DestroyWindow();
        m_host.Uninstall();
    }
    CInteriorObj& Interior() { return *m_doc->GetPackageRoot()->GetInterior(); }
    /// A component of the kind and shape at x, a 0.1 cube in the middle of the enclosure.
    CCompObj* Add(int kind, int geometry, double x, CGroupObj* parent = nullptr)
    {
        ObjRefHolder<CCompObj> component = CreateComponent(kind, geometry);
        EXPECT_TRUE(component.Get()) << kind << " " << geometry;
        if (!component.Get())
            return nullptr;
        // The shape is created with its own measures, so it is set to the size BoxAt expects. The
        // pointer returned is good only while the tree keeps the node.
        component->SetSize(TPoint3D(0.1, 0.1, 0.1));
        component->GetTransform().SetTranslation(TPoint3D(x, 0.45, 0.45));
        (parent ? *parent : static_cast<CGroupObj&>(Interior())).AddChild(component.Get());
        return component.Get();
    }
    // Must match the size and place that Add gives a component, since the tests look for its
    // primitives in this box.
    TBox3D BoxAt(double x) const
    {
        return TBox3D(TPoint3D(x, 0.45, 0.45), TPoint3D(x + 0.1, 0.55, 0.55));
    }
    /// The model changed: the preprocessed data is built again on the next request.
    void Touch()
    {
        // Needed after nodes are added, moved or resized. Changes of flags, labels, properties or
        // room settings are made without it in the tests below, as the drawing picks them up in
        // the next frame.
        if (auto* data = dynamic_cast<CPreprocModelData*>(m_doc->GetPreprocModelData()))
            data->SetLastRootId(-1);
    }
    /// Model coordinates -0.25..1.25 on every axis fill the picture.
    void Frame()
    {
        glViewport(0, 0, 1000, 1000);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The range of 1.5 fills 1000 pixels, so model 0.5 shows at window 500. Height 1.25 has
        // depth 0 and -0.25 has depth 1. Feedback and the cylinder test undo exactly these
        // numbers, so they must change together.
        glOrtho(-0.25, 1.25, -0.25, 1.25, -1.25, 0.25);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_CULL_FACE);
    }
    /// The names of every hit, one set per hit.
    std::vector<std::vector<GLuint>> Select(int facePick = 0, CNodeObj* highlight = nullptr,
                                            int face = -1)
    {
        std::vector<GLuint> buffer(1 << 16);
        EXPECT_TRUE(m_view->MakeCurrent());
        Frame();
        // GL wants the buffer before selection mode is entered, and the name stack can be reset
        // only once in it. Hence the order of these three calls.
        glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
        glRenderMode(GL_SELECT);
        glInitNames();
        m_list->Draw(0, facePick, highlight, face, nullptr, -1);
        // The count is negative when the buffer overflowed; the loop then finds nothing and the
        // caller gets an empty list.
        const GLint hits = glRenderMode(GL_RENDER);
        std::vector<std::vector<GLuint>> out;
        std::size_t at = 0;
        for (GLint hit = 0; hit < hits; ++hit)
        {
            const GLuint count = buffer[at];
            // A record is the name count, two depths, then the names. With two names they are
            // copied from offsets 3 and 4, and the next record begins at 5.
            out.emplace_back(buffer.begin() + static_cast<std::ptrdiff_t>(at + 3),
                             buffer.begin() + static_cast<std::ptrdiff_t>(at + 3 + count));
            at += 3 + count;
        }
        return out;
    }
    std::set<CNodeObj*> HitNodes(const std::vector<std::vector<GLuint>>& hits)
    {
        // Looks up each name of each hit and keeps the nodes found, so an object hit in several
        // passes counts once. Meant for selections without face picking, where names are not mixed
        // with face numbers.
        std::set<CNodeObj*> nodes;
        for (const auto& names : hits)
            for (const GLuint name : names)
                if (CNodeObj* node = m_view->GetPickTarget(name).node)
                    nodes.insert(node);
        return nodes;
    }
    /// What the draw emits, in model coordinates (the depth range of the passes is close
    /// enough to the whole range for telling objects apart).
    std::vector<TFeedbackPolygon> Feedback(CNodeObj* highlight = nullptr, int face = -1)
    {
        std::vector<GLfloat> buffer(1 << 20);
        EXPECT_TRUE(m_view->MakeCurrent());
        Frame();
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
        glRenderMode(GL_FEEDBACK);
        m_list->Draw(0, 0, highlight, face, nullptr, -1);
        const GLint used = glRenderMode(GL_RENDER);
        std::vector<TFeedbackPolygon> out;
        // Reads one vertex of seven values, x y z r g b a, and moves the caller's index past it.
        // Window x 500 gives -0.25 + 0.5 * 1.5 = 0.5; z is subtracted from 1.25 because depth
        // grows downwards.
        auto vertex = [&](GLint& i, TFeedbackPolygon& polygon)
        {
            const GLfloat* v = &buffer[static_cast<std::size_t>(i)];
            polygon.points.emplace_back(-0.25 + v[0] / 1000.0 * 1.5, -0.25 + v[1] / 1000.0 * 1.5,
                                        1.25 - v[2] * 1.5);
            for (int k = 0; k < 4; ++k)
                polygon.color[k] = v[3 + k];
            i += 7;
        };
        // Each token decides how many values follow it. An unknown token ends the reading, because
        // without its length the next token cannot be found.
        for (GLint i = 0; i < used;)
        {
            const auto token = static_cast<GLint>(buffer[static_cast<std::size_t>(i++)]);
            TFeedbackPolygon polygon;
            if (token == GL_POLYGON_TOKEN)
            {
                const auto n = static_cast<GLint>(buffer[static_cast<std::size_t>(i++)]);
                for (GLint k = 0; k < n; ++k)
                    vertex(i, polygon);
            }
            else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
            {
                // Line tokens carry no count: exactly two vertices follow. The reset variant
                // differs only in restarting the stipple pattern, so both are read alike.
                polygon.line = true;
                vertex(i, polygon);
                vertex(i, polygon);
            }
            else if (token == GL_POINT_TOKEN)
            {
                // Marked as a line so that a point is not counted among the faces.
                polygon.line = true;
                vertex(i, polygon);
            }
            else if (token == GL_PASS_THROUGH_TOKEN)
            {
                // A pass-through marker has one value and no geometry, so it is skipped without
                // adding a primitive.
                ++i;
                continue;
            }
            else
                break;
            out.push_back(polygon);
        }
        return out;
    }

    CHeadlessHost m_host;
    CTestColors m_colors;
    // Declared after the object it registers, so it is destroyed first and the registration ends
    // while the colours still exist. The factory and its registration below follow the same order.
    TScopedRegistration<const IColorLookupTable> m_colorRegistration{m_colors};
    CPreprocModelDataFactory m_preprocFactory;
    TScopedRegistration<const IPreprocModelDataFactory> m_preprocRegistration{m_preprocFactory};
    CDialog m_parent;
    std::unique_ptr<CSorvikDoc> m_doc;
    std::unique_ptr<CTestView> m_view;
    std::unique_ptr<C3DDrawList> m_list;
};

TEST_F(C3DDrawListTest, OneTableOfKindAndGeometryPicksTheRoutine)
{
    using R = C3DDrawList;
    struct TCase
    {
        int kind;
        int geometry;
        R::ERoutine routine;
    };
    const TCase cases[] = {
        {0, 1, R::kBoxes},        {0, 4, R::kBoxes},
        {20, 1, R::kBoxes},       {21, 1, R::kBoxes},
        {0, 3, R::kCylinders},    {0, 6, R::kTetrahedra},
        {0, 7, R::kPyramids},     {17, 9, R::kProbes},
        {5, 0, R::kFans},         {14, 1, R::kCoolingPipes},
        {1, 1, R::kPorousBlocks}, {16, 0, R::kFlowSources},
        {3, 10, R::kPlateDisks},  {0, 11, R::kInclinedBlocks},
        {0, 0, R::kRectangles},   {0, 5, R::kPrisms},
        {0, 8, R::kCaps},         {8, 0, R::kVents},
        {10, 0, R::kOpenings},    {23, 1, R::kFluidRegions},
        {3, 2, R::kBaffles},
    };
    std::vector<CCompObj*> nodes;
    // Starting at 0.02 and stepping by 0.044, the last of the 21 cubes begins at 0.9 and still
    // ends inside the unit enclosure. The cubes overlap, which is no matter here: selection has no
    // depth test, so a covered object is hit as well.
    double x = 0.02;
    for (const TCase& c : cases)
    {
        EXPECT_EQ(C3DDrawList::GetRoutine(c.kind, c.geometry), c.routine)
            << c.kind << " " << c.geometry;
        nodes.push_back(Add(c.kind, c.geometry, x));
        x += 0.044;
    }
    EXPECT_EQ(C3DDrawList::GetRoutine(11, 0), C3DDrawList::kNoRoutine);
    // A special object is drawn by its owner.
    auto* owner = new CSelfDrawingGroup;
    // The group goes into the tree before its child is added, and the component inside it is named
    // as itself although its owner does the drawing.
    Interior().AddChild(owner);
    CCompObj* special = Add(25, 12, 0.5, owner);
    Touch();
    const std::set<CNodeObj*> drawn = HitNodes(Select());
    for (std::size_t i = 0; i < nodes.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << cases[i].kind << " " << cases[i].geometry);
        EXPECT_TRUE(drawn.count(nodes[i]));
    }
    EXPECT_TRUE(drawn.count(special));
    EXPECT_GT(owner->drawn, 0);
    ASSERT_EQ(m_list->GetBucket(0, 4).size(), m_list->GetBucket(0, 1).size())
        << "cutout boxes share the boxes' bucket";
}

TEST_F(C3DDrawListTest, HiddenDisabledAndOutOfViewsNodesAppearInNoPass)
{
    // One node for each state, at 0.1, 0.3 and 0.5. The fourth at 0.8 carries no flag and proves
    // that the pass drew at all, so that the three absences mean something.
    const std::uint32_t flags[] = {NODE_HIDDEN, NODE_DISABLED, NODE_INTERNAL};
    std::vector<CCompObj*> nodes;
    for (int i = 0; i < 3; ++i)
    {
        CCompObj* node = Add(0, 1, 0.1 + 0.2 * i);
        node->ModifyFlags(flags[i], 0);
        nodes.push_back(node);
    }
    CCompObj* shown = Add(0, 1, 0.8);
    Touch();
    // Selected and current states run the other edge passes: still nothing of the three.
    const std::set<CNodeObj*> drawn = HitNodes(Select());
    for (CCompObj* node : nodes)
        EXPECT_FALSE(drawn.count(node)) << node->GetFlags();
    EXPECT_TRUE(drawn.count(shown));
}

TEST_F(C3DDrawListTest, WireframeNodeDrawsEdgesButNoFaces)
{
    CCompObj* wire = Add(0, 1, 0.2);
    wire->ModifyFlags(NODE_WIREFRAME, 0);
    Add(0, 1, 0.6);
    Touch();
    // Index 0 is the wireframe box, index 1 an ordinary one for comparison. Without the second,
    // missing faces could also come from a picture with no faces in it.
    int faces[2] = {0, 0}, lines[2] = {0, 0};
    for (const TFeedbackPolygon& p : Feedback())
        for (int k = 0; k < 2; ++k)
            if (Inside(p.Centroid(), BoxAt(k == 0 ? 0.2 : 0.6)))
                ++(p.line ? lines[k] : faces[k]);
    EXPECT_EQ(faces[0], 0);
    EXPECT_GT(lines[0], 0);
    EXPECT_GT(faces[1], 0);
    EXPECT_GT(lines[1], 0);
}

// The edge passes of selected and current entries run only for states some entry has: each
// frame must find the states anew, or a new selection would keep its plain edges.
TEST_F(C3DDrawListTest, SelectedAndCurrentEdgesFollowEachFramesStates)
{
    // Black, red and blue separate the three kinds of edge: colour 1 for plain ones, 3 for the
    // current group, 4 for the selection.
    m_colors.colors[1] = RGB(0, 0, 0);
    m_colors.colors[3] = RGB(250, 0, 0);
    m_colors.colors[4] = RGB(0, 0, 250);
    CCompObj* a = Add(0, 1, 0.2);
    CCompObj* b = Add(0, 1, 0.6);
    Touch();
    enum EEdge
    {
        kPlain,
        kSelection,
        kHighlight
    };
    struct TFrame
    {
        std::uint32_t a, b;
        EEdge edgeA, edgeB;
    };
    // The third frame sets both states on one box and expects the highlight to win. The last
    // returns to no state, so edges left over from an earlier frame would show.
    const TFrame frames[] = {
        {0, 0, kPlain, kPlain},
        {NODE_SELECTED, 0, kSelection, kPlain},
        {0, NODE_SELECTED | NODE_IN_CURRENT, kPlain, kHighlight},
        {NODE_IN_CURRENT, NODE_SELECTED, kHighlight, kSelection},
        {0, 0, kPlain, kPlain},
    };
    // RGB(250, 0, 0) comes back as about 0.98, so 0.9 separates it from the black of plain edges.
    const auto edgeOf = [](const TFeedbackPolygon& p) {
        return p.color[0] > 0.9f ? kHighlight : p.color[2] > 0.9f ? kSelection : kPlain;
    };
    for (const TFrame& frame : frames)
    {
        SCOPED_TRACE(testing::Message() << frame.a << " " << frame.b);
        // Replaces the whole set of flags, so nothing stays from the frame before. There is no
        // Touch: the entries are the same in all frames and only their states differ.
        a->SetFlags(frame.a);
        b->SetFlags(frame.b);
        std::set<int> seen[2];
        for (const TFeedbackPolygon& p : Feedback())
            for (int k = 0; k < 2; ++k)
                if (p.line && Inside(p.Centroid(), BoxAt(k == 0 ? 0.2 : 0.6)))
                    seen[k].insert(edgeOf(p));
        // Compares whole sets: a box must show one kind of edge alone, so plain edges drawn
        // together with the selection's would fail too.
        EXPECT_EQ(seen[0], std::set<int>{frame.edgeA});
        EXPECT_EQ(seen[1], std::set<int>{frame.edgeB});
    }
}

// Plain entries of a bucket are drawn together from its arrays; an entry of its own look
// between them must still show its colour, a hidden one nothing, and a moved one its new place.
TEST_F(C3DDrawListTest, PlainEntriesDrawnTogetherKeepOwnLooksAndFollowTheModel)
{
    m_colors.colors[GetKindColorId(0)] = RGB(0, 160, 0);
    ASSERT_TRUE(m_view->MakeCurrent());
    // Drops what the list made in GL before the colour was changed and starts it afresh with the
    // new one.
    m_list->OnGLDestroy();
    m_list->OnGLCreate();
    const double xs[] = {0.05, 0.25, 0.45, 0.65};
    std::vector<CCompObj*> nodes;
    for (const double x : xs)
        nodes.push_back(Add(0, 1, x));
    // The colour alone does not take effect; the flag on the next line makes the node use its own
    // look instead of its kind's.
    nodes[1]->GetVisualProps()->SetColor(RGB(200, 0, 0));
    nodes[1]->ModifyFlags(NODE_CUSTOM_LOOK, 0);
    nodes[3]->ModifyFlags(NODE_HIDDEN, 0);
    Touch();

    struct TCount
    {
        int green = 0, red = 0, lines = 0;
    };
    auto count = [&](const std::vector<double>& at)
    {
        std::vector<TCount> counts(at.size());
        for (const TFeedbackPolygon& p : Feedback())
            for (std::size_t k = 0; k < at.size(); ++k)
                if (Inside(p.Centroid(), BoxAt(at[k])))
                {
                    // Goes by which channel leads by 0.3 and not by exact values. The looks give
                    // about 0.78 red and 0.63 green, so a primitive that is neither, such as one
                    // in grey, is left out.
                    if (p.line)
                        ++counts[k].lines;
                    else if (p.color[0] > p.color[1] + 0.3f)
                        ++counts[k].red;
                    else if (p.color[1] > p.color[0] + 0.3f)
                        ++counts[k].green;
                }
        return counts;
    };
    // Seen from above the top face's two triangles and the outline stay in the feedback; the
    // entry of its own look is drawn alone, face by face, and gives the measure.
    std::vector<TCount> counts = count({xs[0], xs[1], xs[2], xs[3]});
    EXPECT_GT(counts[1].red, 0);
    EXPECT_EQ(counts[1].green, 0);
    EXPECT_GT(counts[1].lines, 0);
    for (const int k : {0, 2})
    {
        // Boxes drawn together must emit as many triangles as the one drawn alone, only in the
        // other colour. This catches faces lost or doubled in the shared arrays.
        EXPECT_EQ(counts[k].green, counts[1].red) << k;
        EXPECT_EQ(counts[k].red, 0) << k;
        EXPECT_EQ(counts[k].lines, counts[1].lines) << k;
    }
    EXPECT_EQ(counts[3].green + counts[3].red + counts[3].lines, 0) << "hidden";

    // Moved: the arrays are made again with the entries.
    const TCount before = counts[0];
    nodes[2]->GetTransform().SetTranslation(TPoint3D(0.85, 0.45, 0.45));
    Touch();
    // From here index 0 is the place the box has left and index 1 the place it now stands, not the
    // four positions of before.
    counts = count({0.45, 0.85});
    EXPECT_EQ(counts[0].green + counts[0].lines, 0);
    EXPECT_EQ(counts[1].green, before.green);
    EXPECT_EQ(counts[1].lines, before.lines);
}

// A cylinder of a textured look carries the texture round its side and across its caps; a
// plain cylinder sets no texture coordinates of its own.
TEST_F(C3DDrawListTest, CylindersTakeTheirLooksTexture)
{
    // The look is given a reference to this texture while the local one still holds it, so it
    // lives through the drawing.
    TObjRef<CTexture> texture{new CTexture};
    (void)texture->SetMapping(true, 1.0); // stretched: 0 to 1 over each face
    CCompObj* textured = Add(0, 3, 0.1);
    Add(0, 3, 0.6); // plain
    auto* look = dynamic_cast<CVisualPropsSolid*>(textured->GetVisualProps());
    ASSERT_TRUE(look);
    look->SetTexture(texture.Get(), 0);
    textured->ModifyFlags(NODE_CUSTOM_LOOK, 0);
    Touch();

    std::vector<GLfloat> buffer(1 << 20);
    ASSERT_TRUE(m_view->MakeCurrent());
    Frame();
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    // Gives the current coordinate a known value before the list draws. The textured cylinder may
    // change it, so the plain one is only required to keep one constant value, not this one.
    glTexCoord2f(-7.0f, -7.0f);
    glRenderMode(GL_FEEDBACK);
    m_list->Draw(0, 0, nullptr, -1, nullptr, -1);
    const GLint used = glRenderMode(GL_RENDER);
    // Per vertex: x y z, r g b a, s t r q.
    struct TRange
    {
        // Starts with the bounds reversed, so the first value sets both. The vertex count tells an
        // untouched range from a real one, which is why it is asserted before the bounds are
        // compared.
        float lo = 1e9f, hi = -1e9f;
        int vertices = 0;
        void Add(float s)
        {
            lo = std::min(lo, s);
            hi = std::max(hi, s);
            ++vertices;
        }
    } s[2], t[2];
    for (GLint i = 0; i < used;)
    {
        const auto token = static_cast<GLint>(buffer[static_cast<std::size_t>(i++)]);
        GLint count = 0;
        if (token == GL_POLYGON_TOKEN)
            count = static_cast<GLint>(buffer[static_cast<std::size_t>(i++)]);
        else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
            count = 2;
        else if (token == GL_POINT_TOKEN)
            count = 1;
        else if (token == GL_PASS_THROUGH_TOKEN)
        {
            ++i;
            continue;
        }
        else
            break;
        // Lines and points are stepped over with the same 11 values per vertex, so the index stays
        // right although only polygon vertices are recorded.
        for (GLint k = 0; k < count; ++k, i += 11)
        {
            if (token != GL_POLYGON_TOKEN)
                continue;
            const double x = -0.25 + buffer[static_cast<std::size_t>(i)] / 1000.0 * 1.5;
            // The two cylinders are told apart by x alone: 0.1 to 0.2 is the textured one, 0.6 to
            // 0.7 the plain one. The corners of the enclosure at 0 and 1 fall into neither.
            for (int c = 0; c < 2; ++c)
                if (x > (c == 0 ? 0.1 : 0.6) - 1e-3 && x < (c == 0 ? 0.2 : 0.7) + 1e-3)
                {
                    s[c].Add(buffer[static_cast<std::size_t>(i + 7)]);
                    t[c].Add(buffer[static_cast<std::size_t>(i + 8)]);
                }
        }
    }
    ASSERT_GT(s[0].vertices, 0);
    EXPECT_FLOAT_EQ(s[0].lo, 0.0f);
    EXPECT_FLOAT_EQ(s[0].hi, 1.0f);
    EXPECT_FLOAT_EQ(t[0].lo, 0.0f);
    EXPECT_FLOAT_EQ(t[0].hi, 1.0f);
    ASSERT_GT(s[1].vertices, 0);
    EXPECT_EQ(s[1].lo, s[1].hi) << "the plain cylinder sets no coordinates";
    EXPECT_EQ(t[1].lo, t[1].hi);
}

TEST_F(C3DDrawListTest, FacePickingNamesObjectAndFace)
{
    CCompObj* box = Add(0, 1, 0.4);
    Touch();
    std::set<GLuint> faces;
    // With face picking on, a hit on the box has two names, the node and then the face number. All
    // six faces can appear because Frame turns culling off.
    for (const auto& names : Select(1))
        if (names.size() == 2 && m_view->GetPickTarget(names[0]).node == box)
            faces.insert(names[1]);
    EXPECT_EQ(faces, (std::set<GLuint>{0, 1, 2, 3, 4, 5}));
}

TEST_F(C3DDrawListTest, HighlightedFaceAloneIsWhiteAtHalfAlpha)
{
    CCompObj* box = Add(0, 1, 0.4);
    Touch();
    struct TCase
    {
        int face;
        std::set<int> planes; ///< faces the translucent polygons lie on
    };
    // Face numbers are twice the axis plus the side, so 2 is the lower y face and 5 the upper z
    // face. With -1 no face is singled out and the whole box is highlighted.
    const TCase cases[] = {{2, {2}}, {5, {5}}, {-1, {0, 1, 2, 3, 4, 5}}};
    const TBox3D b = BoxAt(0.4);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.face);
        std::set<int> planes;
        for (const TFeedbackPolygon& p : Feedback(box, c.face))
        {
            // Only the highlight pass is looked at: its polygons have alpha 128/255, about 0.502,
            // while opaque faces have 1.
            if (p.line || std::abs(p.color[3] - 128.0f / 255) > 0.01f)
                continue;
            EXPECT_NEAR(p.color[0], 1.0f, 1e-3f);
            EXPECT_NEAR(p.color[1], 1.0f, 1e-3f);
            EXPECT_NEAR(p.color[2], 1.0f, 1e-3f);
            const TPoint3D q = p.Centroid();
            // Distances of the centroid to the six faces, in the order of the face numbers. A
            // triangle's centroid has distance 0 to its own face and at least 0.033 to the others
            // of a 0.1 cube, so the limit of 0.01 picks one.
            const double d[6] = {q.x - b.min.x, b.max.x - q.x, q.y - b.min.y,
                                 b.max.y - q.y, q.z - b.min.z, b.max.z - q.z};
            for (int f = 0; f < 6; ++f)
                if (std::abs(d[f]) < 0.01)
                    planes.insert(f);
        }
        EXPECT_EQ(planes, c.planes);
    }
}

TEST_F(C3DDrawListTest, GridBoxesTakeTheirColoursByZoneKind)
{
    CGroupObj* plain = new CGroupObj;
    CGroupObj* htc = new CGroupObj;
    Interior().AddChild(plain);
    Interior().AddChild(htc);
    Add(0, 1, 0.1, plain);
    Add(0, 1, 0.6, htc);
    // Both groups get a grid and differ only in the zone flag, so a difference in colour can come
    // from nothing else.
    plain->SetObjectGrid(std::make_unique<CObjectGrid>(plain, 0));
    htc->SetObjectGrid(std::make_unique<CObjectGrid>(htc, GRID_ZONE_HTC));
    Touch();
    // Red and green of the lines around each box, rounded back to 0..255. The sets also hold the
    // box's own edges, so the checks ask whether a colour is present and do not compare whole
    // sets.
    std::set<std::vector<int>> around[2];
    for (const TFeedbackPolygon& p : Feedback())
    {
        if (!p.line)
            continue;
        // Both ends must lie near the box, so long lines that merely start or pass there are left
        // out. The wider margin leaves room for a grid box slightly larger than its content.
        for (int k = 0; k < 2; ++k)
            if (Inside(p.points[0], BoxAt(k == 0 ? 0.1 : 0.6), 0.02) &&
                Inside(p.points[1], BoxAt(k == 0 ? 0.1 : 0.6), 0.02))
                around[k].insert({static_cast<int>(std::lround(p.color[0] * 255)),
                                  static_cast<int>(std::lround(p.color[1] * 255))});
    }
    EXPECT_TRUE(around[0].count({200, 0})) << "colour 228 around an ordinary zone";
    EXPECT_FALSE(around[0].count({0, 200}));
    EXPECT_TRUE(around[1].count({0, 200})) << "colour 229 around an HTC zone";
    EXPECT_FALSE(around[1].count({200, 0}));
}

TEST_F(C3DDrawListTest, EntriesAreRebuiltOnlyWhenTheDataOrItsCounterChanges)
{
    Add(0, 1, 0.2);
    Touch();
    Select();
    EXPECT_EQ(m_list->GetRebuildCount(), 1);
    const std::size_t entries = m_list->GetEntries().size();
    // Kept only to compare addresses: an entry made again would be another object. After the next
    // rebuild the pointer must not be followed.
    const TDrawEntry* first = m_list->GetEntries().at(0).get();
    // Selection, feedback and a plain refresh all go through the same check, and none of them may
    // rebuild while the model stays as it is.
    Select();
    Feedback();
    m_list->Refresh();
    EXPECT_EQ(m_list->GetRebuildCount(), 1);
    EXPECT_EQ(m_list->GetEntries().at(0).get(), first);
    Add(0, 1, 0.6);
    Touch();
    Select();
    EXPECT_EQ(m_list->GetRebuildCount(), 2);
    EXPECT_EQ(m_list->GetEntries().size(), entries + 1);
}

TEST_F(C3DDrawListTest, RoomTileGridStepsByThePositiveTileSizeOnly)
{
    auto* room = dynamic_cast<CRoomSettings*>(m_doc->GetRoomSettings());
    ASSERT_TRUE(room);
    room->RaisedFloor = 1;
    room->FloorHeight = 0.2;
    ObjRefHolder<CCompObj> floor = CreateComponent(0, 1);
    // The list knows the floor by this id, so an ordinary block serves as one. Its thin side is y,
    // and the tiles spread over x and z.
    floor->SetGuid(kRoomFloorId);
    floor->SetSize(TPoint3D(1, 0.01, 1));
    Interior().AddChild(floor.Get());
    Touch();
    struct TCase
    {
        double tile;
        int lines;
    };
    // The package is a unit cube: 4 lines each way for 0.25, 1 for a tile as large as it.
    const TCase cases[] = {{0.25, 8}, {1.0, 2}, {0.0, 0}, {-0.5, 0}, {1e-9, 0}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.tile);
        // The size is read while drawing, so no Touch is needed between the cases.
        room->TileSize = c.tile;
        Select();
        EXPECT_EQ(m_list->GetTileLineCount(), c.lines);
    }
    // A valid size again, which gave 8 lines above, so the 0 below can come only from the hidden
    // floor.
    room->TileSize = 0.25;
    floor->ModifyFlags(NODE_HIDDEN, 0);
    Select();
    EXPECT_EQ(m_list->GetTileLineCount(), 0) << "a hidden floor has no tiles drawn";
}

TEST_F(C3DDrawListTest, ReferencePointsTakeOutlineCornersOnce)
{
    CCompObj* lone = Add(0, 1, 0.1);
    // Two overlapping boxes: the later one cuts the earlier's outline.
    CCompObj* cut = Add(0, 1, 0.5);
    CCompObj* cover = Add(0, 1, 0.55);
    // The cover spans x 0.55 to 0.65 and only the lower half of y, 0.45 to 0.5. It thus takes a
    // corner out of the earlier box, which needs more outline points than a whole one.
    cover->SetSize(TPoint3D(0.1, 0.05, 0.1));
    Touch();
    // Builds the entries without drawing; the reference points are there afterwards.
    m_list->Refresh();
    std::map<const CNodeObj*, std::vector<TPoint3D>> points;
    for (const auto& entry : m_list->GetEntries())
        points[entry->object->GetComponent()] = entry->referencePoints;
    for (const CNodeObj* node :
         {static_cast<const CNodeObj*>(lone), static_cast<const CNodeObj*>(cut)})
    {
        // Each pair is compared once. Two points coincide when they agree within 1e-6 on all three
        // axes, so corners that share an edge and differ on one axis are allowed.
        const std::vector<TPoint3D>& p = points[node];
        for (std::size_t i = 0; i < p.size(); ++i)
            for (std::size_t j = i + 1; j < p.size(); ++j)
                EXPECT_FALSE(std::abs(p[i].x - p[j].x) <= 1e-6 &&
                             std::abs(p[i].y - p[j].y) <= 1e-6 && std::abs(p[i].z - p[j].z) <= 1e-6)
                    << "points " << i << " and " << j << " coincide";
    }
    EXPECT_GT(points[cut].size(), points[lone].size()) << "the cut adds outline corners";
}

TEST_F(C3DDrawListTest, PixelsShowKindColoursCoolerHalvesResistorFacesAndLabels)
{
    // Well apart colours, so that lit pixels still lie nearest their own.
    const std::map<int, COLORREF> scene = {
        {0, RGB(0, 0, 0)},                     // background
        {GetKindColorId(0), RGB(0, 160, 0)},   // solid block
        {GetKindColorId(2), RGB(160, 0, 160)}, // heat sink
        {GetKindColorId(22), RGB(0, 160, 160)},
        {221, RGB(110, 60, 0)},  // resistor sides
        {222, RGB(210, 210, 0)}, // resistor top
        {223, RGB(60, 60, 60)},  // resistor bottom
        {2, RGB(255, 255, 255)}, // labels
        {1, RGB(90, 0, 0)},      // edges
    };
    for (const auto& [id, color] : scene)
        m_colors.colors[id] = color;
    // The candidates for the nearest-colour search: the colours set above and the two the cooler's
    // halves are expected in, which have no id in this table.
    std::vector<COLORREF> palette;
    for (const auto& [id, color] : scene)
        palette.push_back(color);
    palette.push_back(RGB(0, 0, 255)); // the cooler's cold half
    palette.push_back(RGB(255, 0, 0)); // and its hot half
    ASSERT_TRUE(m_view->MakeCurrent());
    // The list starts afresh, so nothing made under the fixture's first colours is kept in this
    // picture.
    m_list->OnGLDestroy();
    m_list->OnGLCreate();

    // Five boxes in a row, 0.1 wide with gaps of 0.05, so a sample in the middle of one cannot
    // land on its neighbour.
    for (const auto& [kind, x] : {std::pair{0, 0.05}, {2, 0.2}, {22, 0.35}, {20, 0.5}, {21, 0.65}})
        Add(kind, 1, x);
    // A cap and a prism behind the row: their outward faces must survive back-face culling.
    for (const auto& [geometry, x] : {std::pair{8, 0.4}, {5, 0.6}})
        Add(0, geometry, x)->GetTransform().SetTranslation(TPoint3D(x, 0.7, 0.45));
    CCompObj* labelled = Add(0, 1, 0.8);
    // Covers x 0.8 to 0.95 and y 0.45 to 0.55, which the sampling loop at the end stays inside.
    labelled->SetSize(TPoint3D(0.15, 0.1, 0.1));
    labelled->SetLabel("MMM");
    Touch();
    // The entries must exist before the walls can be looked for among them. Hiding the walls
    // afterwards is a change of flags and needs no rebuilding.
    m_list->Refresh();
    // The enclosure's walls would hide the model from above.
    for (const auto& entry : m_list->GetEntries())
        if (entry->object->IsPackage())
            entry->object->GetComponent()->ModifyFlags(NODE_HIDDEN, 0);

    constexpr int kSide = 300;
    m_view->MoveWindow(0, 0, kSide, kSide);
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    m_view->SetRotationMatrix(identity); // looking down -z onto the tops
    const double centre[3] = {0.5, 0.5, 0.5};
    m_view->SetCentre(centre);
    m_view->SetModelSize(1.2);
    ASSERT_TRUE(m_view->MakeCurrent());
    // A frame in the view's own order: the projection, the start of the frame, the model, then the
    // rotation centre. The matrices used for the samples are the ones the view kept from this
    // frame.
    m_view->SetupProjection();
    m_view->BeginFrame();
    m_list->Draw(0, 0, nullptr, -1, nullptr, -1);
    m_view->DrawRotationCentre();
    // The pixels are read from the surface directly, so GL must have finished drawing first.
    glFinish();
    const std::vector<std::uint32_t> pixels = m_view->GetDrawable().GetSurface()->ReadPixels();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kSide * kSide));

    // The nearest scene colour of the pixel where a model point shows.
    auto nearest = [&](double x, double y, double z)
    {
        double wx = 0, wy = 0, wz = 0;
        EXPECT_TRUE(gluProject(x, y, z, m_view->GetFrameModelview(), m_view->GetFrameProjection(),
                               m_view->GetFrameViewport(), &wx, &wy, &wz));
        // GL counts window rows from the bottom and the pixel buffer from the top: a window y of 0
        // is row 299.
        const int px = static_cast<int>(wx), row = kSide - 1 - static_cast<int>(wy);
        const std::uint32_t p = pixels[static_cast<std::size_t>(row * kSide + px)];
        // Red is in the lowest byte of a pixel, then green and blue.
        const int r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
        COLORREF best = 0;
        double bestDistance = 1e9;
        for (const COLORREF c : palette)
        {
            // Lighting shifts the drawn colour, so the pixel is given to the palette colour at the
            // least distance in RGB instead of being compared exactly.
            const double d = std::hypot(r - GetRValue(c), g - GetGValue(c), b - GetBValue(c));
            if (d < bestDistance)
            {
                bestDistance = d;
                best = c;
            }
        }
        return best;
    };
    const double top = 0.55;
    EXPECT_EQ(nearest(0.1, 0.5, top), scene.at(GetKindColorId(0)));
    EXPECT_EQ(nearest(0.25, 0.5, top), scene.at(GetKindColorId(2)));
    EXPECT_EQ(nearest(0.4, 0.5, top), scene.at(GetKindColorId(22)));
    // The two samples lie on either side of the box's middle at y 0.5, where the cold half meets
    // the hot one.
    EXPECT_EQ(nearest(0.55, 0.53, top), RGB(0, 0, 255)) << "local +y: the cold half";
    EXPECT_EQ(nearest(0.55, 0.47, top), RGB(255, 0, 0));
    EXPECT_EQ(nearest(0.7, 0.5, top), scene.at(222)) << "the resistor's local +z face";
    EXPECT_EQ(nearest(0.02, 0.5, 0.5), RGB(0, 0, 0)) << "beside the model";
    EXPECT_EQ(nearest(0.45, 0.75, 0.549), scene.at(GetKindColorId(0))) << "the cap's top";
    EXPECT_EQ(nearest(0.65, 0.79, 0.549), scene.at(GetKindColorId(0))) << "the prism's top";
    // The label's strokes lie on the labelled block's top.
    int label = 0, block = 0;
    // Samples the top in steps of 0.004 and stays 0.005 inside the block's edges, so edge lines do
    // not count. Both colours must turn up: strokes alone could mean a filled rectangle, block
    // alone a missing label.
    for (double x = 0.805; x < 0.945; x += 0.004)
        for (double y = 0.455; y < 0.545; y += 0.004)
        {
            const COLORREF c = nearest(x, y, top);
            label += c == scene.at(2);
            block += c == scene.at(GetKindColorId(0));
        }
    EXPECT_GT(label, 10);
    EXPECT_GT(block, 10);
}

TEST_F(C3DDrawListTest, MeasurePointsOnlyWhileMeasuringInSelectionMode)
{
    CCompObj* box = Add(0, 1, 0.2);
    auto* parametric = new CTestParametric;
    Interior().AddChild(parametric);
    Add(0, 1, 0.6, parametric);
    Touch();
    Select();
    EXPECT_TRUE(m_list->GetMeasurePoints().empty()) << "not measuring";

    // The measure is on but the mode is wrong, so both conditions are tried one at a time before
    // they are met together.
    m_view->measuring = true;
    m_doc->GetViewModeState().SetMode(CViewModeState::kZoom);
    Select();
    EXPECT_TRUE(m_list->GetMeasurePoints().empty()) << "not in selection mode";

    m_doc->GetViewModeState().SetMode(CViewModeState::kSelect);
    // Brings the entries up to date before a pointer to one is taken. Nothing in the model changes
    // before Draw, so the entry is not replaced and the pointer stays good.
    m_list->Refresh();
    const TDrawEntry* boxEntry = nullptr;
    for (const auto& entry : m_list->GetEntries())
        if (entry->object->GetComponent() == box)
            boxEntry = entry.get();
    ASSERT_TRUE(boxEntry);
    ASSERT_FALSE(boxEntry->referencePoints.empty());
    // The box's point 0 is under the cursor: it is drawn, named (node, index, entry).
    std::vector<GLuint> buffer(1 << 16);
    ASSERT_TRUE(m_view->MakeCurrent());
    Frame();
    glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    // The last two arguments name the entry and the point under the cursor, here the box's point
    // 0.
    m_list->Draw(0, 0, nullptr, -1, boxEntry, 0);
    const GLint hits = glRenderMode(GL_RENDER);
    const std::vector<TMeasurePoint>& points = m_list->GetMeasurePoints();
    int corners = 0, highlighted = 0, boxPoints = 0;
    for (const TMeasurePoint& point : points)
    {
        // The parametric object is counted by node, the box by entry; the first has a point at
        // each corner of its box, the second the reference points of its entry.
        corners += point.node == parametric;
        boxPoints += point.entry == boxEntry;
        highlighted += point.highlighted;
    }
    EXPECT_EQ(corners, 8) << "the parametric object's box corners";
    EXPECT_EQ(boxPoints, static_cast<int>(boxEntry->referencePoints.size()));
    // The point under the cursor alone is marked, though each entry has a point with index 0.
    EXPECT_EQ(highlighted, 1);
    bool named = false;
    std::size_t at = 0;
    for (GLint hit = 0; hit < hits; ++hit)
    {
        const GLuint count = buffer[at];
        // The name count is checked first, since only a record with three names has node, point
        // index and entry at offsets 3, 4 and 5.
        if (count == 3 && m_view->GetPickTarget(buffer[at + 3]).node == box &&
            buffer[at + 4] == 0 && m_view->GetPickTarget(buffer[at + 5]).entry == boxEntry)
            named = true;
        at += 3 + count;
    }
    EXPECT_TRUE(named);
}

// The label font and the fan symbol are built in the view's context when a label or a fan is
// first drawn, not when the context is made: most models show neither.
TEST_F(C3DDrawListTest, LabelFontAndFanSymbolAreBuiltWhenFirstDrawn)
{
    ASSERT_TRUE(m_view->MakeCurrent());
    auto built = [&] { return std::pair{m_list->HasLabelFont(), m_list->HasFanSymbol()}; };
    // Drawn as the view draws (replaying the fan's lists in feedback mode brings Mesa down).
    auto draw = [&]
    {
        Frame();
        m_list->Draw(0, 0, nullptr, -1, nullptr, -1);
        glFinish();
    };
    EXPECT_EQ(built(), std::pair(false, false)) << "made with the context";
    // The measures are zero until the font exists, so code that lays out a label has to have the
    // font built first.
    EXPECT_EQ(m_list->GetFontAdvance(), 0);

    CCompObj* block = Add(0, 1, 0.05);
    Touch();
    draw();
    EXPECT_EQ(built(), std::pair(false, false)) << "a plain block needs neither";

    Add(5, 0, 0.45);
    Touch();
    draw();
    EXPECT_EQ(built(), std::pair(false, true)) << "a fan needs its symbol";

    block->SetLabel("MMM");
    // No Touch before this: the label is read when the block is drawn, so the font is built in
    // that very frame.
    draw();
    EXPECT_EQ(built(), std::pair(true, true)) << "a label needs the font";
    EXPECT_GT(m_list->GetFontAdvance(), 0);
    EXPECT_GT(m_list->GetFontHeight(), 0);

    // A new context starts without them again. A selection pass picks the label's rectangle,
    // which needs the font's measures, not the fan's lists; the next draw builds the rest.
    m_list->OnGLDestroy();
    m_list->OnGLCreate();
    EXPECT_EQ(built(), std::pair(false, false));
    // A selection pass builds the font but not the symbol. The label's rectangle is worked out
    // from the font's measures, while the fan is still to be built by the draw below.
    EXPECT_TRUE(HitNodes(Select()).count(block));
    EXPECT_EQ(built(), std::pair(true, false));
    draw();
    EXPECT_EQ(built(), std::pair(true, true));
}

TEST_F(C3DDrawListTest, FlowArrowsAtPipeEndsAndAlongAFlowSourcesFlow)
{
    CCompObj* pipe = Add(14, 1, 0.2);
    CCompObj* source = Add(16, 0, 0.6);
    // With no depth the source lies flat at z 0.45, so the lower and upper bounds given for it
    // below are the same.
    source->SetSize(TPoint3D(0.1, 0.1, 0));
    auto* pipeProps = dynamic_cast<CProps_CLP*>(pipe->GetProps());
    auto* sourceProps = dynamic_cast<CProps_FSR*>(source->GetProps());
    ASSERT_TRUE(pipeProps && sourceProps);
    Touch();
    // Lines beyond the object's z extent near its centre: the arrows.
    auto arrows = [&](double x, double zLow, double zHigh)
    {
        int above = 0, below = 0;
        for (const TFeedbackPolygon& p : Feedback())
        {
            if (!p.line)
                continue;
            const TPoint3D c = p.Centroid();
            if (std::abs(c.x - x) > 0.02 || std::abs(c.y - 0.5) > 0.02)
                continue;
            above += c.z > zHigh + 1e-3;
            below += c.z < zLow - 1e-3;
        }
        return std::pair{above, below};
    };
    struct TPipeCase
    {
        int inlet, outlet;
        bool above, below;
    };
    // The outlet's switch governs the arrow above the pipe and the inlet's the one below; all four
    // combinations show that neither depends on the other.
    for (const TPipeCase& c : {TPipeCase{1, 1, true, true}, TPipeCase{0, 1, true, false},
                               TPipeCase{1, 0, false, true}, TPipeCase{0, 0, false, false}})
    {
        SCOPED_TRACE(testing::Message() << "inlet " << c.inlet << " outlet " << c.outlet);
        // Properties are read while drawing, so the cases follow each other without a Touch.
        pipeProps->SetInletTemperatureOn(c.inlet);
        pipeProps->SetOutletTemperatureOn(c.outlet);
        const auto [above, below] = arrows(0.25, 0.45, 0.55);
        EXPECT_EQ(above > 0, c.above);
        EXPECT_EQ(below > 0, c.below);
    }
    // The rate is first set to zero, which must draw nothing. The same source then gets a rate and
    // a direction along +z, and the arrow may appear above it only.
    sourceProps->SetMassFlowInput(1);
    sourceProps->SetMassFlowRate(0);
    EXPECT_EQ(arrows(0.65, 0.45, 0.45).first, 0) << "no flow, no arrow";
    sourceProps->SetMassFlowRate(0.01);
    sourceProps->SetFlowDirection(TPoint3D(0, 0, 1));
    EXPECT_GT(arrows(0.65, 0.45, 0.45).first, 0);
    EXPECT_EQ(arrows(0.65, 0.45, 0.45).second, 0);
}
