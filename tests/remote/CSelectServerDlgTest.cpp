// "Select Servers" on the headless host over the test's sshd: the list a search fills with the
// profile's lists applied, adding a server by name with each of its answers, what the check
// marks do to the working lists, and OK, Cancel and a failed rescan.
#include "tests/remote/RemoteTestRun.h"
#include "tests/platform/CScopedEnvironment.h"

#include "solver/CSelectServerDlg.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

namespace
{
namespace fs = std::filesystem;
using namespace remote_test;
using TNames = std::vector<CString>;

class CSelectServerDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_fixture = FixtureFolder("SORVIK_TEST_SSH");
        if (m_fixture.empty())
            GTEST_SKIP() << "no sshd fixture (SORVIK_TEST_SSH)";
        SetCurrentStringTable("sorvik");
        m_host.Install();
        m_ui.emplace(m_boxes);
        // The search finds srv1 and srv2; srv3 answers too but only when typed.
        m_search = WriteServersConfig(m_fixture, "search_config", {"srv1", "srv2"});
        m_all = WriteServersConfig(m_fixture, "all_config", {"srv1", "srv2", "srv3"});
        m_settings.emplace(m_search);
    }
    void TearDown() override
    {
        if (m_fixture.empty())
            return;
        m_settings.reset();
        m_ui.reset();
        m_host.Uninstall();
    }

    /// Runs the dialog over the lists; `script` works it and ends it.
    int Run(std::function<void(CSelectServerDlg&, CListCtrl&)> script)
    {
        CSelectServerDlg dialog({&m_excluded, &m_added});
        m_host.OnModal(
            [&](CDialog& d)
            {
                auto& dlg = static_cast<CSelectServerDlg&>(d);
                script(dlg, *static_cast<CListCtrl*>(d.GetDlgItem(IDC_SERVER_LIST)));
            });
        return static_cast<int>(dialog.DoModal());
    }

    static TNames Items(const CListCtrl& list)
    {
        TNames names;
        for (int i = 0; i < list.GetItemCount(); ++i)
            names.push_back(list.GetItemText(i, 0));
        return names;
    }
    static int Find(const CListCtrl& list, const char* name)
    {
        for (int i = 0; i < list.GetItemCount(); ++i)
        {
            if (list.GetItemText(i, 0) == name)
                return i;
        }
        return -1;
    }

    fs::path m_fixture, m_search, m_all;
    CHeadlessHost m_host;
    CScriptedUiService m_boxes;
    std::optional<TScopedRegistration<IUiService>> m_ui;
    std::optional<CScopedServerSettings> m_settings;
    TNames m_excluded{"ssh:srv2", "ssh:gone"};
    TNames m_added{"ssh:manual"};
};

TEST_F(CSelectServerDlgTest, ListShowsFoundAndAddedServersWithTheirMarks)
{
    Run(
        [&](CSelectServerDlg& dlg, CListCtrl& list)
        {
            EXPECT_EQ(dlg.GetWindowText(), "Select Servers");
            EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_CHECKBOXES);
            // Each found server and then each added one goes to the top.
            EXPECT_EQ(Items(list), (TNames{"ssh:manual", "ssh:srv2", "ssh:srv1"}));
            EXPECT_TRUE(dlg.IsItemChecked(0));
            EXPECT_FALSE(dlg.IsItemChecked(1)) << "excluded";
            EXPECT_TRUE(dlg.IsItemChecked(2));
            EXPECT_EQ(dlg.GetExcluded(), m_excluded) << "filling the list changes no list";
            EXPECT_EQ(dlg.GetAdded(), m_added);
            EXPECT_TRUE(CHeadlessHost::Click(dlg, IDCANCEL));
        });
    EXPECT_TRUE(m_boxes.GetBoxes().empty());
}

TEST_F(CSelectServerDlgTest, AddTellsWhatBecameOfTheTypedName)
{
    struct TCase
    {
        const char* typed;
        const char* message; // null: none
        unsigned int icon;
        TNames items;
        TNames added;
    } cases[] = {
        {"", "Enter server name", MB_ICONINFORMATION,
         {"ssh:manual", "ssh:srv2", "ssh:srv1"}, {"ssh:manual"}},
        {"deadhost",
         "Cannot create SolverStarter due to following reason:\nThe server does not answer.",
         MB_ICONERROR, {"ssh:manual", "ssh:srv2", "ssh:srv1"}, {"ssh:manual"}},
        // Typed without its kind: the name the list keeps is told; already listed, so no more.
        {"srv1", "Entered name resolved as ssh:srv1", MB_ICONINFORMATION,
         {"ssh:manual", "ssh:srv2", "ssh:srv1"}, {"ssh:manual"}},
        {"ssh:srv2", nullptr, 0, {"ssh:manual", "ssh:srv2", "ssh:srv1"}, {"ssh:manual"}},
        {"srv3", "Entered name resolved as ssh:srv3", MB_ICONINFORMATION,
         {"ssh:srv3", "ssh:manual", "ssh:srv2", "ssh:srv1"}, {"ssh:manual", "ssh:srv3"}},
        {"ssh:srv3", nullptr, 0, {"ssh:srv3", "ssh:manual", "ssh:srv2", "ssh:srv1"},
         {"ssh:manual", "ssh:srv3"}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.typed);
        m_boxes.Reset();
        m_settings->UseConfig(m_search);
        Run(
            [&](CSelectServerDlg& dlg, CListCtrl& list)
            {
                m_settings->UseConfig(m_all);
                dlg.SetDlgItemText(IDC_SERVER_NAME, c.typed);
                EXPECT_TRUE(CHeadlessHost::Click(dlg, IDC_SERVER_ADD));
                EXPECT_EQ(Items(list), c.items);
                EXPECT_EQ(dlg.GetAdded(), c.added);
                const int added = Find(list, "ssh:srv3");
                if (added >= 0)
                {
                    EXPECT_TRUE(dlg.IsItemChecked(added));
                }
                EXPECT_TRUE(CHeadlessHost::Click(dlg, IDCANCEL));
            });
        if (!c.message)
        {
            EXPECT_TRUE(m_boxes.GetBoxes().empty());
            continue;
        }
        ASSERT_EQ(m_boxes.GetBoxes().size(), 1U);
        EXPECT_EQ(m_boxes.GetBoxes()[0].text.Left(static_cast<int>(std::strlen(c.message))),
                  c.message);
        EXPECT_EQ(m_boxes.GetBoxes()[0].type & MB_ICONMASK, c.icon);
    }
}

TEST_F(CSelectServerDlgTest, CheckMarksEditTheWorkingListsAndOkStoresThem)
{
    const int result = Run(
        [&](CSelectServerDlg& dlg, CListCtrl& list)
        {
            // Clearing a hand-added server takes it off the added list; it is not excluded.
            dlg.SetItemChecked(Find(list, "ssh:manual"), false);
            EXPECT_EQ(dlg.GetAdded(), TNames{});
            EXPECT_EQ(dlg.GetExcluded(), m_excluded);
            // Clearing a found server excludes it; ticking one takes every exclusion of it.
            dlg.SetItemChecked(Find(list, "ssh:srv1"), false);
            dlg.SetItemChecked(Find(list, "ssh:srv2"), true);
            EXPECT_EQ(dlg.GetExcluded(), (TNames{"ssh:gone", "ssh:srv1"}));
            // Clicking on the rows only selects them: no list changes.
            for (int item = 0; item < list.GetItemCount(); ++item)
                list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            EXPECT_EQ(dlg.GetExcluded(), (TNames{"ssh:gone", "ssh:srv1"}));
            EXPECT_EQ(dlg.GetAdded(), TNames{});
            // The cleared hand-added server, now known as a found name would be, excluded.
            dlg.SetItemChecked(Find(list, "ssh:manual"), true);
            dlg.SetItemChecked(Find(list, "ssh:manual"), false);
            EXPECT_EQ(dlg.GetExcluded(), (TNames{"ssh:gone", "ssh:srv1", "ssh:manual"}));
            EXPECT_EQ(dlg.GetAdded(), TNames{});
            EXPECT_TRUE(CHeadlessHost::Click(dlg, IDOK));
        });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_excluded, (TNames{"ssh:gone", "ssh:srv1", "ssh:manual"}));
    EXPECT_EQ(m_added, TNames{});
}

TEST_F(CSelectServerDlgTest, CancelKeepsTheProfileAndAFailedRescanKeepsTheList)
{
    const TNames excluded = m_excluded, added = m_added;
    const int result = Run(
        [&](CSelectServerDlg& dlg, CListCtrl& list)
        {
            dlg.SetItemChecked(Find(list, "ssh:srv1"), false);
            // Nothing to search any more: no configuration and no cluster.
            m_settings->UseConfig(m_fixture / "no_such_config");
            {
                CScopedEnvironment cluster("SLURM_CONF", (m_fixture / "no_slurm.conf").c_str());
                EXPECT_TRUE(CHeadlessHost::Click(dlg, IDC_SERVER_RESCAN));
            }
            EXPECT_EQ(Items(list), (TNames{"ssh:manual", "ssh:srv2", "ssh:srv1"}));
            EXPECT_FALSE(dlg.IsItemChecked(Find(list, "ssh:srv1")));
            // A search that works shows the marks of the working lists.
            m_settings->UseConfig(m_search);
            EXPECT_TRUE(CHeadlessHost::Click(dlg, IDC_SERVER_RESCAN));
            EXPECT_EQ(Items(list), (TNames{"ssh:manual", "ssh:srv2", "ssh:srv1"}));
            EXPECT_FALSE(dlg.IsItemChecked(Find(list, "ssh:srv1")));
            EXPECT_TRUE(CHeadlessHost::Click(dlg, IDCANCEL));
        });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(m_excluded, excluded);
    EXPECT_EQ(m_added, added);
}

} // namespace
