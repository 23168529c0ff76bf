// CProcess: exit codes and signals, arguments, folder, environment and redirection, the held
// start, suspending and terminating, clear failures, and descriptor hygiene.
#include "platform/CProcess.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
// The program itself is not among the arguments. Whatever a test appends after the script reaches
// the shell as $0, $1 and so on.
TProcessStart Shell(const std::string& script)
{
    TProcessStart start;
    start.program = "/bin/sh";
    start.arguments = {"-c", CString(script)};
    return start;
}

// The /proc link names the image that the process runs now, so it changes at exec while the pid
// stays the same. read_symlink throws if the process is gone.
std::string ExecutableOf(pid_t pid)
{
    return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe").string();
}

char ProcessStateOf(pid_t pid)
{
    // The state letter follows the parenthesised command name in /proc/<pid>/stat.
    const std::string stat = ReadTextFile("/proc/" + std::to_string(pid) + "/stat");
    // The search runs from the end because a command name may itself hold a parenthesis. In "42
    // (sh) S 1" the last one is at index 6, so the letter is at 6 + 2 = 8. Text that is too short
    // gives '?'.
    const size_t end = stat.rfind(')');
    return end == std::string::npos || end + 2 >= stat.size() ? '?' : stat[end + 2];
}
} // namespace

// GoogleTest builds a new fixture for each test, so no test sees the files of another.
class CProcessTest : public ::testing::Test
{
protected:
    TempFolder m_folder;
};

TEST_F(CProcessTest, ExitCodesAndSignalsAreToldApart)
{
    struct Case
    {
        const char* script;
        CProcess::EState state;
        // Just one of the two numbers has a meaning in each case: a signalled child has exit code
        // -1, and a child that exited has signal 0.
        int exitCode;
        int signal;
    } cases[] = {
        {"exit 0", CProcess::EState::Exited, 0, 0},
        {"exit 3", CProcess::EState::Exited, 3, 0},
        {"exit 255", CProcess::EState::Exited, 255, 0},
        {"kill -TERM $$", CProcess::EState::Signalled, -1, SIGTERM},
        {"kill -SEGV $$", CProcess::EState::Signalled, -1, SIGSEGV},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        CProcess process;
        ASSERT_TRUE(process.Start(Shell(c.script))) << process.GetError();
        // Kept from before Wait, because the waitpid check below needs it once the child is gone.
        const pid_t pid = process.GetProcessId();
        EXPECT_GT(pid, 0);
        ASSERT_TRUE(process.Wait(INFINITE));
        EXPECT_FALSE(process.IsRunning());
        EXPECT_EQ(process.GetState(), c.state);
        EXPECT_EQ(process.GetExitCode(), c.exitCode);
        EXPECT_EQ(process.GetTermSignal(), c.signal);
        // Already collected: no zombie is left behind.
        EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
        // ECHILD means that the pid is no child of ours any more, so Wait has already reaped it.
        // errno must be read before another call can change it.
        EXPECT_EQ(errno, ECHILD);
    }
}

TEST_F(CProcessTest, ArgumentsFolderAndEnvironment)
{
    // The variable must be unset here at the start. Otherwise the last check of this test could
    // not show that Start left our own environment alone.
    ASSERT_EQ(getenv("SORVIK_TEST_THREADS"), nullptr);
    // The script prints five fields with bars between them. pwd -P gives the physical path, and
    // the last field becomes the word "inherited" if PATH has a value in the child, although the
    // test does not set PATH.
    TProcessStart start = Shell("printf '%s|%s|%s|%s|%s' \"$1\" \"$(pwd -P)\" "
                                "\"$SORVIK_TEST_THREADS\" \"$HOME\" \"${PATH:+inherited}\"");
    // After "-c script" the shell takes the next argument as $0. This one fills that place, so
    // that "-p1234" becomes the $1 which the script prints.
    start.arguments.push_back("sh");
    start.arguments.push_back("-p1234");
    start.workingFolder = m_folder.Path().c_str();
    // One name is given twice with different values. The later one counts, so the child must print
    // 4 and not 2.
    start.environment = {
        {"SORVIK_TEST_THREADS", "2"}, {"HOME", "/elsewhere"}, {"SORVIK_TEST_THREADS", "4"}};
    start.outputFile = CString(m_folder / "output.dat");

    CProcess process;
    ASSERT_TRUE(process.Start(start)) << process.GetError();
    ASSERT_TRUE(process.Wait());
    EXPECT_EQ(process.GetExitCode(), 0);
    EXPECT_EQ(ReadTextFile(m_folder / "output.dat"),
              "-p1234|" + m_folder.Path().string() + "|4|/elsewhere|inherited");
    // Only the child got the variable.
    EXPECT_EQ(getenv("SORVIK_TEST_THREADS"), nullptr);
}

TEST_F(CProcessTest, StandardHandlesFromAndIntoFiles)
{
    WriteTextFile(m_folder / "batch.dat", "first\nsecond\n");
    // cat ends before echo starts, so the order of the two outputs in a shared file is fixed and
    // can be compared exactly.
    const char* script = "cat; echo problem >&2";
    {
        SCOPED_TRACE("output and error into one file, in order");
        TProcessStart start = Shell(script);
        start.inputFile = CString(m_folder / "batch.dat");
        start.outputFile = CString(m_folder / "output.dat");
        // Both handles must share one file position. With two separate opens, each starting at
        // offset 0, "problem" would land on top of "first".
        start.errorToOutput = true;
        // The old text has 26 characters and the new output 21, so a file that was not emptied
        // first would show a remainder.
        WriteTextFile(m_folder / "output.dat", "old contents that must go\n");
        CProcess process;
        ASSERT_TRUE(process.Start(start)) << process.GetError();
        ASSERT_TRUE(process.Wait());
        EXPECT_EQ(ReadTextFile(m_folder / "output.dat"), "first\nsecond\nproblem\n");
    }
    {
        SCOPED_TRACE("appended after what the caller wrote first");
        TProcessStart start = Shell(script);
        start.inputFile = CString(m_folder / "batch.dat");
        start.outputFile = CString(m_folder / "output.dat");
        // Without this flag the output file is emptied at the start, as the block above shows, and
        // the caller's "warning" line would be lost.
        start.appendOutput = true;
        start.errorToOutput = true;
        WriteTextFile(m_folder / "output.dat", "warning\n");
        CProcess process;
        ASSERT_TRUE(process.Start(start)) << process.GetError();
        ASSERT_TRUE(process.Wait());
        EXPECT_EQ(ReadTextFile(m_folder / "output.dat"), "warning\nfirst\nsecond\nproblem\n");
    }
    {
        SCOPED_TRACE("error into a file of its own");
        TProcessStart start = Shell(script);
        start.inputFile = CString(m_folder / "batch.dat");
        start.outputFile = CString(m_folder / "out.txt");
        // errorToOutput stays unset here, so the two streams must end up in separate files with
        // nothing mixed.
        start.errorFile = CString(m_folder / "err.txt");
        CProcess process;
        ASSERT_TRUE(process.Start(start)) << process.GetError();
        ASSERT_TRUE(process.Wait());
        EXPECT_EQ(ReadTextFile(m_folder / "out.txt"), "first\nsecond\n");
        EXPECT_EQ(ReadTextFile(m_folder / "err.txt"), "problem\n");
    }
}

TEST_F(CProcessTest, HeldStartRunsOnlyAfterResume)
{
    TProcessStart start = Shell("echo ran");
    start.outputFile = CString(m_folder / "output.dat");
    start.suspended = true;

    CProcess process;
    ASSERT_TRUE(process.Start(start)) << process.GetError();
    const pid_t pid = process.GetProcessId();
    ASSERT_GT(pid, 0);
    // A held child counts as running although its state is Suspended: IsRunning is true from a
    // successful Start until the end of the child has been seen.
    EXPECT_TRUE(process.IsRunning());
    EXPECT_EQ(process.GetState(), CProcess::EState::Suspended);
    // Still our own program image: the shell has not been run yet.
    EXPECT_EQ(ExecutableOf(pid), ExecutableOf(getpid()));
    // A time-out of 0 only polls. It returns false because the child still exists, held or not.
    EXPECT_FALSE(process.Wait(0));
    EXPECT_EQ(ReadTextFile(m_folder / "output.dat"), "");

    ASSERT_TRUE(process.Resume()) << process.GetError();
    ASSERT_TRUE(process.Wait());
    EXPECT_EQ(process.GetExitCode(), 0);
    EXPECT_EQ(ReadTextFile(m_folder / "output.dat"), "ran\n");
}

TEST_F(CProcessTest, SuspendResumeAndTerminateARunningChild)
{
    CProcess process;
    // exec puts sleep in place of the shell under the same pid. The signals below thus reach the
    // sleeper itself, and no orphan sleeps on for 600 seconds after the kill.
    ASSERT_TRUE(process.Start(Shell("exec sleep 600"))) << process.GetError();
    const pid_t pid = process.GetProcessId();
    EXPECT_EQ(process.GetState(), CProcess::EState::Running);

    ASSERT_TRUE(process.Suspend()) << process.GetError();
    EXPECT_EQ(process.GetState(), CProcess::EState::Suspended);
    // 'T' is the kernel's letter for a stopped process. It is read without any delay, so Suspend
    // may return only after the stop has taken effect.
    EXPECT_EQ(ProcessStateOf(pid), 'T');
    ASSERT_TRUE(process.Resume()) << process.GetError();
    EXPECT_EQ(process.GetState(), CProcess::EState::Running);
    EXPECT_FALSE(process.Wait(0));

    EXPECT_TRUE(process.Terminate());
    ASSERT_TRUE(process.Wait());
    EXPECT_EQ(process.GetState(), CProcess::EState::Signalled);
    // SIGKILL cannot be caught or ignored, so the end does not depend on what the child does.
    EXPECT_EQ(process.GetTermSignal(), SIGKILL);
    EXPECT_EQ(process.GetExitCode(), -1);
    // Once the child is collected, the system may give its pid to another process. Both calls must
    // therefore refuse instead of sending a signal.
    EXPECT_FALSE(process.Terminate());
    EXPECT_FALSE(process.Suspend());
}

TEST_F(CProcessTest, TerminateAHeldOrSuspendedChild)
{
    // The child stands still in two ways: before its program was run at all, and in the middle of
    // running. Terminate must end both without a Resume first.
    for (const bool held : {true, false})
    {
        SCOPED_TRACE(held ? "held before it runs" : "stopped by Suspend");
        TProcessStart start = Shell("exec sleep 600");
        start.suspended = held;
        CProcess process;
        ASSERT_TRUE(process.Start(start)) << process.GetError();
        if (!held)
        {
            ASSERT_TRUE(process.Suspend()) << process.GetError();
        }
        EXPECT_TRUE(process.Terminate());
        ASSERT_TRUE(process.Wait());
        EXPECT_EQ(process.GetTermSignal(), SIGKILL);
        // There is nothing left to continue, and the held program must not start after it was
        // terminated.
        EXPECT_FALSE(process.Resume());
    }
}

TEST_F(CProcessTest, ProgramThatCannotBeStartedFailsClearly)
{
    WriteTextFile(m_folder / "data.txt", "not a program");
    // The file exists but has no execute bit at all, which makes exec fail with this error even
    // for root.
    chmod((m_folder / "data.txt").c_str(), 0644);
    const std::string missing = m_folder / "Solver.exe";
    struct Case
    {
        std::string program;
        // A piece of text that must occur somewhere in GetError, not the whole message.
        const char* reason;
    } cases[] = {
        {missing, "No such file or directory"},
        {m_folder / "data.txt", "Permission denied"},
        {m_folder.Path().string(), "not a program file"},
        {"", "No program given"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.program);
        WriteTextFile(m_folder / "output.dat", "keep me");
        TProcessStart start;
        start.program = CString(c.program);
        start.outputFile = CString(m_folder / "output.dat");
        CProcess process;
        EXPECT_FALSE(process.Start(start));
        // Find returns -1 when the text does not occur, so "not -1" means that it was found.
        EXPECT_NE(process.GetError().Find(c.reason), -1) << process.GetError();
        EXPECT_NE(process.GetError().Find(c.program.c_str()), -1) << process.GetError();
        EXPECT_EQ(process.GetState(), CProcess::EState::NotStarted);
        EXPECT_EQ(process.GetProcessId(), -1);
        // A successful Start empties the output file. For the old text to survive, the program has
        // to be rejected before that file is opened.
        EXPECT_EQ(ReadTextFile(m_folder / "output.dat"), "keep me");
    }
}

TEST_F(CProcessTest, FilesAndFoldersThatCannotBeUsedFailClearly)
{
    {
        SCOPED_TRACE("missing input file");
        TProcessStart start = Shell("cat");
        start.inputFile = CString(m_folder / "batch.dat");
        CProcess process;
        EXPECT_FALSE(process.Start(start));
        EXPECT_NE(process.GetError().Find("batch.dat"), -1) << process.GetError();
    }
    {
        SCOPED_TRACE("output into a missing folder");
        TProcessStart start = Shell("true");
        // The folder "none" does not exist, and Start is expected to report that instead of
        // creating it.
        start.outputFile = CString(m_folder / "none/output.dat");
        CProcess process;
        EXPECT_FALSE(process.Start(start));
        EXPECT_NE(process.GetError().Find("output.dat"), -1) << process.GetError();
    }
    {
        SCOPED_TRACE("missing working folder: known only when the child runs");
        TProcessStart start = Shell("true");
        start.workingFolder = CString(m_folder / "none");
        CProcess process;
        // The folder is entered in the child, yet the failure must still come back as the result
        // of Start, with no child left running.
        EXPECT_FALSE(process.Start(start));
        EXPECT_NE(process.GetError().Find("folder"), -1) << process.GetError();
        EXPECT_FALSE(process.IsRunning());
    }
    {
        SCOPED_TRACE("program gone between the held start and Resume");
        const std::string script = m_folder / "run.sh";
        WriteTextFile(script, "#!/bin/sh\nexit 0\n");
        // The script has to be a valid program at this point, or Start would already refuse it and
        // Resume would not be tested.
        chmod(script.c_str(), 0755);
        TProcessStart start;
        start.program = CString(script);
        start.suspended = true;
        CProcess process;
        ASSERT_TRUE(process.Start(start)) << process.GetError();
        std::filesystem::remove(script);
        // The exec happens only now, so its error surfaces here and not in Start. The child that
        // was held must be gone afterwards.
        EXPECT_FALSE(process.Resume());
        EXPECT_NE(process.GetError().Find("No such file or directory"), -1) << process.GetError();
        EXPECT_FALSE(process.IsRunning());
    }
    {
        SCOPED_TRACE("invalid environment variable name");
        TProcessStart start = Shell("true");
        // An environment entry is one string in which the first '=' ends the name. "A=B" with the
        // value "1" would reach the child as A with the value "B=1".
        start.environment = {{"A=B", "1"}};
        CProcess process;
        EXPECT_FALSE(process.Start(start));
        EXPECT_NE(process.GetError().Find("A=B"), -1) << process.GetError();
    }
}

TEST_F(CProcessTest, ChildSeesOnlyItsStandardHandles)
{
    // A descriptor of ours that somebody opened without close-on-exec.
    const int leaky = open("/dev/null", O_RDONLY);
    // A descriptor from 0 to 2 would be one of the standard handles, which the child is meant to
    // have, and would prove nothing.
    ASSERT_GE(leaky, 3);
    // ls lists the shell's descriptors (a glob in the shell would add the one it reads with).
    TProcessStart start = Shell("ls /proc/$$/fd");
    start.outputFile = CString(m_folder / "fds.txt");
    CProcess process;
    ASSERT_TRUE(process.Start(start)) << process.GetError();
    ASSERT_TRUE(process.Wait());
    // The descriptor has to stay open across Start, otherwise there would be nothing for the child
    // to inherit.
    close(leaky);
    // ls sorts the names and writes one per line when its output is not a terminal, so the text
    // can be compared exactly.
    EXPECT_EQ(ReadTextFile(m_folder / "fds.txt"), "0\n1\n2\n");
}

TEST_F(CProcessTest, StartsAgainOnlyAfterTheEnd)
{
    CProcess process;
    TProcessStart held = Shell("exit 5");
    // Holding the first child keeps it alive for certain while the second Start is tried. Unheld,
    // it might already have ended.
    held.suspended = true;
    ASSERT_TRUE(process.Start(held));
    EXPECT_FALSE(process.Start(Shell("exit 6")));
    EXPECT_NE(process.GetError().Find("running"), -1) << process.GetError();
    ASSERT_TRUE(process.Resume());
    ASSERT_TRUE(process.Wait());
    // Exit code 5 shows that the refused Start did not disturb the child that was already there.
    EXPECT_EQ(process.GetExitCode(), 5);

    // The same object can be used again once Wait has seen the end, and it then reports the new
    // child's results.
    ASSERT_TRUE(process.Start(Shell("exit 6"))) << process.GetError();
    ASSERT_TRUE(process.Wait());
    EXPECT_EQ(process.GetExitCode(), 6);
}
