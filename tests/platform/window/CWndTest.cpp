// CWnd's dialog-item helpers on the headless host, over the sample dialog's edit fields.
#include "CSampleDlg.h"

#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

namespace
{
class CWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterSampleTemplate();
        m_host.Install();
        ASSERT_TRUE(m_dlg.Create(IDD_SAMPLE));
    }
    void TearDown() override { m_dlg.DestroyWindow(); }

    CHeadlessHost m_host;
    CSampleDlg m_dlg;
};

TEST_F(CWndTest, GetDlgItemIntReadsWholeIntegersThatFit)
{
    struct Case
    {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    };
    const Case cases[] = {
        {"42", TRUE, 42u, TRUE},
        {" -7 ", TRUE, static_cast<UINT>(-7), TRUE},
        {"-7", FALSE, 0u, FALSE},
        {"+7", TRUE, 0u, FALSE},
        {"4294967295", FALSE, 4294967295u, TRUE},
        {"4294967296", FALSE, 0u, FALSE},
        {"2147483648", TRUE, 0u, FALSE},
        {"-2147483648", TRUE, 0x80000000u, TRUE},
        {"12x", TRUE, 0u, FALSE},
        {"1.0", TRUE, 0u, FALSE},
        {"", TRUE, 0u, FALSE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        m_dlg.SetDlgItemText(IDC_COUNT, c.text);
        BOOL translated = -1;
        EXPECT_EQ(m_dlg.GetDlgItemInt(IDC_COUNT, &translated, c.isSigned), c.value);
        EXPECT_EQ(translated, c.translated);
    }
    BOOL translated = -1;
    EXPECT_EQ(m_dlg.GetDlgItemInt(4242, &translated), 0u) << "no such item";
    EXPECT_EQ(translated, FALSE);
}
TEST_F(CWndTest, AControlDestroyedThroughGetDlgItemLeavesTheRestWhole)
{
    // The object GetDlgItem hands out belongs to the control and goes with it.
    CWnd* item = m_dlg.GetDlgItem(IDC_COUNT);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->DestroyWindow());
    EXPECT_EQ(m_dlg.GetDlgItem(IDC_COUNT), nullptr);
    m_dlg.SetDlgItemText(IDC_COUNT, "1");
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_COUNT), "");
}
} // namespace
