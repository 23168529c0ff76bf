// The files of a solver run: the project copy's name, the run list whole and in its order, and
// the warning line that heads the console output.
#include "solver/run/SolverRunFiles.h"

#include "document/CSorvikDoc.h"

#include <gtest/gtest.h>

#include <string>

// Only a dot after the last separator starts an extension, and both slash and backslash separate.
// In "/work/v1.2/box" the dot belongs to a folder, so ".Solver" goes to the end; in "box.tar.hcc"
// only the last dot counts. The extension keeps its letter case.
TEST(SolverRunFilesTest, CopyNameTakesSolverBeforeTheExtension)
{
    const struct
    {
        const char* project;
        const char* copy;
    } cases[] = {
        {"/work/box.hcc", "/work/box.Solver.hcc"},
        {"/work/box", "/work/box.Solver"},
        {"/work/v1.2/box", "/work/v1.2/box.Solver"},
        {"/work/v1.2/box.tar.hcc", "/work/v1.2/box.tar.Solver.hcc"},
        {"C:\\proj.d\\box", "C:\\proj.d\\box.Solver"},
        {"box.HCC", "box.Solver.HCC"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.project);
        EXPECT_EQ(MakeSolverCopyPath(c.project), c.copy);
    }
}

TEST(SolverRunFilesTest, RunListHasSixteenLinesInOrderAlsoForFilesNotWritten)
{
    // The run's own files are named from the folder, which is passed with its trailing slash. The
    // four project files are set separately. None of them is created here, yet each still gets its
    // line.
    TSolverRunFiles files = MakeSolverRunFiles("/tmp/~ct1/");
    files.restart = "/p/box.fld0";
    files.field = "/p/box.fld";
    files.listing = "/p/box.lst";
    files.plot = "/p/box.plt";
    // Each line, the last included, ends in CR LF. The run list itself and the console output are
    // not among the sixteen and are checked separately below.
    const std::string expected = "/tmp/~ct1/grid.dat\r\n"
                                 "/tmp/~ct1/task.dat\r\n"
                                 "/tmp/~ct1/elements.dat\r\n"
                                 "/p/box.fld0\r\n"
                                 "/p/box.fld\r\n"
                                 "/p/box.lst\r\n"
                                 "/p/box.plt\r\n"
                                 "/tmp/~ct1/stop.dat\r\n"
                                 "/tmp/~ct1/residuals.dat\r\n"
                                 "/tmp/~ct1/status.dat\r\n"
                                 "/tmp/~ct1/zuv.dat\r\n"
                                 "/tmp/~ct1/sbdstub.dat\r\n"
                                 "/tmp/~ct1/sbdblock.dat\r\n"
                                 "/tmp/~ct1/rep.dat\r\n"
                                 "/tmp/~ct1/objfunc.dat\r\n"
                                 "/tmp/~ct1/picture.dat\r\n";
    EXPECT_EQ(FormatSolverRunList(files), expected);
    EXPECT_EQ(files.runList, "/tmp/~ct1/batch.dat");
    EXPECT_EQ(files.output, "/tmp/~ct1/output.dat");
}

TEST(SolverRunFilesTest, WarningLineOnlyForANonDefaultMinimumSize)
{
    const CString format = " >>> Warning! Minimum Allowed Object Size has non-default value "
                           "(%g).\n\n";
    // The second size differs from 1e-6 as a double but still counts as the default, so the
    // comparison needs a tolerance. %g sets the printed form, hence 2e-06 for 2e-6.
    const struct
    {
        double size;
        const char* expected;
    } cases[] = {
        {1e-6, ""},
        {1e-6 + 1e-17, ""},
        {2e-6, " >>> Warning! Minimum Allowed Object Size has non-default value (2e-06).\n\n"},
        {0.001, " >>> Warning! Minimum Allowed Object Size has non-default value (0.001).\n\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(FormatMinObjectSizeWarning(format, c.size), c.expected);
    }
}

TEST(SolverRunFilesTest, StampKeepsTheCopyAndAStartTime)
{
    CSorvikDoc doc;
    StampSolverCopy(doc, "/p/box.Solver.hcc");
    EXPECT_EQ(doc.GetRunState().GetSolverCopyPath(), "/p/box.Solver.hcc");
    // The text depends on the clock, so only its presence and a length below 128 can be checked.
    EXPECT_FALSE(doc.GetRunState().GetSolverStartTime().IsEmpty());
    EXPECT_LT(doc.GetRunState().GetSolverStartTime().GetLength(), 128);
}
