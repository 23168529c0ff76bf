// The task file and "amg.in" against hand-built lines: the line forms and versions, the rules
// that derive a written value from the settings, both run kinds, and the file writing.
#include "grid/solverinput/CTaskFileWriter.h"

#include "document/CGlobalSettings.h"
#include "document/CSolverSettings.h"

#include "tests/model/FuncPoints.h"
#include "tests/platform/CDecimalCommaLocale.h"
#include "tests/platform/TempFolder.h"

#include "platform/CFileReplacement.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

using func_points::MakeFunc;
using func_points::PointsOf;

namespace
{
/// The lines of `text` from the one that ends in `first` up to and including the one that
/// ends in `last`; empty when either is missing.
std::string LinesBetween(const std::string& text, const std::string& first, const std::string& last)
{
    // Finds a line by its end, `first` plus a line break, and goes back to the line's start, so
    // the value in front of the key need not be known. The search for `last` starts at the first
    // match and not behind it, which lets LineOf pass the same key for both.
    const size_t firstEnd = text.find(first + "\n");
    if (firstEnd == std::string::npos)
        return std::string();
    const size_t begin = text.rfind('\n', firstEnd);
    const size_t start = begin == std::string::npos ? 0 : begin + 1;
    const size_t lastAt = text.find(last + "\n", firstEnd);
    if (lastAt == std::string::npos)
        return std::string();
    return text.substr(start, lastAt + last.size() + 1 - start);
}

/// The one line that ends in `key` (after the value field's blanks).
std::string LineOf(const std::string& text, const std::string& key)
{
    // The blank in front of the key stops a longer word with the same ending from matching, so
    // "Med" is found as a word of its own. If several lines end in the key, the first one is
    // returned.
    const std::string found = LinesBetween(text, " " + key, " " + key);
    // An empty result is passed on as it is, since size() - 1 would wrap round on it; otherwise
    // the closing line break is dropped.
    return found.empty() ? found : found.substr(0, found.size() - 1);
}

class CTaskFileWriterTest : public ::testing::Test
{
protected:
    CTaskFileWriterTest()
    {
        m_solver.nTemporalMode = 0;
        m_solver.UpdateAutoFileValues();
        m_context.headerLines = "# Project: \"/p/a.prj\"\n# OnGoSave: \"\"\n# Version: 5.55; now\n";
        m_context.modellerVersion = " 5.55.0500";
        m_context.viewerVersion = "10.02.0007";
        m_context.solverVersion = " 0.00.0000";
        // The patch sizes in the settings are relative to this extent: 0.25 and 0.5 become 0.5 and
        // 1.0 in the file.
        m_context.modelExtent = 2.0;
        // The task file takes this value and the reference temperature below in place of a stored
        // -1; 7.0 and 292.15 are easily told from the values the tests store.
        m_context.autoCourantNumber = 7.0;
        m_context.autoHtcReferenceTemperature = 292.15;
        m_context.minimumTemperature = 1.0;
    }

    std::string Task() const
    {
        return CTaskFileWriter::FormatTaskFile(m_global, m_solver, m_context);
    }

    CGlobalSettings m_global;
    CSolverSettings m_solver;
    TTaskFileContext m_context;
};
} // namespace

TEST_F(CTaskFileWriterTest, SteadyFileOpensWithHeaderVersionsAndRunControl)
{
    // Some settings reach the file in another form, so the expected text cannot be read off the
    // assignments: output unit 1 gives SIunits F, and check method 0 gives CheckMethod 1.
    m_solver.nOutputUnits = 1;
    m_solver.bRestartRun = 1;
    m_solver.bSaveRestart = 0;
    m_solver.bSaveListing = 1;
    m_solver.bSavePlot = 0;
    // ReadSbdFile follows this context flag and not a solver setting. The switches below it work
    // as a pair: heat transfer without flow gives Only_Heat T and Only_Dyn F.
    m_context.submodelBoundary = true;
    m_global.bEnableHeatTransfer = 1;
    m_global.bEnableFlow = 0;
    m_global.bEnableRadiation = 1;
    m_global.nRadiationModel = 1;
    m_global.fERelMaxPatchSize = 0.25;
    m_global.fIRelMaxPatchSize = 0.5;
    m_global.fRadUrelax = 0.75;
    m_global.nMediumType = 1;
    m_solver.nMaxIterations = 321;
    m_solver.nConvectionMode = 1;
    m_solver.bAutoHeatScale = 0;
    m_solver.fHeatBlockIterMult = 3.0;
    m_solver.nSaveFrequency = 100;
    m_solver.nFilesToKeep = 1;
    m_solver.nCheckMethod = 0;
    m_solver.fConvergPrec = 0.001;
    m_solver.fIntIterPrec = 0.00001;
    m_solver.fHeatPrec = 0.002;
    m_solver.nADIIterations = 12;
    m_solver.fADIPrecision = 0.01;
    const std::string text = Task();
    EXPECT_EQ(text.substr(0, text.find(" PrecADI\n") + 9),
              "# Task File\n"
              "# Project: \"/p/a.prj\"\n# OnGoSave: \"\"\n# Version: 5.55; now\n"
              "   5.55.0500           Sorvik Version\n"
              "  10.02.0007           Quenvale Version\n"
              "   0.00.0000           Solver Version\n"
              "      27               VersionNumber\n"
              "       0               GUI type\n"
              "       F               SIunits\n"
              "       T               ReadFields\n"
              "       F               WriteFields\n"
              "       T               PrintFields\n"
              "       F               PreGraphics\n"
              "       T               ReadSbdFile\n"
              "       F               Full_History\n"
              "       0               AdvDiag\n"
              "       F               Only_Dyn\n"
              "       T               Only_Heat\n"
              "       2               Radiation\n"
              "  5.000000000E-01      Patch_Size_Ext\n"
              "  1.000000000E+00      Patch_Size_Int\n"
              "  7.500000000E-01      Demp_Rad_T\n"
              "       2               Med\n"
              "     321               MIter\n"
              "       1               ConvectionMode\n"
              "       F               Auto_HT_Scale\n"
              "  3.000000000E+00      MIterHeatBlk\n"
              "  3.000000000E+00      Time_mult\n"
              "     100               SaveFrqn\n"
              "       1               FilesKeep\n"
              "       1               CheckMethod\n"
              "  1.000000000E-03      ConvergPrec\n"
              "  1.000000000E-05      IntIterPrec\n"
              "  2.000000000E-03      Prec_heat\n"
              "      12               NIterADI\n"
              "  1.000000000E-02      PrecADI\n");
}

TEST_F(CTaskFileWriterTest, RadiationAndMediumCodes)
{
    // Radiation is written as the model plus one, provided both switches are on and the model is
    // known: model 0 gives 1, while 7 gives 0, as does a switch that is off. The medium is also
    // raised by one for 0, 2 and 3, but -1 ends up as 4 too, the same code as 3.
    struct TCase
    {
        int heat, radiation, model, medium;
        const char* radiationLine;
        const char* mediumLine;
    } const cases[] = {
        {1, 1, 0, 0, "       1               Radiation", "       1               Med"},
        {1, 1, 7, 2, "       0               Radiation", "       3               Med"},
        {0, 1, 0, 3, "       0               Radiation", "       4               Med"},
        {1, 0, 1, -1, "       0               Radiation", "       4               Med"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.heat << c.radiation << c.model << c.medium);
        m_global.bEnableHeatTransfer = c.heat;
        m_global.bEnableRadiation = c.radiation;
        m_global.nRadiationModel = c.model;
        m_global.nMediumType = c.medium;
        const std::string text = Task();
        EXPECT_EQ(LineOf(text, "Radiation"), c.radiationLine);
        EXPECT_EQ(LineOf(text, "Med"), c.mediumLine);
    }
}

// The solver's inner iterations must be at least ten times finer than the convergence
// precision; a coarser (or missing) inner precision is replaced by a tenth of it.
TEST_F(CTaskFileWriterTest, InnerPrecisionIsAtMostATenthOfTheConvergencePrecision)
{
    m_solver.fConvergPrec = 0.001;
    // The limit is 0.1 * 0.001 = 0.0001. The first case is cut down to it, the second meets it
    // exactly, and the third is finer and stays. Zero would pass a plain minimum, so it has to be
    // treated apart, as a missing value.
    struct TCase
    {
        double inner;
        const char* line;
    } const cases[] = {
        {0.0005, "  1.000000000E-04      IntIterPrec"},
        {0.0001, "  1.000000000E-04      IntIterPrec"},
        {0.00005, "  5.000000000E-05      IntIterPrec"},
        {0.0, "  1.000000000E-04      IntIterPrec"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.inner);
        m_solver.fIntIterPrec = c.inner;
        EXPECT_EQ(LineOf(Task(), "IntIterPrec"), c.line);
    }
}

TEST_F(CTaskFileWriterTest, OutputTimesAndAmgIterationsFollowTheRunKind)
{
    // Set for both halves of the test: the steady file writes a count of 0 although two times are
    // stored, and the transient file lists them. Both checks compare the end of the text, so
    // nothing may follow the list.
    m_solver.OutputTimes.Add(5.0);
    m_solver.OutputTimes.Add(60.0);
    for (int e = 0; e < TAmgParams::kEquations; ++e)
        m_solver.AmgParams.nMaxIterations[e] = 40 + e;

    m_solver.nTemporalMode = 0;
    std::string text = Task();
    EXPECT_EQ(LineOf(text, "Steady"), "       T               Steady");
    const std::string none = "       0               NumOutTimes\n";
    EXPECT_EQ(text.substr(text.size() - none.size()), none);
    std::string amg = CTaskFileWriter::FormatAmgFile(m_solver);
    for (const char* line :
         {"      40               Max Iters\n", "      41               Max Iters\n",
          "      42               Max Iters\n"})
        EXPECT_NE(amg.find(line), std::string::npos) << line;

    // In a transient run the stored limits 40, 41 and 42 give way to 100 in all three blocks,
    // which is why the occurrences are counted below.
    m_solver.nTemporalMode = 1;
    text = Task();
    EXPECT_EQ(LineOf(text, "Steady"), "       F               Steady");
    const std::string times = "       2               NumOutTimes\n"
                              "  5.000000000E+00      (seconds)\n"
                              "  6.000000000E+01      (seconds)\n";
    EXPECT_EQ(text.substr(text.size() - times.size()), times);
    amg = CTaskFileWriter::FormatAmgFile(m_solver);
    size_t count = 0;
    for (size_t at = amg.find("     100               Max Iters\n"); at != std::string::npos;
         at = amg.find("     100               Max Iters\n", at + 1))
        ++count;
    EXPECT_EQ(count, 3u);
}

TEST_F(CTaskFileWriterTest, TimeStepTableStartsAtTimeZero)
{
    // A table that begins after time 0 gets an extra point at 0 whose step is a fifth of the first
    // one: 0.5 / 5 = 0.1. The count rises from 2 to 3 and the stored points move up by one index.
    struct TCase
    {
        const char* name;
        func_points::Points points;
        const char* table;
    } const cases[] = {
        {"starts at 0: unchanged",
         {{0.0, 0.5}, {10.0, 1.0}},
         "       2               TStep.numPoints\n"
         "  0.000000000E+00      #0: TStep.Time\n"
         "  5.000000000E-01      #0: TStep.TimeStep\n"
         "  1.000000000E+01      #1: TStep.Time\n"
         "  1.000000000E+00      #1: TStep.TimeStep\n"},
        {"starts later: a fifth of the first step at 0",
         {{2.0, 0.5}, {10.0, 1.0}},
         "       3               TStep.numPoints\n"
         "  0.000000000E+00      #0: TStep.Time\n"
         "  1.000000000E-01      #0: TStep.TimeStep\n"
         "  2.000000000E+00      #1: TStep.Time\n"
         "  5.000000000E-01      #1: TStep.TimeStep\n"
         "  1.000000000E+01      #2: TStep.Time\n"
         "  1.000000000E+00      #2: TStep.TimeStep\n"},
    };
    m_solver.nTemporalMode = 1;
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_solver.depTimeStep.SetDependenceFunc(MakeFunc(c.points).Get());
        ASSERT_TRUE(m_solver.depTimeStep.SetDependent(true));
        EXPECT_EQ(LinesBetween(Task(), " TStep.numPoints", " CurNum_0")
                      .substr(0, std::string(c.table).size()),
                  c.table);
        // The extra point at time 0 belongs to the written text alone; formatting a task file must
        // not change the settings it is made from.
        EXPECT_EQ(PointsOf(m_solver.depTimeStep.GetFunc()), c.points) << "the stored function";
    }
    m_solver.depTimeStep.SetDependent(false);
    m_solver.depTimeStep.SetIndependentValue(0.25);
    EXPECT_EQ(LinesBetween(Task(), " TStep.numPoints", " #0: TStep.TimeStep"),
              "       1               TStep.numPoints\n"
              "  0.000000000E+00      #0: TStep.Time\n"
              "  2.500000000E-01      #0: TStep.TimeStep\n");
}

// "TurbModel" names the model only for turbulent flow; "Turb_level" follows the model code
// whatever the flow mode.
TEST_F(CTaskFileWriterTest, TurbulenceLinesByFlowModeAndModel)
{
    m_global.fTurbulence = 0.02;
    m_global.fTurbulenceDM = 0.05;
    // For turbulent flow the code is the model plus one, up to 6 for model 5; model 6 is out of
    // range and gives 0, as flow mode 0 does. Of the models tried, model 1 alone takes its level
    // from fTurbulenceDM, 0.05 here, and it does so in both flow modes.
    struct TCase
    {
        int flowMode, model;
        const char* modelLine;
        const char* levelLine;
    } const cases[] = {
        {0, 0, "       0               TurbModel", "  2.000000000E-02      Turb_level"},
        {0, 1, "       0               TurbModel", "  5.000000000E-02      Turb_level"},
        {1, 0, "       1               TurbModel", "  2.000000000E-02      Turb_level"},
        {1, 1, "       2               TurbModel", "  5.000000000E-02      Turb_level"},
        {1, 5, "       6               TurbModel", "  2.000000000E-02      Turb_level"},
        {1, 6, "       0               TurbModel", "  2.000000000E-02      Turb_level"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.flowMode << " " << c.model);
        m_global.nFlowMode = c.flowMode;
        m_global.nTurbModel = c.model;
        const std::string text = Task();
        EXPECT_EQ(LineOf(text, "TurbModel"), c.modelLine);
        EXPECT_EQ(LineOf(text, "Turb_level"), c.levelLine);
    }
}

TEST_F(CTaskFileWriterTest, AutomaticValuesComeFromTheProject)
{
    // A value of -1 asks for the automatic one, which comes from the context: the single Courant
    // number 7.0 fills both CurNum lines.
    m_solver.fCourantNumber = -1.0;
    m_solver.fRefTempForHTC = -1.0;
    m_solver.nStopCriterion = 1;
    m_solver.fStopMaxTemperature = 350.0;
    // The fan relaxation is written only when the context reports a dependent fan flow. In the
    // second half 0.2 is still stored, yet A_dpdt becomes 1.0.
    m_context.dependentFanFlow = true;
    m_solver.fFanUrelax = 0.2;
    std::string text = Task();
    EXPECT_EQ(LineOf(text, "CurNum_0"), "  7.000000000E+00      CurNum_0");
    EXPECT_EQ(LineOf(text, "CurNum_1"), "  7.000000000E+00      CurNum_1");
    EXPECT_EQ(LineOf(text, "T_ref_for_HTC"), "  2.921500000E+02      T_ref_for_HTC");
    EXPECT_EQ(LineOf(text, "StopAtMaxTemperature"), "  3.500000000E+02      StopAtMaxTemperature");
    EXPECT_EQ(LineOf(text, "A_dpdt"), "  2.000000000E-01      A_dpdt");

    m_solver.fCourantNumber = 0.5;
    // The criterion decides which stop line appears. With 0 the maximum temperature line is left
    // out altogether, although 350 is still stored, so LineOf returns an empty string, and
    // StopAtPrecision is there instead.
    m_solver.nStopCriterion = 0;
    m_context.dependentFanFlow = false;
    text = Task();
    EXPECT_EQ(LineOf(text, "CurNum_1"), "  5.000000000E-01      CurNum_1");
    EXPECT_EQ(LineOf(text, "StopAtMaxTemperature"), "");
    EXPECT_NE(LineOf(text, "StopAtPrecision"), "");
    EXPECT_EQ(LineOf(text, "A_dpdt"), "  1.000000000E+00      A_dpdt");
}

TEST_F(CTaskFileWriterTest, PlotAndListVariablesAndPlanes)
{
    // Stored P, T, Vt, k, V, q, h, y+.
    const int plot[8] = {1, 0, 1, 0, 1, 0, 1, 0};
    // The eight flags become twelve letters in another order. The T letters fit P in first place,
    // the one V flag spread over three components, Vt in seventh place and h in eleventh.
    std::copy(plot, plot + 8, m_solver.PlotVars);
    // Stored cells P, T, Vt, k, Vx, Vy, Vz and faces T, h, y+.
    const int cells[7] = {1, 1, 0, 0, 1, 0, 1};
    const int faces[3] = {1, 0, 1};
    std::copy(cells, cells + 7, m_solver.ListCellVars);
    // The ten flags become sixteen letters: seven for the cells, with the velocity components
    // moved up behind P, then each face flag three times, so 1, 0, 1 gives TTTFFFTTT.
    std::copy(faces, faces + 3, m_solver.ListFaceVars);
    m_solver.bSaveListing = 1;
    m_solver.nListingType = 1;
    // Planes are written axis by axis, as an axis number and a plane: X is 1 and Z is 3. Within an
    // axis the order of adding is kept, so 9 stays before 2.
    m_solver.ListPlanesX.Add(4);
    m_solver.ListPlanesZ.Add(9);
    m_solver.ListPlanesZ.Add(2);
    m_solver.bTimeSingleFile = 0;
    std::string text = Task();
    EXPECT_NE(text.find("TTTTFFTFFFTF           PlotVars\n"
                        "TTFTTFFTTTFFFTTT       ListVars\n"
                        "       3               NumListSpecs\n"
                        "       1       4\n"
                        "       3       9\n"
                        "       3       2\n"
                        "       F               TimeSingleFile\n"),
              std::string::npos)
        << text;
    // The three planes are still stored, but listing type 0 ignores them and writes a single
    // entry, axis 3 with plane 0.
    m_solver.nListingType = 0;
    text = Task();
    EXPECT_NE(text.find("       1               NumListSpecs\n       3       0\n"),
              std::string::npos);
}

TEST_F(CTaskFileWriterTest, AmgBlocksWriteTheSolversCodes)
{
    TAmgParams& amg = m_solver.AmgParams;
    // Index 1 is the second block of the file. The stored numbers are not the solver's codes, and
    // no fixed offset joins them: cycle type 1 gives 2, coarsening 13 gives 22, relaxation 8 gives
    // 17 and coarse relaxation 10 gives 9. Each setting therefore needs its own translation.
    amg.nCycleType[1] = 1;
    amg.nCoarsenType[1] = 13;
    amg.nRelaxType[1] = 8;
    amg.nCoarseRelaxType[1] = 10;
    amg.nInterpType[1] = 11;
    amg.nAggInterpType[1] = 0;
    const std::string amgText = CTaskFileWriter::FormatAmgFile(m_solver);
    const std::string dashes = "#" + std::string(42, '-') + "\n";
    // The search starts at 1 to pass over the dashed line that opens the first block at the very
    // start of the text. The next dashed line ends the second block, so a missing or extra line
    // inside it is noticed.
    const size_t second = amgText.find(dashes, 1);
    ASSERT_NE(second, std::string::npos);
    const size_t third = amgText.find(dashes, second + 1);
    ASSERT_NE(third, std::string::npos);
    EXPECT_EQ(amgText.substr(second, third - second),
              dashes + "       F               Use AMG\n"
                       "       F               Use As Preconditioner\n"
                       "  1.000000000E-03      Tolerance\n"
                       "      10               Max Iters\n"
                       "      25               Max Levels\n"
                       "       9               Max Coarse Size\n"
                       "  2.500000000E-01      Strong Threshold\n"
                       "  4.500000000E-01      Max Row Sum\n"
                       "      22               Coarsen Type\n"
                       "       2               Cycle Type\n"
                       "       1               Num Sweeps\n"
                       "      17               Relax Type\n"
                       "       9               Coarse Relax Type\n"
                       "      14               Interp Type\n"
                       "       1               Agg Num Levels\n"
                       "       1               Agg Interp Type\n"
                       "       1               Agg Num Paths\n");
}

TEST_F(CTaskFileWriterTest, NumbersKeepTheDecimalPointUnderAnyLocale)
{
    m_solver.depTimeStep.SetIndependentValue(0.25);
    // Must be in place before Task() is called and stays until the test ends. A number formatted
    // by the locale's rules would come out as "2,500000000E-01" and no longer match the expected
    // line.
    const CDecimalCommaLocale comma;
    if (!comma.IsActive())
        GTEST_SKIP() << "no locale with a decimal comma on this system";
    const std::string text = Task();
    EXPECT_EQ(LineOf(text, "#0: TStep.TimeStep"), "  2.500000000E-01      #0: TStep.TimeStep");
    EXPECT_EQ(LineOf(text, "ConvergPrec"), "  1.000000000E-03      ConvergPrec");
}

TEST(CTaskFileWriter, AmgFileLiesBesideTheTaskFile)
{
    // Both kinds of separator count as the end of the folder, and a bare file name yields a bare
    // "amg.in" with no folder put in front.
    EXPECT_EQ(CTaskFileWriter::GetAmgFilePath("/runs/a/task.tsk"), "/runs/a/amg.in");
    EXPECT_EQ(CTaskFileWriter::GetAmgFilePath("C:\\runs\\task.tsk"), "C:\\runs\\amg.in");
    EXPECT_EQ(CTaskFileWriter::GetAmgFilePath("task.tsk"), "amg.in");
}

TEST(CTaskFileWriter, WritesBothFilesAndKeepsTheOldOnesWhenTheDiskFails)
{
    TempFolder folder;
    const std::string task = folder / "run.tsk";
    CGlobalSettings global;
    CSolverSettings solver;
    TTaskFileContext context;
    std::string error;
    ASSERT_TRUE(CTaskFileWriter::WriteTaskFile(task, global, solver, context, error)) << error;
    EXPECT_EQ(ReadTextFile(task), CTaskFileWriter::FormatTaskFile(global, solver, context));
    EXPECT_EQ(ReadTextFile(folder / "amg.in"), CTaskFileWriter::FormatAmgFile(solver));

    // Known old contents in both files make it visible if either one is replaced in spite of the
    // failure.
    WriteTextFile(task, "old task");
    WriteTextFile(folder / "amg.in", "old amg");
    {
        // The simulated full disk lasts as long as this object, hence the inner block. The failure
        // comes at the write step, before either old file is replaced, so both must keep their
        // text, and the error must name the task file.
        const CReplacementFailurePoint full(CFileReplacement::Step::Write, ENOSPC);
        EXPECT_FALSE(CTaskFileWriter::WriteTaskFile(task, global, solver, context, error));
    }
    EXPECT_NE(error.find(task), std::string::npos) << error;
    EXPECT_EQ(ReadTextFile(task), "old task");
    EXPECT_EQ(ReadTextFile(folder / "amg.in"), "old amg");
}
