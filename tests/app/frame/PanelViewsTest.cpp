// The panels' views as the running application makes them: each side of the client window gets
// its own 2-D view of the current document, and the document's align commands reach the active
// one through the seam the application registers.
#include "app/frame/PanelViews.h"

#include "app/frame/CProjPanelView.h"

#include "tests/app/THeadlessAppTest.h"

#include "views/model2d/C2DView.h"

#include "document/CSorvikDoc.h"
#include "document/CViewModeState.h"
#include "document/IAlignView.h"

#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/CommandIds.h"
#include "foundation/UpdateHints.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"

#include "tests/platform/window/CProbeCmdUI.h"

namespace
{
// Makes panel views on the headless application's current document, then checks which class of
// view each type number gives and how an align command finds the active view. The fixture
// registers an empty dialog template and creates the parent window from it before a test makes its
// panels. The align test selects two boxes, marks a view active in the document's view mode state
// and sends the command along the application's route; the registered IAlignView reports the kind
// of that active view.
constexpr UINT kParentTemplate = 64436;

class PanelViewsTest : public THeadlessAppTest<>
{
protected:
    PanelViewsTest() : THeadlessAppTest("panel-views") {}
    void SetUp() override
    {
        THeadlessAppTest::SetUp();
        // The template must be registered before Create asks for it by id.
        CDialogTemplate::Register(CDialogTemplate::Parse(
            R"({"id": )" + std::to_string(kParentTemplate) + R"(, "controls": []})",
            "panel-views-parent"));
        ASSERT_TRUE(m_parent.Create(kParentTemplate));
    }
    void TearDown() override
    {
        // The panels go while their parent window and the application's document still exist; the
        // base class is torn down last.
        m_panels.clear();
        m_parent.DestroyWindow();
        THeadlessAppTest::TearDown();
    }
    TBox3D BoxOf(const CNodeObj* node) const
    {
        // The box is measured in the package root's axes, so that nodes lower in the tree can be
        // compared with fixed coordinates.
        CTransform toRoot;
        EXPECT_TRUE(
            GetRelativeTransform(toRoot, node, m_app->GetCurrentDocument()->GetPackageRoot()));
        TBox3D box;
        node->GetBoundingBox(box, toRoot);
        return box;
    }

    CDialog m_parent;
    std::vector<std::unique_ptr<IPanelView>> m_panels;
};
} // namespace

TEST_F(PanelViewsTest, TheSidesGetTwoDimensionalViewsOfTheCurrentDocument)
{
    ASSERT_TRUE(m_app->GetCurrentDocument());
    for (int type = 0; type <= 6; ++type)
    {
        SCOPED_TRACE(type);
        // Each panel under the shared parent gets its own child id, 100 to 106.
        m_panels.push_back(CreatePanelView(type, m_parent, static_cast<UINT>(100 + type)));
        auto* panel = dynamic_cast<CProjPanelView*>(m_panels.back().get());
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->GetViewKind(), type);
        EXPECT_EQ(dynamic_cast<C2DView*>(&panel->GetView()) != nullptr, type < 6);
    }
}

TEST_F(PanelViewsTest, AlignCommandsReachTheActiveSideView)
{
    CSorvikDoc* doc = m_app->GetCurrentDocument();
    ASSERT_TRUE(doc);
    CInteriorObj* interior = doc->GetPackageRoot()->GetInterior();
    CCompObj* boxes[2] = {};
    const TPoint3D at[2] = {{0.1, 0.1, 0.1}, {0.5, 0.5, 0.5}};
    for (int i = 0; i < 2; ++i)
    {
        ObjRefHolder<CCompObj> box = CreateComponent(0, 1);
        box->SetSize(TPoint3D(0.2, 0.2, 0.2));
        box->GetTransform().SetTranslation(at[i]);
        interior->AddChild(box.Get());
        boxes[i] = box.Get();
    }
    doc->GetSelection().ToggleNodeSelection(boxes[0], false);
    // The box toggled first stays the anchor, so the command is expected to move the second one.
    doc->GetSelection().ToggleNodeSelection(boxes[1], false);
    ASSERT_EQ(doc->GetSelection().GetSelectionAnchor(), boxes[0]);

    IAlignView& seam = TRegistry<IAlignView>::Get();
    EXPECT_EQ(seam.GetActiveViewKind(), -1);
    EXPECT_FALSE(ProbeCommand(m_app->GetCommandRoute(), ID_EDIT_ALIGNLEFT).m_enabled);

    // The rear view is active: its left is the far end of x.
    m_panels.push_back(CreatePanelView(1, m_parent, 101));
    auto& view = static_cast<CProjPanelView&>(*m_panels.back()).GetView();
    view.MoveWindow(0, 0, 300, 300);
    view.OnUpdate(nullptr, kHintProjectLoaded, nullptr);
    doc->GetViewModeState().SetActiveView(&view);
    EXPECT_EQ(seam.GetActiveViewKind(), 1);
    EXPECT_TRUE(ProbeCommand(m_app->GetCommandRoute(), ID_EDIT_ALIGNLEFT).m_enabled);
    EXPECT_TRUE(m_app->GetCommandRoute().OnCmdMsg(ID_EDIT_ALIGNLEFT, CN_COMMAND, nullptr, nullptr));
    // The anchor spans x from 0.1 to 0.3 and the other box from 0.5 to 0.7. Seen from the rear,
    // the left edge is the larger x, so the second box's maximum goes from 0.7 to 0.3, while its y
    // stays at 0.5.
    EXPECT_NEAR(BoxOf(boxes[1]).max.x, 0.3, 1e-12);
    EXPECT_NEAR(BoxOf(boxes[1]).min.y, 0.5, 1e-12);

    // The 3-D view aligns nothing: the commands stay off there.
    m_panels.push_back(CreatePanelView(6, m_parent, 106));
    doc->GetViewModeState().SetActiveView(
        &static_cast<CProjPanelView&>(*m_panels.back()).GetView());
    EXPECT_EQ(seam.GetActiveViewKind(), 6);
    EXPECT_FALSE(ProbeCommand(m_app->GetCommandRoute(), ID_EDIT_ALIGNLEFT).m_enabled);
    // The active view is cleared so that the document does not keep a pointer to a view that
    // TearDown destroys.
    doc->GetViewModeState().SetActiveView(nullptr);
}
