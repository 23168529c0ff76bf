// The page adaptor over a tab selector on the headless host: pages laid on the placeholder,
// only the current one shown, the user's tab picks, the page-change message, and the pages'
// part in the dialog's exchange (one page or all, and where a failing page leaves the user).
#include "ui/CMultiPageAdaptor.h"

#include "dialogs/properties/CDlgPanelBase.h"
#include "ui/CTabPageSelector.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/DDX.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
// Drives a dialog with three text pages through the adaptor and checks which page is visible,
// which tab is chosen, what the dialog was told and what was saved. Input goes in through the
// headless host or the adaptor itself, and posted messages arrive when RunPending is called.
// Saving and loading start at the dialog's UpdateData, pass through the adaptor and end in the
// pages' own exchange. The dialog's two flags choose whether it is told of changes and whether a
// save covers one page or all.
constexpr UINT kHostTemplate = 64301;
constexpr UINT kPageTemplate = 64302;
constexpr int kTabs = 1201;
constexpr int kPlaceholder = 1202;
constexpr int kPageEdit = 1210;

// The JSON repeats the constants above as plain numbers, so a changed id must be changed in both
// places.
void RegisterTemplates()
{
    CDialogTemplate::Register(CDialogTemplate::Parse(
        R"({"id": 64301, "caption": "Pages", "controls": [
              {"id": 1201, "kind": "tab", "size": [200, 14]},
              {"id": 1202, "kind": "frame", "size": [200, 120]}]})",
        "pages-host"));
    CDialogTemplate::Register(CDialogTemplate::Parse(
        R"({"id": 64302, "controls": [{"id": 1210, "kind": "edit"}]})", "pages-page"));
}

/// A page with one text field that refuses the text "bad" when saved.
class CTextPage : public CDlgPanelBase
{
public:
    CString m_value;
    // Counts loads and saves alike and is not reset, so zero means that the page has taken part in
    // no exchange since it was made.
    int m_exchanges = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        ++m_exchanges;
        DDX_Text(pDX, kPageEdit, m_value);
        // Tested after DDX_Text, when m_value already holds the text from the field. Loading "bad"
        // into the field is allowed; just saving it fails.
        if (pDX->m_bSaveAndValidate && m_value == "bad")
        {
            // Naming the field comes before failing, so that the failure belongs to this field and
            // the focus can go there, as SavingAllPages expects.
            pDX->PrepareEditCtrl(kPageEdit);
            pDX->Fail();
        }
    }
};

class CPagesDlg : public CDialog
{
public:
    CTabPageSelector m_tabs;
    CMultiPageAdaptor m_adaptor;
    std::array<CTextPage, 3> m_pages;
    // The page index from each message, in order of arrival.
    std::vector<WPARAM> m_changes;
    // Read once, in OnInitDialog, so it must be set before Create. m_allPages is read at each
    // exchange instead.
    BOOL m_notify = TRUE;
    BOOL m_allPages = FALSE;

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_tabs.SubclassDlgItem(kTabs, this);
        m_adaptor.Attach(&m_tabs, this, kPlaceholder, m_notify);
        const char* titles[] = {"General", "Thermal", "Notes"};
        for (size_t i = 0; i < m_pages.size(); ++i)
        {
            // A page gets its window before it is added, and a failed creation stops the setup
            // there.
            if (!m_pages[i].CreatePanel(kPageTemplate, this))
                return FALSE;
            m_adaptor.AddPage(titles[i], &m_pages[i]);
        }
        return TRUE;
    }

protected:
    // The dialog has no fields of its own to exchange. With m_allPages FALSE a save covers the
    // current page, yet a load still fills all three.
    void DoDataExchange(CDataExchange* pDX) override { m_adaptor.DoDataExchange(pDX, m_allPages); }
    LRESULT OnPageChanged(WPARAM wParam, LPARAM lParam)
    {
        EXPECT_EQ(lParam, 0);
        m_changes.push_back(wParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPagesDlg, CDialog)
    ON_MESSAGE(CMultiPageAdaptor::kPageChangedMessage, OnPageChanged)
END_MESSAGE_MAP()

class CMultiPageAdaptorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTemplates();
        m_host.Install();
    }
    void TearDown() override
    {
        // The dialog goes while its host is still installed. SavingAllPages makes its own dialogs,
        // so there this one was never created.
        m_dlg.DestroyWindow();
        m_host.Uninstall();
    }
    void Open(BOOL notify)
    {
        m_dlg.m_notify = notify;
        ASSERT_TRUE(m_dlg.Create(kHostTemplate));
        m_dlg.ShowWindow(SW_SHOW);
        // Delivers anything posted during creation, so a message caused by adding pages would
        // already be in m_changes.
        m_host.RunPending();
    }
    /// Which of the three pages are visible, as "100" for the first only.
    std::string Shown() const
    {
        std::string shown;
        for (const auto& page : m_dlg.m_pages)
            shown += page.IsWindowVisible() ? '1' : '0';
        return shown;
    }

    CHeadlessHost m_host;
    CPagesDlg m_dlg;
};

TEST_F(CMultiPageAdaptorTest, PagesLieOnThePlaceholderAndOnlyTheFirstIsShown)
{
    Open(TRUE);
    CRect placeholder;
    m_dlg.GetDlgItem(kPlaceholder)->GetWindowRect(&placeholder);
    // GetWindowRect gives screen coordinates, while the adaptor reports the placeholder relative
    // to the dialog.
    m_dlg.ScreenToClient(&placeholder);
    EXPECT_FALSE(placeholder.IsRectEmpty());
    EXPECT_EQ(m_dlg.m_adaptor.GetPlaceholderRect(), placeholder);
    for (auto& page : m_dlg.m_pages)
    {
        CRect rect;
        page.GetWindowRect(&rect);
        m_dlg.ScreenToClient(&rect);
        EXPECT_EQ(rect, placeholder);
    }
    EXPECT_EQ(Shown(), "100");
    EXPECT_EQ(m_dlg.m_adaptor.GetCurrentPage(), 0);
    ASSERT_EQ(m_dlg.m_tabs.GetItemCount(), 3);
    EXPECT_EQ(m_dlg.m_tabs.GetItemText(1), "Thermal");
    EXPECT_EQ(m_dlg.m_tabs.GetCurSel(), 0);
    EXPECT_TRUE(m_dlg.m_changes.empty()) << "adding pages is not a page change";
}

TEST_F(CMultiPageAdaptorTest, PickingATabShowsItsPageAndTellsTheDialog)
{
    Open(TRUE);
    // Acts as the user's pick. The page changes at once, but the message is posted, so m_changes
    // is read after RunPending.
    ASSERT_TRUE(CHeadlessHost::Select(m_dlg, kTabs, 2));
    EXPECT_EQ(Shown(), "001");
    EXPECT_EQ(m_dlg.m_adaptor.GetCurrentPage(), 2);
    m_host.RunPending();
    EXPECT_EQ(m_dlg.m_changes, std::vector<WPARAM>{2});

    // The current page again changes nothing and posts nothing.
    m_dlg.m_adaptor.ShowPage(2);
    m_dlg.m_adaptor.SelectPage(2);
    m_host.RunPending();
    EXPECT_EQ(m_dlg.m_changes, std::vector<WPARAM>{2});

    // Chosen by the program: the tab follows.
    m_dlg.m_adaptor.SelectPage(1);
    EXPECT_EQ(Shown(), "010");
    EXPECT_EQ(m_dlg.m_tabs.GetCurSel(), 1);
    m_host.RunPending();
    EXPECT_EQ(m_dlg.m_changes, (std::vector<WPARAM>{2, 1}));
}

TEST_F(CMultiPageAdaptorTest, ShowPageEdges)
{
    Open(FALSE);
    ASSERT_TRUE(CHeadlessHost::Select(m_dlg, kTabs, 1));
    EXPECT_EQ(Shown(), "010");
    // No page at all: every page hidden.
    m_dlg.m_adaptor.ShowPage(-1);
    EXPECT_EQ(Shown(), "000");
    EXPECT_EQ(m_dlg.m_adaptor.GetCurrentPage(), -1);
    // Makes page 0 current again, so that the refused index has a state to keep: "100" and 0, not
    // "000" and -1.
    m_dlg.m_adaptor.ShowPage(0);
    // An index past the pages is refused rather than leaving nothing current.
    m_dlg.m_adaptor.ShowPage(3);
    EXPECT_EQ(Shown(), "100");
    EXPECT_EQ(m_dlg.m_adaptor.GetCurrentPage(), 0);
    m_host.RunPending();
    EXPECT_TRUE(m_dlg.m_changes.empty()) << "the dialog did not ask to be told";
}

TEST_F(CMultiPageAdaptorTest, LoadingFillsEveryPage)
{
    Open(FALSE);
    m_dlg.m_pages[0].m_value = "a";
    m_dlg.m_pages[1].m_value = "b";
    m_dlg.m_pages[2].m_value = "c";
    ASSERT_TRUE(m_dlg.UpdateData(FALSE));
    EXPECT_EQ(m_dlg.m_pages[0].GetDlgItemText(kPageEdit), "a");
    EXPECT_EQ(m_dlg.m_pages[1].GetDlgItemText(kPageEdit), "b");
    EXPECT_EQ(m_dlg.m_pages[2].GetDlgItemText(kPageEdit), "c");
    EXPECT_EQ(Shown(), "100") << "loading shows no page";
}

TEST_F(CMultiPageAdaptorTest, SavingTheCurrentPageOnly)
{
    Open(FALSE);
    ASSERT_TRUE(CHeadlessHost::Select(m_dlg, kTabs, 1));
    // The text goes into a hidden page: a save that wrongly visited it would fail on "bad".
    m_dlg.m_pages[0].SetDlgItemText(kPageEdit, "bad");
    m_dlg.m_pages[1].SetDlgItemText(kPageEdit, "fine");
    EXPECT_TRUE(m_dlg.UpdateData(TRUE)) << "the bad first page is not the current one";
    EXPECT_EQ(m_dlg.m_pages[1].m_value, "fine");
    EXPECT_EQ(m_dlg.m_pages[0].m_exchanges, 0);

    m_dlg.m_pages[1].SetDlgItemText(kPageEdit, "bad");
    EXPECT_FALSE(m_dlg.UpdateData(TRUE));
}

TEST_F(CMultiPageAdaptorTest, SavingAllPages)
{
    struct Case
    {
        const char* name;
        std::array<const char*, 3> texts;
        bool saved;
        const char* shownAfter;
        // For a failed save this is also the index of the failing page, and the focus check below
        // uses it to find the field.
        int tabAfter;
    };
    // In the last case pages 0 and 1 are both bad and the save stops at page 0, which shows that
    // pages are checked from the first on.
    const Case cases[] = {
        // Every page is shown in turn, then the one the user was on again.
        {"all good", {"x", "y", "z"}, true, "001", 2},
        // The failing page stays in front with its tab, its field focused.
        {"second fails", {"x", "bad", "z"}, false, "010", 1},
        {"first fails", {"bad", "bad", "z"}, false, "100", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets a new dialog, so no text, page or focus carries over from the one before.
        CPagesDlg dlg;
        dlg.m_notify = FALSE;
        dlg.m_allPages = TRUE;
        ASSERT_TRUE(dlg.Create(kHostTemplate));
        dlg.ShowWindow(SW_SHOW);
        // Starting on the last page tells the outcomes apart: a good save returns to "001", while
        // a failed one stays on an earlier page.
        ASSERT_TRUE(CHeadlessHost::Select(dlg, kTabs, 2));
        for (size_t i = 0; i < 3; ++i)
            dlg.m_pages[i].SetDlgItemText(kPageEdit, c.texts[i]);
        EXPECT_EQ(dlg.UpdateData(TRUE) != FALSE, c.saved);
        std::string shown;
        for (const auto& page : dlg.m_pages)
            shown += page.IsWindowVisible() ? '1' : '0';
        EXPECT_EQ(shown, c.shownAfter);
        EXPECT_EQ(dlg.m_tabs.GetCurSel(), c.tabAfter);
        if (!c.saved)
        {
            const CWnd* failing =
                dlg.m_pages[static_cast<size_t>(c.tabAfter)].GetDlgItem(kPageEdit);
            // Compares window objects, since all three pages use the same id for their field and
            // the id alone could not tell them apart.
            EXPECT_EQ(CWnd::GetFocus(), failing);
        }
        else
            EXPECT_EQ(dlg.m_pages[1].m_value, "y");
        dlg.DestroyWindow();
    }
}
} // namespace
