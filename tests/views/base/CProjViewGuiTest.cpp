// A project view on the wxWidgets back end: its caption strip in the active colour, its two
// scroll bars along the edges, and the object tip under the pointer (the window's pixels are
// saved as a PNG to look at, and probed); a drag that loses the capture to the outside ends
// cancelled, once.
#include "ProjViewTestSupport.h"

#include "views/base/CLabelWnd.h"

#include "document/CViewModeState.h"

#include "tests/document/DocCommandTestSupport.h"
#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/WxTestApp.h"

#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/imagpng.h>
#include <wx/scrolbar.h>
#include <wx/tooltip.h>

#include <filesystem>

namespace
{
const char* const kParent = R"({"id": 64431, "caption": "View", "size": [300, 220],
    "controls": []})";

/// The pixels of a window as the screen shows them.
wxImage Grab(wxWindow& window)
{
    wxClientDC client(&window);
    const wxSize size = window.GetSize();
    wxBitmap bitmap(size);
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

bool Near(const wxImage& image, int x, int y, COLORREF colour)
{
    return std::abs(image.GetRed(x, y) - GetRValue(colour)) < 8 &&
           std::abs(image.GetGreen(x, y) - GetGValue(colour)) < 8 &&
           std::abs(image.GetBlue(x, y) - GetBValue(colour)) < 8;
}
} // namespace

class CProjViewGuiTest : public CDocCommandTestBase
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()); }
};

TEST_F(CProjViewGuiTest, AViewShowsItsCaptionScrollBarsAndObjectTip)
{
    TDocWithObjects w;
    CDialog parent;
    ASSERT_TRUE(parent.CreateIndirect(CDialogTemplate::Parse(kParent, "view-parent")));
    parent.ShowWindow(SW_SHOW);
    CRecordingView view(0, false);
    ASSERT_TRUE(view.CreateView(parent, 1000, &w.doc));
    view.MoveWindow(0, 0, 320, 240);
    view.SetPageSize(0.4, 0.6, true);
    w.doc.GetViewModeState().SetActiveView(&view);
    view.tipText = "Object: /G/A\nType: Block";

    wxWindow* native = CWxHost::WindowOf(view.GetPeer());
    ASSERT_NE(native, nullptr);
    wxWindow* strip = CWxHost::WindowOf(view.GetCaptionStrip().GetPeer());
    ASSERT_NE(strip, nullptr);
    // The active view's caption: dark cyan until the view has the focus.
    EXPECT_TRUE(WaitFor(
        [&]
        {
            view.GetCaptionStrip().Invalidate(FALSE);
            return Near(Grab(*strip), 16, 4, CLabelWnd::kActiveColor);
        },
        10));

    // Both bars are shown along the edges, and the client area is what they leave.
    int bars = 0;
    for (wxWindow* child : native->GetChildren())
    {
        auto* bar = dynamic_cast<wxScrollBar*>(child);
        if (!bar || !bar->IsShown())
            continue;
        ++bars;
        if (bar->IsVertical())
            EXPECT_EQ(bar->GetPosition().x + bar->GetSize().x, native->GetClientSize().x);
        else
            EXPECT_EQ(bar->GetPosition().y + bar->GetSize().y, native->GetClientSize().y);
        EXPECT_EQ(bar->GetRange(), 10000001);
    }
    EXPECT_EQ(bars, 2);
    CRect client;
    view.GetClientRect(&client);
    EXPECT_LT(client.Width(), 320);
    EXPECT_LT(client.Height(), 240);

    // The pointer over the view in select mode: the object's tip.
    view.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(120, 90));
    ASSERT_NE(native->GetToolTip(), nullptr);
    EXPECT_EQ(native->GetToolTip()->GetTip(), wxString("Object: /G/A\nType: Block"));

    const TempFolder folder;
    const std::filesystem::path shot = ScreenshotPath(folder.Path(), "view.png");
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    EXPECT_TRUE(Grab(*native).SaveFile(shot.string(), wxBITMAP_TYPE_PNG));

    view.DestroyWindow();
    parent.DestroyWindow();
}

TEST_F(CProjViewGuiTest, ADragThatLosesTheCaptureToTheOutsideEndsCancelledOnce)
{
    TDocWithObjects w;
    CDialog parent;
    ASSERT_TRUE(parent.CreateIndirect(CDialogTemplate::Parse(kParent, "view-parent")));
    parent.ShowWindow(SW_SHOW);
    CRecordingView view(0, false);
    ASSERT_TRUE(view.CreateView(parent, 1000, &w.doc));
    view.MoveWindow(0, 0, 320, 240);
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
    view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(70, 50));
    ASSERT_TRUE(view.IsDragging());
    ASSERT_TRUE(CWxHost::WindowOf(view.GetPeer())->HasCapture());
    view.calls.clear();
    LoseCaptureToTheOutside();
    EXPECT_EQ(view.calls, std::vector<std::string>{"end 0"});
    EXPECT_FALSE(view.IsDragging());
    EXPECT_FALSE(view.IsButtonHeld());
    view.DestroyWindow();
    parent.DestroyWindow();
}
