// The modeller's Tools > Start Mardune on the test's display: the application (started headless
// in the test) with the build's program folder as its companion folder starts the calculator
// program, whose window appears.
#include "tests/app/AppTestSupport.h"
#include "tests/e2e/GuiProgramRun.h"
#include "tests/platform/TempFolder.h"

#include "app/CAppObj.h"

#include "foundation/CommandIds.h"
#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

using namespace program_run;
namespace fs = std::filesystem;

// Sends the menu command inside the test process, then polls the display, since the calculator is
// a separate process whose window comes up later. The process id read from that window is the only
// hold the test has on the program, and is used to end it after the modeller is gone.
TEST(MarduneStartGuiTest, ToolsStartMarduneShowsTheCalculatorsWindow)
{
    const CDisplayHold display;
    ASSERT_TRUE(display.Answers()) << "the test's display does not answer";
    const TempFolder scratch;
    const fs::path& folder = scratch.Path();
    SetCurrentStringTable("sorvik");
    CHeadlessHost host;
    host.Install();
    pid_t calculator = 0;
    {
        // The inner block destroys the modeller before the headless host is uninstalled.
        fs::create_directories(folder / "modeller");
        TAppObjOptions options = TestAppOptions(folder / "modeller");
        options.programFolder = fs::path(MARDUNE_PROGRAM).parent_path();
        CAppObj modeller(options);
        ASSERT_TRUE(modeller.InitInstance());
        EXPECT_NE(modeller.OnCmdMsg(ID_TOOLS_MARDUNE, CN_COMMAND, nullptr, nullptr), FALSE);
        EXPECT_TRUE(PollFor(
            [&]
            {
                // The command returns no process id, so the window is matched by its exact title.
                for (const TWindow& window : ProcessWindows(0))
                    if (window.title == "Mardune")
                    {
                        calculator = window.pid;
                        return true;
                    }
                return false;
            },
            30))
            << "no window \"Mardune\" appeared";
        modeller.ExitInstance();
    }
    host.Uninstall();
    // With no window found the id stays 0, and kill would then signal the test's own process
    // group.
    if (calculator > 0)
    {
        EXPECT_EQ(::kill(calculator, SIGTERM), 0);
    }
}
