// Tests of the notice the user can switch off: its text and caption, and the flag its box keeps.
#include "viewer/dialogs/CNoticeDlg.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

namespace
{

// Shows a notice twice over the same flag, which the caller owns and the dialog changes in place.
// The first showing leaves the flag at 1 or, with the box ticked, clears it on OK; the second then
// opens or is skipped accordingly. One script serves both showings and counts how often a window
// really opened.
class CNoticeDlgTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override { m_host.Install(); }
    void TearDown() override { m_host.Uninstall(); }

    CHeadlessHost m_host;
};

TEST_F(CNoticeDlgTest, TheBoxSwitchesTheNoticeOffAndASwitchedOffNoticeIsNotShown)
{
    struct TCase
    {
        bool tick;
        int expected;
    };
    for (const TCase c : {TCase{false, 1}, TCase{true, 0}})
    {
        // Names the failing case in the output, as both run through the same checks.
        SCOPED_TRACE(c.tick);
        int show = 1;
        int opened = 0;
        const auto answer = [&](CDialog& d)
        {
            ++opened;
            EXPECT_EQ(d.GetWindowText(), "Quenvale");
            EXPECT_EQ(d.GetDlgItemText(CNoticeDlg::kText), "Copied.");
            // The box starts clear, so one click ticks it.
            EXPECT_EQ(d.IsDlgButtonChecked(CNoticeDlg::kDoNotShow), 0u);
            if (c.tick)
            {
                EXPECT_TRUE(CHeadlessHost::Click(d, CNoticeDlg::kDoNotShow));
            }
            EXPECT_TRUE(CHeadlessHost::Click(d, IDOK));
        };
        m_host.OnModal(answer);
        CNoticeDlg notice("Copied.", show);
        EXPECT_EQ(notice.DoModal(), IDOK);
        EXPECT_EQ(show, c.expected);
        EXPECT_EQ(opened, 1);
        // Once switched off the next notice ends at once.
        if (!c.tick)
            m_host.OnModal(answer);
        CNoticeDlg again("Copied.", show);
        // A skipped notice returns 0, which differs from IDOK, so a caller can tell it from a
        // confirmed one. The count then stays at 1 instead of reaching 2.
        EXPECT_EQ(again.DoModal(), c.tick ? 0 : IDOK);
        EXPECT_EQ(opened, c.tick ? 1 : 2);
    }
}

} // namespace
