// The cluster back end against the test's one-node cluster: the node is found, a tiny run of
// the stand-in solver is submitted as a job, its end is told with the run time once the job
// left the queue, the node is busy meanwhile, and the results are in the shared task folder.
#include "tests/remote/RemoteTestRun.h"

#include "solver/run/CSlurmSolverStarter.h"
#include "solver/run/SolverServerSettings.h"
#include "solver/run/SolverServers.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using namespace remote_test;

// Takes a case through the cluster back end by way of the general ISolverStarter interface: a
// starter is created from a "slurm:" name, gets files and a run list, starts, tells its end to a
// sink, and is then finished and asked for results. The solver server settings are shared state,
// so SetUp saves them before pointing them at the fixture and TearDown puts them back. The parsing
// of job text needs no cluster and is tested without the fixture.
class SlurmSolverStarterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_fixture = FixtureFolder("SORVIK_TEST_SLURM");
        if (m_fixture.empty() || ::geteuid() != 0 || !fs::exists(m_fixture / "slurm.conf"))
            GTEST_SKIP() << "no Slurm cluster (its daemons need root)";
        m_previous = GetSolverServerSettings();
        TSolverServerSettings settings;
        settings.sshConfig = (m_fixture / "no_ssh_config").c_str();
        settings.starterProgram = SORVIK_STARTER_PROGRAM;
        settings.slurmSharedFolder = (m_fixture / "shared").c_str();
        settings.localSlots = 0;
        SetSolverServerSettings(settings);
        m_local = m_fixture / "local";
        fs::create_directories(m_local / "down");
        // The zeroed array and the length one short of its size keep a terminating zero even when
        // the host name is cut off.
        char host[256] = {};
        ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
        m_node = host;
        // Only the part before the first dot is kept: "n1.lab" gives "n1". Without a dot, find
        // returns npos and substr keeps the whole name.
        m_node = m_node.substr(0, m_node.find('.'));
    }
    void TearDown() override
    {
        if (!m_fixture.empty() && ::geteuid() == 0)
            SetSolverServerSettings(m_previous);
    }

    fs::path m_fixture;
    fs::path m_local;
    std::string m_node;
    TSolverServerSettings m_previous;
};

TEST_F(SlurmSolverStarterTest, TheSearchListsTheNode)
{
    std::vector<CString> names;
    ASSERT_TRUE(FindSolverServers(names));
    // The whole list is compared, so an additional server from another source fails the test too.
    EXPECT_EQ(names, std::vector<CString>{("slurm:" + m_node).c_str()});
    std::unique_ptr<ISolverStarter> starter;
    std::string reason;
    EXPECT_EQ(CreateRemoteSolverStarter("slurm:nosuchnode", starter, &reason), kServerErrorNoAnswer);
    EXPECT_EQ(starter, nullptr);
}

TEST_F(SlurmSolverStarterTest, TinyRunEndsWhenTheJobLeavesTheQueue)
{
    std::unique_ptr<ISolverStarter> starter;
    std::string reason;
    ASSERT_EQ(CreateRemoteSolverStarter(("slurm:" + m_node).c_str(), starter, &reason), 0) << reason;
    const std::string folder = starter->GetTaskFolder().GetString();
    // The test reads output.dat and starter.out straight from this path, which works because the
    // task folder lies in the fixture's shared folder.
    EXPECT_EQ(fs::path(folder), m_fixture / "shared/SorvikTask" / m_node);
    ASSERT_EQ(starter->PutFiles(WriteTinyHeatCase(m_local)), 0);
    ASSERT_EQ(starter->WriteTaskFile("batch.dat", RunListIn(folder)), 0);
    EXPECT_EQ(starter->IsBusy(), 0);
    CEndSink sink;
    ASSERT_EQ(starter->Start("solver.exe", "batch.dat", "output.dat", 1, &sink), 0)
        << starter->GetErrorText(kServerErrorStart);
    // Queued or running, the node is not free for another case.
    EXPECT_NE(starter->IsBusy(), 0);
    const std::optional<int> code = sink.WaitForEnd(240);
    ASSERT_TRUE(code.has_value());
    EXPECT_GT(*code, 0) << ReadText(fs::path(folder) / "output.dat")
                        << ReadText(fs::path(folder) / "starter.out");
    EXPECT_EQ(starter->Finish(), 0);
    ASSERT_EQ(starter->GetFiles({"task.plt"}, (m_local / "down").c_str()), 0);
    EXPECT_FALSE(ReadText(m_local / "down/task.plt").empty());
    // Counted after Finish and GetFiles, so a second end told by either of them would show here.
    EXPECT_EQ(sink.Count(), 1);
}

TEST(SlurmJobFieldTest, ReadsOneFieldOfTheJobText)
{
    const std::string text = "JobId=7 JobName=wrap\n   JobState=COMPLETED Reason=None\n"
                             "   StdOut=/shared/SorvikTask/n1/starter.out\n   ExitCode=0:0\n";
    struct TCase
    {
        const char* key;
        const char* value;
    } cases[] = {{"JobState", "COMPLETED"},
                 {"StdOut", "/shared/SorvikTask/n1/starter.out"},
                 {"ExitCode", "0:0"},
                 {"Job", ""},
                 {"Missing", ""}};
    // "Job" begins JobId, JobName and JobState but is no key itself, so a match on the beginning
    // of a key would fail here. A value ends at a blank or line end, and "0:0" comes back whole.
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(CSlurmSolverStarter::JobField(text, c.key), c.value);
    }
}

} // namespace
