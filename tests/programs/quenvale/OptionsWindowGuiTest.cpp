// The Options window of the real program: "O" opens it centred, a new 3-D background made
// with the colour tool shows in the 3-D frame at once with Preview on, and Cancel takes it
// back; the menu command hides it again.
#include "tests/programs/quenvale/ViewerGuiSupport.h"
#include "tests/viewer/views/scene3d/ColourMatch.h"

#include "CAppObj.h"
#include "CWxFloatingFrame.h"
#include "CWxMainFrame.h"

#include "viewer/commands/ViewerCommandIds.h"
#include "viewer/dialogs/COptionsDlg.h"

#include "viewer/views/scene3d/CPlot3DViewScene.h"

#include "viewer/mainframe/CFloatingFrame.h"
#include "viewer/mainframe/CMainFrame.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/settings/CAppProfile.h"

#include <gtest/gtest.h>

#include <wx/app.h>

#include <cstdlib>
#include <vector>

using namespace plotfile_test;
using namespace quenvale_gui;

namespace
{

// Drives the options dialog over a one-block result and checks each colour change twice: as the
// value held in the profile and as a pixel read back from the screen. The fixture finds the 3-D
// frame and reads the pixel; the test waits for a scene first, because a pixel read earlier would
// show an unpainted canvas. The colour then travels from the dialog's tool to the profile and on
// to the canvas, and Cancel has to undo both ends.
class COptionsWindowGuiTest : public CViewerGuiTest
{
protected:
    quenvale::CWxFloatingFrame* ModelWindow() const
    {
        for (CFloatingFrame* frame : m_frame->GetFrame().GetFrames().GetCreationOrder())
            if (frame->GetKind() == EFloatingFrameKind::Model)
                return dynamic_cast<quenvale::CWxFloatingFrame*>(frame->GetWindow());
        return nullptr;
    }
    // The grabbed pixel holds red in bits 16 to 23, while a COLORREF holds it in the low byte, so
    // the channels are repacked: 0x0000FF becomes RGB(0, 0, 255). A failed grab gives 0, which
    // reads as black.
    COLORREF PixelAt(const wxPoint& at) const
    {
        const std::vector<std::uint32_t> p = GrabScreen(wxRect(at, wxSize(1, 1)));
        return p.empty() ? 0 : RGB((p[0] >> 16) & 0xFF, (p[0] >> 8) & 0xFF, p[0] & 0xFF);
    }
};

TEST_F(COptionsWindowGuiTest, PreviewShowsANewBackgroundAndCancelTakesItBack)
{
    ASSERT_NO_FATAL_FAILURE(StartOn(BlockModel()));
    CPlot3DDoc* doc = m_viewer->GetDocument();
    ASSERT_TRUE(doc);
    ASSERT_TRUE(m_frame->GetFrame().CreateModelFrame());
    quenvale::CWxFloatingFrame* model3d = ModelWindow();
    ASSERT_TRUE(model3d && model3d->GetSceneView());
    // front() on an empty list is not allowed, so a frame without children gives null and fails
    // the next assertion.
    wxWindow* canvas = model3d->GetChildren().empty() ? nullptr : model3d->GetChildren().front();
    ASSERT_TRUE(canvas);
    ASSERT_TRUE(WaitFor(
        [&]
        {
            canvas->Refresh();
            wxYield();
            return canvas->IsShownOnScreen() && canvas->GetSize().x > 100 &&
                   model3d->GetSceneView()->HasScene();
        },
        10));
    const wxPoint corner = canvas->GetScreenPosition() + wxPoint(6, 6);
    // The redraw follows a change with a delay, so the pixel is polled, with a repaint asked for
    // at each try.
    const auto backgroundIs = [&](COLORREF wanted)
    {
        return WaitFor(
            [&]
            {
                canvas->Refresh();
                wxYield();
                return scene3d_test::ColourDistance(PixelAt(corner), wanted) < 0.03;
            },
            10);
    };
    const COLORREF white = RGB(255, 255, 255);
    ASSERT_EQ(m_viewer->GetSettings().profile->m_pModelView->m_backgroundColor, white);
    EXPECT_TRUE(backgroundIs(white)) << std::hex << PixelAt(corner);

    ASSERT_TRUE(m_frame->RunCommand(kOptionsCommand));
    auto* options = dynamic_cast<COptionsDlg*>(doc->GetOptionsDialog());
    ASSERT_TRUE(options);
    EXPECT_TRUE(doc->IsOptionsDialogShown());
    EXPECT_TRUE(options->IsPreview());
    options->ShowPage(COptionsDlg::kPageColors, -1);
    auto* colors = static_cast<COptionsColorsPage*>(options->GetPage(COptionsDlg::kPageColors));
    ASSERT_TRUE(colors);
    // The first item is the 3-D view's background: made blue with the tool.
    ASSERT_EQ(colors->GetTree().GetSelectedItem(), colors->GetColorItems().front());
    // Full saturation at half lightness and a hue of two thirds of the circle (240 degrees) is
    // pure blue. The 2.0 matters: 2 / 3 in integers is 0, which is red.
    colors->GetTool().SetLightness(0.5);
    colors->GetTool().SetHueSaturation(2.0 / 3, 1.0);
    const COLORREF blue = colors->GetTool().GetColor();
    // The profile already holds the new colour before any OK, so Cancel has something to restore.
    EXPECT_EQ(m_viewer->GetSettings().profile->m_pModelView->m_backgroundColor, blue);
    EXPECT_TRUE(backgroundIs(blue)) << std::hex << PixelAt(corner);
    if (const char* shot = std::getenv("QUENVALE_OPTIONS_SHOT"))
        SaveWholeScreen(shot);

    options->OnCancel();
    EXPECT_FALSE(doc->IsOptionsDialogShown());
    EXPECT_EQ(m_viewer->GetSettings().profile->m_pModelView->m_backgroundColor, white);
    EXPECT_TRUE(backgroundIs(white)) << std::hex << PixelAt(corner);

    // "O" again shows the same window; once more hides it.
    ASSERT_TRUE(m_frame->RunCommand(kOptionsCommand));
    // The same pointer shows that Cancel only hid the dialog.
    EXPECT_EQ(doc->GetOptionsDialog(), options);
    EXPECT_TRUE(doc->IsOptionsDialogShown());
    ASSERT_TRUE(m_frame->RunCommand(kOptionsCommand));
    EXPECT_FALSE(doc->IsOptionsDialogShown());
}

} // namespace
