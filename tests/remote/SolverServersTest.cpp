// The search for solver servers: the Host entries a configuration names, the probe that keeps
// only servers that answered (against the test's sshd), and the assignment of idle servers.
#include "tests/remote/RemoteTestRun.h"
#include "tests/platform/CScopedEnvironment.h"

#include "solver/run/SolverServerSettings.h"
#include "solver/run/SolverServers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using namespace remote_test;

TEST(SshConfigHostsTest, ListsComputersNotPatterns)
{
    struct TCase
    {
        const char* name;
        std::string config;
        std::vector<std::string> hosts;
    } cases[] = {
        {"one entry", "Host srv1\n  HostName 10.0.0.1\n", {"srv1"}},
        {"several names in one entry, in order", "Host b a\nHost c\n", {"b", "a", "c"}},
        {"wildcards and negations are patterns", "Host * srv?\nHost !bad good\nHost *.lab\n",
         {"good"}},
        {"keyword in any case, with equals sign", "host=one\nHOST two\n\tHost\tthree\n",
         {"one", "two", "three"}},
        {"comments and Match blocks", "# Host hidden\nMatch host x\nHost real # note\n", {"real"}},
        {"quoted name", "Host \"quoted\"\n", {"quoted"}},
        {"each name once", "Host a\nHost a b\n", {"a", "b"}},
        {"HostName is no entry", "HostName srv\nHostKeyAlias k\n", {}},
        {"empty", "", {}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.config);
        EXPECT_EQ(ReadSshConfigHosts(in), c.hosts);
    }
}

/// The test's sshd with a configuration of its own: srv1, srv2 and srv3 reach it, "deadhost"
/// names a port where nobody listens.
class SolverServersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_fixture = FixtureFolder("SORVIK_TEST_SSH");
        if (m_fixture.empty())
            GTEST_SKIP() << "no sshd fixture (SORVIK_TEST_SSH)";
        m_settings.emplace(WriteServersConfig(m_fixture, "servers_config", {"srv1", "srv2", "srv3"}));
    }

    /// Holds the lock of `host`'s task folder as a running start does.
    int HoldTaskFolder(const std::string& host)
    {
        const fs::path folder = m_fixture / "home/SorvikTask" / host;
        fs::create_directories(folder);
        const int fd = ::open((folder / "starter.lock").c_str(), O_RDWR | O_CREAT, 0644);
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        return fd;
    }

    fs::path m_fixture;
    std::optional<CScopedServerSettings> m_settings;
};

TEST_F(SolverServersTest, SearchKeepsOnlyServersThatAnswered)
{
    std::vector<CString> names;
    ASSERT_TRUE(EnumerateNetworkComputers(names));
    std::vector<CString> ssh;
    for (const CString& name : names)
    {
        if (std::string(name.GetString()).rfind(kSshServerPrefix, 0) == 0)
            ssh.push_back(name);
    }
    EXPECT_EQ(ssh, (std::vector<CString>{"ssh:deadhost", "ssh:srv1", "ssh:srv2", "ssh:srv3"}));
    ProbeSolverServers(ssh);
    EXPECT_EQ(ssh, (std::vector<CString>{"ssh:srv1", "ssh:srv2", "ssh:srv3"}));
}

TEST_F(SolverServersTest, ManyServersAreAllProbed)
{
    // More names than probes run at once, and more than one wait could once take.
    std::vector<CString> names;
    for (int i = 0; i < 70; ++i)
        names.push_back(i % 2 ? "ssh:srv1" : "ssh:deadhost");
    ProbeSolverServers(names);
    EXPECT_EQ(names, std::vector<CString>(35, "ssh:srv1"));
}

TEST_F(SolverServersTest, SearchFailsWithoutAnyListOfComputers)
{
    m_settings->UseConfig(m_fixture / "no_such_config");
    // Without a configuration and without a cluster nothing could be asked: the search fails.
    // A cluster configuration that is named but missing is no cluster either.
    CScopedEnvironment cluster("SLURM_CONF", (m_fixture / "no_slurm.conf").c_str());
    EXPECT_FALSE(HasClusterConfiguration());
    std::vector<CString> names = {"ssh:old"};
    EXPECT_FALSE(FindSolverServers(names));
    EXPECT_TRUE(names.empty());
}

TEST_F(SolverServersTest, AssignIdleServersTakesTheFirstIdleOnesInOrder)
{
    const std::vector<CString> three = {"ssh:srv1", "ssh:srv2", "ssh:srv3"};
    struct TCase
    {
        const char* name;
        std::vector<CString> names;
        int wanted;
        const char* busy; // a host whose folder a run holds, or null
        std::vector<CString> taken;
    } cases[] = {
        {"two of three idle", three, 2, nullptr, {"ssh:srv1", "ssh:srv2"}},
        {"a busy server is passed over", three, 2, "srv1", {"ssh:srv2", "ssh:srv3"}},
        {"a dead server is passed over", {"ssh:deadhost", "ssh:srv2"}, 2, nullptr, {"ssh:srv2"}},
        {"unknown kinds are passed over", {"\\\\srv1", "srv2", "ssh:srv3"}, 1, nullptr, {"ssh:srv3"}},
        {"more wanted than there are", three, 5, nullptr, three},
        {"none wanted", three, 0, nullptr, {}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int lock = c.busy ? HoldTaskFolder(c.busy) : -1;
        int count = c.wanted;
        std::vector<std::unique_ptr<ISolverStarter>> starters;
        std::vector<CString> serverNames;
        EXPECT_EQ(AssignIdleServers(c.names, count, starters, serverNames), 1);
        EXPECT_EQ(count, static_cast<int>(c.taken.size()));
        EXPECT_EQ(serverNames, c.taken);
        EXPECT_EQ(starters.size(), c.taken.size());
        for (const auto& starter : starters)
            EXPECT_NE(starter, nullptr);
        if (lock >= 0)
            ::close(lock);
    }
}

TEST_F(SolverServersTest, ServerNameComesFromTheStarter)
{
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    CString text = "unchanged";
    std::string reason;
    EXPECT_EQ(GetServerName("ssh:srv2", text, &reason), 0) << reason;
    EXPECT_EQ(text, CString(host));
    text = "unchanged";
    EXPECT_NE(GetServerName("ssh:deadhost", text, &reason), 0);
    EXPECT_EQ(text, CString("unchanged"));
    EXPECT_NE(reason.find("does not answer"), std::string::npos) << reason;
    EXPECT_EQ(GetServerName("srv2", text, &reason), kServerErrorUnknownKind);
}

} // namespace
