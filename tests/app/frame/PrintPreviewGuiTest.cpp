// Print preview of a side view in the running program: the toolkit's preview window opens and
// its page shows the model, drawn in the block's kind colour inside the page. The preview is
// saved as a picture (to SORVIK_SCREENSHOT when set).
#include "tests/app/frame/MainFrameGuiSession.h"

#include "app/frame/CMultiPanelWnd.h"
#include "app/frame/CProjPanelView.h"

#include "views/base/CProjView.h"

#include "model/looks/IColorLookupTable.h"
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

wxPreviewFrame* FindPreviewFrame()
{
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* frame = wxDynamicCast(top, wxPreviewFrame))
            return frame;
    return nullptr;
}

wxPreviewCanvas* FindCanvas(wxWindow& parent)
{
    for (wxWindow* child : parent.GetChildren())
    {
        if (auto* canvas = wxDynamicCast(child, wxPreviewCanvas))
            return canvas;
        if (wxPreviewCanvas* inner = FindCanvas(*child))
            return inner;
    }
    return nullptr;
}

/// Pixels of the colour (within 8 on every channel) in the area of the picture, and how far
/// they spread.
struct TInk
{
    int count = 0;
    wxRect bounds;
};

TInk Ink(const wxImage& image, const wxRect& area, COLORREF color)
{
    TInk ink;
    for (int y = std::max(0, area.GetTop()); y <= area.GetBottom() && y < image.GetHeight(); ++y)
        for (int x = std::max(0, area.GetLeft()); x <= area.GetRight() && x < image.GetWidth();
             ++x)
        {
            if (std::abs(image.GetRed(x, y) - GetRValue(color)) <= 8 &&
                std::abs(image.GetGreen(x, y) - GetGValue(color)) <= 8 &&
                std::abs(image.GetBlue(x, y) - GetBValue(color)) <= 8)
            {
                ++ink.count;
                ink.bounds = ink.count == 1 ? wxRect(x, y, 1, 1) : ink.bounds.Union({x, y, 1, 1});
            }
        }
    return ink;
}
} // namespace

TEST(PrintPreviewGuiTest, ThePreviewShowsTheModelOnThePage)
{
    ASSERT_TRUE(StartWxForTests());
    const fs::path folder = MakeTestFolder("print-preview-gui");
    RunSession(
        folder,
        [&](CAppObj& app, CWxMainFrame& frame)
        {
            CSorvikDoc* doc = app.GetCurrentDocument();
            ASSERT_NE(doc, nullptr);
            ObjRefHolder<CCompObj> block = CreateComponent(0, 1);
            block->SetSize(TPoint3D(0.4, 0.4, 0.4));
            block->GetTransform().SetTranslation(TPoint3D(0.3, 0.3, 0.3));
            doc->GetPackageRoot()->GetInterior()->AddChild(block.Get());
            doc->NotifyUpdate(nullptr, kHintProjectLoaded | kHintTreeChanged, nullptr);
            Pump();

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
            const TInk ink = Ink(image, area, kind);
            EXPECT_GT(ink.count, 200) << "the block on the page";
            // On the page's white, away from the canvas's edges.
            const TInk paper = Ink(image, area, RGB(255, 255, 255));
            EXPECT_GT(paper.count, ink.count);
            EXPECT_TRUE(paper.bounds.Contains(ink.bounds)) << "the model lies inside the page";
            preview->Close(true);
            Pump();
            (void)block;
        });
    if (!std::getenv("SORVIK_KEEP_SHOTS"))
        fs::remove_all(folder);
}
