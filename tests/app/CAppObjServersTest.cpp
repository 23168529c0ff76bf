// The remote runs' settings the application reads from its profile at start-up: entries set
// in the "Solver Servers" section are used, missing ones keep their defaults.
#include "THeadlessAppTest.h"

#include "solver/run/SolverServerSettings.h"

#include "platform/CProfileStore.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{

class CAppObjServersTest : public THeadlessAppTest<>
{
protected:
    CAppObjServersTest() : THeadlessAppTest("app-servers"), m_previous(GetSolverServerSettings()) {}
    ~CAppObjServersTest() override { SetSolverServerSettings(m_previous); }

    /// Ends the application, writes the server entries into its profile and starts it again.
    void RestartWith(const std::vector<std::pair<const char*, const char*>>& entries)
    {
        const CString name = m_app->m_pszAppName;
        m_app->ExitInstance();
        m_app.reset();
        {
            CProfileStore store(name.GetString(), CProfileStore::EAccess::ReadWrite,
                                m_folder / "config");
            for (const auto& [entry, value] : entries)
                ASSERT_TRUE(store.WriteProfileString("Solver Servers", entry, value));
        }
        m_app = std::make_unique<CAppObj>(TestAppOptions(m_folder));
        ASSERT_TRUE(m_app->InitInstance());
    }

    TSolverServerSettings m_previous;
};

TEST_F(CAppObjServersTest, StartReadsTheServerSettingsOfTheProfile)
{
    EXPECT_EQ(GetSolverServerSettings().sshConfig, CString());
    EXPECT_EQ(GetSolverServerSettings().starterProgram, CString("solver-starter"));
    RestartWith({{"SshConfig", "/cfg/ssh_config"}, {"SlurmSharedFolder", "/shared"}});
    const TSolverServerSettings settings = GetSolverServerSettings();
    EXPECT_EQ(settings.sshConfig, CString("/cfg/ssh_config"));
    EXPECT_EQ(settings.slurmSharedFolder, CString("/shared"));
    EXPECT_EQ(settings.starterProgram, CString("solver-starter"));
}

} // namespace
