// The network batch's run: the local folder of a case's files (one per server, named safely
// whatever the server's name holds, emptied on demand) and the starters lent to the cases.
#include "solver/run/CNetworkSolverRun.h"

#include "solver/run/CLocalSolverStarter.h"

#include "solver/run/CBatchList.h"

#include "tests/platform/TempFolder.h"
#include "tests/solver/run/CHeadlessRunHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
namespace fs = std::filesystem;

// The members are built in the order declared: the host needs the folder's path, the run needs the
// host, and the network run takes host, run and list. Destruction goes the other way, so the
// network run ends before the objects it was given. Keep this order when adding members.
class CNetworkSolverRunTest : public ::testing::Test
{
protected:
    TempFolder m_runFolder{"network-run"};
    CHeadlessRunHost m_host{(m_runFolder.Path().string() + "/").c_str()};
    CSolverRun m_run{m_host};
    CBatchList m_list;
    CNetworkSolverRun m_network{m_host, m_run, m_list};
};

TEST_F(CNetworkSolverRunTest, EachServerHasAFolderOfItsOwnNamedSafely)
{
    struct TCase
    {
        const char* server;
        const char* folder;
    };
    // Colon, at sign and slash become underscores, while dots and hyphens stay. In the last row
    // ".." therefore remains only as part of one folder name and cannot lead to a parent folder.
    const TCase cases[] = {
        {"ssh:srv1", "ssh_srv1"},
        {"ssh:user@host.example-1", "ssh_user_host.example-1"},
        {"slurm:node/../x", "slurm_node_.._x"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.server);
        const CString folder = m_network.GetCaseFolder(c.server, false);
        const fs::path expected = m_runFolder.Path() / "remote" / c.folder;
        EXPECT_EQ(folder.str(), expected.string() + "/");
        EXPECT_TRUE(fs::is_directory(folder.str()));
    }
}

TEST_F(CNetworkSolverRunTest, AnEmptiedFolderLosesWhatAnEarlierCaseLeft)
{
    const CString folder = m_network.GetCaseFolder("ssh:srv1", false);
    const std::string left = folder.str() + "task.fld";
    std::ofstream(left) << "field";
    // With false the folder is returned as it stands, files included; with true its content goes
    // but the folder itself remains. The path is the same for both.
    EXPECT_EQ(m_network.GetCaseFolder("ssh:srv1", false), folder);
    EXPECT_TRUE(fs::exists(left));
    EXPECT_EQ(m_network.GetCaseFolder("ssh:srv1", true), folder);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::is_directory(folder.str()));
}

TEST_F(CNetworkSolverRunTest, AStarterLentToACaseIsGivenBackOnce)
{
    BatchItem item("a.hcc");
    EXPECT_EQ(m_network.GiveBack(item), 0); // the case holds none
    // Lending moves the starter into the item. Giving it back clears the item's pointer, and a
    // local starter yields 0 with no reason text, the same result as an item that holds none.
    m_network.Lend(item, std::make_unique<CLocalSolverStarter>(m_runFolder.Path().c_str()));
    ASSERT_NE(item.starter, nullptr);
    std::string reason;
    EXPECT_EQ(m_network.GiveBack(item, &reason), 0);
    EXPECT_EQ(item.starter, nullptr);
    EXPECT_TRUE(reason.empty());
}
} // namespace
