// The solver starter program's commands, run for real in a task folder of the test: the
// computer's name, the busy answer while a run holds the folder, a tiny run of the stand-in
// solver with its end code, the refusals, and the finish that ends a solver left running.
#include "tests/platform/TempFolder.h"
#include "tests/remote/RemoteTestRun.h"

#include "external/solver-starter/SolverStarter.h"
#include "solver/run/RemoteCommand.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using namespace remote_test;

// Runs the starter program as a separate process through the shell and judges it by its exit code
// and printed lines, while its helper functions are called directly. The task folder is a
// temporary one, and the program finds it as its current folder. Two files there link the test and
// the program: starter.lock, whose flock marks a run in progress, and starter.pid, which names the
// solver to end. By taking the lock or writing the pid file itself, a test can pose as a running
// start without a real solver.
class SolverStarterTest : public ::testing::Test
{
protected:
    void SetUp() override { m_folder = m_temp.Path(); }

    /// Runs the starter in the task folder.
    TRemoteCommandResult Run(const std::vector<std::string>& args)
    {
        // The "&&" keeps the starter from running in some other folder when the cd fails. With
        // exec the starter replaces the shell, so the exit code seen is its own.
        std::string line = "cd " + ShellQuoted(m_folder.string()) + " && exec " +
                           ShellQuoted(SORVIK_STARTER_PROGRAM);
        for (const std::string& arg : args)
            line += " " + ShellQuoted(arg);
        return RunRemoteCommand("/bin/sh", {"-c", line.c_str()}, 120000);
    }

    /// Holds the task folder's lock as a running start does; -1 when it could not.
    int HoldLock()
    {
        // The lock belongs to this open file, not to the file's existence: it lasts until the
        // descriptor is closed, so the caller must keep it open as long as the folder should look
        // busy. LOCK_NB makes a held lock fail at once instead of waiting.
        const int fd = ::open((m_folder / "starter.lock").c_str(), O_RDWR | O_CREAT, 0644);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    TempFolder m_temp{"solver-starter"};
    fs::path m_folder;
};

TEST_F(SolverStarterTest, NamesTheComputer)
{
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    const TRemoteCommandResult result = Run({"name"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, std::string(host) + "\n");
}

TEST_F(SolverStarterTest, TinyRunEndsWithItsRunTime)
{
    // The call in the loop head writes the case straight into the task folder. Nothing has to be
    // copied, so the returned names go unused.
    for (const CString& file : WriteTinyHeatCase(m_folder))
        (void)file;
    // The temporary stream is closed at the end of this statement, so the run list is complete on
    // disk before the starter reads it.
    std::ofstream(m_folder / "batch.dat", std::ios::binary) << RunListIn(m_folder.string());
    const TRemoteCommandResult result =
        Run({"start", "solver.exe", "batch.dat", "output.dat", "1"});
    ASSERT_EQ(result.exitCode, 0) << result.output << result.error;
    const std::vector<std::string> lines = TextLines(result.output);
    // The start command returns only after the run, so both lines are there: "started " first,
    // then "end " with the code.
    ASSERT_EQ(lines.size(), 2U) << result.output;
    EXPECT_EQ(lines[0].rfind("started ", 0), 0U);
    ASSERT_EQ(lines[1].rfind("end ", 0), 0U);
    // "end " has four characters, so for "end 1234" the number is read from "1234".
    EXPECT_GT(std::stoi(lines[1].substr(4)), 0) << ReadText(m_folder / "output.dat");
    EXPECT_TRUE(fs::exists(m_folder / "task.plt"));
    // The folder is free again once the run is over.
    EXPECT_EQ(Run({"busy"}).output, "0\n");
}

TEST_F(SolverStarterTest, RefusesWhatItCannotRun)
{
    // The lock is held for the whole table. An unknown solver is still refused with code 1 and not
    // as busy, which shows that the program name is checked before the lock.
    const int lock = HoldLock();
    ASSERT_GE(lock, 0);
    struct TCase
    {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        std::string outputStart;
    } cases[] = {
        {"busy while a run holds the folder", {"busy"}, 0, "1\n"},
        {"second start on a held folder",
         {"start", "Solver", "batch.dat", "output.dat"},
         solver_starter::kExitBusy,
         "failed busy"},
        {"unknown solver",
         {"start", "nosuchsolver", "batch.dat", "output.dat"},
         1,
         "failed no solver program \"nosuchsolver\""},
        {"solver name with a folder",
         {"start", "../Solver", "batch.dat", "output.dat"},
         1,
         "failed no solver program"},
        {"start without its files",
         {"start", "Solver"},
         solver_starter::kExitUsage,
         "failed usage"},
        {"unknown command", {"run"}, solver_starter::kExitUsage, "failed usage"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TRemoteCommandResult result = Run(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        // rfind with position 0 can match only at the beginning, so this is a test for a prefix
        // and the rest of the message may vary.
        EXPECT_EQ(result.output.rfind(c.outputStart, 0), 0U) << result.output;
    }
    ::close(lock);
    // starter.lock still exists here; only the lock on it is gone. The busy answer must therefore
    // come from trying the lock, not from looking for the file.
    EXPECT_EQ(Run({"busy"}).output, "0\n");
}

TEST_F(SolverStarterTest, FinishEndsOnlyTheSolverOfAHeldFolder)
{
    const pid_t solver = ::fork();
    if (solver == 0)
    {
        ::execl("/bin/sleep", "sleep", "60", nullptr);
        ::_exit(127);
    }
    ASSERT_GT(solver, 0);
    std::ofstream(m_folder / "starter.pid") << solver << "\n";
    // Without a run holding the folder the pid file may name anybody's process: left alone.
    EXPECT_EQ(Run({"finish"}).output, "0\n");
    // The finish prints "0" in both cases, so only this tells them apart: with WNOHANG, waitpid
    // returns 0 while the child is still running.
    EXPECT_EQ(::waitpid(solver, nullptr, WNOHANG), 0);
    const int lock = HoldLock();
    ASSERT_GE(lock, 0);
    EXPECT_EQ(Run({"finish"}).output, "0\n");
    int status = 0;
    EXPECT_EQ(::waitpid(solver, &status, 0), solver);
    // Ended by a signal, not by sleep running out after its 60 seconds, which would be a normal
    // exit.
    EXPECT_TRUE(WIFSIGNALED(status));
    ::close(lock);
}

TEST(SolverStarterEndCodeTest, ConvergedRunsTellTheirRunTime)
{
    // For the two good status lines the code is the run time held between 1 and 0x7fffffff: 0
    // becomes 1, and 1LL << 40 becomes 2147483647. The line must match as a whole, so one more "!"
    // already gives 0.
    struct TCase
    {
        const char* statusLine;
        long long ms;
        int code;
    } cases[] = {
        {">>>>>  Case converged", 1234, 1234},
        {">>>>>  Assigned time was reached", 99, 99},
        {">>>>>  Case converged", 0, 1}, // never 0: that is a failed run
        {">>>>>  Case converged", 1LL << 40, 0x7fffffff},
        {">>>>>  Solver terminated by user.", 5000, 0},
        {"", 5000, 0},
        {">>>>>  Case converged!", 5000, 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.statusLine);
        EXPECT_EQ(solver_starter::EndCode(c.statusLine, c.ms), c.code);
    }
}

TEST_F(SolverStarterTest, FindsTheSolverBesideItselfWhateverTheCase)
{
    for (const char* name : {"Solver", "Solver8", "notes.txt"})
        std::ofstream(m_folder / name) << "#!/bin/sh\n";
    // Only these two get the execute permission; notes.txt stays a plain file and must not be
    // found although its name matches.
    fs::permissions(m_folder / "Solver", fs::perms::owner_all);
    fs::permissions(m_folder / "Solver8", fs::perms::owner_all);
    const std::string folder = m_folder.string();
    // The result has the spelling found on disk: "SOLVER8.EXE" loses its ending and gives
    // "Solver8". A name that is empty, is nothing but the ending, or holds either kind of slash
    // gives an empty string.
    struct TCase
    {
        const char* name;
        std::string found;
    } cases[] = {
        {"solver.exe", folder + "/Solver"},
        {"SOLVER8.EXE", folder + "/Solver8"},
        {"Solver", folder + "/Solver"},
        {"notes.txt", ""}, // not a program
        {"", ""},
        {".exe", ""},
        {"/bin/sh", ""},
        {"..\\Solver", ""},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(solver_starter::FindSolverProgram(folder, c.name), c.found);
    }
}

TEST_F(SolverStarterTest, StatusLineIsTheLastNonEmptyLineOfTheTail)
{
    struct TCase
    {
        const char* name;
        std::string text;
        std::string line;
    } cases[] = {
        {"line feeds", "iter 1\n>>>>>  Case converged\n\n", ">>>>>  Case converged"},
        {"carriage returns and blanks", "a\r\n  >>>>>  Case converged \r\n\x1a",
         ">>>>>  Case converged"},
        {"empty", "", ""},
        {"long output", std::string(5000, 'x') + "\nlast\n", "last"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Binary mode keeps the "\r\n" and "\x1a" bytes as written, and trunc removes the text of
        // the previous case.
        std::ofstream(m_folder / "output.dat", std::ios::binary | std::ios::trunc) << c.text;
        EXPECT_EQ(solver_starter::LastStatusLine((m_folder / "output.dat").string()), c.line);
    }
    // A missing file gives the same empty line as an empty one, and EndCode turns an empty line
    // into 0, the code of a failed run.
    EXPECT_EQ(solver_starter::LastStatusLine((m_folder / "missing.dat").string()), "");
}

// A line end inside a name would end the batch line and let the rest run as a command of its
// own ("!..." runs in the local shell): such names are refused, the others quoted whole.
TEST(SftpBatchTest, QuotesNamesAndRefusesControlCharacters)
{
    EXPECT_EQ(SftpQuoted("a b/c\"d\\e"), "\"a b/c\\\"d\\\\e\"");
    // The last name needs its length of 3 given: built from the pointer alone it would stop at the
    // zero byte and be the harmless "x".
    for (const std::string& bad :
         {std::string("x\n!touch y"), std::string("x\ry"), std::string("x\ty"),
          std::string("x\x7fy"), std::string("x\0y", 3)})
    {
        EXPECT_EQ(SftpQuoted(bad), "");
        std::string batch = "put \"a\" \"b\"\n";
        // The bad name comes second, after a good one, so a line written piece by piece would
        // leave its beginning in the batch. The batch must stay exactly as it was.
        EXPECT_FALSE(AppendSftpLine(batch, "get", {"ok", bad}));
        EXPECT_EQ(batch, "put \"a\" \"b\"\n");
    }
    std::string batch;
    ASSERT_TRUE(AppendSftpLine(batch, "rename", {"a.part", "a"}));
    EXPECT_EQ(batch, "rename \"a.part\" \"a\"\n");
}

} // namespace
