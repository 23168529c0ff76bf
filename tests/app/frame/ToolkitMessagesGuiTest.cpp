// The main window on the toolkit starts and changes mode without a complaint of the toolkit:
// every warning or critical message it writes is a widget used wrongly.
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/CCapturedStderr.h"

#include "common/wx/CWxStatusBar.h"

#include "foundation/CommandIds.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
/// The toolkit's warning and critical lines of the text.
std::vector<std::string> ToolkitComplaints(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find("Gtk-CRITICAL") != std::string::npos ||
            line.find("Gtk-WARNING") != std::string::npos)
            lines.push_back(line);
    return lines;
}
} // namespace

TEST(ToolkitMessagesGuiTest, StartAndEveryModeLeaveTheToolkitSilent)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("toolkit-messages-gui");
    CCapturedStderr captured(testFolder.Path() / "stderr.txt");
    RunSession(testFolder.Path(),
               [&](CAppObj& app, CWxMainFrame& frame)
               {
                   Pump();
                   // Grid Mode, Components Mode, Grid Mode again and the package, as F4, F2
                   // and F3 choose them; the window is laid out anew in each.
                   for (const UINT mode : {ID_MODE_GRID, ID_MODE_BUILD, ID_MODE_GRID, ID_MODE_PACKAGE})
                   {
                       app.GetCommandRoute().OnCmdMsg(mode, CN_COMMAND, nullptr, nullptr);
                       frame.SendSizeEvent();
                       Pump();
                   }
               });
    EXPECT_EQ(ToolkitComplaints(captured.Restore()), std::vector<std::string>());
}

TEST(ToolkitMessagesGuiTest, AStatusBarShorterThanItsBordersAsksNoNegativeSize)
{
    // A window manager sizes the frame after it is shown, and the status bar is laid out
    // for a moment lower than its own borders: its drawn pane must then wait, not ask the
    // toolkit for a negative height.
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("toolkit-status-bar-gui");
    CCapturedStderr captured(testFolder.Path() / "stderr.txt");
    RunSession(testFolder.Path(),
               [&](CAppObj&, CWxMainFrame& frame)
               {
                   CWxStatusBar* bar = frame.GetStatusBarPeer();
                   ASSERT_NE(bar, nullptr);
                   const wxSize normal = bar->GetSize();
                   bar->SetSize(normal.x, 1);
                   wxSizeEvent squeezed(wxSize(normal.x, 1));
                   bar->ProcessWindowEvent(squeezed);
                   EXPECT_GE(bar->GetIconPane()->GetSize().y, 0);
                   EXPECT_FALSE(bar->GetIconPane()->IsShown());
                   // Back at its height the pane shows again.
                   bar->SetSize(normal);
                   wxSizeEvent restored(normal);
                   bar->ProcessWindowEvent(restored);
                   EXPECT_TRUE(WaitFor([&] { return bar->GetIconPane()->IsShown(); }, 5));
                   EXPECT_GT(bar->GetIconPane()->GetSize().y, 0);
               });
    EXPECT_EQ(ToolkitComplaints(captured.Restore()), std::vector<std::string>());
}
