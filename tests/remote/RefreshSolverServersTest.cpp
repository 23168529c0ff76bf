// The application's solver server list over the test's sshd: the refresh applies the profile's
// excluded and added servers to what the search found, a failed search keeps the list, and
// the Select Servers command refreshes it only when its dialog ends with OK.
#include "tests/remote/RemoteTestRun.h"
#include "tests/platform/CScopedEnvironment.h"

#include "tests/app/THeadlessAppTest.h"

#include "solver/CSelectServerDlg.h"

#include "tests/platform/window/CProbeCmdUI.h"

#include "foundation/CommandIds.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
namespace fs = std::filesystem;
using namespace remote_test;
using TNames = std::vector<CString>;

class RefreshSolverServersTest : public THeadlessAppTest<>
{
protected:
    RefreshSolverServersTest() : THeadlessAppTest("refresh-servers") {}
    void SetUp() override
    {
        m_fixture = FixtureFolder("SORVIK_TEST_SSH");
        if (m_fixture.empty())
            GTEST_SKIP() << "no sshd fixture (SORVIK_TEST_SSH)";
        THeadlessAppTest::SetUp();
        m_settings.emplace(WriteServersConfig(m_fixture, "app_config", {"srv1", "srv2", "srv3"}));
        CAppProfile& profile = m_app->GetProfile();
        profile.m_domainExcluded = {"ssh:srv2", "ssh:elsewhere"};
        profile.m_externalIncluded = {"ssh:srv1", "ssh:byhand"};
    }
    void TearDown() override
    {
        if (m_fixture.empty())
            return;
        m_settings.reset();
        THeadlessAppTest::TearDown();
    }

    fs::path m_fixture;
    std::optional<CScopedServerSettings> m_settings;
};

TEST_F(RefreshSolverServersTest, FoundLessExcludedThenAddedAndAFailedSearchKeepsTheList)
{
    m_app->GetBatchQueue().RefreshSolverServers();
    // srv1 was found and added as well: it stands twice.
    const TNames refreshed{"ssh:srv1", "ssh:srv3", "ssh:srv1", "ssh:byhand"};
    EXPECT_EQ(m_app->GetBatchQueue().GetSolverServers(), refreshed);
    // Nothing to search any more: no configuration and no cluster.
    m_settings->UseConfig(m_fixture / "no_such_config");
    CScopedEnvironment cluster("SLURM_CONF", (m_fixture / "no_slurm.conf").c_str());
    m_app->GetProfile().m_externalIncluded = {"ssh:other"};
    m_app->GetBatchQueue().RefreshSolverServers();
    EXPECT_EQ(m_app->GetBatchQueue().GetSolverServers(), refreshed);
}

TEST_F(RefreshSolverServersTest, SelectServersRefreshesOnlyAfterOk)
{
    EXPECT_TRUE(ProbeCommand(*m_app, ID_SOLVER_SELECT_SERVER).m_enabled);
    for (const int end : {IDCANCEL, IDOK})
    {
        SCOPED_TRACE(end);
        bool shown = false;
        m_host.OnModal(
            [&](CDialog& dialog)
            {
                shown = dialog.GetWindowText() == "Select Servers";
                EXPECT_TRUE(CHeadlessHost::Click(dialog, end));
            });
        EXPECT_TRUE(m_app->OnCmdMsg(ID_SOLVER_SELECT_SERVER, CN_COMMAND, nullptr, nullptr));
        EXPECT_TRUE(shown);
        EXPECT_EQ(m_app->GetBatchQueue().GetSolverServers().empty(), end == IDCANCEL);
    }
}

} // namespace
