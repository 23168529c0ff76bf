// The program's main window under a (virtual) display: the application starts with it, the
// menu shows the application's commands with their states, and it closes cleanly. With
// SORVIK_SCREENSHOT set, the window is kept in that folder for a look.
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"

#include "foundation/CommandIds.h"

#include <gtest/gtest.h>

#include <wx/wx.h>

#include <cstdlib>

namespace
{
namespace fs = std::filesystem;

TEST(CAppObjGuiTest, MainWindowShowsTheMenu)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("app-gui");
    const fs::path folder = testFolder.Path();
    {
        CMainFrameGuiSession session;
        session.Start(folder);
        if (!session.IsUp())
            return;
        CAppObj& app = *session.GetApp();
        CWxMainFrame* frame = session.GetFrame();
        EXPECT_TRUE(frame->IsShown());
        EXPECT_EQ(frame->GetTitle(), "Untitled - Sorvik");
        wxMenuBar* bar = frame->GetMenuBar();
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->GetMenuCount(), 8u);
        EXPECT_EQ(bar->GetMenuLabelText(0), "File");
        EXPECT_EQ(bar->GetMenuLabelText(7), "Help");

        // Item states come from the application's update rules.
        const int findAbout = bar->FindMenuItem("Help", "About Sorvik...");
        const int findUnits = bar->FindMenuItem("Tools", "Units Setup...");
        const int findSnap = bar->FindMenuItem("View", "Snap To Grid");
        ASSERT_NE(findAbout, wxNOT_FOUND);
        ASSERT_NE(findUnits, wxNOT_FOUND);
        ASSERT_NE(findSnap, wxNOT_FOUND);
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        bar->UpdateMenus();
        EXPECT_TRUE(bar->IsEnabled(findAbout));
        EXPECT_TRUE(bar->IsEnabled(findUnits));
        const bool snap = app.GetProfile().m_misc.bSnapToGrid != 0;
        EXPECT_EQ(bar->IsChecked(findSnap), snap);

        // A menu command reaches the application.
        wxCommandEvent command(wxEVT_MENU, findSnap);
        command.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(command);
        EXPECT_EQ(app.GetProfile().m_misc.bSnapToGrid != 0, !snap);

        if (const auto shot = KeptPicturePath("main-window.png"))
        {
            // The whole window with its menu bar, as the screen shows it.
            SaveScreenshot(*frame, shot->c_str());
        }

        session.Finish();
    }
}
} // namespace
