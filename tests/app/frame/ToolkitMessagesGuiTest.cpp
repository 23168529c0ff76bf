// The main window on the toolkit starts and changes mode without a complaint of the toolkit:
// every warning or critical message it writes is a widget used wrongly.
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/CCapturedStderr.h"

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
