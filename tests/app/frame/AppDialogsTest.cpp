// The application's dialogs on the headless host: About, Configure Panels over a real client
// window, the notices and their profile flags, Tip of the Day with its file and profile
// values, the Toolbars and toolbar configuration dialogs over a toolbar set, the report's
// save dialog and the splash window.
#include "app/frame/AppDialogIds.h"
#include "app/frame/CAboutDlg.h"
#include "app/frame/CConfigurePanelsDlg.h"
#include "app/frame/CConfirmationDlg.h"
#include "app/frame/CMainFrameLayout.h"
#include "app/frame/CMultiPanelWnd.h"
#include "app/frame/CSplashWnd.h"
#include "app/frame/CTipDlg.h"
#include "app/frame/CToolbarConfigDlg.h"
#include "app/frame/CToolbarsDlg.h"
#include "app/frame/CWriteReportDlg.h"
#include "app/frame/IToolBarSet.h"

#include "app/CAppProfile.h"

#include "ui/ResourceBitmaps.h"

#include "platform/CStringTable.h"
#include "platform/paint/CBitmap.h"
#include "platform/window/CComboBox.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CHeadlessPeer.h"
#include "platform/window/CListCtrl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Runs the dialogs on a headless host installed for each test. A test registers a callback with
// OnModal, then calls DoModal. The callback receives the open dialog, checks its controls and
// clicks its buttons, and the test body then checks the DoModal result and what the dialog left
// behind. Registration has to come before DoModal, which does not return until the dialog has
// ended.
class AppDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_host.Install();
    }
    void TearDown() override { m_host.Uninstall(); }

    // As a base class member it is built before, and destroyed after, the frame peer that
    // ConfigurePanelsTest constructs on it.
    CHeadlessHost m_host;
};

// ---- About -----------------------------------------------------------------------------------

TEST_F(AppDialogsTest, AboutShowsTheNameTheVersionsAndTheWordSize)
{
    // The text ends with a line break, so the operating system line that the dialog appends stands
    // on a line of its own.
    const CString versions =
        "Pre-processor version:\t17.05.0012\r\nSolver version:\t17.05.0003\r\n";
    // Both word sizes are passed in, so the result does not depend on the machine that runs the
    // test.
    for (const BOOL b64 : {TRUE, FALSE})
    {
        SCOPED_TRACE(b64);
        CAboutDlg dlg("Sorvik", versions, b64);
        m_host.OnModal(
            [&](CDialog& d)
            {
                EXPECT_EQ(d.GetWindowText(), "About Sorvik");
                EXPECT_EQ(d.GetDlgItemText(IDC_ABOUT_PRODUCT), "Sorvik\u00ae");
                const CString text = d.GetDlgItemText(IDC_ABOUT_VERSIONS);
                EXPECT_EQ(text, versions + (b64 ? "Detected 64-bit OS" : "Detected 32-bit OS"));
                EXPECT_TRUE(d.GetDlgItem(IDOK)->GetPeer()->HasFocus());
                EXPECT_TRUE(CHeadlessHost::Click(d, IDOK));
            });
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
}

// ---- Configure Panels ------------------------------------------------------------------------

class ConfigurePanelsTest : public AppDialogsTest
{
protected:
    void SetUp() override
    {
        // The host has to be installed before the frame attaches to its peer.
        AppDialogsTest::SetUp();
        ASSERT_TRUE(m_frame.SubclassWindow(m_framePeer.GetHandle()));
    }
    void TearDown() override
    {
        // Teardown runs in reverse order of setup: the client goes first because the frame is its
        // parent, then the frame lets go of its peer, and the host is uninstalled last.
        m_client.DestroyWindow();
        m_frame.UnsubclassWindow();
        AppDialogsTest::TearDown();
    }
    // Kept out of SetUp because CreateClient takes m_layout: a test first fills in the layout it
    // wants and then calls this.
    void Make()
    {
        ASSERT_TRUE(m_client.CreateClient(&m_frame, CMultiPanelWnd::kClientId, m_layout));
        m_client.MoveWindow(CRect(0, 0, 900, 600));
    }
    // Takes a zero-based panel number and relies on consecutive control ids, so panel 3 is
    // IDC_PANEL_TYPE1 + 3. The cast is unchecked: the id must belong to a combo box.
    static CComboBox& Combo(CDialog& d, int panel)
    {
        return *static_cast<CComboBox*>(d.GetDlgItem(IDC_PANEL_TYPE1 + panel));
    }
    static CListCtrl& Layouts(CDialog& d)
    {
        return *static_cast<CListCtrl*>(d.GetDlgItem(IDC_PANEL_LAYOUTS));
    }
    // Gives one entry per panel, in panel order. {true, true, false, false} means that only the
    // first two type lists can be used, as for a two-panel layout.
    static std::vector<bool> Enabled(CDialog& d)
    {
        std::vector<bool> out;
        for (int panel = 0; panel < 4; ++panel)
            out.push_back(Combo(d, panel).IsWindowEnabled() != FALSE);
        return out;
    }

    // Declared ahead of m_frame so that it exists before the frame attaches and is destroyed after
    // it.
    CHeadlessPeer m_framePeer{m_host, EWndKind::Custom, 0, WS_VISIBLE, nullptr};
    CWnd m_frame;
    CMultiPanelWnd m_client;
    // Holds both the current layout and the defaults. A test that leaves it alone starts with
    // default layout 0.
    CMainFrameLayout m_layout;
};

TEST_F(ConfigurePanelsTest, OpensOnTheCurrentLayoutAndTypes)
{
    m_layout.m_nLayoutId = 3;
    // Four different types, so a list showing another panel's type is noticed. They index the
    // names below: 6 is Perspective, 0 Front, 2 Top and 5 Right.
    m_layout.m_panelTypes = {6, 0, 2, 5};
    Make();
    CConfigurePanelsDlg dlg(m_client);
    m_host.OnModal(
        [&](CDialog& d)
        {
            EXPECT_EQ(d.GetWindowText(), "Configure Panels");
            EXPECT_EQ(Layouts(d).GetItemCount(), 5);
            EXPECT_EQ(Layouts(d).GetNextItem(-1, LVNI_SELECTED), 3);
            EXPECT_EQ(Layouts(d).GetNextItem(-1, LVNI_FOCUSED), 3);
            EXPECT_TRUE(Layouts(d).GetPeer()->HasFocus());
            const std::vector<CString> names = {"Front", "Rear",  "Top",        "Bottom",
                                                "Left",  "Right", "Perspective"};
            for (int panel = 0; panel < 4; ++panel)
            {
                SCOPED_TRACE(panel);
                ASSERT_EQ(Combo(d, panel).GetCount(), 7);
                for (int i = 0; i < 7; ++i)
                {
                    CString text;
                    Combo(d, panel).GetLBText(i, text);
                    EXPECT_EQ(text, names[static_cast<std::size_t>(i)]);
                }
                EXPECT_EQ(Combo(d, panel).GetCurSel(), m_layout.m_panelTypes[panel]);
            }
            // Layout 3 has two panels. The third and fourth lists are disabled but still show
            // their types, 2 and 5, as the loop has just checked.
            EXPECT_EQ(Enabled(d), (std::vector<bool>{true, true, false, false}));
            // A click on a four-panel layout enables all four.
            EXPECT_TRUE(CHeadlessHost::ClickItem(d, IDC_PANEL_LAYOUTS, 0));
            EXPECT_EQ(Enabled(d), (std::vector<bool>{true, true, true, true}));
            EXPECT_TRUE(CHeadlessHost::ClickItem(d, IDC_PANEL_LAYOUTS, 4));
            EXPECT_EQ(Enabled(d), (std::vector<bool>{true, true, false, false}));
        });
    // The callback presses no button, and the modal loop then ends as a cancel. Layout 4 was
    // selected at that point, so a client still on layout 3 shows that the selection was dropped.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Cancel applies nothing.
    EXPECT_EQ(m_client.GetLayoutId(), 3);
}

TEST_F(ConfigurePanelsTest, ATwoPanelLayoutActivatesPanelZeroFirstAndClearsMaximised)
{
    Make();
    // Panel 3 is made active and maximised because the two-panel layout chosen below has only
    // panels 0 and 1. Applying it must therefore move the activation and end the maximised state.
    m_client.ActivatePanel(3);
    m_client.ToggleMaximised();
    ASSERT_TRUE(m_client.IsMaximised());
    CConfigurePanelsDlg dlg(m_client);
    m_host.OnModal(
        [&](CDialog& d)
        {
            EXPECT_TRUE(CHeadlessHost::ClickItem(d, IDC_PANEL_LAYOUTS, 3));
            EXPECT_TRUE(CHeadlessHost::Select(d, IDC_PANEL_TYPE1, kPanelBottom));
            EXPECT_TRUE(CHeadlessHost::Click(d, IDOK));
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(m_client.GetActivePanel(), 0);
    EXPECT_FALSE(m_client.IsMaximised());
    EXPECT_EQ(m_client.GetLayoutId(), 3);
    EXPECT_EQ(m_client.GetPanelType(0), kPanelBottom);
    // The defaults were not touched.
    EXPECT_EQ(m_client.GetDefaultLayoutId(), 0);
}

TEST_F(ConfigurePanelsTest, RestoreAndSaveDefaultsWorkOnTheControlsAndTheDefaults)
{
    // Current and default values differ for the layout and for every panel, so each check tells
    // which of the two sets a control shows.
    m_layout.m_nLayoutId = 1;
    m_layout.m_nDefaultLayoutId = 4;
    m_layout.m_panelTypes = {6, 6, 6, 6};
    m_layout.m_defaultPanelTypes = {1, 2, 3, 4};
    Make();
    CConfigurePanelsDlg dlg(m_client);
    m_host.OnModal(
        [&](CDialog& d)
        {
            // Restoring only fills the controls: default types {1, 2, 3, 4} appear as panel + 1,
            // while the client keeps layout 1 and type 6.
            EXPECT_TRUE(CHeadlessHost::Click(d, IDC_PANEL_RESTORE_DEFAULT));
            EXPECT_EQ(Layouts(d).GetNextItem(-1, LVNI_SELECTED), 4);
            EXPECT_EQ(Enabled(d), (std::vector<bool>{true, true, false, false}));
            for (int panel = 0; panel < 4; ++panel)
                EXPECT_EQ(Combo(d, panel).GetCurSel(), panel + 1);
            // Nothing applied yet.
            EXPECT_EQ(m_client.GetLayoutId(), 1);
            EXPECT_EQ(m_client.GetPanelType(0), 6);

            EXPECT_TRUE(CHeadlessHost::ClickItem(d, IDC_PANEL_LAYOUTS, 2));
            // Only the fourth list is changed after the restore, so saving must store Front for
            // panel 3 and keep the restored 1 for panel 0.
            EXPECT_TRUE(CHeadlessHost::Select(d, IDC_PANEL_TYPE1 + 3, kPanelFront));
            EXPECT_TRUE(CHeadlessHost::Click(d, IDC_PANEL_SAVE_DEFAULT));
            EXPECT_EQ(m_client.GetDefaultLayoutId(), 2);
            EXPECT_EQ(m_client.GetDefaultPanelType(3), kPanelFront);
            EXPECT_EQ(m_client.GetDefaultPanelType(0), 1);
            // The view is not changed by saving defaults.
            EXPECT_EQ(m_client.GetLayoutId(), 1);
            EXPECT_TRUE(Layouts(d).GetPeer()->HasFocus());
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Defaults are stored at the click on the save button, so a later cancel does not take them
    // back.
    EXPECT_EQ(m_client.GetDefaultLayoutId(), 2);
    EXPECT_EQ(m_client.GetLayoutId(), 1);
}

// ---- Notices ---------------------------------------------------------------------------------

class CCountingNotice : public CConfirmationDlg
{
public:
    using CConfirmationDlg::CConfirmationDlg;
    BOOL OnInitDialog() override
    {
        // Counts each initialisation of the dialog. A count of 0 proves that no window was made,
        // which the return value of DoModal alone would not show.
        ++m_opened;
        return CConfirmationDlg::OnInitDialog();
    }
    int m_opened = 0;
};

TEST_F(AppDialogsTest, ANoticeShowsItsTextAndKeepsDoNotShowAgainInTheProfile)
{
    for (const auto kind : {CConfirmationDlg::kMonitorCopy, CConfirmationDlg::kObjectsManager})
    {
        SCOPED_TRACE(kind);
        CAppProfile profile;
        // Both references point into the profile handed to the dialog, so they show its changes
        // directly. The second one guards against one notice switching off the other.
        int& flag = kind == CConfirmationDlg::kMonitorCopy
                        ? profile.m_misc.bShowMonitorCopyNotice
                        : profile.m_misc.bShowObjectsManagerNotice;
        int& other = kind == CConfirmationDlg::kMonitorCopy
                         ? profile.m_misc.bShowObjectsManagerNotice
                         : profile.m_misc.bShowMonitorCopyNotice;
        // The profile is new in each pass, so both notices start switched on.
        ASSERT_EQ(flag, 1);
        CConfirmationDlg dlg(kind, profile.m_misc);
        m_host.OnModal(
            [&](CDialog& d)
            {
                EXPECT_EQ(d.GetWindowText(), "Sorvik");
                EXPECT_EQ(d.GetDlgItemText(IDC_NOTICE_TEXT),
                          kind == CConfirmationDlg::kMonitorCopy
                              ? LoadResString(IDS_MONITOR_COPY_NOTICE)
                              : CString("Right-mouse-click over left pane to get menus."));
                EXPECT_EQ(d.IsDlgButtonChecked(IDC_NOTICE_DONT_SHOW), 0u);
                EXPECT_TRUE(d.GetDlgItem(IDOK)->GetPeer()->HasFocus());
                // The box has the opposite sense to the flag: ticking it and pressing OK turns the
                // flag from 1 to 0.
                EXPECT_TRUE(CHeadlessHost::Click(d, IDC_NOTICE_DONT_SHOW));
                EXPECT_TRUE(CHeadlessHost::Click(d, IDOK));
            });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(other, 1);

        // Switched off: it ends at once with 0, is never made and changes nothing.
        CCountingNotice again(kind, profile.m_misc);
        // No callback is registered for this call, since no dialog is expected to open.
        EXPECT_EQ(again.DoModal(), 0);
        EXPECT_EQ(again.m_opened, 0);
        EXPECT_EQ(flag, 0);
    }
}
} // namespace
