// The solver program started as the modeller starts it: the run list on standard input, and
// the console output and exit code it ends with; and its end when the starting process is gone.
#include "external/solver/input/CElementsFileReader.h"

#include "external/solver/input/SolverRunList.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Start passes this to posix_spawn, so started programs run with the test's own environment. POSIX
// leaves its declaration to the program that uses it.
extern char** environ;

namespace solver
{
namespace
{

struct TRun
{
    // Stays -1 when a signal ended the program. A normal exit gives 0 to 255, so the two can't be
    // confused.
    int exitCode = -1;
    std::string console;
};

/// Starts `program` with `args`, its standard input a pipe (written with `input` and closed
/// unless `keepOpen`) and its standard output and error a pipe; returns the process id.
pid_t Start(const std::string& program, const std::vector<std::string>& args,
            const std::string& input, int& inWrite, int& outRead)
{
    int in[2], out[2];
    // Close-on-exec: a pipe end inherited by another started program would keep its reader
    // from ever seeing the end.
    EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
    // Index 0 is the read end and index 1 the write end, so the child gets in[0] and out[1], and
    // the test keeps the other two.
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 don't carry close-on-exec, so descriptors 0, 1 and 2 survive into
    // the started program while the original pipe ends do not.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // The program's path is argv[0]. The pointers borrow from `program` and `args`, which outlive
    // the spawn call.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The test must drop its own copies of the child's ends. With out[1] still open here, ReadAll
    // would never see the end of the output.
    close(in[0]);
    close(out[1]);
    // The input goes out in one write, before anything reads the child's output. This suits short
    // texts such as a run list.
    if (!input.empty())
    {
        EXPECT_EQ(write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    }
    // Both remaining ends now belong to the caller. The child sees the end of its input only once
    // inWrite is closed.
    inWrite = in[1];
    outRead = out[0];
    return pid;
}

// Blocks until every write end of the pipe is closed, normally when the child ends, or until a
// read fails. It closes `fd`, so the caller must not use it again.
std::string ReadAll(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

TRun RunSolver(const std::string& input, const std::vector<std::string>& args = {})
{
    int inWrite = -1, outRead = -1;
    const pid_t pid = Start(SOLVER_PROGRAM, args, input, inWrite, outRead);
    // Ends the solver's input. A run list that is too short is noticed only because no more can
    // come.
    close(inWrite);
    TRun run;
    // Read before waiting: a child that fills the pipe blocks in its write, and waitpid would then
    // never return.
    run.console = ReadAll(outRead);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

/// The console's last line, without its line end.
std::string LastLine(const std::string& console)
{
    // For "x\ny\r\n" the loop leaves "x\ny", the last '\n' is at 1, and the result is "y". A text
    // without a line break comes back whole, an empty one empty.
    std::string text = console;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
}

// Changes the first occurrence only. `what` must occur in `text`, otherwise replace throws
// std::out_of_range.
std::string Replaced(std::string text, const std::string& what, const std::string& with)
{
    return text.replace(text.find(what), what.size(), with);
}

class SolverProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = m_temp.Path();
        const std::filesystem::path corpus =
            std::filesystem::path(SORVIK_SOURCE_DIR) / "tests/fuzz/corpus";
        m_task = Slurp(corpus / "solver_task_file/task-lf");
        m_grid = Slurp(corpus / "solver_grid_file/two-blocks-lf");
    }

    // Binary mode keeps the line ends as stored. A file that can't be opened gives an empty
    // string, and the edits that search it then throw.
    static std::string Slurp(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path path = m_folder / name;
        // The temporary stream is destroyed at the end of this statement, so the file is complete
        // and closed before a solver starts.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    /// The run list over the given task and grid texts, written as <tag>task.dat and
    /// <tag>grid.dat, with `lineEnd` after each path.
    std::string RunList(const std::string& tag, const std::string& task, const std::string& grid,
                        const std::string& lineEnd = "\n") const
    {
        std::string list;
        // The position in the list decides a file's role. Only the task and grid files are created
        // here; the others are just named file0, file1 and so on, and can't be opened unless a
        // test writes them.
        for (int i = 0; i < kRunFileCount; ++i)
        {
            const std::string name = i == kTaskFile ? Write(tag + "task.dat", task)
                                     : i == kGridFile
                                         ? Write(tag + "grid.dat", grid)
                                         : (m_folder / ("file" + std::to_string(i))).string();
            list += name + lineEnd;
        }
        return list;
    }

    TempFolder m_temp{"solver-program"};
    std::filesystem::path m_folder;
    std::string m_task, m_grid;
};

TEST_F(SolverProgramTest, EndsWithOneLineNamingTheFaultyFile)
{
    const std::string folder = m_folder.string();
    std::string badGrid = m_grid;
    badGrid.replace(badGrid.find("#-Y"), 3, "#-Q");
    const int badGridLine =
        1 + static_cast<int>(std::count(m_grid.begin(), m_grid.begin() + m_grid.find("#-Y"), '\n'));
    std::string transient = m_task;
    transient.replace(transient.find("T               Steady"), 1, "F");
    // A time step of 0 in a transient task.
    std::string stepless = transient;
    // Both numbers are 15 characters long, so the columns after them stay in place.
    stepless.replace(stepless.find("1.000000000E+00      #0: TStep"), 15, "0.000000000E+00");
    // The expected message points at the line of TStep.numPoints, not at the changed value.
    // Counting in `transient` is right for `stepless` too, as the edit moved no line.
    const int stepLine =
        1 + static_cast<int>(std::count(
                transient.begin(), transient.begin() + transient.find("TStep.numPoints"), '\n'));
    std::string onlyHeat = m_task;
    onlyHeat.replace(onlyHeat.find("F               Only_Heat"), 1, "T");
    struct TCase
    {
        // The RunList calls write their files while this array is built, before any solver runs.
        // The tags keep one case's files from overwriting another's.
        std::string name, input;
        int exitCode;
        // A line number of 0 goes with a file that couldn't be opened. The plain transient case
        // expects this for file2, showing that the task itself was accepted.
        std::string lastLine;
    } cases[] = {
        {"run list too short", "a\r\nb\r\n", 2,
         "batch.dat(3): the run list ends after 2 of its 16 paths"},
        {"grid file damaged", RunList("bad-", m_task, badGrid), 2,
         folder + "/bad-grid.dat(" + std::to_string(badGridLine) +
             "): expected the head \"#-Y---------------------\""},
        {"task file missing", Replaced(RunList("", m_task, m_grid), "task.dat", "none.dat"), 2,
         folder + "/none.dat(0): cannot open the file"},
        {"transient task without its time step", RunList("stepless-", stepless, m_grid, "\r\n"), 2,
         folder + "/stepless-task.dat(" + std::to_string(stepLine) +
             "): \"TStep.TimeStep\" of point 0 is not above 0"},
        {"transient task", RunList("transient-", transient, m_grid, "\r\n"), 2,
         folder + "/file2(0): cannot open the file"},
        {"elements file missing", RunList("heat-", onlyHeat, m_grid, "\r\n"), 2,
         folder + "/file2(0): cannot open the file"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TRun run = RunSolver(c.input);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.console;
        EXPECT_EQ(LastLine(run.console), c.lastLine);
    }
    // This notice is not the last line, since the run still fails on file2, so the whole console
    // is searched.
    EXPECT_NE(RunSolver(RunList("heat-", onlyHeat, m_grid))
                  .console.find("Only_Heat: the flow is not solved\n"),
              std::string::npos);
}

TEST_F(SolverProgramTest, ReadsTheWholeInputAndSaysWhatItHolds)
{
    // The first block of the grid alone (a second block would have to lie in it), with a
    // source of 4 W over its cells.
    std::string grid = m_grid;
    grid.replace(grid.find("       2               Total Number of Grids"), 8, "       1");
    // With one argument, erase cuts everything from this position to the end of the text.
    grid.erase(grid.find("       2               Number of Grid Block"));
    const std::string head =
        "# Elements File\n# Project: \"\"\n# OnGoSave: \"\"\n# Version: 1; now\n"
        "      34               VersionNumber\n";
    std::string blocks;
    for (int block = 1; block <= 1; ++block)
    {
        blocks +=
            "BEGINGB\n       " + std::to_string(block) + "               Number of Grid Block\n";
        // Taking the keys from the reader gives each one a count line of 0, even if its list
        // changes.
        for (const char* key : CElementsFileReader::kCountKeys)
            blocks += "       0               " + std::string(key) + "\n";
        // The ranges span 3, 1 and 2 cells, and 3 x 1 x 2 = 6 is the cell count expected below.
        // The power is the 4 W.
        if (block == 1)
            blocks += "#\n#-001-------------------------\n#\nHSRC\n7\nHeater\n3\n"
                      "       0       3       iBeg, iEnd\n       0       1       jBeg, jEnd\n"
                      "       0       2       kBeg, kEnd\n       1               Type_HSRC\n"
                      "  4.000000000E+00      Const_Power\n";
        blocks += "ENDGB\n";
    }
    const std::string elements = head + blocks + "       0               Number of PROBEs\n";
    // RunList gives these names to the paths at index 2 and 10, so the files must be in the folder
    // before the solver starts.
    Write("file2", elements);
    Write("file10", Slurp(std::filesystem::path(SORVIK_SOURCE_DIR) /
                          "tests/fuzz/corpus/solver_model_file/three-components"));
    const TRun run = RunSolver(RunList("whole-", m_task, grid));
    EXPECT_EQ(run.exitCode, 0) << run.console;
    EXPECT_NE(run.console.find("1 grid blocks, 6 cells, 3 components, 0 monitors, 4 W\n"),
              std::string::npos)
        << run.console;
}

TEST_F(SolverProgramTest, EndsWhenTheStartingProcessIsGone)
{
    // The starter stands in for the modeller; the solver waits on its run list meanwhile.
    int starterIn = -1, starterOut = -1;
    const pid_t starter = Start("/bin/cat", {}, "", starterIn, starterOut);
    int inWrite = -1, outRead = -1;
    // inWrite stays open until the solver has ended, so the end of its input can't be what stops
    // it.
    const pid_t solverPid =
        Start(SOLVER_PROGRAM, {"-p" + std::to_string(starter)}, "", inWrite, outRead);
    close(starterIn); // cat ends at the end of its input
    int status = 0;
    // Reaping matters: until then the ended cat remains a zombie and its process id still exists.
    waitpid(starter, &status, 0);
    close(starterOut);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    pid_t ended = 0;
    // WNOHANG returns 0 while the solver runs, so the loop can give up at the deadline instead of
    // hanging the test.
    while ((ended = waitpid(solverPid, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    if (ended == 0)
    {
        // Without the kill, ReadAll below would wait for a solver that never closes its output.
        kill(solverPid, SIGKILL);
        waitpid(solverPid, &status, 0);
        ADD_FAILURE() << "the solver kept running";
    }
    close(inWrite);
    EXPECT_TRUE(WIFEXITED(status));
    // Differs from the 2 that faulty files give and the 0 of a full run.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(ReadAll(outRead).find("has ended"), std::string::npos);
}

TEST(SolverRunListTest, ReadsSixteenPathsWithEitherLineEnd)
{
    for (const char* end : {"\n", "\r\n"})
    {
        std::string text;
        for (int i = 0; i < 16; ++i)
            text += "/run/f" + std::to_string(i) + end;
        // A seventeenth line follows the list, and the sixteen paths must come out unchanged by
        // it.
        std::istringstream in(text + "extra" + end);
        const TRunList list = ReadRunList(in);
        // The exact comparison also shows that no '\r' is left on the path.
        EXPECT_EQ(list[kGridFile], "/run/f0");
        EXPECT_EQ(list[kPictureFile], "/run/f15");
    }
}

} // namespace
} // namespace solver
