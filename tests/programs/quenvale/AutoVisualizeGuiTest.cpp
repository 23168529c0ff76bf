// Automatic flow pictures in the real program: "Animate by Particles" on a swirling channel
// with an opening at each end fills the 3-D frame with streamlines whose particles then move,
// in the "Automatic Visualization" group, which "Animate by Ribbons" reuses.
// The toolkit's frames (with the GL surface's names) before the X server's header.
#include "CAppObj.h"
#include "CWxFloatingFrame.h"
#include "CWxMainFrame.h"

#include "tests/programs/quenvale/ViewerGuiSupport.h"
#include "tests/viewer/document/ChannelModel.h"

#include "viewer/views/scene3d/CPlot3DViewScene.h"

#include "viewer/mainframe/CFloatingFrame.h"
#include "viewer/mainframe/CMainFrame.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include <gtest/gtest.h>

#include <wx/app.h>

#include <cstdlib>
#include <vector>

using namespace plotfile_test;
using namespace quenvale_gui;

namespace
{

class CAutoVisualizeGuiTest : public CViewerGuiTest
{
protected:
    quenvale::CWxFloatingFrame* ModelWindow() const
    {
        for (CFloatingFrame* frame : m_frame->GetFrame().GetFrames().GetCreationOrder())
            if (frame->GetKind() == EFloatingFrameKind::Model)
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
        return ChangedShareOfColumns(a, b, 0, 1, 1);
    }
    /// The share of changed pixels in column band `band` of `bands` of rows `width` wide.
    static double ChangedShareOfColumns(const std::vector<std::uint32_t>& a,
                                        const std::vector<std::uint32_t>& b, int band, int bands,
                                        int width)
    {
        if (a.size() != b.size() || a.empty())
            return 0.0;
        if (width <= 1)
            width = static_cast<int>(a.size());
        std::size_t changed = 0;
        std::size_t counted = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
        {
            const int column = static_cast<int>(i % static_cast<std::size_t>(width));
            if (column * bands / width != band)
                continue;
            ++counted;
            changed += a[i] != b[i] ? 1 : 0;
        }
        return counted ? static_cast<double>(changed) / static_cast<double>(counted) : 0.0;
    }
};

TEST_F(CAutoVisualizeGuiTest, StreamlinesFillTheDomainAndAnimate)
{
    TChannel channel;
    channel.lines = {21, 11, 11};
    channel.size = {2.0, 1.0, 1.0};
    channel.openings = true;
    channel.swirl = 2.0;
    ASSERT_NO_FATAL_FAILURE(StartOn(ChannelModel(channel)));
    CPlot3DDoc* doc = m_viewer->GetDocument();
    ASSERT_TRUE(doc);
    ASSERT_TRUE(m_frame->GetFrame().CreateModelFrame());
    quenvale::CWxFloatingFrame* model3d = ModelWindow();
    ASSERT_TRUE(model3d && model3d->GetSceneView());
    CPlot3DViewScene* scene = model3d->GetSceneView();
    wxWindow* canvas = model3d->GetChildren().empty() ? nullptr : model3d->GetChildren().front();
    ASSERT_TRUE(canvas);
    ASSERT_TRUE(WaitFor(
        [&]
        {
            canvas->Refresh();
            wxYield();
            return canvas->IsShownOnScreen() && canvas->GetSize().x > 100 && scene->HasScene();
        },
        10));
    // The section the file opens with (and its vectors) out of the way.
    if (doc->GetSections() && doc->GetSections()->GetChildCount() > 0)
        doc->SetObjectHidden(doc->GetSections()->GetChild(0), true);
    const std::vector<std::uint32_t> before = Middle(*canvas);

    // The picture is taken of particles.
    ASSERT_TRUE(m_frame->RunCommand(kAnimateParticlesCommand));
    const CObjManGroup* lines = doc->GetStreamlines();
    ASSERT_EQ(lines->GetChildCount(), 1);
    EXPECT_EQ(lines->GetChild(0)->GetName(), "Automatic Visualization");
    EXPECT_GT(lines->CountLeaves(), 40);
    EXPECT_FALSE(doc->GetStreamlinePart().IsBusy());
    // The posted "Start Animation" reaches the view.
    EXPECT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            return scene->IsAnimating();
        },
        10));
    EXPECT_TRUE(scene->IsParticleTimerRunning());
    // The streamlines and their particles change the domain's picture once it painted again.
    std::vector<std::uint32_t> first;
    EXPECT_TRUE(WaitFor(
        [&]
        {
            first = Middle(*canvas);
            return ChangedShare(before, first) > 0.01;
        },
        10))
        << ChangedShare(before, first);
    if (const char* shot = std::getenv("QUENVALE_AUTOVIS_SHOT"))
        SaveWholeScreen(shot);
    // The particles move: a later frame differs.
    bool moved = false;
    for (int i = 0; i < 20 && !moved; ++i)
    {
        wxMilliSleep(100);
        moved = ChangedShare(first, Middle(*canvas)) > 0.001;
    }
    EXPECT_TRUE(moved);

    // Ribbons: the same group, now holding ribbons' streamlines.
    ASSERT_TRUE(m_frame->RunCommand(kAnimateRibbonsCommand));
    EXPECT_EQ(lines->GetChildCount(), 1);
    EXPECT_EQ(
        m_viewer->GetDocument()->GetStreamlinePart().GetStreamtraceSettings().m_streamlineType, 1);
}

} // namespace
