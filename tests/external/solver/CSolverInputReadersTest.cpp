// The readers of the task and grid files: files in the modeller's line format, with LF and
// CR LF line ends, and damaged ones, each refused with the line of its fault.
#include "external/solver/input/CGridFileReader.h"
#include "external/solver/input/CSolverInputError.h"
#include "external/solver/input/CTaskFileReader.h"
#include "external/solver/input/SolverRunList.h"

#include "tests/external/solver/SolverInputText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace solver
{
namespace
{

using namespace testing_text;

// Builds a complete, valid task file in memory, which the damage cases then spoil one line at a
// time. The labels double as search keys for Replace and LineOf, so renaming or reordering an
// entry here can shift or break cases further down. onlyHeat alters just the Only_Heat flag.
std::string TaskFile(bool onlyHeat = false)
{
    std::string text = "# Task File\n" + kHeader;
    text += "  21.00.0100           Sorvik Version\n   0.00.0000           Quenvale Version\n";
    text += Integer(27, "VersionNumber") + Integer(0, "GUI type") + Flag(true, "SIunits");
    text += Flag(false, "Only_Dyn") + Flag(onlyHeat, "Only_Heat") + Integer(1, "Radiation");
    text += Integer(1, "Med") + Integer(350, "MIter") + Real(1e-3, "ConvergPrec");
    text += Real(1e-4, "IntIterPrec") + Flag(true, "Steady") + Real(1.0, "TimeInterval");
    // Keep this table at exactly one point: TransientTaskFile finds it by a count line that reads
    // 1 and swaps the whole table out.
    text += Table("TStep", "Time", {{0.0, 1.0}});
    // Two points are needed here, because a damage case replaces the line labelled "#1:
    // Vis_FLUID.Value". Points are numbered from 0, so #1 is the second one, with the value
    // 2.2e-5.
    text += Table("Vis_FLUID", "Temperature", {{0.0, 1.7e-5}, {100.0, 2.2e-5}});
    text += Table("Lam_FLUID", "Temperature", {{0.0, 0.026}});
    text += Real(1005.0, "HeatCapacity") + Real(4.0026, "Mm_GAS") + Flag(false, "Euken_GAS");
    text += Real(2.551, "Sigma_GAS") + Real(10.22, "EpsilonK_GAS");
    text += Table("Rho_FLUID", "Temperature", {{20.0, 1.2}});
    text += Real(101325.0, "P_level") + Real(25.0, "T_level");
    text += Real(0.0, "g_x") + Real(-9.81, "g_y") + Real(0.0, "g_z") + Integer(0, "TurbModel");
    text += "TFFFTFFFFFFF           PlotVars\n";
    // The count of 2 is followed by two lines without labels, so the reader can find their end
    // only through the count. The damage case that raises it to 500 depends on this.
    text += Integer(2, "NumListSpecs") + "       1       4\n       3       0\n";
    // NumOutTimes comes last with a count of 0, so a transient file can be made by replacing this
    // single line with a count and its times.
    text += Flag(false, "TimeSingleFile") + Integer(0, "NumOutTimes");
    return text;
}

TEST(CTaskFileReaderTest, ReadsTheSettingsWithEitherLineEnd)
{
    // The braced list holds its own copies of both strings, and they live until the loop ends, so
    // the reference stays valid. Each check below therefore runs once with LF and once with CR LF,
    // where a stray CR left on a value or label would show.
    for (const std::string& text : {TaskFile(), CrLf(TaskFile())})
    {
        const TTaskSettings task = CTaskFileReader::Read("task.dat", text);
        EXPECT_FALSE(task.onlyDyn);
        EXPECT_FALSE(task.onlyHeat);
        EXPECT_EQ(task.radiation, 1);
        EXPECT_EQ(task.maxIterations, 350);
        EXPECT_DOUBLE_EQ(task.convergencePrecision, 1e-3);
        EXPECT_TRUE(task.steady);
        EXPECT_DOUBLE_EQ(task.temperatureLevel, 25.0);
        // Index 1 is g_y, the only non-zero component in the file, so a mix-up of the axes would
        // fail here.
        EXPECT_DOUBLE_EQ(task.gravity[1], -9.81);
        ASSERT_EQ(task.viscosity.size(), 2u);
        // A table point is a pair of argument and value: first is the temperature 100, second the
        // viscosity 2.2e-5.
        EXPECT_DOUBLE_EQ(task.viscosity[1].first, 100.0);
        EXPECT_DOUBLE_EQ(task.viscosity[1].second, 2.2e-5);
        EXPECT_DOUBLE_EQ(task.density[0].second, 1.2);
        EXPECT_DOUBLE_EQ(task.molecularMass, 4.0026);
        EXPECT_FALSE(task.polyatomic);
        EXPECT_DOUBLE_EQ(task.collisionDiameter, 2.551);
        EXPECT_DOUBLE_EQ(task.characteristicEnergy, 10.22);
    }
    // The loop above sees only false for this flag, which a default could also give. Reading a T
    // shows that the value comes from the file.
    EXPECT_TRUE(CTaskFileReader::Read("task.dat", TaskFile(true)).onlyHeat);
}

/// Replaces the first line containing `key` with `line` (no line end).
TEST(CTaskFileReaderTest, RefusesDamagedFilesAtTheirLine)
{
    const std::string task = TaskFile();
    // A missing key is noticed only when the search has run through the whole text, so its
    // expected position is the last line. Replacing the MIter line with an empty one keeps the
    // number of lines, so the count from the good file still holds.
    const int lines = static_cast<int>(std::count(task.begin(), task.end(), '\n'));
    const TDamage damages[] = {
        {"not a task file", "# Grid File\n" + task.substr(task.find('\n') + 1), 1},
        {"flag neither T nor F", Replace(task, "Only_Heat", "       X               Only_Heat"),
         LineOf(task, "Only_Heat")},
        {"number with a decimal comma", Replace(task, "T_level", "  2,5E+01      T_level"),
         LineOf(task, "T_level")},
        {"missing key", Replace(task, "MIter", ""), lines},
        {"key twice", Replace(task, "MIter", LineText(Integer(350, "Med"))),
         LineOf(task, "MIter")},
        {"table count beyond the file", Replace(task, "Rho_FLUID.numPoints",
                                                LineText(Integer(9999999, "Rho_FLUID.numPoints"))),
         LineOf(task, "Rho_FLUID.numPoints")},
        {"table point without its label",
         Replace(task, "#1: Vis_FLUID.Value", LineText(Real(2.2e-5, "Vis"))),
         LineOf(task, "#1: Vis_FLUID.Value")},
        {"list planes beyond the file", Replace(task, "NumListSpecs",
                                                LineText(Integer(500, "NumListSpecs"))),
         LineOf(task, "NumListSpecs")},
        {"empty file", "", 0},
    };
    for (const TDamage& damage : damages)
        ExpectRefused([](const std::string& text) { CTaskFileReader::Read("task.dat", text); },
                      damage, "task.dat");
}

/// The turbulence code picks the model this solver runs, and the console says which; the
/// levels and constants come along, and values out of range are refused at their line.
TEST(CTaskFileReaderTest, MapsTheTurbulenceCodesOntoTheModels)
{
    // Replace keeps the line end of the line it replaces, so the new text must come without its
    // own. Otherwise an empty line would slip in and move all later line numbers.
    const auto line = [](std::string text)
    {
        text.pop_back();
        return text;
    };
    struct TCase
    {
        int code;
        ETurbulenceModel model;
        bool wallFunctions, intensity;
        const char* note;
    };
    // Codes 3 and 5 give the same settings, as do 4 and 6; only the note tells them apart, since 3
    // and 4 stand in for another model. Code 2 is the only one whose level is read as an
    // intensity.
    const TCase cases[] = {
        {0, ETurbulenceModel::Laminar, false, false, ""},
        {1, ETurbulenceModel::Algebraic, false, false,
         "Turbulence: the algebraic model (eddy viscosity from the law of the wall)"},
        {2, ETurbulenceModel::SpalartAllmaras, true, true,
         "Turbulence: Spalart-Allmaras with wall functions in place of the differential model"},
        {3, ETurbulenceModel::SpalartAllmaras, false, false,
         "Turbulence: Spalart-Allmaras without wall functions in place of the eddy-viscosity "
         "model"},
        {4, ETurbulenceModel::SpalartAllmaras, true, false,
         "Turbulence: Spalart-Allmaras with wall functions in place of the eddy-viscosity model"},
        {5, ETurbulenceModel::SpalartAllmaras, false, false,
         "Turbulence: Spalart-Allmaras without wall functions"},
        {6, ETurbulenceModel::SpalartAllmaras, true, false,
         "Turbulence: Spalart-Allmaras with wall functions"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.code);
        // One line is replaced by four: the code, then Pr_t, Turb_AM_C and Turb_level. Only the
        // last loses its line end, as the first three need theirs to stay separate lines.
        std::string text = Replace(TaskFile(), "TurbModel",
                                   Integer(c.code, "TurbModel") + Real(0.85, "Pr_t") +
                                       Real(0.2, "Turb_AM_C") + line(Real(3e-4, "Turb_level")));
        const TTaskSettings task = CTaskFileReader::Read("task.dat", text);
        const TTurbulenceSettings settings = TurbulenceSettings(task);
        EXPECT_EQ(settings.model, c.model);
        EXPECT_EQ(settings.wallFunctions, c.wallFunctions);
        EXPECT_EQ(settings.levelIsIntensity, c.intensity);
        EXPECT_DOUBLE_EQ(settings.prandtl, 0.85);
        // The level is handed on as written, 3e-4, for every code, including code 2;
        // levelIsIntensity alone says how to interpret it.
        EXPECT_DOUBLE_EQ(settings.level, 3e-4);
        EXPECT_DOUBLE_EQ(settings.lengthShare, 0.2);
        EXPECT_EQ(TurbulenceNote(task), c.note);
        const std::vector<std::string> notes = TaskNotes(task);
        // A laminar run has an empty note, and this must not reach the list as a blank entry,
        // hence 0 for code 0. Any other code's note appears exactly once.
        EXPECT_EQ(std::count(notes.begin(), notes.end(), std::string(c.note)), c.code ? 1 : 0);
        // Without flow there is no turbulence to solve.
        TTaskSettings heatOnly = task;
        // The copy keeps its turbulence code, so for codes 1 to 6 this shows that onlyHeat
        // overrides the code and silences the note as well.
        heatOnly.onlyHeat = true;
        EXPECT_EQ(TurbulenceSettings(heatOnly).model, ETurbulenceModel::Laminar);
        EXPECT_EQ(TurbulenceNote(heatOnly), "");
    }
    // Starts from code 6, so that the Pr_t line belongs to a turbulent run. Code 7 is the first
    // one past the accepted range of 0 to 6.
    const std::string task = Replace(TaskFile(), "TurbModel",
                                     Integer(6, "TurbModel") + line(Real(0.9, "Pr_t")));
    const TDamage damages[] = {
        {"unknown turbulence code", Replace(task, "TurbModel", line(Integer(7, "TurbModel"))),
         LineOf(task, "TurbModel")},
        {"turbulent Prandtl number 0", Replace(task, "Pr_t", line(Real(0.0, "Pr_t"))),
         LineOf(task, "Pr_t")},
    };
    for (const TDamage& damage : damages)
        ExpectRefused([](const std::string& text) { CTaskFileReader::Read("task.dat", text); },
                      damage, "task.dat");
}

/// The task file of a transient run: its time-step table and output times.
std::string TransientTaskFile(const std::vector<std::pair<double, double>>& steps,
                              const std::vector<double>& outputs)
{
    std::string task = Replace(TaskFile(), "Steady", LineText(Flag(false, "Steady")));
    // Adds SaveFrqn and FilesKeep directly after TimeInterval, which moves every later line down
    // by two. Line numbers for a transient file must therefore be taken from its own text, not
    // from TaskFile().
    task = Replace(task, "TimeInterval",
                   LineText(Real(2.0, "TimeInterval")) + "\n" + Integer(5, "SaveFrqn") +
                       LineText(Integer(2, "FilesKeep")));
    std::string table = Table("TStep", "Time", steps);
    table.pop_back();
    // The search text includes the count 1 of the table in TaskFile(). If that count changes, find
    // returns npos and the replace below throws std::out_of_range.
    const auto begin = task.find("       1               TStep.numPoints");
    const auto end = task.find("Vis_FLUID.numPoints");
    // The replaced span runs from the TStep count up to the start of the Vis_FLUID count line.
    // rfind steps back to the line end before that label, and the + 1 keeps this line end inside
    // the span, so the new table has to bring its own.
    task.replace(begin, task.rfind('\n', end) + 1 - begin, table + "\n");
    // Writes the count, then one line per time: {0.1, 0.5} gives a 2 followed by two lines. With
    // no outputs only the count line remains, and the pop_back below takes the line end from that.
    std::string times = Integer(static_cast<long long>(outputs.size()), "NumOutTimes");
    for (double t : outputs)
        times += Real(t, "(seconds)");
    times.pop_back();
    return Replace(task, "NumOutTimes", times);
}

TEST(CTaskFileReaderTest, ReadsTheTransientRunsKeys)
{
    const TTaskSettings task = CTaskFileReader::Read(
        "task.dat", TransientTaskFile({{0.0, 0.01}, {0.5, 0.05}}, {0.1, 0.5, 2.0}));
    EXPECT_FALSE(task.steady);
    EXPECT_DOUBLE_EQ(task.timeInterval, 2.0);
    EXPECT_EQ(task.timeStep, (TSolverTable{{0.0, 0.01}, {0.5, 0.05}}));
    EXPECT_EQ(task.outputTimes, (std::vector<double>{0.1, 0.5, 2.0}));
    EXPECT_EQ(task.saveFrequency, 5);
    EXPECT_EQ(task.filesKeep, 2);
    // A steady run does not ask for them: its defaults stay.
    const TTaskSettings steady = CTaskFileReader::Read("task.dat", TaskFile());
    EXPECT_TRUE(steady.outputTimes.empty());
}

TEST(CTaskFileReaderTest, RefusesBadTimeStepsAndOutputTimesOfATransientRun)
{
    const std::string good = TransientTaskFile({{0.0, 0.01}, {0.5, 0.05}}, {0.1, 0.5});
    // Faults in the step table are expected at its count line, whichever point is wrong. That line
    // precedes the points, so its number is the same for all the tables tried below, even the
    // empty one.
    const int table = LineOf(good, "TStep.numPoints");
    // The second output time's line.
    const auto second = [](const std::string& text) { return LineOf(text, "NumOutTimes") + 2; };
    // Each of these texts needs its own line lookup: its step table has one point where the good
    // file has two, so the output times start at a different line. In both, the second time is the
    // first to break the strictly rising order, 0.1 after 0.5 and 0.1 after 0.1.
    const std::string backwards = TransientTaskFile({{0.0, 0.01}}, {0.5, 0.1});
    const std::string twice = TransientTaskFile({{0.0, 0.01}}, {0.1, 0.1, 0.5});
    const TDamage damages[] = {
        {"a step of 0", TransientTaskFile({{0.0, 0.01}, {0.5, 0.0}}, {0.1, 0.5}), table},
        {"a negative step", TransientTaskFile({{0.0, -1.0}}, {0.1, 0.5}), table},
        {"table times not ascending", TransientTaskFile({{0.5, 0.01}, {0.5, 0.02}}, {0.1}), table},
        {"output times out of order", backwards, second(backwards)},
        {"an output time twice", twice, second(twice)},
        {"no time steps", TransientTaskFile({}, {0.1}), table},
    };
    for (const TDamage& damage : damages)
        ExpectRefused([](const std::string& text) { CTaskFileReader::Read("task.dat", text); },
                      damage, "task.dat");
    // The key is named in the line.
    try
    {
        // Read has to throw on the zero step; getting past this call is itself a failure.
        CTaskFileReader::Read("task.dat", TransientTaskFile({{0.0, 0.0}}, {}));
        ADD_FAILURE();
    }
    catch (const CSolverInputError& error)
    {
        EXPECT_NE(error.ConsoleLine().find("TStep"), std::string::npos) << error.ConsoleLine();
    }
}

TEST(CTaskFileReaderTest, TakesTheTemperaturesInnerIterationsFromTheMultigridOptions)
{
    // Each block is five lines long, with Max Iters on the fourth. The line number expected for
    // the refused block below follows from this layout.
    const auto block = [](int iterations)
    {
        return "#" + std::string(42, '-') + "\n" + Flag(true, "Use AMG") +
               Real(1e-6, "Tolerance") + Integer(iterations, "Max Iters") +
               Integer(20, "Max Levels");
    };
    const std::string options = block(300) + block(100) + block(50);
    // The three blocks carry different counts, so a result of 100 can only come from the second
    // one, the temperature's.
    EXPECT_EQ(CTaskFileReader::ReadInnerIterations("amg.in", options, 7), 100);
    EXPECT_EQ(CTaskFileReader::ReadInnerIterations("amg.in", CrLf(options), 7), 100);
    // With a single block there is no second one to read, so the caller's fallback of 7 is
    // returned and nothing is refused.
    EXPECT_EQ(CTaskFileReader::ReadInnerIterations("amg.in", block(300), 7), 7);
    // Only the temperature's block counts: a fault in another one is passed over.
    EXPECT_EQ(CTaskFileReader::ReadInnerIterations("amg.in", block(-1) + block(100), 7), 100);
    ExpectRefused([](const std::string& text)
                  { CTaskFileReader::ReadInnerIterations("amg.in", text, 7); },
                  {"no iterations", block(300) + block(0) + block(50), 9}, "amg.in");
}

std::string GridFile()
{
    // The two blocks differ in the number of lines on each axis, 3, 2, 4 against 4, 3, 2, so
    // swapped axes or blocks would be noticed. The damage cases search for the first match and so
    // rely on block 1 coming first with X:3.
    return "# Grid File \n" + kHeader + Integer(2, "Total Number of Grids") +
           Block(1, {0.0, 0.1, 0.25}, {0.0, 0.2}, {-0.1, 0.0, 0.3, 0.4}) +
           Block(2, {0.1, 0.15, 0.2, 0.25}, {0.0, 0.1, 0.2}, {0.0, 0.3});
}

TEST(CGridFileReaderTest, ReadsEveryBlockWithEitherLineEnd)
{
    for (const std::string& text : {GridFile(), CrLf(GridFile())})
    {
        const std::vector<TGridBlockLines> blocks = CGridFileReader::Read("grid.dat", text);
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(blocks[0].number, 1);
        EXPECT_EQ(blocks[0].lines[2], (std::vector<double>{-0.1, 0.0, 0.3, 0.4}));
        EXPECT_EQ(blocks[1].number, 2);
        EXPECT_EQ(blocks[1].lines[0], (std::vector<double>{0.1, 0.15, 0.2, 0.25}));
    }
    // A count of 0 is a valid file and gives an empty list, whereas the damage cases below refuse
    // -1.
    const std::string empty = "# Grid File \n" + kHeader + Integer(0, "Total Number of Grids");
    EXPECT_TRUE(CGridFileReader::Read("grid.dat", empty).empty());
}

TEST(CGridFileReaderTest, RefusesDamagedFilesAtTheirLine)
{
    const std::string grid = GridFile();
    // The X axis has 3 lines and so 2 cells, which makes a cell count of 5 wrong. Putting -0.3 in
    // place of the first 0.1 sets it after 0.0, so the order breaks on that very line. 4000000000
    // is more than a signed 32-bit integer can hold. The truncated text stops just before the
    // first Z head, and the fault is expected on the line where that head should have been.
    const TDamage damages[] = {
        {"not a grid file", "# Task File\n", 1},
        {"block count beyond the file",
         Replace(grid, "Total Number", LineText(Integer(100000000, "Total Number of Grids"))),
         LineOf(grid, "Total Number")},
        {"negative block count",
         Replace(grid, "Total Number", LineText(Integer(-1, "Total Number of Grids"))),
         LineOf(grid, "Total Number")},
        {"line counts unreadable", Replace(grid, "# Grid {X:3", "# Grid {X:3, Y:2}"),
         LineOf(grid, "# Grid {X:3")},
        {"axis with one line", Replace(grid, "# Grid {X:3", "# Grid {X:1, Y:2, Z:4}"),
         LineOf(grid, "# Grid {X:3")},
        {"axis with lines beyond any grid",
         Replace(grid, "# Grid {X:3", "# Grid {X:3, Y:2, Z:4000000000}"),
         LineOf(grid, "# Grid {X:3")},
        {"wrong axis head", Replace(grid, "#-Y", "#-Z---------------------"), LineOf(grid, "#-Y")},
        {"cell count not the line count less one",
         Replace(grid, "       2\n  0.0", "       5"), LineOf(grid, "#-X") + 1},
        {"lines not ascending", Replace(grid, "1.000000000E-01", " -3.000000000E-01"),
         LineOf(grid, "1.000000000E-01")},
        {"truncated", grid.substr(0, grid.find("#-Z")), LineOf(grid, "#-Z")},
    };
    for (const TDamage& damage : damages)
        ExpectRefused([](const std::string& text) { CGridFileReader::Read("grid.dat", text); },
                      damage, "grid.dat");
}

TEST(CGridFileReaderTest, MissingFileIsNamed)
{
    try
    {
        // ReadFile opens the path itself, while Read takes text already in memory, so only this
        // call can meet a missing file.
        CGridFileReader::ReadFile("/nonexistent/grid.dat");
        ADD_FAILURE();
    }
    catch (const CSolverInputError& error)
    {
        // No line was read, so the position is given as 0, the same number the task reader gives
        // for an empty file.
        EXPECT_EQ(error.ConsoleLine(), "/nonexistent/grid.dat(0): cannot open the file");
    }
}

} // namespace
} // namespace solver
