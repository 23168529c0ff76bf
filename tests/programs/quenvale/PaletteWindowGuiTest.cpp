// The palette frame of the real program: it shows the legend of T beside the 3-D frame, and
// dragging the slider's upper thumb down recolours the block there when the thumb is let go.
#include "tests/programs/quenvale/ViewerGuiSupport.h"
#include "tests/viewer/views/scene3d/ColourMatch.h"

#include "CAppObj.h"
#include "CWxFloatingFrame.h"
#include "CWxMainFrame.h"

#include "viewer/commands/ViewerCommandIds.h"
#include "viewer/views/palette/CRangeView.h"
#include "viewer/views/scene3d/CPlot3DViewScene.h"

#include "viewer/mainframe/CFloatingFrame.h"
#include "viewer/mainframe/CMainFrame.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManNode.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/settings/CPaletteTable.h"

#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/PaletteScale.h"

#include <gtest/gtest.h>

#include <wx/app.h>

#include <cstdlib>
#include <vector>

using namespace plotfile_test;
using namespace quenvale_gui;

namespace
{

// Follows one variable's limits from its descriptor to the legend, the slider and the block's
// colour in the 3-D frame. The model gives the block a uniform surface value, so a single screen
// pixel tells which palette entry is in use. The test first compares the legend with the palette,
// then the block with the entry for that value, and last sends mouse messages to the slider and
// compares the block again. The 3-D frame must have its scene before the pixels mean anything.
class CPaletteWindowGuiTest : public CViewerGuiTest
{
protected:
    // Gives the first frame of that kind in creation order, or null when there is none or its
    // window is of another class; the callers assert on the result.
    quenvale::CWxFloatingFrame* Window(EFloatingFrameKind kind) const
    {
        for (CFloatingFrame* frame : m_frame->GetFrame().GetFrames().GetCreationOrder())
            if (frame->GetKind() == kind)
                return dynamic_cast<quenvale::CWxFloatingFrame*>(frame->GetWindow());
        return nullptr;
    }
    COLORREF PixelAt(const wxPoint& at) const
    {
        const std::vector<std::uint32_t> p = GrabScreen(wxRect(at, wxSize(1, 1)));
        return p.empty() ? 0 : RGB((p[0] >> 16) & 0xFF, (p[0] >> 8) & 0xFF, p[0] & 0xFF);
    }
};

TEST_F(CPaletteWindowGuiTest, LegendOfTAndADragRecolourTheBlock)
{
    // T runs from 300 to 400 in the domain; the block's faces are at 350, the palette's middle.
    TPlotFileModel model = BlockModel();
    // The values cycle through 300, 333.3, 366.7 and 400 as n % 4 goes from 0 to 3, so both ends
    // of the range occur in the data.
    std::vector<float>& values = model.steps[0].fields[0].blocks[0].values;
    for (std::size_t n = 0; n < values.size(); ++n)
        values[n] = 300.0f + 100.0f * static_cast<float>(n % 4) / 3.0f;
    model.components[0].surfaceVariableCount = 1;
    model.steps[0].surfaceValues = {{{1, std::vector<float>(24, 350.0f)}}};
    ASSERT_NO_FATAL_FAILURE(StartOn(model));
    CPlot3DDoc* doc = m_viewer->GetDocument();
    ASSERT_TRUE(doc);
    // Sections are hidden before the 3-D frame is made, so that none of them can cover the block
    // where its pixel is read.
    if (CObjManGroup* sections = doc->GetSections())
        for (int i = 0; i < sections->GetChildCount(); ++i)
            sections->GetChild(i)->ModifyFlags(0, CObjManNode::kHidden);
    ASSERT_TRUE(m_frame->GetFrame().CreateModelFrame());
    quenvale::CWxFloatingFrame* model3d = Window(EFloatingFrameKind::Model);
    ASSERT_TRUE(model3d && model3d->GetSceneView());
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
    m_frame->RunCommand(kAllVariableColorsCommand);

    ASSERT_TRUE(m_frame->RunCommand(kPaletteWindowCommand));
    quenvale::CWxFloatingFrame* paletteFrame = Window(EFloatingFrameKind::Palette);
    ASSERT_TRUE(paletteFrame);
    CRangeView* view = paletteFrame->GetRangeView();
    ASSERT_TRUE(view);
    CSVarDescriptor* t = doc->FindScalarVariable("T");
    ASSERT_TRUE(t);
    EXPECT_EQ(view->GetCurrentVariable(), t);
    EXPECT_NEAR(view->GetBar().GetLow(), t->m_paletteMin, 1e-6);
    EXPECT_NEAR(view->GetBar().GetHigh(), t->m_paletteMax, 1e-6);
    // The variable's list shows it, wholly inside the window.
    CWnd* list = view->GetDlgItem(CRangeView::kVariableListId);
    ASSERT_TRUE(list);
    CRect listRect;
    // The list's rectangle comes in screen coordinates and has to be converted before it can be
    // compared with the view's client area.
    list->GetWindowRect(&listRect);
    view->ScreenToClient(&listRect);
    CRect client;
    view->GetClientRect(&client);
    EXPECT_GE(listRect.top, client.top);
    EXPECT_LE(listRect.bottom, client.bottom);
    CString shown;
    list->GetWindowText(shown);
    EXPECT_EQ(shown, "T");

    // The legend's top row shows the palette's last colour, its bottom row the first.
    const TPaletteEntry* palette = m_viewer->GetPalettes().GetCurrentPalette();
    ASSERT_TRUE(palette);
    CPaletteBarIndicator& bar = view->GetBar();
    const CRect inner = bar.GetBarInterior();
    // Both points lie one row inside the edge rows. A rectangle's bottom is exclusive, so bottom -
    // 1 is the last row and bottom - 2 the one above it.
    CPoint top(inner.CenterPoint().x, inner.top + 1);
    CPoint bottom(inner.CenterPoint().x, inner.bottom - 2);
    bar.ClientToScreen(&top);
    bar.ClientToScreen(&bottom);
    const auto colour = [](const TPaletteEntry& e) { return RGB(e.red, e.green, e.blue); };
    EXPECT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            return scene3d_test::ColourDistance(PixelAt(wxPoint(top.x, top.y)),
                                                colour(palette[255])) < 0.02 &&
                   scene3d_test::ColourDistance(PixelAt(wxPoint(bottom.x, bottom.y)),
                                                colour(palette[0])) < 0.02;
        },
        10))
        << std::hex << PixelAt(wxPoint(top.x, top.y)) << " "
        << PixelAt(wxPoint(bottom.x, bottom.y));

    const wxPoint origin = canvas->GetScreenPosition();
    // A little left of and below the canvas centre; the point has to fall on the block for the
    // colour checks to hold.
    const wxPoint block(origin.x + canvas->GetSize().x / 2 - 40,
                        origin.y + canvas->GetSize().y / 2 + 30);
    const auto blockShows = [&](COLORREF wanted)
    {
        return WaitFor(
            [&]
            {
                canvas->Refresh();
                wxYield();
                const COLORREF now = PixelAt(block);
                return scene3d_test::ColourDistance(now, wanted) < 0.03;
            },
            10);
    };
    // 350 lies halfway between 300 and 400, so this picks an entry near the middle of the palette,
    // clearly apart from entry 255 expected after the drag.
    const COLORREF middle = colour(palette[PaletteIndex(350, t->m_paletteMin, t->m_paletteMax)]);
    EXPECT_TRUE(blockShows(middle)) << std::hex << PixelAt(block);

    // The upper thumb down to below 350: the block takes the palette's top colour.
    CRangeControl& slider = view->GetSlider();
    // The press lands three rows above the row of the upper limit, to take hold of the upper thumb
    // and not the lower one.
    const CPoint press(10, slider.GetHighY() - 3);
    const int rows = slider.GetLowY() - slider.GetHighY();
    // Three quarters of the way down passes the middle with room to spare: over 200 rows the thumb
    // moves 150, which takes the limit from 400 to about 325.
    const CPoint release(10, press.y + rows * 3 / 4);
    // SendMessage returns after the message is handled, so the limit can be checked between the
    // move and the release without waiting. The points are in the slider's client coordinates.
    slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    slider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(release.x, release.y));
    EXPECT_DOUBLE_EQ(t->m_paletteMax, 400) << "the document hears only at the release";
    slider.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
    EXPECT_LT(t->m_paletteMax, 350);
    // The block's 350 is now above the upper limit, so it takes the last entry, 255, instead of
    // the middle one.
    EXPECT_TRUE(blockShows(colour(palette[255]))) << std::hex << PixelAt(block);
    if (const char* shot = std::getenv("QUENVALE_PALETTE_SHOT"))
        SaveWholeScreen(shot);
}

} // namespace
