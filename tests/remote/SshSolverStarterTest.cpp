// The secure-shell back end against the test's sshd: a tiny run of the stand-in solver goes
// up, runs, tells its end with the run time, and its results come down; the transfers' edges;
// and a run whose connection drops ends with code 0.
#include "tests/platform/TempFolder.h"
#include "tests/remote/RemoteTestRun.h"

#include "solver/run/CSshSolverStarter.h"
#include "solver/run/SolverServerSettings.h"
#include "solver/run/SolverServers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using namespace remote_test;

/// The parent of process `pid`; 0 when it cannot be read.
pid_t ParentOf(pid_t pid)
{
    const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(close + 2));
    char state = 0;
    pid_t parent = 0;
    fields >> state >> parent;
    return parent;
}

class SshSolverStarterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_fixture = FixtureFolder("SORVIK_TEST_SSH");
        if (m_fixture.empty())
            GTEST_SKIP() << "no sshd fixture (SORVIK_TEST_SSH)";
        m_previous = GetSolverServerSettings();
        TSolverServerSettings settings;
        settings.sshConfig = (m_fixture / "ssh_config").c_str();
        settings.starterProgram = SORVIK_STARTER_PROGRAM;
        SetSolverServerSettings(settings);
        m_local = m_temp.Path();
        fs::create_directories(m_local / "up");
        fs::create_directories(m_local / "down");
    }
    void TearDown() override
    {
        if (m_fixture.empty())
            return;
        SetSolverServerSettings(m_previous);
    }

    std::unique_ptr<ISolverStarter> Create(const char* name)
    {
        std::unique_ptr<ISolverStarter> starter;
        std::string reason;
        EXPECT_EQ(CreateRemoteSolverStarter(name, starter, &reason), 0) << reason;
        return starter;
    }

    fs::path m_fixture;
    TempFolder m_temp{"ssh-starter"};
    fs::path m_local;
    TSolverServerSettings m_previous;
};

TEST_F(SshSolverStarterTest, TinyRunGoesUpRunsAndComesBack)
{
    std::unique_ptr<ISolverStarter> starter = Create("ssh:srv1");
    ASSERT_NE(starter, nullptr);
    const std::string folder = starter->GetTaskFolder().GetString();
    EXPECT_EQ(fs::path(folder), m_fixture / "home/SorvikTask/srv1");
    ASSERT_EQ(starter->PutFiles(WriteTinyHeatCase(m_local / "up")), 0);
    ASSERT_EQ(starter->WriteTaskFile("batch.dat", RunListIn(folder)), 0);
    EXPECT_EQ(ReadText(fs::path(folder) / "batch.dat"), RunListIn(folder));
    EXPECT_EQ(starter->IsBusy(), 0);
    CEndSink sink;
    ASSERT_EQ(starter->Start("solver.exe", "batch.dat", "output.dat", 1, &sink), 0);
    const std::optional<int> code = sink.WaitForEnd(240);
    ASSERT_TRUE(code.has_value());
    EXPECT_GT(*code, 0) << ReadText(fs::path(folder) / "output.dat");
    EXPECT_EQ(starter->Finish(), 0);
    ASSERT_EQ(starter->GetFiles({"task.plt", "output.dat"}, (m_local / "down").c_str()), 0);
    EXPECT_EQ(ReadText(m_local / "down/task.plt"), ReadText(fs::path(folder) / "task.plt"));
    EXPECT_FALSE(ReadText(m_local / "down/task.plt").empty());
    EXPECT_EQ(sink.Count(), 1);
}

TEST_F(SshSolverStarterTest, MissingFilesFailAndLeaveNothingHalfDone)
{
    std::unique_ptr<ISolverStarter> starter = Create("ssh:srv2");
    ASSERT_NE(starter, nullptr);
    std::ofstream(m_local / "down/task.lst") << "old";
    const int code =
        starter->GetFiles({"no-such-file.dat", "task.lst"}, (m_local / "down").c_str());
    EXPECT_NE(code, 0);
    EXPECT_NE(starter->GetErrorText(code).find("could not be copied"), std::string::npos);
    EXPECT_EQ(ReadText(m_local / "down/task.lst"), "old");
    EXPECT_FALSE(fs::exists(m_local / "down/no-such-file.dat.part"));
    EXPECT_NE(starter->PutFiles({(m_local / "up/missing.dat").c_str()}), 0);
    // Names with blanks and quotes go up and down whole.
    const std::string odd = "a \"quoted\" name's file.dat";
    std::ofstream(m_local / "up" / odd) << "odd";
    ASSERT_EQ(starter->PutFiles({(m_local / "up" / odd).c_str()}), 0);
    ASSERT_EQ(starter->GetFiles({odd.c_str()}, (m_local / "down").c_str()), 0);
    EXPECT_EQ(ReadText(m_local / "down" / odd), "odd");
}

TEST_F(SshSolverStarterTest, PutReplacesWhatStoodInTheTaskFolder)
{
    // An old file of an earlier run, and a pipe that nobody reads: a put that wrote into the
    // pipe would wait for a reader for ever.
    std::unique_ptr<ISolverStarter> starter = Create("ssh:srv1");
    ASSERT_NE(starter, nullptr);
    const fs::path folder = starter->GetTaskFolder().GetString();
    std::error_code ignored;
    fs::remove(folder / "piped.dat", ignored);
    ASSERT_EQ(::mkfifo((folder / "piped.dat").c_str(), 0600), 0) << std::strerror(errno);
    std::ofstream(folder / "old.dat") << "an earlier run's longer text";
    std::ofstream(m_local / "up/piped.dat") << "new pipe";
    std::ofstream(m_local / "up/old.dat") << "new";
    ASSERT_EQ(
        starter->PutFiles({(m_local / "up/piped.dat").c_str(), (m_local / "up/old.dat").c_str()}),
        0)
        << starter->GetErrorText(kServerErrorTransfer);
    EXPECT_TRUE(fs::is_regular_file(folder / "piped.dat"));
    EXPECT_EQ(ReadText(folder / "piped.dat"), "new pipe");
    EXPECT_EQ(ReadText(folder / "old.dat"), "new");
    EXPECT_FALSE(fs::exists(folder / "old.dat.part"));
}

TEST_F(SshSolverStarterTest, StartThatCannotRunTellsWhy)
{
    std::unique_ptr<ISolverStarter> starter = Create("ssh:srv2");
    ASSERT_NE(starter, nullptr);
    CEndSink sink;
    const int code = starter->Start("nosuchsolver", "batch.dat", "output.dat", 1, &sink);
    EXPECT_EQ(code, kServerErrorStart);
    EXPECT_NE(starter->GetErrorText(code).find("no solver program"), std::string::npos)
        << starter->GetErrorText(code);
    EXPECT_EQ(sink.Count(), 0);
}

TEST_F(SshSolverStarterTest, DroppedConnectionEndsTheRunWithZero)
{
    // A solver that runs until it is ended, its starter's connection cut by ending the
    // server's session processes. The run list is a pipe the test holds open and never
    // writes, so the solver waits for it however quickly the case itself would converge.
    std::unique_ptr<ISolverStarter> starter = Create("ssh:srv2");
    ASSERT_NE(starter, nullptr);
    const fs::path folder = starter->GetTaskFolder().GetString();
    ASSERT_EQ(starter->PutFiles(WriteTinyHeatCase(m_local / "up")), 0);
    std::error_code ignored;
    fs::remove(folder / "batch.dat", ignored);
    ASSERT_EQ(::mkfifo((folder / "batch.dat").c_str(), 0600), 0) << std::strerror(errno);
    const int listWriter = ::open((folder / "batch.dat").c_str(), O_RDWR);
    ASSERT_GE(listWriter, 0) << std::strerror(errno);
    struct CCloseWriter
    {
        int fd;
        ~CCloseWriter() { ::close(fd); }
    } closeWriter{listWriter};
    CEndSink sink;
    ASSERT_EQ(starter->Start("Solver", "batch.dat", "output.dat", 1, &sink), 0);
    EXPECT_NE(starter->IsBusy(), 0);
    // The server's side of the connection goes away: the sshd process of this session, the
    // parent of the starter, which is the solver's parent.
    std::ifstream pidFile(folder / "starter.pid");
    pid_t solverPid = 0;
    ASSERT_TRUE(pidFile >> solverPid);
    const pid_t starterPid = ParentOf(solverPid);
    const pid_t session = ParentOf(starterPid);
    ASSERT_GT(session, 1);
    ASSERT_EQ(ReadText("/proc/" + std::to_string(session) + "/comm"), "sshd\n");
    ASSERT_EQ(::kill(session, SIGKILL), 0);
    const std::optional<int> code = sink.WaitForEnd(60);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0);
    // The solver went on without its connection: the finish ends it and frees the server.
    EXPECT_EQ(::kill(solverPid, 0), 0);
    EXPECT_EQ(starter->Finish(), 0);
    for (int i = 0; i < 100 && starter->IsBusy() != 0; ++i)
        ::usleep(100000);
    EXPECT_EQ(starter->IsBusy(), 0);
}

} // namespace
