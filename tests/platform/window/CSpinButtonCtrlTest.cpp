// The spin button of the sample dialog on the headless host: the position it reads back from
// the buddy edit the user may have typed in, and the arrows starting from that text.
#include "CSampleDlg.h"

#include "platform/window/CHeadlessHost.h"
#include "platform/window/CSpinButtonCtrl.h"

#include <gtest/gtest.h>

namespace
{
class CSpinButtonCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterSampleTemplate();
        m_host.Install();
        ASSERT_TRUE(m_dlg.Create(IDD_SAMPLE));
        m_spin = static_cast<CSpinButtonCtrl*>(m_dlg.GetDlgItem(IDC_COUNT_SPIN));
        ASSERT_NE(m_spin, nullptr);
    }
    void TearDown() override { m_dlg.DestroyWindow(); }

    CHeadlessHost m_host;
    CSampleDlg m_dlg;
    CSpinButtonCtrl* m_spin = nullptr;
};

TEST_F(CSpinButtonCtrlTest, ReadsThePositionFromTheBuddyText)
{
    struct Case
    {
        const char* text;
        int pos;
        BOOL error;
    };
    // Text that is no int leaves the last position set and reports the error.
    const Case cases[] = {
        {" 17 ", 17, FALSE}, {"+8", 8, FALSE}, {"-3", -3, FALSE},        {"12x", 4, TRUE},
        {"", 4, TRUE},       {"1.5", 4, TRUE}, {"99999999999", 4, TRUE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        m_spin->SetPos32(4);
        EXPECT_EQ(m_dlg.GetDlgItemText(IDC_COUNT), "4");
        CHeadlessHost::Type(m_dlg, IDC_COUNT, c.text);
        BOOL error = -1;
        EXPECT_EQ(m_spin->GetPos32(&error), c.pos);
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(CSpinButtonCtrlTest, SettingThePositionKeepsItInRangeAndShowsIt)
{
    m_spin->SetPos32(4);
    EXPECT_EQ(m_spin->SetPos32(150), 4) << "the position it had";
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_COUNT), "100");
    m_spin->SetPos32(-5);
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_COUNT), "0");
}

TEST_F(CSpinButtonCtrlTest, ArrowsStartFromTheTypedTextAndStopAtTheEnds)
{
    struct Case
    {
        const char* text;
        int delta;
        const char* shown;
    };
    // Text that is no int in range leaves the arrows to start from the stored position (4).
    const Case cases[] = {
        {"50", 1, "51"}, {"0", -1, "0"},           {"100", 1, "100"},
        {"abc", 1, "5"}, {"99999999999", -1, "3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        m_spin->SetPos32(4);
        CHeadlessHost::Type(m_dlg, IDC_COUNT, c.text);
        ASSERT_TRUE(CHeadlessHost::Spin(m_dlg, IDC_COUNT_SPIN, c.delta));
        EXPECT_EQ(m_dlg.GetDlgItemText(IDC_COUNT), c.shown);
    }
}
} // namespace
