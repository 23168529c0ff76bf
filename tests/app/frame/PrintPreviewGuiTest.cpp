// Print preview of a side view in the running program: the toolkit's preview window opens and
// its page shows the model, drawn in the block's kind colour inside the page. The preview is
// saved as a picture (kept in the folder SORVIK_SCREENSHOT names, when set).
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"

#include "app/frame/CMultiPanelWnd.h"
#include "app/frame/CProjPanelView.h"

#include "views/base/CProjView.h"

#include "common/looks/IColorLookupTable.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/UpdateHints.h"

#include "platform/window/FrameworkCommandIds.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/prntbase.h>

#include <cstdlib>
#include <filesystem>

namespace
{
namespace fs = std::filesystem;

// wxDynamicCast converts the pointer to the class before it asks whether the window is one:
// the plain dynamic_cast asks first.
wxPreviewFrame* FindPreviewFrame()
{
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<wxPreviewFrame*>(top))
            return frame;
    return nullptr;
}

wxPreviewCanvas* FindCanvas(wxWindow& parent)
{
    for (wxWindow* child : parent.GetChildren())
    {
        if (auto* canvas = dynamic_cast<wxPreviewCanvas*>(child))
            return canvas;
        if (wxPreviewCanvas* inner = FindCanvas(*child))
            return inner;
    }
    return nullptr;
}

} // namespace

TEST(PrintPreviewGuiTest, ThePreviewShowsTheModelOnThePage)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("print-preview-gui");
    const fs::path folder = testFolder.Path();
    RunSession(
        folder,
        [&](CAppObj& app, CWxMainFrame& frame)
        {
            CSorvikDoc* doc = app.GetCurrentDocument();
            ASSERT_NE(doc, nullptr);
            AddMiddleBlock(*doc);

            IPanelView* front = frame.GetMultiPanelWnd().GetPanelView(0);
            ASSERT_NE(front, nullptr);
            CProjView& view = static_cast<CProjPanelView*>(front)->GetView();
            view.SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
            Pump();
            wxPreviewFrame* preview = FindPreviewFrame();
            ASSERT_NE(preview, nullptr) << "the preview window opens";
            wxPreviewCanvas* canvas = FindCanvas(*preview);
            ASSERT_NE(canvas, nullptr);
            preview->SetSize(wxSize(700, 900));
            Pump();

            const fs::path shot = ScreenshotPath(folder, "print-preview.png");
            SaveScreenshot(*preview, shot.c_str());
            if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
                wxImage::AddHandler(new wxPNGHandler);
            wxImage image;
            ASSERT_TRUE(image.LoadFile(shot.c_str(), wxBITMAP_TYPE_PNG));
            const wxRect area(canvas->GetScreenPosition() - preview->GetScreenPosition(),
                              canvas->GetSize());
            const COLORREF kind =
                TRegistry<const IColorLookupTable>::Get().GetColor(GetKindColorId(0)) & 0xFFFFFF;
            const TColorInk ink = FindColorInk(image, area, kind, 8);
            EXPECT_GT(ink.count, 200) << "the block on the page";
            // On the page's white, away from the canvas's edges.
            const TColorInk paper = FindColorInk(image, area, RGB(255, 255, 255), 8);
            EXPECT_GT(paper.count, ink.count);
            EXPECT_TRUE(paper.bounds.Contains(ink.bounds)) << "the model lies inside the page";
            preview->Close(true);
            Pump();
        });
}
