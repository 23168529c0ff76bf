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

TEST_F(CAppObjServersTest, TheSlotsLieInTheProgramsOwnFoldersAndTheirCountIsTheProfiles)
{
    // The slots' starter beside the solvers, their task folders in the private folder.
    TSolverServerSettings settings = GetSolverServerSettings();
    EXPECT_EQ(settings.localSlots, kDefaultLocalSlots);
    EXPECT_EQ(settings.localStarterProgram.str(),
              (m_app->GetCompanionFolder() / "solver-starter").string());
    EXPECT_EQ(settings.localTaskFolder, m_app->GetTempFolder() + "slots");
    struct TCase
    {
        const char* entry;
        int slots;
    } cases[] = {
        {"3", 3},
        {"0", 0}, // no slot offered
        {"-2", kDefaultLocalSlots},
        {"1000", kDefaultLocalSlots}, // beyond the most slots offered
        {"many", kDefaultLocalSlots},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.entry);
        RestartWith({{"LocalSlots", c.entry}});
        EXPECT_EQ(GetSolverServerSettings().localSlots, c.slots);
    }
}

} // namespace
