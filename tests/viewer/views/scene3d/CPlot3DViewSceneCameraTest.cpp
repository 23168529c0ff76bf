// The 3-D view's camera: its archive record in every schema, the history behind Previous and
// Next View with the document's undo steps, Reset and the standard views, fitting, and the
// mouse and keys in a drawn scene: drags, the pivot, Esc, the wheel, the space bar, picking,
// the section tool and the context menu.
#include "tests/viewer/views/scene3d/Scene3DTestSupport.h"

#include "tests/platform/ArchiveBytes.h"

#include "viewer/views/scene3d/C3DViewState.h"
#include "viewer/views/scene3d/TDragCursorPos.h"
#include "viewer/views/scene3d/TDragPan.h"
#include "viewer/views/scene3d/TDragRotation.h"
#include "viewer/views/scene3d/TDragSectionPos.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/CObjManStreamtrace.h"

#include "viewer/scenegl/TGLCursor3D.h"
#include "viewer/scenegl/TGLMatrices.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CPlotStreamtrace.h"
#include "viewer/fields/TMatrix4x4.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/CMemFile.h"
#include "platform/window/CWndPeer.h"

#include <cstring>
#include <functional>
#include <numbers>

using namespace scene3d_test;

namespace
{

/// A record of the class met first in an archive: its tag, then what `body` writes.
Bytes ViewStateRecord(std::uint16_t schema, const std::function<void(CArchive&)>& body)
{
    return Cat({NewClass("C3DViewState", schema), StoreBytes(body)});
}

std::unique_ptr<C3DViewState> ReadViewState(const Bytes& bytes)
{
    std::unique_ptr<CObject> object;
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar)
                        { object.reset(ar.ReadObject(RUNTIME_CLASS(C3DViewState))); }),
              0u);
    return std::unique_ptr<C3DViewState>(dynamic_cast<C3DViewState*>(object.release()));
}

TEST(C3DViewStateTest, HandBuiltRecordsOfEverySchema)
{
    const double quarter = std::numbers::pi / 2;
    const auto axisAngle = [&](CArchive& ar) { ar << quarter << 0.0 << 0.0 << 2.0 << 1.5; };
    struct TCase
    {
        const char* name;
        std::uint16_t schema;
        std::function<void(CArchive&)> body;
        double panX, panY;
        std::int32_t flag;
    };
    const TCase cases[] = {
        {"schema 0", 0,
         [&](CArchive& ar)
         {
             axisAngle(ar);
             ar << std::int32_t(77);
         },
         0, 0, 1},
        {"schema 1", 1, axisAngle, 0, 0, 1},
        {"schema 2", 2,
         [&](CArchive& ar)
         {
             axisAngle(ar);
             ar << 0.25 << -0.5;
         },
         0.25, -0.5, 1},
        {"schema 3", 3,
         [&](CArchive& ar)
         {
             axisAngle(ar);
             ar << 0.25 << -0.5 << std::int32_t(0);
         },
         0.25, -0.5, 0},
    };
    double quarterTurn[16];
    const double z[3] = {0, 0, 1};
    Matrix4Rotation(quarterTurn, quarter, z);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto state = ReadViewState(ViewStateRecord(c.schema, c.body));
        ASSERT_NE(state, nullptr);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(state->m_rotation[i], quarterTurn[i], 1e-15) << i;
        EXPECT_EQ(state->m_zoom, 1.5);
        EXPECT_EQ(state->m_panX, c.panX);
        EXPECT_EQ(state->m_panY, c.panY);
        EXPECT_EQ(state->m_showOverheated, c.flag);
    }

    // Schema 4: 156 bytes after the class tag, taken as they stand.
    const Bytes record = ViewStateRecord(4,
                                         [](CArchive& ar)
                                         {
                                             for (int i = 0; i < 16; ++i)
                                                 ar << double(i);
                                             ar << 2.0 << 0.125 << -0.25 << std::int32_t(0);
                                         });
    EXPECT_EQ(record.size(), 6u + std::strlen("C3DViewState") + 156u);
    const auto state = ReadViewState(record);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->m_rotation[15], 15.0);
    EXPECT_EQ(state->m_zoom, 2.0);
    EXPECT_EQ(state->m_panX, 0.125);
    EXPECT_EQ(state->m_panY, -0.25);
    EXPECT_EQ(state->m_showOverheated, 0);

    // Storing writes the same bytes back.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar.WriteObject(state.get()); }), record);

    const Bytes newer = ViewStateRecord(5, [](CArchive& ar) { ar << 1.0; });
    EXPECT_EQ(ArchiveFailure(
                  [&]
                  {
                      (void)LoadBytes(newer, [](CArchive& ar)
                                      { delete ar.ReadObject(RUNTIME_CLASS(C3DViewState)); });
                  }),
              CArchiveException::badSchema);
}

class CSceneCameraTest : public CScene3DTest
{
protected:
    /// A recorded camera change: the zoom multiplied by `factor`.
    void RecordedZoom(double factor)
    {
        m_view->BeginRecordedChange();
        m_view->SetZoom(m_view->GetZoom() * factor);
        m_view->EndRecordedChange();
    }
    CPoint Screen(CPoint client) const
    {
        m_view->ClientToScreen(&client);
        return client;
    }
    void Wheel(CPoint client, short delta)
    {
        const CPoint screen = Screen(client);
        m_view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)),
                            MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
    }
    /// The scene point under a client point at the window's middle depth (the window row of a
    /// client row y is the height minus y, as the pan's pixel shifts count them).
    std::array<double, 3> Unproject(CPoint client)
    {
        TGLMatrices m;
        EXPECT_TRUE(m_view->CaptureDragMatrices(m));
        std::array<double, 3> p{};
        m.UnProject(client.x, kHeight - client.y, 0.5, p.data());
        return p;
    }
    void Drag(CPoint from, CPoint to, UINT keys = 0)
    {
        CHeadlessHost::MouseDown(*m_view, from, keys);
        CHeadlessHost::MouseMove(*m_view, {(from.x + to.x) / 2, (from.y + to.y) / 2},
                                 MK_LBUTTON | keys);
        CHeadlessHost::MouseMove(*m_view, to, MK_LBUTTON | keys);
        CHeadlessHost::MouseUp(*m_view, to, keys);
    }
    int UndoSteps(int kind) const
    {
        int n = 0;
        for (int i = 0; i < m_doc.GetHistoryPart().GetUndoSteps().GetCount(); ++i)
            n += m_doc.GetHistoryPart().GetUndoSteps().GetKind(i) == kind;
        return n;
    }
};

TEST_F(CSceneCameraTest, HistoryKeepsAHundredAndWalksAcrossReset)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    for (int i = 0; i < 101; ++i)
        RecordedZoom(1.01);
    EXPECT_EQ(m_view->GetHistory().GetCount(), CPlot3DViewScene::kHistoryLimit);
    EXPECT_EQ(UndoSteps(CPlotUndoSteps::step3DView), 101);

    // Reset empties the history and the document forgets the view's steps.
    m_view->RunCommand(kResetViewCommand);
    EXPECT_EQ(m_view->GetHistory().GetCount(), 0);
    EXPECT_EQ(UndoSteps(CPlotUndoSteps::step3DView), 0);
    EXPECT_FALSE(m_view->GetCommandState(kPreviousViewCommand).enabled);

    // One entry: Previous goes to it, Next comes back to the camera before.
    RecordedZoom(2); // entry: 0.8
    EXPECT_EQ(m_view->GetZoom(), 1.6);
    EXPECT_TRUE(m_view->GetCommandState(kPreviousViewCommand).enabled);
    m_view->RunCommand(kPreviousViewCommand);
    EXPECT_EQ(m_view->GetZoom(), 0.8);
    EXPECT_TRUE(m_view->GetCommandState(kNextViewCommand).enabled);
    m_view->RunCommand(kNextViewCommand);
    EXPECT_EQ(m_view->GetZoom(), 1.6);
    EXPECT_FALSE(m_view->GetCommandState(kNextViewCommand).enabled);

    // The document's Undo and Redo walk the same history, step by step.
    RecordedZoom(2); // 3.2
    m_doc.GetHistoryPart().Undo();
    EXPECT_EQ(m_view->GetZoom(), 1.6);
    m_doc.GetHistoryPart().Undo();
    EXPECT_EQ(m_view->GetZoom(), 0.8);
    EXPECT_FALSE(m_view->CanPreviousView());
    m_doc.GetHistoryPart().Redo();
    EXPECT_EQ(m_view->GetZoom(), 1.6);
    m_doc.GetHistoryPart().Redo();
    EXPECT_EQ(m_view->GetZoom(), 3.2);
    EXPECT_FALSE(m_doc.GetHistoryPart().CanRedo());
    // A new change after Previous drops what lay ahead.
    m_view->OnPreviousView();
    RecordedZoom(0.5);
    EXPECT_FALSE(m_view->CanNextView());
}

TEST_F(CSceneCameraTest, StandardViewsCheckOnlyWhileTheCameraIsTheirs)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    const auto checked = [&]
    {
        std::vector<UINT> ids;
        for (UINT id = kFrontViewCommand; id <= kIsometricViewCommand; ++id)
            if (m_view->GetCommandState(id).checked)
                ids.push_back(id);
        return ids;
    };
    m_view->RunCommand(kResetViewCommand);
    EXPECT_EQ(checked(), std::vector<UINT>{kIsometricViewCommand});
    for (UINT id = kFrontViewCommand; id <= kIsometricViewCommand; ++id)
    {
        SCOPED_TRACE(id);
        m_view->SetZoom(3);
        m_view->RunCommand(id);
        EXPECT_EQ(checked(), std::vector<UINT>{id});
    }
    EXPECT_EQ(m_view->GetHistory().GetCount(), 7);
    Wheel({kWidth / 2, kHeight / 2}, 120);
    EXPECT_TRUE(checked().empty());
}

TEST_F(CSceneCameraTest, FitFramesTheBoxAndAPointAsOnePercentOfTheScene)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    const double* scene = m_view->GetSceneBox();
    const double D = scene[3] - scene[0];
    const double box[6] = {-0.2, -0.1, 0, 0.2, 0.1, 0.1};
    m_view->FitBox(box, box + 3);
    EXPECT_DOUBLE_EQ(m_view->GetZoom(), D / (0.4 * std::sqrt(3.0)));
    EXPECT_NEAR(m_view->GetPanX(), 0, 1e-7);
    EXPECT_NEAR(m_view->GetPanY(), 0, 1e-7);
    const double point[3] = {0.5, 0.25, 0};
    m_view->FitBox(point, point);
    EXPECT_DOUBLE_EQ(m_view->GetZoom(), D / (0.01 * D * std::sqrt(3.0)));
    EXPECT_NEAR(m_view->GetPanX(), -0.5, 1e-7);
    EXPECT_NEAR(m_view->GetPanY(), -0.25, 1e-7);
    EXPECT_EQ(m_view->GetHistory().GetCount(), 2);
}

TEST_F(CSceneCameraTest, RotateDragTurnsAndEscapeTakesItBackWithoutARecord)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    m_view->RunCommand(kRotateModeCommand);
    double before[16];
    std::copy(m_view->GetRotation(), m_view->GetRotation() + 16, before);

    CHeadlessHost::MouseDown(*m_view, {200, 150});
    CHeadlessHost::MouseMove(*m_view, {260, 120}, MK_LBUTTON);
    EXPECT_TRUE(m_view->IsDragActive());
    EXPECT_NE(m_view->GetRotation()[0], before[0]);
    m_view->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_FALSE(m_view->IsDragActive());
    EXPECT_FALSE(m_view->IsButtonCaptured());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m_view->GetRotation()[i], before[i]) << i;
    CHeadlessHost::MouseUp(*m_view, {260, 120});
    EXPECT_EQ(m_view->GetHistory().GetCount(), 0);
    EXPECT_EQ(UndoSteps(CPlotUndoSteps::step3DView), 0);

    // A finished drag is one entry and one undo step, which brings the picture back.
    Frame();
    const std::vector<std::uint32_t> first = m_pixels;
    Drag({200, 150}, {280, 100});
    EXPECT_EQ(m_view->GetHistory().GetCount(), 1);
    Frame();
    EXPECT_NE(m_pixels, first);
    m_doc.GetHistoryPart().Undo();
    Frame();
    EXPECT_EQ(m_pixels, first);
}

TEST_F(CSceneCameraTest, PivotFollowsTheDrawnScene)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    TDragRotation& rotation = m_view->GetRotationTool();
    struct TCase
    {
        const char* name;
        double zoom;
        CPoint press;
        double pivot[3];
    };
    // Looking down -z at zoom 1 the block's top face (scene z 1/3) covers the middle 100 x 100
    // pixels; at zoom 2 it is twice as large.
    const TCase cases[] = {
        {"zoomed out: the origin", 0.8, {kWidth / 2 + 10, kHeight / 2 + 10}, {0, 0, 0}},
        {"a hit on the block's top", 2.0, {kWidth / 2 + 50, kHeight / 2}, {1.0 / 6, 0, 1.0 / 3}},
        {"a ray through empty space", 2.0, {5, 5}, {0, 0, 0}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        LookDown();
        m_view->SetZoom(c.zoom);
        Frame();
        ASSERT_TRUE(rotation.Begin(c.press.x, c.press.y, 0));
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(rotation.GetPivot()[a], c.pivot[a], 0.01) << a;
        rotation.Cancel();
    }
}

TEST_F(CSceneCameraTest, WheelKeepsThePointUnderThePointer)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    Frame();
    for (const CPoint pointer : {CPoint(300, 80), CPoint(50, 250), CPoint(200, 150)})
    {
        SCOPED_TRACE(testing::Message() << pointer.x << "," << pointer.y);
        const auto before = Unproject(pointer);
        const double zoom = m_view->GetZoom();
        Wheel(pointer, 120);
        EXPECT_DOUBLE_EQ(m_view->GetZoom(), zoom * (1 + 40.0 / 600));
        const auto after = Unproject(pointer);
        for (int a = 0; a < 2; ++a)
            EXPECT_NEAR(after[static_cast<std::size_t>(a)], before[static_cast<std::size_t>(a)],
                        1e-6); // GL keeps its matrices in single precision
        Wheel(pointer, -120);
        EXPECT_DOUBLE_EQ(m_view->GetZoom(), zoom);
    }
}

TEST_F(CSceneCameraTest, SpaceBarSwitchesTheModeWhileHeld)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    struct TCase
    {
        UINT command;
        int held;
        int after;
    };
    const TCase cases[] = {
        {kZoomModeCommand, CPlot3DViewScene::kModeRotate, CPlot3DViewScene::kModeZoom},
        {kMoveModeCommand, CPlot3DViewScene::kModeRotate, CPlot3DViewScene::kModeSelect},
        {kRotateModeCommand, CPlot3DViewScene::kModeZoom, CPlot3DViewScene::kModeRotate},
        {kScreenshotModeCommand, CPlot3DViewScene::kModeScreenshot,
         CPlot3DViewScene::kModeScreenshot},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.command);
        m_view->RunCommand(c.command);
        m_view->SendMessage(WM_KEYDOWN, VK_SPACE, 1);
        EXPECT_EQ(m_view->GetMode(), c.held);
        // The key's repeats change nothing more.
        m_view->SendMessage(WM_KEYDOWN, VK_SPACE, MAKELPARAM(1, 0x4000));
        EXPECT_EQ(m_view->GetMode(), c.held);
        m_view->SendMessage(WM_KEYUP, VK_SPACE, 1);
        EXPECT_EQ(m_view->GetMode(), c.after);
    }
}

TEST_F(CSceneCameraTest, ClickSelectsTheBlockAndEmptySpaceClearsIt)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    Frame();
    CObjManComp* block = NodeOf(0);
    CHeadlessHost::MouseDown(*m_view, {kWidth / 2, kHeight / 2});
    CHeadlessHost::MouseUp(*m_view, {kWidth / 2, kHeight / 2});
    EXPECT_EQ(m_doc.GetCurrentObject(), block);
    EXPECT_TRUE(m_view->GetCommandState(kFitObjectCommand).enabled);
    EXPECT_EQ(m_view->GetHistory().GetCount(), 0); // a click is no drag
    CHeadlessHost::MouseDown(*m_view, {5, 5});
    CHeadlessHost::MouseUp(*m_view, {5, 5});
    EXPECT_EQ(m_doc.GetCurrentObject(), nullptr);
}

TEST_F(CSceneCameraTest, SectionToolMovesAlongTheNormalAndStopsAtTheBox)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    CPlotSection* section = m_doc.GetSectionPart().CreateSection(nullptr, true, nullptr, nullptr);
    ASSERT_NE(section, nullptr);
    m_doc.GetSectionPart().SetSectionPlane(0, 1.5, section); // normal z through the middle
    ASSERT_NE(m_view->GetSectionTool().GetSection(), nullptr);
    m_view->RunCommand(kMoveModeCommand);
    m_view->RunCommand(kTopViewCommand); // z along the screen's vertical
    Frame();
    const int stepsBefore = m_doc.GetHistoryPart().GetUndoSteps().GetCount();

    // The tool as the view drives it (the section's own scene object, which a press would
    // pick, is not drawn here; a press on the block would make the block current).
    TDragSectionPos& tool = m_view->GetSectionTool();
    ASSERT_TRUE(tool.Begin(200, 150, 0));
    // Scene units per pixel upward: the box's 2 units of height over the 0.8 x 300 pixels the
    // standard view's zoom gives them.
    const double stepY = tool.GetStepY();
    EXPECT_NEAR(std::abs(stepY), 2.0 / 240, 1e-6);
    EXPECT_NEAR(tool.GetStepX(), 0, 1e-9);
    tool.Drag(200, 140);
    tool.Drag(260, 140); // sideways: no change
    EXPECT_EQ(m_doc.GetHistoryPart().GetUndoSteps().GetCount(),
              stepsBefore); // nothing recorded while dragging
    tool.End(260, 140);
    // A scene unit is 1.5 model units here.
    EXPECT_NEAR(section->GetPosition(), 1.5 + 10 * stepY * 1.5, 1e-6);
    // One change of the document, which Undo takes back and Redo gives again.
    ASSERT_EQ(m_doc.GetHistoryPart().GetUndoSteps().GetCount(), stepsBefore + 1);
    EXPECT_EQ(m_doc.GetHistoryPart().GetUndoSteps().GetKind(stepsBefore),
              CPlotUndoSteps::stepDocument);
    const double moved = section->GetPosition();
    const auto currentSection = [&]
    { return dynamic_cast<CObjManSection*>(m_doc.GetCurrentObject())->GetSection(); };
    m_doc.GetHistoryPart().Undo();
    EXPECT_NEAR(currentSection()->GetPosition(), 1.5, 1e-9);
    m_doc.GetHistoryPart().Redo();
    EXPECT_EQ(currentSection()->GetPosition(), moved);
    ASSERT_NE(tool.GetSection(), nullptr);

    // Far beyond the box: the section stops on it.
    ASSERT_TRUE(tool.Begin(200, 150, 0));
    tool.End(200, -2000);
    EXPECT_NEAR(currentSection()->GetPosition(), stepY > 0 ? 3.0 : 0.0, 1e-6);
    // Esc during a drag puts the section back and records nothing.
    const int steps = m_doc.GetHistoryPart().GetUndoSteps().GetCount();
    const double before = currentSection()->GetPosition();
    ASSERT_TRUE(tool.Begin(200, 150, 0));
    tool.Drag(200, 400);
    tool.Cancel();
    EXPECT_EQ(currentSection()->GetPosition(), before);
    EXPECT_EQ(m_doc.GetHistoryPart().GetUndoSteps().GetCount(), steps);
    // The up key in select mode steps the current section by 2 % of the extent.
    m_view->SendMessage(WM_KEYDOWN, stepY > 0 ? VK_DOWN : VK_UP, 1);
    EXPECT_NEAR(currentSection()->GetPosition(), stepY > 0 ? 3.0 - 0.06 : 0.06, 1e-6);
    EXPECT_EQ(m_doc.GetHistoryPart().GetUndoSteps().GetCount(), steps + 1);
    EXPECT_EQ(m_view->GetHistory().GetCount(), 1); // the standard view's entry only
}

/// The flow domain of unit cells 0..3 on every axis looked down -z at zoom 0.8, with one
/// streamline seeded in its middle as the current object: a scene unit is 1.5 model units and
/// 120 pixels, and the cursor's box fills the middle 240 x 240 pixels. The enclosure's
/// outline, which looking straight down lies over the handles on the box's edges and nearer,
/// is not drawn.
class CSceneCursorTest : public CSceneCameraTest
{
protected:
    void SetUp() override
    {
        CSceneCameraTest::SetUp();
        m_settings.m_bEnclosureWireframe = 0;
        ASSERT_NO_FATAL_FAILURE(Open(FlowModel()));
        m_view->SetZoom(0.8);
        const TPoint3D seed{1.5, 1.5, 1.5};
        m_line = m_doc.GetStreamlinePart().CreateStreamline(nullptr, nullptr, nullptr, true, &seed,
                                                            false);
        ASSERT_NE(m_line, nullptr);
        m_node = m_doc.GetCurrentObject();
        ASSERT_EQ(m_view->GetCursorTool().GetTarget(), m_node);
        Frame();
    }
    /// The client pixel of a scene point.
    CPoint ClientOf(double x, double y, double z)
    {
        TGLMatrices m;
        EXPECT_TRUE(m_view->CaptureDragMatrices(m));
        const double p[3] = {x, y, z};
        double wx = 0, wy = 0;
        EXPECT_NE(m.Project(p, wx, wy), 0);
        return CPoint(static_cast<int>(std::lround(wx)),
                      kHeight - static_cast<int>(std::lround(wy)));
    }
    /// The end of the cursor's line parallel to y at the box's maximum y (handle 0x201): it
    /// drags the cursor along x.
    CPoint YLineTop()
    {
        const double* at = m_view->GetCursor().GetPosition();
        return ClientOf(at[0], 1, at[2]);
    }
    /// The streamline again after Undo or Redo, which bring back objects of their own.
    void Reacquire()
    {
        auto* node = dynamic_cast<CObjManStreamtrace*>(m_doc.GetCurrentObject());
        ASSERT_NE(node, nullptr);
        m_node = node;
        m_line = node->GetStreamtrace();
        EXPECT_EQ(m_view->GetCursorTool().GetTarget(), m_node);
    }
    std::array<double, 3> Seed() const
    {
        const double* s = m_line->GetSeedPoint();
        return {s[0], s[1], s[2]};
    }
    std::array<double, 3> CursorInModel() const
    {
        const double* c = m_view->GetCursor().GetPosition();
        return {1.5 + 1.5 * c[0], 1.5 + 1.5 * c[1], 1.5 + 1.5 * c[2]};
    }
    /// The seed and the cursor at the point; GL keeps its matrices, through which pixels
    /// become steps, in single precision.
    void ExpectSeedAt(std::array<double, 3> expected)
    {
        for (std::size_t a = 0; a < 3; ++a)
        {
            EXPECT_NEAR(Seed()[a], expected[a], 1e-6) << "seed " << a;
            EXPECT_NEAR(CursorInModel()[a], expected[a], 1e-6) << "cursor " << a;
        }
    }

    CPlotStreamtrace* m_line = nullptr;
    CObjManNode* m_node = nullptr;
};

TEST_F(CSceneCursorTest, CursorIsDrawnAndPickedOnlyInSelectModeWithATarget)
{
    const std::vector<std::uint32_t> withCursor = m_pixels;
    const CPoint handle = YLineTop();
    TScenePickResult pick;
    ASSERT_TRUE(m_view->PickAt(handle.x, handle.y, pick));
    EXPECT_EQ(pick.object, &m_view->GetCursor());
    ASSERT_GE(pick.nameCount, 1);
    EXPECT_EQ(pick.names[0], TGLCursor3D::kLineYHandle + 1);

    struct TCase
    {
        const char* name;
        std::function<void()> arrange;
    };
    const TCase cases[] = {
        {"rotate mode", [&] { m_view->RunCommand(kRotateModeCommand); }},
        {"no target", [&] { m_doc.SetCurrentObject(nullptr); }},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_view->RunCommand(kMoveModeCommand);
        m_doc.SetCurrentObject(m_node);
        c.arrange();
        Frame();
        EXPECT_NE(m_pixels, withCursor);
        EXPECT_FALSE(m_view->PickAt(handle.x, handle.y, pick) &&
                     pick.object == &m_view->GetCursor());
    }
}

TEST_F(CSceneCursorTest, HandleDragMovesTheSeedAlongItsAxisOnlyAsOneUndoStep)
{
    const int steps = m_doc.GetHistoryPart().GetUndoSteps().GetCount();
    const CPoint press = YLineTop();

    // A click on the cursor keeps the current object and moves nothing.
    CHeadlessHost::MouseDown(*m_view, press);
    CHeadlessHost::MouseUp(*m_view, press);
    EXPECT_EQ(m_doc.GetCurrentObject(), m_node);
    ExpectSeedAt({1.5, 1.5, 1.5});

    CHeadlessHost::MouseDown(*m_view, press);
    // Across the projected axis (x runs along the screen's rows): nothing moves.
    CHeadlessHost::MouseMove(*m_view, press + CSize(0, 40), MK_LBUTTON);
    ASSERT_TRUE(m_view->IsDragActive());
    ExpectSeedAt({1.5, 1.5, 1.5});
    // 24 pixels along it: a fifth of a scene unit, 0.3 model units, in x alone.
    CHeadlessHost::MouseMove(*m_view, press + CSize(24, 40), MK_LBUTTON);
    ExpectSeedAt({1.8, 1.5, 1.5});
    EXPECT_EQ(Seed()[1], 1.5); // the other axes exactly as they were
    EXPECT_EQ(Seed()[2], 1.5);
    EXPECT_EQ(m_doc.GetHistoryPart().GetUndoSteps().GetCount(),
              steps); // nothing recorded while dragging
    CHeadlessHost::MouseUp(*m_view, press + CSize(24, 40));
    EXPECT_FALSE(m_view->IsDragActive());
    ExpectSeedAt({1.8, 1.5, 1.5});
    EXPECT_EQ(m_doc.GetCurrentObject(), m_node);
    ASSERT_EQ(m_doc.GetHistoryPart().GetUndoSteps().GetCount(), steps + 1);
    EXPECT_EQ(m_doc.GetHistoryPart().GetUndoSteps().GetKind(steps), CPlotUndoSteps::stepDocument);
    EXPECT_EQ(m_view->GetHistory().GetCount(), 0); // the camera did not move

    // Undo puts the seed back and the cursor with it; Redo moves both again.
    m_doc.GetHistoryPart().Undo();
    ASSERT_NO_FATAL_FAILURE(Reacquire());
    ExpectSeedAt({1.5, 1.5, 1.5});
    m_doc.GetHistoryPart().Redo();
    ASSERT_NO_FATAL_FAILURE(Reacquire());
    ExpectSeedAt({1.8, 1.5, 1.5});

    // Far beyond the box the seed stops on the domain's face.
    Frame();
    CHeadlessHost::MouseDown(*m_view, YLineTop());
    CHeadlessHost::MouseMove(*m_view, YLineTop() + CSize(1000, 0), MK_LBUTTON);
    CHeadlessHost::MouseUp(*m_view, YLineTop() + CSize(1000, 0));
    ExpectSeedAt({3.0, 1.5, 1.5});

    // Esc during a drag puts the seed back and records nothing.
    const int before = m_doc.GetHistoryPart().GetUndoSteps().GetCount();
    Frame();
    const CPoint top = YLineTop();
    CHeadlessHost::MouseDown(*m_view, top);
    CHeadlessHost::MouseMove(*m_view, top - CSize(60, 0), MK_LBUTTON);
    ExpectSeedAt({2.25, 1.5, 1.5});
    m_view->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    CHeadlessHost::MouseUp(*m_view, top - CSize(60, 0));
    ExpectSeedAt({3.0, 1.5, 1.5});
    EXPECT_EQ(m_doc.GetHistoryPart().GetUndoSteps().GetCount(), before);

    // A press beside the handles starts no cursor drag (and clears the selection).
    CHeadlessHost::MouseDown(*m_view, {5, 5});
    CHeadlessHost::MouseMove(*m_view, {60, 5}, MK_LBUTTON);
    EXPECT_FALSE(m_view->IsDragActive());
    CHeadlessHost::MouseUp(*m_view, {60, 5});
    EXPECT_EQ(m_line->GetSeedPoint()[0], 3.0);

    // A seed moved elsewhere (its properties, the section view) takes the cursor along.
    m_doc.SetCurrentObject(m_node);
    m_doc.MoveStreamlineSeed(TPoint3D{0.6, 2.4, 0.9}, m_line);
    ExpectSeedAt({0.6, 2.4, 0.9});
}

TEST_F(CSceneCursorTest, KeysStepTheSeedByAHundredthOfTheBox)
{
    // A hundredth of the box's 2 scene units is 0.03 model units; Ctrl ten times, Shift a
    // tenth of it.
    struct TCase
    {
        UINT key;
        UINT modifier;
        int axis;
        double move;
    };
    const TCase cases[] = {
        {VK_RIGHT, 0, 0, 0.03},         {VK_LEFT, 0, 0, -0.03},         {VK_UP, 0, 1, 0.03},
        {VK_DOWN, 0, 1, -0.03},         {VK_NEXT, 0, 2, 0.03},          {VK_PRIOR, 0, 2, -0.03},
        {VK_RIGHT, MK_CONTROL, 0, 0.3}, {VK_DOWN, MK_SHIFT, 1, -0.003},
    };
    CObjManNode* node = m_doc.GetCurrentObject();
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.modifier);
        const std::array<double, 3> before = Seed();
        const int steps = m_doc.GetHistoryPart().GetUndoSteps().GetCount();
        m_host.SetMouseKeyFlags(c.modifier);
        m_view->SendMessage(WM_KEYDOWN, c.key, 1);
        m_host.SetMouseKeyFlags(0);
        std::array<double, 3> expected = before;
        expected[static_cast<std::size_t>(c.axis)] += c.move;
        ExpectSeedAt(expected);
        EXPECT_EQ(m_doc.GetHistoryPart().GetUndoSteps().GetCount(), steps + 1);
        // The page keys move the cursor, not through the tree.
        EXPECT_EQ(m_doc.GetCurrentObject(), node);
    }
    EXPECT_EQ(m_view->GetHistory().GetCount(), 0);
}

TEST_F(CSceneCameraTest, ContextMenuListsTheTenNewestHiddenObjects)
{
    TPlotFileModel model = GridModel(Lines(0, 12, 12), Lines(0, 1, 1), Lines(0, 1, 1));
    for (int i = 0; i < 12; ++i)
    {
        const std::string name = "part" + std::to_string(i);
        AddComponent(model, 0, name.c_str(), {i + 1, i + 2, 1, 2, 1, 2});
    }
    ASSERT_NO_FATAL_FAILURE(Open(model));
    const auto submenu = [&]
    {
        m_host.ClearPopupMenus();
        m_view->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
        std::vector<std::string> texts;
        if (m_host.GetPopupMenus().empty())
            return texts;
        for (const CMenuItemInfo& item : m_host.GetPopupMenus().back().items)
            if (item.popup && item.text.str().find("Unhide") != std::string::npos)
                for (const CMenuItemInfo& sub : item.subItems)
                    texts.push_back(sub.text.str() + "#" + std::to_string(sub.id));
        return texts;
    };
    EXPECT_EQ(submenu(), std::vector<std::string>{"Empty#33200"});
    for (int i = 0; i < 12; ++i)
        (void)m_doc.ToggleObjectHidden(NodeOf(i));
    const std::vector<std::string> expected = {
        "part11#33200", "part10#33201", "part9#33202", "part8#33203", "part7#33204",
        "part6#33205",  "part5#33206",  "part4#33207", "part3#33208", "part2#33209"};
    EXPECT_EQ(submenu(), expected);
}

TEST_F(CSceneCameraTest, PanToolGreysOutTheViewsBarsOnTheirOwn)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    TDragPan& pan = m_view->GetPanTool();
    CWndPeer* peer = m_view->GetPeer();
    ASSERT_NE(peer, nullptr);
    const auto read = [&](int bar)
    {
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        EXPECT_TRUE(m_view->GetScrollInfo(bar, &info));
        // Greyed out or not, a bar stays shown.
        EXPECT_TRUE(peer->IsScrollBarShown(bar));
        return info;
    };
    m_view->SetZoom(1);
    pan.SetPan(0, 0);
    pan.UpdateScrollBars();
    const SCROLLINFO inside = read(SB_VERT);
    EXPECT_TRUE(peer->IsScrollBarEnabled(SB_VERT));
    pan.SetPan(0, 40); // inside horizontally, far outside vertically
    pan.UpdateScrollBars();
    const SCROLLINFO horizontal = read(SB_HORZ);
    EXPECT_EQ(std::make_pair(horizontal.nMin, horizontal.nMax), std::make_pair(-3000, 3000));
    EXPECT_EQ(horizontal.nPage, 2000u);
    EXPECT_TRUE(peer->IsScrollBarEnabled(SB_HORZ));
    // The vertical bar is greyed out where it was: its range and thumb stay.
    const SCROLLINFO greyed = read(SB_VERT);
    EXPECT_FALSE(peer->IsScrollBarEnabled(SB_VERT));
    EXPECT_EQ(peer->GetScrollBarDisabledArrows(SB_VERT), ESB_DISABLE_BOTH);
    EXPECT_EQ(std::make_pair(greyed.nMin, greyed.nMax), std::make_pair(-3000, 3000));
    EXPECT_EQ(greyed.nPos, inside.nPos);
    pan.SetPan(0, 0.5);
    pan.UpdateScrollBars();
    EXPECT_TRUE(peer->IsScrollBarEnabled(SB_VERT));
    EXPECT_NE(read(SB_VERT).nPos, inside.nPos);
}

TEST_F(CSceneCameraTest, ScrollCodesMoveThePanByTheirStepAndKeepThePageInRange)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    TDragPan& pan = m_view->GetPanTool();
    m_view->SetZoom(1);
    // Horizontal bar: -3000 .. 3000 with a page of 2000; the thumb starts at -1000.
    const auto reset = [&]
    {
        pan.SetPan(0, 0);
        pan.UpdateScrollBars();
    };
    const auto position = [&]
    {
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        EXPECT_TRUE(m_view->GetScrollInfo(SB_HORZ, &info));
        return info.nPos;
    };
    reset();
    ASSERT_EQ(position(), -1000);
    const struct
    {
        UINT code;
        int expected;
    } cases[] = {
        {SB_LINEUP, -1200}, {SB_LINEDOWN, -800}, {SB_PAGEUP, -3000}, {SB_PAGEDOWN, 1000},
        {SB_TOP, -3000},    {SB_BOTTOM, 1000},   {99, -1000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.code);
        reset();
        EXPECT_EQ(m_view->GetNewScrollPos(SB_HORZ, c.code), c.expected);
    }
    // A page past either end stops at the end: from the bottom a page down stays there.
    reset();
    m_view->OnHScroll(SB_BOTTOM, 0, nullptr);
    EXPECT_EQ(position(), 1000);
    EXPECT_EQ(m_view->GetNewScrollPos(SB_HORZ, SB_PAGEDOWN), 1000);
    EXPECT_EQ(m_view->GetNewScrollPos(SB_HORZ, SB_LINEDOWN), 1000);

    // A line down moves the pan and is one step of the view's history; the thumb's tracking
    // moves it without a step.
    reset();
    const int steps = m_view->GetHistory().GetCount();
    const double before = pan.GetX();
    m_view->OnHScroll(SB_LINEDOWN, 0, nullptr);
    // The pan turns back into the bar's position by truncation.
    EXPECT_NEAR(position(), -800, 1);
    EXPECT_NE(pan.GetX(), before);
    EXPECT_EQ(m_view->GetHistory().GetCount(), steps + 1);
    m_view->OnHScroll(SB_THUMBTRACK, 0, nullptr);
    EXPECT_EQ(m_view->GetHistory().GetCount(), steps + 1);
}

} // namespace

TEST_F(CSceneCameraTest, DoubleClickOnAComponentOpensItsStreamlinePatternInSelectMode)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    Frame();
    const CPoint centre{kWidth / 2, kHeight / 2};
    const struct
    {
        UINT mode;
        UINT opened; ///< the template of the dialog that opened; 0 for none
    } cases[] = {{kMoveModeCommand, 161}, {kRotateModeCommand, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(m_view->RunCommand(c.mode));
        UINT opened = 0;
        m_host.OnModal([&](CDialog& dialog) { opened = dialog.GetTemplateId(); });
        CHeadlessHost::MouseDown(*m_view, centre);
        CHeadlessHost::MouseUp(*m_view, centre);
        m_view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
        EXPECT_EQ(opened, c.opened);
    }
}
