// The viewer program on the test's display: started with a result file it shows its main strip,
// titled after the file, as a window much wider than high (its menu, three toolbars and status
// bar), and a request to end ends it cleanly.
#include "tests/e2e/GuiProgramRun.h"
#include "tests/platform/TempFolder.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "external/plotfile/CPlotFileWriter.h"

#include <gtest/gtest.h>

#include <string>

using namespace program_run;

TEST(ViewerStripGuiTest, StartsIntoTheNarrowStripTitledAfterTheFile)
{
    const CDisplayHold display;
    ASSERT_TRUE(display.Answers()) << "the test's display does not answer";
    const TempFolder root;
    const std::filesystem::path file = root.Path() / "case.plt";
    std::string cause;
    ASSERT_TRUE(CPlotFileWriter::Write(file.string(), plotfile_test::RichModel(1), cause)) << cause;

    CGuiProgramRun run(QUENVALE_PROGRAM, {file.string()}, root.Path() / "run");
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitForWindow("case.plt - Quenvale", false, 60)) << run.Describe();
    TWindow strip;
    for (const TWindow& window : ProcessWindows(run.Pid()))
        if (window.title == "case.plt - Quenvale")
            strip = window;
    // A strip: the menu bar, three toolbars of about 30 pixels and the status bar.
    EXPECT_GT(strip.height, 90) << run.Describe();
    EXPECT_LT(strip.height, 260) << run.Describe();
    EXPECT_GT(strip.width, 3 * strip.height) << run.Describe();

    ASSERT_EQ(::kill(run.Pid(), SIGTERM), 0);
    ASSERT_TRUE(PollFor([&] { return run.Ended(); }, 10)) << run.Describe();
    EXPECT_TRUE(WIFEXITED(run.WaitStatus())) << run.Describe();
    EXPECT_EQ(WEXITSTATUS(run.WaitStatus()), 0) << run.Describe();
}
