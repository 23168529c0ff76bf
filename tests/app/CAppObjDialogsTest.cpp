// The application's own dialogs from its commands and its start: About with the program's
// versions, and Tip of the Day at start-up and from Help, enabled only by a tip file that
// yields tips.
#include "AppTestSupport.h"

#include "app/frame/AppDialogIds.h"

#include "foundation/CommandIds.h"

#include "tests/platform/TempFolder.h"

#include "platform/CStringTable.h"
#include "platform/window/CDialog.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{
namespace fs = std::filesystem;

class CAppObjDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_host.Install();
        m_folder = m_testFolder.Path();
        m_options = TestAppOptions(m_folder);
        m_options.tipFile = m_folder / "TipOfTheDay.txt";
    }
    void TearDown() override
    {
        if (m_app)
            m_app->ExitInstance();
        m_app.reset();
        m_host.Uninstall();
    }
    void Start()
    {
        m_app = std::make_unique<CAppObj>(m_options);
        ASSERT_TRUE(m_app->InitInstance());
    }

    CHeadlessHost m_host;
    TempFolder m_testFolder{"app-dialogs"};
    fs::path m_folder;
    TAppObjOptions m_options;
    std::unique_ptr<CAppObj> m_app;
};

TEST_F(CAppObjDialogsTest, AboutShowsTheApplicationsVersionsAndSixtyFourBits)
{
    Start();
    EXPECT_TRUE(ProbeCommand(*m_app, ID_APP_ABOUT).m_enabled);
    UINT opened = 0;
    m_host.OnModal(
        [&](CDialog& d)
        {
            opened = d.GetTemplateId();
            EXPECT_EQ(d.GetWindowText(), "About Sorvik");
            const CString text = d.GetDlgItemText(IDC_ABOUT_VERSIONS);
            EXPECT_EQ(text, m_app->GetVersionInfoText() + "Detected 64-bit OS");
            EXPECT_EQ(text.Find("Pre-processor version:\t"), 0);
        });
    const int before = m_app->GetProfile().GetCommandCount(ID_APP_ABOUT);
    EXPECT_TRUE(m_app->OnCmdMsg(ID_APP_ABOUT, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(opened, IDD_ABOUTBOX);
    EXPECT_EQ(m_app->GetProfile().GetCommandCount(ID_APP_ABOUT), before + 1);
}

TEST_F(CAppObjDialogsTest, TipsAtStartAndFromHelpFollowTheFileAndTheProfile)
{
    // No tip file: the command is disabled, and the start shows nothing.
    Start();
    EXPECT_FALSE(ProbeCommand(*m_app, ID_HELP_TIP).m_enabled);
    m_app->ExitInstance();
    m_app.reset();

    std::ofstream(m_options.tipFile) << "one\ntwo\n";
    int shownAtStart = 0;
    m_host.OnModal(
        [&](CDialog& d)
        {
            EXPECT_EQ(d.GetTemplateId(), IDD_TIP);
            ++shownAtStart;
            EXPECT_TRUE(CHeadlessHost::Click(d, IDOK));
        });
    Start();
    EXPECT_EQ(shownAtStart, 1);
    EXPECT_EQ(m_app->GetProfile().m_misc.nNextTip, 1);
    EXPECT_TRUE(ProbeCommand(*m_app, ID_HELP_TIP).m_enabled);

    // From Help: the second tip, then the start-up choice cleared.
    m_host.OnModal(
        [&](CDialog& d)
        {
            EXPECT_TRUE(CHeadlessHost::Click(d, IDC_TIP_STARTUP));
            EXPECT_TRUE(CHeadlessHost::Click(d, IDOK));
        });
    EXPECT_TRUE(m_app->OnCmdMsg(ID_HELP_TIP, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(m_app->GetProfile().m_misc.nNextTip, 0);
    EXPECT_EQ(m_app->GetProfile().m_misc.bShowTipOfTheDay, 0);
    m_app->ExitInstance();
    m_app.reset();

    // The profile's choice is kept: the next start shows no tip.
    int shownAgain = 0;
    m_host.OnModal([&](CDialog&) { ++shownAgain; });
    Start();
    EXPECT_EQ(shownAgain, 0);
}
} // namespace
