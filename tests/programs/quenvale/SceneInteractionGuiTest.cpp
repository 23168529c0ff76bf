// The 3-D frame of the real program under the mouse and the keyboard: a rotate drag turns the
// scene and Undo brings the first picture back pixel for pixel; the wheel zooms; a click makes
// the block current; the context menu opens over the view and its unhide entry shows the block
// again; Ctrl+Z takes back a section move; M shows the measure panel, and a pick of two of the
// block's corners fills it.
#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/CPointerWatch.h"
#include "tests/platform/wx/CPopupMenuWatch.h"
#include "tests/platform/wx/WxTestApp.h"
#include "tests/programs/quenvale/ViewerGuiSupport.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "CAppObj.h"
#include "CWxFloatingFrame.h"
#include "CWxMainFrame.h"

#include "viewer/views/scene3d/CPlot3DViewScene.h"
#include "viewer/views/scene3d/TDragPan.h"

#include "viewer/dialogs/CDistanceMeasureDlg.h"

#include "viewer/mainframe/CFloatingFrame.h"
#include "viewer/mainframe/CToolBar_Main.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManNode.h"
#include "viewer/treenodes/CObjManSection.h"

#include "viewer/fields/CDistanceMeasure.h"
#include "viewer/fields/CPlotSection.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "foundation/CUnitsTable.h"

#include "platform/CStringTable.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/uiaction.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace plotfile_test;

namespace scene_interaction_gui
{
using namespace quenvale_gui;

class CSceneInteractionGuiTest : public CViewerGuiTest
{
protected:
    /// The program over a block in the middle cell of a 3 x 3 x 3 domain, its 3-D frame open.
    void Start()
    {
        ASSERT_NO_FATAL_FAILURE(StartOn(BlockModel()));
        m_doc = m_viewer->GetDocument();
        const TModelFrame model = CreateModelFrame(*m_frame);
        m_view = model.view;
        m_canvas = model.canvas;
        ASSERT_TRUE(m_view && m_canvas);
        ASSERT_TRUE(WaitFor(
            [&]
            {
                m_canvas->Refresh();
                wxYield();
                return m_canvas->IsShownOnScreen() && m_canvas->GetSize().x > 100 &&
                       m_view->HasScene();
            },
            10));
        // Looking down -z at zoom 1: the block's top face fills the middle of the view.
        const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        m_view->SetRotation(identity);
        m_view->SetZoom(1);
        m_view->SetPan(0, 0);
        m_view->GetPanTool().UpdateScrollBars();
        m_doc->SetCurrentObject(nullptr);
    }
    /// The canvas as the screen shows it, once two grabs in a row agree. The pointer, which
    /// the display draws into its pictures, is moved off the canvas first.
    std::vector<std::uint32_t> Picture()
    {
        const wxRect rect(m_canvas->GetScreenPosition(), m_canvas->GetSize());
        wxUIActionSimulator input;
        const wxPoint away(rect.GetRight() + 40, rect.GetBottom() + 40);
        input.MouseMove(away);
        WaitFor([&] { return wxGetMousePosition() == away; }, 5);
        std::vector<std::uint32_t> last;
        std::vector<std::uint32_t> now;
        WaitFor(
            [&]
            {
                m_canvas->Refresh();
                m_canvas->Update();
                wxYield();
                last = std::move(now);
                now = GrabScreen(rect);
                return !now.empty() && now == last;
            },
            10);
        return now;
    }
    /// A client point of the canvas in screen coordinates.
    wxPoint Screen(int x, int y) const { return m_canvas->ClientToScreen(wxPoint(x, y)); }
    wxPoint Middle() const { return Screen(m_canvas->GetSize().x / 2, m_canvas->GetSize().y / 2); }
    /// A model point (x, y) on the block's top face, looking down -z at zoom 1.
    wxPoint ModelPoint(double x, double y) const
    {
        // The view's client area (without its scroll bars); its aspect scale gives the shorter
        // side to the cube's 2 units, which are 3 model units.
        const double w = m_view->GetClientWidth(), h = m_view->GetClientHeight();
        const double scale = std::min(w, h) / 3.0;
        return Screen(static_cast<int>(std::lround(w / 2.0 + scale * (x - 1.5))),
                      static_cast<int>(std::lround(h / 2.0 - scale * (y - 1.5))));
    }
    void Click(wxUIActionSimulator& input, CPointerWatch& pointer, wxPoint at)
    {
        ASSERT_TRUE(pointer.MoveTo(input, at));
        input.MouseClick();
    }
    /// A key pressed in the 3-D frame, as the frame's key hook sees it.
    void Press(int key, int modifiers)
    {
        wxWindow* frame = m_canvas->GetParent();
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = key;
        event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
    }
    void ClickTool(UINT command)
    {
        wxAuiToolBar* standard = m_frame->GetToolBar(CToolBar_Main::kToolBarMainId);
        wxCommandEvent event(wxEVT_TOOL, m_frame->WxIdOf(command));
        event.SetEventObject(standard);
        standard->GetEventHandler()->ProcessEvent(event);
    }

    CPlot3DDoc* m_doc = nullptr;
    CPlot3DViewScene* m_view = nullptr;
    wxWindow* m_canvas = nullptr;
};

TEST_F(CSceneInteractionGuiTest, RotateDragWheelClickMenuUndoAndMeasure)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    wxUIActionSimulator input;
    CPointerWatch pointer(*m_canvas);

    // A drag in rotate mode turns the scene; Undo (the standard toolbar's) brings the first
    // picture back, pixel for pixel.
    m_frame->RunCommand(kRotateModeCommand);
    const std::vector<std::uint32_t> first = Picture();
    ASSERT_FALSE(first.empty());
    const wxPoint from = Middle() + wxPoint(-40, 0);
    ASSERT_TRUE(pointer.MoveTo(input, from));
    input.MouseDown();
    for (int step = 1; step <= 4; ++step)
        ASSERT_TRUE(pointer.MoveTo(input, from + wxPoint(20 * step, 10 * step)));
    input.MouseUp();
    ASSERT_TRUE(WaitFor([&] { return !m_view->IsButtonCaptured(); }));
    EXPECT_EQ(m_view->GetHistory().GetCount(), 1);
    EXPECT_NE(Picture(), first);
    ClickTool(57643);
    EXPECT_EQ(Picture(), first);

    // The wheel zooms about the pointer.
    const double zoom = m_view->GetZoom();
    {
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.SetPosition(m_canvas->ScreenToClient(Middle()));
        wheel.m_wheelRotation = 120;
        wheel.m_wheelDelta = 120;
        wheel.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
        wheel.SetEventObject(m_canvas);
        m_canvas->GetEventHandler()->ProcessEvent(wheel);
    }
    EXPECT_DOUBLE_EQ(m_view->GetZoom(), zoom * (1 + 40.0 / 600));
    ClickTool(57643);
    EXPECT_DOUBLE_EQ(m_view->GetZoom(), zoom);

    // A click on the block in select mode makes it current (off the middle, where the
    // section the file opens with stands on edge and would be picked).
    m_frame->RunCommand(kMoveModeCommand);
    ASSERT_NO_FATAL_FAILURE(Click(input, pointer, ModelPoint(1.25, 1.25)));
    ASSERT_TRUE(WaitFor([&] { return m_doc->GetCurrentObject() != nullptr; }));
    CObjManNode* block = m_doc->GetCurrentObject();
    EXPECT_EQ(block->GetName(), "block");

    // Hidden, then shown again through the context menu's recently hidden objects.
    m_frame->RunCommand(kHideSelectedCommand);
    EXPECT_TRUE(block->HasFlags(CObjManNode::kHidden));
    {
        CPopupMenuWatch menus; // Escape closes it
        ASSERT_TRUE(pointer.MoveTo(input, Middle()));
        input.MouseClick(wxMOUSE_BTN_RIGHT);
        ASSERT_TRUE(WaitFor([&] { return menus.GetOpened() >= 1; }));
    }
    const std::vector<CString> hidden = m_view->GetRecentlyHiddenItems();
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0], "block");
    m_view->SendMessage(WM_COMMAND, kUnhideRecentFirstCommand);
    EXPECT_FALSE(block->HasFlags(CObjManNode::kHidden));

    // Ctrl+Z takes a section move back.
    auto* node = dynamic_cast<CObjManSection*>(m_doc->GetSectionPart().GetCurrentSectionNode());
    ASSERT_TRUE(node && node->GetSection());
    CPlotSection* section = node->GetSection();
    const double before = section->GetPosition();
    m_doc->GetSectionPart().SetSectionPlane(section->GetNormal(), before + 0.5, section);
    ASSERT_NE(section->GetPosition(), before);
    Press('Z', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor(
        [&]
        {
            auto* current =
                dynamic_cast<CObjManSection*>(m_doc->GetSectionPart().GetCurrentSectionNode());
            return current && current->GetSection() &&
                   current->GetSection()->GetPosition() == before;
        }));

    // M shows the measure panel; two picks of the block's top corners fill it.
    Press('M', 0);
    ASSERT_TRUE(WaitFor([&] { return m_view->IsMeasureMode(); }));
    m_doc->GetDistanceMeasure().SetLocked(false);
    Picture();
    ASSERT_NO_FATAL_FAILURE(Click(input, pointer, ModelPoint(1, 1)));
    ASSERT_NO_FATAL_FAILURE(Click(input, pointer, ModelPoint(2, 2)));
    ASSERT_TRUE(WaitFor(
        [&] {
            return m_doc->GetDistanceMeasure().GetSecondPoint() == TPoint3D{2, 2, 2};
        }));
    EXPECT_EQ(m_doc->GetDistanceMeasure().GetFirstPoint(), (TPoint3D{1, 1, 2}));
    Picture();
    if (const char* shot = std::getenv("QUENVALE_SHOT"))
        SaveWholeScreen(shot);
    quenvale::CDistanceMeasureDlg* panel = m_frame->GetMeasurePanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->IsWindowVisible());
    const CUnitsTable* units = m_viewer->GetUnitsTable();
    const auto shown = [&](int id, double si)
    {
        const double value = std::strtod(panel->GetDlgItemText(id).GetString(), nullptr);
        EXPECT_NEAR(value,
                    units->ToDisplay(quenvale::CDistanceMeasureDlg::kLengthQuantity, si, false),
                    1e-3 * std::max(1.0, std::abs(value)))
            << id;
    };
    shown(quenvale::CDistanceMeasureDlg::kDeltaX, 1.0);
    shown(quenvale::CDistanceMeasureDlg::kDeltaY, 1.0);
    shown(quenvale::CDistanceMeasureDlg::kDeltaZ, 0.0);
    shown(quenvale::CDistanceMeasureDlg::kLength, std::sqrt(2.0));
}

} // namespace scene_interaction_gui
