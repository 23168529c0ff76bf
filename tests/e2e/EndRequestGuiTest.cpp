// Both programs on the test's display: a request to end (SIGTERM, as a log-out sends) is
// honoured also while a modal box is up, here the box that reports the damaged file of the
// command line.
#include "tests/e2e/GuiProgramRun.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>

using namespace program_run;

TEST(EndRequestGuiTest, EndsTheProgramUnderItsOpenErrorBox)
{
    const CDisplayHold display;
    ASSERT_TRUE(display.Answers()) << "the test's display does not answer";
    struct TCase
    {
        const char* program;
        const char* file;
    };
    for (const TCase& c : {TCase{QUENVALE_PROGRAM, "bad.plt"}, TCase{SORVIK_PROGRAM, "bad.hcc"}})
    {
        SCOPED_TRACE(c.program);
        const TempFolder root;
        const std::filesystem::path bad = root.Path() / c.file;
        {
            std::mt19937 random(57);
            std::ofstream file(bad, std::ios::binary);
            for (int i = 0; i < 300; ++i)
                file.put(static_cast<char>(random() & 0xFF));
        }
        {
            CGuiProgramRun run(c.program, {bad.string()}, root.Path() / "run");
            ASSERT_TRUE(run.Started());
            ASSERT_TRUE(run.WaitForWindow("", true, 60)) << "no box came up: " << run.Describe();
            ASSERT_EQ(::kill(run.Pid(), SIGTERM), 0);
            EXPECT_TRUE(PollFor([&] { return run.Ended(); }, 5))
                << "the request was not honoured: " << run.Describe();
            if (run.Ended())
            {
                EXPECT_TRUE(WIFEXITED(run.WaitStatus())) << run.Describe();
            }
        }
    }
}
