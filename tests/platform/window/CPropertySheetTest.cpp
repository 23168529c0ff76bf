// Property sheets on the headless host: pages become active in turn, a page whose fields do
// not validate refuses to let go, and OK and Apply reach every page that was shown.
#include "platform/window/CPropertySheet.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CPropertyPage.h"
#include "platform/window/DDX.h"

#include <gtest/gtest.h>

namespace
{
constexpr int IDC_VALUE = 50;

class CValuePage : public CPropertyPage
{
public:
    explicit CValuePage(UINT id) : CPropertyPage(id) {}
    int m_value = 1;
    int m_applied = 0;
    int m_activations = 0;
    int m_resets = 0;

    BOOL OnSetActive() override
    {
        ++m_activations;
        return CPropertyPage::OnSetActive();
    }
    BOOL OnApply() override
    {
        ++m_applied;
        return CPropertyPage::OnApply();
    }
    void OnReset() override { ++m_resets; }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_VALUE, m_value);
        DDV_MinMaxInt(pDX, m_value, 0, 10);
    }
};

class CPropertySheetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        for (int id : {9201, 9202})
        {
            CDialogTemplate::Register(CDialogTemplate::Parse(
                FormatString(R"({"id": %d, "caption": "Page %d", "style": ["child"],
                    "controls": [{"id": 50, "kind": "edit"}]})",
                             id, id - 9200)
                    .str(),
                "page"));
        }
    }
    void SetUp() override { m_host.Install(); }

    CHeadlessHost m_host;
    CValuePage m_first{9201};
    CValuePage m_second{9202};
};

TEST_F(CPropertySheetTest, ShowsOnePageAtATimeWithTabsFromTheCaptions)
{
    CPropertySheet sheet("Settings");
    sheet.AddPage(&m_first);
    sheet.AddPage(&m_second);
    ASSERT_TRUE(sheet.CreateSheet());
    CWnd* tab = sheet.GetDlgItem(AFX_IDC_TAB_CONTROL);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->GetPeer()->GetRowText(1), "Page 2");
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_TRUE(m_first.IsWindowVisible());
    EXPECT_FALSE(m_second.IsWindowVisible());
    EXPECT_EQ(m_first.GetDlgItemText(IDC_VALUE), "1");
    EXPECT_TRUE(CHeadlessHost::Select(sheet, AFX_IDC_TAB_CONTROL, 1));
    EXPECT_EQ(sheet.GetActivePage(), &m_second);
    EXPECT_FALSE(m_first.IsWindowVisible());
    EXPECT_TRUE(m_second.IsWindowVisible());
    EXPECT_EQ(m_second.m_activations, 1);
    sheet.DestroyWindow();
    EXPECT_EQ(m_first.m_hWnd, nullptr);
}

TEST_F(CPropertySheetTest, PageWithABadFieldRefusesToLetGo)
{
    CPropertySheet sheet("Settings");
    sheet.AddPage(&m_first);
    sheet.AddPage(&m_second);
    ASSERT_TRUE(sheet.CreateSheet());
    CHeadlessHost::Type(m_first, IDC_VALUE, "11");
    EXPECT_FALSE(CHeadlessHost::Select(sheet, AFX_IDC_TAB_CONTROL, 1));
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(sheet.GetDlgItem(AFX_IDC_TAB_CONTROL)->GetPeer()->GetCurSel(), 0);
    EXPECT_EQ(CWnd::GetFocus(), m_first.GetDlgItem(IDC_VALUE));
    ASSERT_EQ(m_host.GetMessageBoxes().size(), 1u);
    EXPECT_EQ(m_host.GetMessageBoxes()[0].text, "Please enter an integer between 0 and 10.");
    EXPECT_FALSE(sheet.SetActivePage(1));
    CHeadlessHost::Type(m_first, IDC_VALUE, "3");
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(m_first.m_value, 3);
    sheet.DestroyWindow();
}

TEST_F(CPropertySheetTest, OkAppliesShownPagesAndApplyFollowsModified)
{
    CPropertySheet sheet("Settings");
    sheet.AddPage(&m_first);
    sheet.AddPage(&m_second);
    m_host.OnModal(
        [&](CDialog& d)
        {
            CWnd* apply = d.GetDlgItem(ID_APPLY_NOW);
            EXPECT_FALSE(apply->IsWindowEnabled());
            m_first.SetModified();
            EXPECT_TRUE(apply->IsWindowEnabled());
            CHeadlessHost::Type(m_first, IDC_VALUE, "5");
            CHeadlessHost::Click(d, ID_APPLY_NOW);
            EXPECT_EQ(m_first.m_value, 5);
            EXPECT_FALSE(apply->IsWindowEnabled());
            CHeadlessHost::Click(d, IDOK);
        });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(m_first.m_applied, 2);
    EXPECT_EQ(m_second.m_applied, 0) << "a page never shown is not applied";
}

TEST_F(CPropertySheetTest, OkWithABadFieldKeepsTheSheetOpen)
{
    CPropertySheet sheet("Settings");
    sheet.AddPage(&m_first);
    bool open = false;
    m_host.OnModal(
        [&](CDialog& d)
        {
            CHeadlessHost::Type(m_first, IDC_VALUE, "x");
            CHeadlessHost::Click(d, IDOK);
            open = m_host.GetModalDepth() == 1;
            CHeadlessHost::Click(d, IDCANCEL);
        });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_TRUE(open);
    EXPECT_EQ(m_first.m_applied, 0);
    EXPECT_EQ(m_first.m_resets, 1);
}
} // namespace
