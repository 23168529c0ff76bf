// The visualization bar and the streamline pattern in the real program: the bar comes up with
// the 3-D frame, its rotation turns the scene's picture until stopped, its animation button
// follows the streamlines; "Create Streamline Pattern..." of the objects manager makes a group
// that the tree lists.
// The toolkit's frames (with the GL surface's names) before the X server's header.
#include "CAppObj.h"
#include "CWxFloatingFrame.h"
#include "CWxMainFrame.h"

#include "tests/programs/quenvale/ViewerGuiSupport.h"
#include "tests/viewer/document/ChannelModel.h"

#include "viewer/views/objman/CObjectsManagerView.h"
#include "viewer/views/scene3d/CPlot3DViewScene.h"

#include "viewer/mainframe/CFloatingFrame.h"
#include "viewer/mainframe/CMainFrame.h"
#include "viewer/mainframe/bars/CVisualBar.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "platform/window/WindowMessages.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dialog.h>

#include <cstdlib>
#include <functional>
#include <vector>

using namespace plotfile_test;
using namespace quenvale_gui;

namespace
{

class CVisualBarGuiTest : public CViewerGuiTest
{
protected:
    quenvale::CWxFloatingFrame* Window(EFloatingFrameKind kind) const
    {
        for (CFloatingFrame* frame : m_frame->GetFrame().GetFrames().GetCreationOrder())
            if (frame->GetKind() == kind)
                return dynamic_cast<quenvale::CWxFloatingFrame*>(frame->GetWindow());
        return nullptr;
    }
    /// The pixels of the middle half of the canvas after it painted again.
    std::vector<std::uint32_t> Middle(wxWindow& canvas)
    {
        canvas.Refresh();
        canvas.Update();
        for (int i = 0; i < 5; ++i)
            wxYield();
        const wxSize size = canvas.GetSize();
        return GrabScreen(wxRect(canvas.GetScreenPosition() + wxPoint(size.x / 4, size.y / 4),
                                 wxSize(size.x / 2, size.y / 2)));
    }
    static double ChangedShare(const std::vector<std::uint32_t>& a,
                               const std::vector<std::uint32_t>& b)
    {
        if (a.size() != b.size() || a.empty())
            return 0.0;
        std::size_t changed = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            changed += a[i] != b[i] ? 1 : 0;
        return static_cast<double>(changed) / static_cast<double>(a.size());
    }
    /// Opens a channel with an opening at each end and waits for the 3-D frame's picture.
    void StartOnChannel()
    {
        TChannel channel;
        channel.lines = {21, 11, 11};
        channel.size = {2.0, 1.0, 1.0};
        channel.openings = true;
        channel.swirl = 2.0;
        ASSERT_NO_FATAL_FAILURE(StartOn(ChannelModel(channel)));
        ASSERT_TRUE(m_frame->GetFrame().CreateModelFrame());
        quenvale::CWxFloatingFrame* model3d = Window(EFloatingFrameKind::Model);
        ASSERT_TRUE(model3d && model3d->GetSceneView());
        m_scene = model3d->GetSceneView();
        m_canvas = model3d->GetChildren().empty() ? nullptr : model3d->GetChildren().front();
        ASSERT_TRUE(m_canvas);
        ASSERT_TRUE(WaitFor(
            [&]
            {
                m_canvas->Refresh();
                wxYield();
                return m_canvas->IsShownOnScreen() && m_canvas->GetSize().x > 100 &&
                       m_scene->HasScene();
            },
            10));
        CPlot3DDoc* doc = m_viewer->GetDocument();
        if (doc->GetSections() && doc->GetSections()->GetChildCount() > 0)
            doc->SetObjectHidden(doc->GetSections()->GetChild(0), true);
    }

    CPlot3DViewScene* m_scene = nullptr;
    wxWindow* m_canvas = nullptr;
};

TEST_F(CVisualBarGuiTest, TheBarTurnsTheDomainAndStartsTheAnimation)
{
    ASSERT_NO_FATAL_FAILURE(StartOnChannel());
    CVisualBar* bar = m_frame->GetVisualBar();
    ASSERT_TRUE(bar);
    // The 3-D frame brings the bar up; without streamlines there is nothing to animate.
    EXPECT_TRUE(m_frame->IsBarShown(EDialogBar::Visual));
    EXPECT_FALSE(bar->GetDlgItem(CVisualBar::kStreamlineGo)->IsWindowEnabled());

    ASSERT_TRUE(m_frame->RunCommand(kAnimateParticlesCommand));
    EXPECT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            return m_scene->IsAnimating();
        },
        10));
    // The view told the frame that its animation started: the bar offers to stop it.
    EXPECT_TRUE(bar->GetDlgItem(CVisualBar::kStreamlineGo)->IsWindowEnabled());
    EXPECT_EQ(bar->GetStreamlineGoTip(), "Stop");
    EXPECT_FALSE(bar->GetDlgItem(CVisualBar::kStreamlineCount)->IsWindowEnabled());
    // GO stops it (the command goes to the view through the queue).
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(CVisualBar::kStreamlineGo, BN_CLICKED));
    EXPECT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            return !m_scene->IsAnimating();
        },
        10));
    EXPECT_EQ(bar->GetStreamlineGoTip(), "Start");

    // The rotation, fast, about X: the camera and the picture change while it runs.
    const std::vector<double> start(m_scene->GetRotation(), m_scene->GetRotation() + 16);
    const std::vector<std::uint32_t> before = Middle(*m_canvas);
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(CVisualBar::kRotationGo, BN_CLICKED));
    ASSERT_TRUE(bar->IsRotating());
    std::vector<std::uint32_t> turned;
    EXPECT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            turned = Middle(*m_canvas);
            return ChangedShare(before, turned) > 0.01;
        },
        10))
        << ChangedShare(before, turned);
    if (const char* shot = std::getenv("QUENVALE_VISUALBAR_SHOT"))
        SaveWholeScreen(shot);
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(CVisualBar::kRotationGo, BN_CLICKED));
    EXPECT_FALSE(bar->IsRotating());
    const std::vector<double> stopped(m_scene->GetRotation(), m_scene->GetRotation() + 16);
    EXPECT_NE(stopped, start);
    // Stopped, it stays where it is.
    for (int i = 0; i < 5; ++i)
    {
        wxMilliSleep(50);
        wxYield();
    }
    EXPECT_EQ(std::vector<double>(m_scene->GetRotation(), m_scene->GetRotation() + 16), stopped);

    // Visualization Bar (V) hides and shows it.
    ASSERT_TRUE(m_frame->RunCommand(kVisualBarCommand));
    EXPECT_FALSE(m_frame->IsBarShown(EDialogBar::Visual));
    ASSERT_TRUE(m_frame->RunCommand(kVisualBarCommand));
    EXPECT_TRUE(m_frame->IsBarShown(EDialogBar::Visual));
}

TEST_F(CVisualBarGuiTest, ThePatternOfTheObjectsManagerMakesAListedGroup)
{
    ASSERT_NO_FATAL_FAILURE(StartOnChannel());
    ASSERT_TRUE(m_frame->GetFrame().CreateObjectsManagerFrame());
    quenvale::CWxFloatingFrame* objects = Window(EFloatingFrameKind::ObjectsManager);
    ASSERT_TRUE(objects && objects->GetObjectsManagerView());
    quenvale::CObjectsManagerView* view = objects->GetObjectsManagerView();
    CPlot3DDoc* doc = m_viewer->GetDocument();
    const int groups = doc->GetStreamlines()->GetChildCount();

    // The dialog's defaults lie in the domain: OK makes the group.
    bool answered = false;
    std::function<void()> answer = [&]
    {
        wxDialog* open = nullptr;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
                open = dialog;
        if (!open)
        {
            wxTheApp->CallAfter(answer);
            return;
        }
        answered = true;
        wxWindow* ok = open->FindWindow(IDOK);
        ASSERT_NE(ok, nullptr);
        wxCommandEvent press(wxEVT_BUTTON, IDOK);
        press.SetEventObject(ok);
        ok->GetEventHandler()->ProcessEvent(press);
    };
    wxTheApp->CallAfter(answer);
    ASSERT_TRUE(view->RunCommand(kTreeStreamlinePatternCommand));
    EXPECT_TRUE(answered);
    ASSERT_EQ(doc->GetStreamlines()->GetChildCount(), groups + 1);
    const CObjManNode* group = doc->GetStreamlines()->GetChild(groups);
    EXPECT_GT(static_cast<const CObjManGroup*>(group)->CountLeaves(), 0);
    EXPECT_NE(view->FindItem(group), nullptr);
}

} // namespace
