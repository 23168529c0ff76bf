// GUI test of the main window's client panels and status line on the toolkit, and of the
// layout surviving a restart through the profile.
#include "tests/app/AppTestSupport.h"

#include "CWxMainFrame.h"
#include "CWxStatusBar.h"

#include "app/frame/CMainFrameLayout.h"

#include "tests/platform/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/wx.h>

#include <cstdlib>

namespace
{
namespace fs = std::filesystem;

void Pump()
{
    for (int i = 0; i < 20; ++i)
    {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

/// Runs one program session: start-up, the main window, `act` on it, close and exit.
void RunSession(const fs::path& folder, const std::function<void(CAppObj&, CWxMainFrame&)>& act)
{
    TAppObjOptions options = TestAppOptions(folder);
    CWxMainFrame* frame = nullptr;
    options.createMainWindow = [&frame](CAppObj& app)
    {
        frame = new CWxMainFrame(app);
        frame->Show();
        return TRUE;
    };
    CAppObj app(options);
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(frame, nullptr);
    Pump();
    act(app, *frame);
    EXPECT_TRUE(frame->Close());
    Pump();
    EXPECT_EQ(app.ExitInstance(), 0);
}

void SaveScreenshot(wxFrame& frame, const char* path)
{
    frame.Raise();
    Pump();
    wxScreenDC screen;
    const wxRect rect = frame.GetScreenRect();
    wxBitmap bitmap(rect.GetSize());
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, rect.GetWidth(), rect.GetHeight(), &screen, rect.GetX(), rect.GetY());
    memory.SelectObject(wxNullBitmap);
    EXPECT_TRUE(bitmap.SaveFile(path, wxBITMAP_TYPE_PNG));
}

TEST(CMainFrameGuiTest, PanelsAndStatusLineShowAndTheLayoutSurvivesARestart)
{
    ASSERT_TRUE(StartWxForTests());
    const fs::path folder = MakeTestFolder("frame-gui");

    RunSession(folder,
               [](CAppObj& app, CWxMainFrame& frame)
               {
                   CMultiPanelWnd& client = frame.GetMultiPanelWnd();
                   // A fresh profile: the four standard panels in the 2 x 2 layout, all shown
                   // inside the client area.
                   EXPECT_EQ(client.GetLayoutId(), 0);
                   CRect area;
                   client.GetClientRect(&area);
                   EXPECT_GT(area.Width(), 300);
                   for (int i = 0; i < 4; ++i)
                   {
                       SCOPED_TRACE(i);
                       IPanelView* view = client.GetPanelView(i);
                       ASSERT_NE(view, nullptr);
                       EXPECT_TRUE(view->GetPanelWnd().IsWindowVisible());
                       CRect r;
                       view->GetPanelWnd().GetWindowRect(&r);
                       EXPECT_GT(r.Width(), 100);
                   }
                   EXPECT_EQ(client.GetPanelView(3)->GetPanelWnd().GetWindowText(),
                             "3D - Perspective");

                   CWxStatusBar* bar = frame.GetStatusBarPeer();
                   ASSERT_NE(bar, nullptr);
                   EXPECT_EQ(bar->GetFieldsCount(), CStatusLine::kPanes);
                   frame.GetStatusLine().ShowModelCheckCount(2, 1);
                   frame.GetStatusLine().ShowGridSize(10, 20, 30, std::locale::classic());
                   Pump();
                   EXPECT_EQ(bar->GetStatusText(0), "Number of Cells: 6000  (X:10; Y:20; Z:30)");
                   EXPECT_TRUE(bar->GetIconPane()->IsShown());

                   if (const char* shot = std::getenv("SORVIK_SCREENSHOT"); shot && *shot)
                       SaveScreenshot(frame, shot);

                   client.SetPanelType(0, kPanelPerspective);
                   client.SetLayout(1, FALSE);
                   client.SetDefaultPanelType(2, kPanelRear);
                   Pump();
                   EXPECT_EQ(client.GetPanelType(0), kPanelPerspective);
                   (void)app;
               });

    RunSession(folder,
               [](CAppObj& app, CWxMainFrame& frame)
               {
                   const CMainFrameLayout& layout = app.GetMainFrameLayout();
                   EXPECT_TRUE(CMainFrameLayout::IsValid(layout.m_framePlacement));
                   CMultiPanelWnd& client = frame.GetMultiPanelWnd();
                   EXPECT_EQ(client.GetLayoutId(), 1);
                   EXPECT_EQ(client.GetPanelType(0), kPanelPerspective);
                   EXPECT_EQ(client.GetPanelType(1), kPanelLeft);
                   EXPECT_EQ(client.GetDefaultPanelType(2), kPanelRear);
                   // Layout 1: panel 0 large on the right, the others stacked on the left.
                   CRect big;
                   CRect small;
                   client.GetPanelView(0)->GetPanelWnd().GetWindowRect(&big);
                   client.GetPanelView(1)->GetPanelWnd().GetWindowRect(&small);
                   EXPECT_GT(big.left, small.right);
                   EXPECT_GT(big.Height(), small.Height());
               });
    fs::remove_all(folder);
}
} // namespace
