// Property sheets on the headless host: pages become active in turn, a page whose fields do
// not validate refuses to let go, and OK and Apply reach every page that was shown.
#include "platform/window/CPropertySheet.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CPropertyPage.h"
#include "platform/window/CTabCtrl.h"
#include "platform/window/DDX.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Runs property sheets and wizards on the headless host and checks how pages are shown, validated,
// applied, reset and queried. Each page class builds on CValuePage, whose single edit field
// accepts 0 to 10, so typing a bad value is the way to make a page refuse. Templates are
// registered once per suite before any page gets a window, and the fixtures hold the host and the
// pages. Modal sheets are driven from a callback given to OnModal before DoModal; modeless ones
// are created, driven and destroyed directly. Counters and a shared log record which page methods
// ran, and in which order.
constexpr int IDC_VALUE = 50;

class CValuePage : public CPropertyPage
{
public:
    // The id names the registered dialog template that supplies the page's field and its tab
    // caption.
    explicit CValuePage(UINT id) : CPropertyPage(id) {}
    int m_value = 1;
    int m_applied = 0;
    int m_activations = 0;
    int m_resets = 0;

    // Counts each activation, then leaves the rest to the base class.
    BOOL OnSetActive() override
    {
        ++m_activations;
        return CPropertyPage::OnSetActive();
    }
    // Counts before calling the base, so m_applied shows that the sheet asked the page to apply.
    // It stays 0 when validation stops the sheet earlier.
    BOOL OnApply() override
    {
        ++m_applied;
        return CPropertyPage::OnApply();
    }
    // Only counts and does not call the base class, so OnCancel is not reached from here;
    // CSiblingPage restores that path.
    void OnReset() override { ++m_resets; }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // The range check must directly follow the exchange of the same field, because a failed
        // check puts the focus back on the field exchanged last. Typing "11" passes the conversion
        // to a number but fails the range 0 to 10.
        DDX_Text(pDX, IDC_VALUE, m_value);
        DDV_MinMaxInt(pDX, m_value, 0, 10);
    }
};

class CPropertySheetTest : public ::testing::Test
{
protected:
    // Builds two templates that differ only in id and caption: 9201 gives "Page 1" and 9202 gives
    // "Page 2", from id - 9200. Derived suites run this again, so the same ids may be registered
    // more than once in a run.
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

    // Declared before the pages, so it is destroyed after them.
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
    // Rows count from 0, so row 1 is the second tab.
    EXPECT_EQ(tab->GetPeer()->GetRowText(1), "Page 2");
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_TRUE(m_first.IsWindowVisible());
    EXPECT_FALSE(m_second.IsWindowVisible());
    EXPECT_EQ(m_first.GetDlgItemText(IDC_VALUE), "1");
    // Stands for the user picking a tab; it runs the same page change as SetActivePage, including
    // the old page's right to refuse.
    EXPECT_TRUE(CHeadlessHost::Select(sheet, AFX_IDC_TAB_CONTROL, 1));
    EXPECT_EQ(sheet.GetActivePage(), &m_second);
    EXPECT_FALSE(m_first.IsWindowVisible());
    EXPECT_TRUE(m_second.IsWindowVisible());
    EXPECT_EQ(m_second.m_activations, 1);
    sheet.DestroyWindow();
    // Destroying the sheet also ends the page's window, while the page object lives on in the
    // fixture.
    EXPECT_EQ(m_first.m_hWnd, nullptr);
}

TEST_F(CPropertySheetTest, PageWithABadFieldRefusesToLetGo)
{
    CPropertySheet sheet("Settings");
    sheet.AddPage(&m_first);
    sheet.AddPage(&m_second);
    ASSERT_TRUE(sheet.CreateSheet());
    // 11 is one above the allowed maximum, so leaving the page fails. The checks below cover what
    // the refusal must leave behind: the old index, the tab selection set back to 0, the focus in
    // the bad field and one message box.
    CHeadlessHost::Type(m_first, IDC_VALUE, "11");
    EXPECT_FALSE(CHeadlessHost::Select(sheet, AFX_IDC_TAB_CONTROL, 1));
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(sheet.GetDlgItem(AFX_IDC_TAB_CONTROL)->GetPeer()->GetCurSel(), 0);
    EXPECT_EQ(CWnd::GetFocus(), m_first.GetDlgItem(IDC_VALUE));
    ASSERT_EQ(m_host.GetMessageBoxes().size(), 1u);
    EXPECT_EQ(m_host.GetMessageBoxes()[0].text, "Please enter an integer between 0 and 10.");
    // Switching from code is held to the same validation as a click on a tab.
    EXPECT_FALSE(sheet.SetActivePage(1));
    CHeadlessHost::Type(m_first, IDC_VALUE, "3");
    EXPECT_TRUE(sheet.SetActivePage(1));
    // Leaving the page carries the field's text into the member.
    EXPECT_EQ(m_first.m_value, 3);
    sheet.DestroyWindow();
}

TEST_F(CPropertySheetTest, OkAppliesShownPagesAndApplyFollowsModified)
{
    CPropertySheet sheet("Settings");
    sheet.AddPage(&m_first);
    sheet.AddPage(&m_second);
    // The callback has to be set before DoModal, which runs it while the sheet is open and returns
    // only after the sheet has ended.
    m_host.OnModal(
        [&](CDialog& d)
        {
            CWnd* apply = d.GetDlgItem(ID_APPLY_NOW);
            EXPECT_FALSE(apply->IsWindowEnabled());
            // SetModified is what enables Apply; a successful Apply disables it again.
            m_first.SetModified();
            EXPECT_TRUE(apply->IsWindowEnabled());
            CHeadlessHost::Type(m_first, IDC_VALUE, "5");
            CHeadlessHost::Click(d, ID_APPLY_NOW);
            EXPECT_EQ(m_first.m_value, 5);
            EXPECT_FALSE(apply->IsWindowEnabled());
            CHeadlessHost::Click(d, IDOK);
        });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // One from Apply and one from OK, which applies a shown page even if nothing changed since.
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
            // Noted while the sheet is still running, because the Cancel that follows closes it. A
            // depth of 1 means OK was refused and the message box is already gone.
            open = m_host.GetModalDepth() == 1;
            CHeadlessHost::Click(d, IDCANCEL);
        });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_TRUE(open);
    EXPECT_EQ(m_first.m_applied, 0);
    EXPECT_EQ(m_first.m_resets, 1);
}

TEST_F(CPropertySheetTest, PageAddedToAnOpenSheetGetsItsTabAndTheActivePageStays)
{
    // Shares template 9201 with m_first, so its tab also reads "Page 1". It is declared before the
    // sheet and therefore outlives it.
    CValuePage third{9201};
    CPropertySheet sheet("Settings");
    sheet.AddPage(&m_first);
    sheet.AddPage(&m_second);
    m_host.OnModal(
        [&](CDialog& d)
        {
            // Moves off the first page so that the checks can tell an active page that stayed at 1
            // from one reset to 0.
            ASSERT_TRUE(sheet.SetActivePage(1));
            sheet.AddPage(&third);
            auto* tab = static_cast<CTabCtrl*>(d.GetDlgItem(AFX_IDC_TAB_CONTROL));
            ASSERT_NE(tab, nullptr);
            EXPECT_EQ(tab->GetItemCount(), 3);
            EXPECT_EQ(tab->GetItemText(2), "Page 1");
            EXPECT_EQ(tab->GetCurSel(), 1);
            EXPECT_EQ(sheet.GetActiveIndex(), 1);
            // On an open sheet AddPage creates the page's window at once but leaves it hidden.
            EXPECT_NE(third.GetSafeHwnd(), nullptr);
            EXPECT_EQ(third.GetStyle() & WS_VISIBLE, 0u) << "the new page waits for its tab";
            EXPECT_NE(m_second.GetStyle() & WS_VISIBLE, 0u);
            // The new page takes part once shown: Cancel resets the shown pages.
            ASSERT_TRUE(sheet.SetActivePage(2));
            CHeadlessHost::Click(d, IDCANCEL);
        });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // All three pages were shown by now: the first on opening, the others through SetActivePage.
    // Each is reset exactly once.
    EXPECT_EQ(m_first.m_resets, 1);
    EXPECT_EQ(m_second.m_resets, 1);
    EXPECT_EQ(third.m_resets, 1);
}
} // namespace

// A page that ends the sheet from its own OK and Cancel, as settings sheets do: it stores
// itself, asks its siblings to store (1) or take back (2), then ends the sheet.
class CSiblingPage : public CValuePage
{
public:
    // The log belongs to the fixture and is shared by its pages, so entries from different pages
    // keep their true order.
    explicit CSiblingPage(UINT id, std::vector<CString>* log) : CValuePage(id), m_log(log) {}
    CString m_name;
    // Returned to a sibling query; a value other than 0 ends the query at this page.
    LRESULT m_answer = 0;
    // Cancel reaches OnCancel as on a plain page.
    void OnReset() override { CPropertyPage::OnReset(); }
    // The query goes out before EndDialog, while the sheet and its pages still have their windows.
    // EndDialog stays last because it ends the sheet this page belongs to.
    void OnOK() override
    {
        m_log->push_back(m_name + ":ok");
        QuerySiblings(1, 0);
        GetSheet()->EndDialog(IDOK);
    }
    void OnCancel() override
    {
        m_log->push_back(m_name + ":cancel");
        QuerySiblings(2, 0);
        GetSheet()->EndDialog(IDCANCEL);
    }

protected:
    LRESULT OnQuerySiblings(WPARAM wParam, LPARAM lParam)
    {
        (void)lParam;
        // Writes the page name and the query number, so page b asked with 1 logs "b:q1".
        m_log->push_back(m_name + FormatString(":q%d", static_cast<int>(wParam)));
        return m_answer;
    }
    DECLARE_MESSAGE_MAP()

private:
    std::vector<CString>* m_log;
};

BEGIN_MESSAGE_MAP(CSiblingPage, CValuePage)
ON_MESSAGE(PSM_QUERYSIBLINGS, OnQuerySiblings)
END_MESSAGE_MAP()

/// A modeless sheet that owns itself: it counts its deletion.
class CSelfDeletingSheet : public CPropertySheet
{
public:
    // The counter lives outside the sheet, since it is read after the sheet is gone.
    explicit CSelfDeletingSheet(int* deleted) : CPropertySheet("Settings"), m_deleted(deleted) {}
    ~CSelfDeletingSheet() override { ++*m_deleted; }

protected:
    // The last call a window receives, so the object may delete itself here. This requires that
    // the sheet was created with new and is not used afterwards.
    void PostNcDestroy() override { delete this; }

private:
    int* m_deleted;
};

class CPropertySheetSiblingTest : public CPropertySheetTest
{
protected:
    // Hides the base version of the same name, so it has to call it to get templates 9201 and 9202
    // before adding 9203.
    static void SetUpTestSuite()
    {
        CPropertySheetTest::SetUpTestSuite();
        CDialogTemplate::Register(CDialogTemplate::Parse(
            R"({"id": 9203, "caption": "Page 3", "style": ["child"],
                "controls": [{"id": 50, "kind": "edit"}]})",
            "page"));
    }
    std::vector<CString> m_log;
    CSiblingPage m_a{9201, &m_log};
    CSiblingPage m_b{9202, &m_log};
    CSiblingPage m_c{9203, &m_log};
    // Sets the prefixes for the log; a test that compares log entries must call it first.
    void Name()
    {
        m_a.m_name = "a";
        m_b.m_name = "b";
        m_c.m_name = "c";
    }
};

TEST_F(CPropertySheetSiblingTest, QueryReachesShownPagesButTheSenderUntilOneAnswers)
{
    Name();
    CPropertySheet sheet("Settings");
    for (CPropertyPage* page : {&m_a, &m_b, &m_c})
        sheet.AddPage(page);
    ASSERT_TRUE(sheet.CreateSheet());
    // Only the first page has been shown: nobody else hears.
    EXPECT_EQ(m_a.QuerySiblings(7, 0), 0);
    EXPECT_TRUE(m_log.empty());
    // Visits the last page and then the middle one, so that all three count as shown and b is
    // active when it asks.
    ASSERT_TRUE(sheet.SetActivePage(2));
    ASSERT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(m_b.QuerySiblings(7, 0), 0);
    EXPECT_EQ(m_log, (std::vector<CString>{"a:q7", "c:q7"}));
    m_log.clear();
    m_a.m_answer = 5;
    m_c.m_answer = 6;
    // The sheet itself asks here, so no page is left out as sender. Page a answers 5, which ends
    // the query: c is not asked and its 6 is not seen.
    EXPECT_EQ(sheet.QuerySiblings(3, 0), 5);
    EXPECT_EQ(m_log, (std::vector<CString>{"a:q3"}));
    sheet.DestroyWindow();
}

TEST_F(CPropertySheetSiblingTest, ModelessSheetWithButtonsEndsOnceAndDeletesItself)
{
    struct TCase
    {
        const char* name;
        // 0 stands for no button: the case sends WM_CLOSE instead, which takes the same path as
        // Cancel.
        int button;
        std::vector<CString> log;
    };
    // The first shown page that gets the button ends the sheet; the others only hear the
    // query and are not asked themselves. Page c is never shown.
    const TCase cases[] = {
        {"ok", IDOK, {"a:ok", "b:q1"}},
        {"cancel", IDCANCEL, {"a:cancel", "b:q2"}},
        {"close box", 0, {"a:cancel", "b:q2"}},
    };
    // The same three pages serve a new sheet in each round, so each round must leave them without
    // windows; the check on m_a at the end covers this.
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Name();
        m_log.clear();
        int deleted = 0;
        // Not deleted here: the sheet frees itself in PostNcDestroy. After the click or WM_CLOSE
        // the pointer must not be used.
        auto* sheet = new CSelfDeletingSheet(&deleted);
        for (CPropertyPage* page : {&m_a, &m_b, &m_c})
            sheet->AddPage(page);
        // TRUE asks for the button row, which a modeless sheet otherwise lacks. Apply exists too
        // but stays hidden.
        ASSERT_TRUE(sheet->CreateSheet(nullptr, TRUE));
        ASSERT_NE(sheet->GetDlgItem(IDOK), nullptr);
        EXPECT_TRUE(sheet->GetDlgItem(IDOK)->IsWindowVisible());
        EXPECT_TRUE(sheet->GetDlgItem(IDCANCEL)->IsWindowVisible());
        EXPECT_FALSE(sheet->GetDlgItem(ID_APPLY_NOW)->IsWindowVisible());
        // Makes b a shown page as well, so it hears a's query, while c stays out of the log.
        ASSERT_TRUE(sheet->SetActivePage(1));
        if (c.button)
            CHeadlessHost::Click(*sheet, c.button);
        else
            sheet->SendMessage(WM_CLOSE);
        EXPECT_EQ(deleted, 1);
        EXPECT_EQ(m_log, c.log);
        EXPECT_EQ(m_a.m_hWnd, nullptr);
    }
}

TEST_F(CPropertySheetSiblingTest, PlainModelessSheetHasNoButtons)
{
    CPropertySheet sheet("Settings");
    sheet.AddPage(&m_a);
    ASSERT_TRUE(sheet.CreateSheet());
    EXPECT_EQ(sheet.GetDlgItem(IDOK), nullptr);
    sheet.DestroyWindow();
}

namespace
{
// A wizard page: the buttons it offers when it becomes active, its answers to Back, Next and
// Finish, and what it asks of its siblings.
class CWizardPage : public CValuePage
{
public:
    explicit CWizardPage(UINT id) : CValuePage(id) {}
    DWORD m_buttons = PSWIZB_BACK | PSWIZB_NEXT;
    // For both answers 0 moves to the neighbor in page order, -1 stays, and a template id jumps to
    // that page.
    LRESULT m_back = 0;
    LRESULT m_next = 0;
    BOOL m_finish = TRUE;
    int m_nexts = 0;

    // Runs on each activation, so the sheet's buttons always follow the page now in front.
    BOOL OnSetActive() override
    {
        GetSheet()->SetWizardButtons(m_buttons);
        return CValuePage::OnSetActive();
    }
    LRESULT OnWizardBack() override { return m_back; }
    LRESULT OnWizardNext() override
    {
        ++m_nexts;
        return m_next;
    }
    BOOL OnWizardFinish() override { return m_finish; }

protected:
    LRESULT OnQuerySiblings(WPARAM wParam, LPARAM)
    {
        // Answers with its own address if the number asked for is its template id. The 0 otherwise
        // lets the query go on to the next page.
        return wParam == GetTemplateId() ? reinterpret_cast<LRESULT>(this) : 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWizardPage, CValuePage)
ON_MESSAGE(PSM_QUERYSIBLINGS, OnQuerySiblings)
END_MESSAGE_MAP()

class CWizardSheetTest : public CPropertySheetSiblingTest
{
protected:
    CWizardPage m_one{9201};
    CWizardPage m_two{9202};
    CWizardPage m_three{9203};

    struct TButtons
    {
        bool backEnabled, nextShown, nextEnabled, finishShown, finishEnabled;
        bool operator==(const TButtons&) const = default;
    };
    // Works only on a sheet in wizard mode, since the three buttons are used without a null check.
    static TButtons Buttons(CWnd& sheet)
    {
        CWnd* back = sheet.GetDlgItem(ID_WIZBACK);
        CWnd* next = sheet.GetDlgItem(ID_WIZNEXT);
        CWnd* finish = sheet.GetDlgItem(ID_WIZFINISH);
        // Shown by its own style: the modal sheet itself is not on the screen headless.
        auto shown = [](CWnd* button) { return (button->GetStyle() & WS_VISIBLE) != 0; };
        return {back->IsWindowEnabled() != FALSE, shown(next), next->IsWindowEnabled() != FALSE,
                shown(finish), finish->IsWindowEnabled() != FALSE};
    }
};

// Back, Next and Finish lead through the pages as each page answers; the buttons follow what
// the active page offers; Next asks the page to let go first; Finish ends with its own code.
TEST_F(CWizardSheetTest, ButtonsLeadThroughThePagesAsTheyAnswer)
{
    // The first page cannot go back, the second offers no Next, and the third ends the wizard.
    m_one.m_buttons = PSWIZB_NEXT;
    m_two.m_buttons = PSWIZB_BACK;
    m_three.m_buttons = PSWIZB_BACK | PSWIZB_FINISH;
    CPropertySheet sheet("Wizard");
    sheet.SetWizardMode();
    for (CPropertyPage* page : {&m_one, &m_two, &m_three})
        sheet.AddPage(page);
    // Proves the callback ran; otherwise the expectations inside it could be skipped unnoticed.
    bool ran = false;
    m_host.OnModal(
        [&](CDialog& d)
        {
            ran = true;
            EXPECT_EQ(d.GetDlgItem(IDOK), nullptr);
            EXPECT_EQ(d.GetDlgItem(ID_APPLY_NOW), nullptr);
            EXPECT_EQ(sheet.GetActivePage(), &m_one);
            EXPECT_EQ(Buttons(d), (TButtons{false, true, true, false, false}));
            EXPECT_FALSE(CHeadlessHost::Click(d, ID_WIZBACK)) << "Back is disabled";

            // A field that does not validate keeps the page, unasked.
            CHeadlessHost::Type(m_one, IDC_VALUE, "11");
            // Set ahead of the click, because the failed validation opens its message box during
            // the click.
            m_host.AnswerMessageBox(IDOK);
            CHeadlessHost::Click(d, ID_WIZNEXT);
            EXPECT_EQ(sheet.GetActivePage(), &m_one);
            // Still 0: validation comes before OnWizardNext, so a page with a bad field is not
            // asked where to go.
            EXPECT_EQ(m_one.m_nexts, 0);
            CHeadlessHost::Type(m_one, IDC_VALUE, "4");

            // Next to the page the answer names: the third, skipping the second.
            m_one.m_next = 9203;
            CHeadlessHost::Click(d, ID_WIZNEXT);
            EXPECT_EQ(m_one.m_value, 4);
            EXPECT_EQ(sheet.GetActivePage(), &m_three);
            // Finish takes the place of Next, which is both hidden and disabled.
            EXPECT_EQ(Buttons(d), (TButtons{true, false, false, true, true}));
            // A shown page answers its sibling's query.
            EXPECT_EQ(m_three.QuerySiblings(9201, 0), reinterpret_cast<LRESULT>(&m_one));

            // Back: the previous page in order.
            CHeadlessHost::Click(d, ID_WIZBACK);
            // The second page was skipped on the way forward, so Back follows the page order and
            // not the path taken.
            EXPECT_EQ(sheet.GetActivePage(), &m_two);
            EXPECT_EQ(Buttons(d), (TButtons{true, true, false, false, false}));
            EXPECT_FALSE(CHeadlessHost::Click(d, ID_WIZNEXT)) << "Next is disabled";
            // The page may press Next itself; -1 keeps it.
            m_two.m_next = -1;
            // PressButton goes through although the Next button is disabled, and returns TRUE even
            // when the page answers -1 and stays.
            EXPECT_TRUE(sheet.PressButton(PSBTN_NEXT));
            EXPECT_EQ(sheet.GetActivePage(), &m_two);
            m_two.m_next = 0;
            sheet.PressButton(PSBTN_NEXT);
            EXPECT_EQ(sheet.GetActivePage(), &m_three);

            // A page that refuses Finish keeps the wizard open.
            m_three.m_finish = FALSE;
            CHeadlessHost::Click(d, ID_WIZFINISH);
            EXPECT_EQ(sheet.GetActivePage(), &m_three);
            m_three.m_finish = TRUE;
            CHeadlessHost::Click(d, ID_WIZFINISH);
        });
    // A finished wizard returns ID_WIZFINISH, not IDOK, so callers must test for that code.
    EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
    EXPECT_TRUE(ran);
}

TEST_F(CWizardSheetTest, CancelEndsTheWizard)
{
    CPropertySheet sheet("Wizard");
    sheet.SetWizardMode();
    sheet.AddPage(&m_one);
    m_host.OnModal([&](CDialog& d) { CHeadlessHost::Click(d, IDCANCEL); });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}
} // namespace
