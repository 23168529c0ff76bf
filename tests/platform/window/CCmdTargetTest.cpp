// Command routing: message maps searched from the class to its bases, ranges, update
// handlers with CCmdUI, handler probes, notifications, and OnCmdMsg chained to extra targets
// that see commands before the dialog's own map.
#include "CSampleDlg.h"

#include "platform/window/CCmdTarget.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// The tests send command, update and notification codes through OnCmdMsg and check which handler
// answers. CBaseTarget and CDerivedTarget both map 57603, and their handlers write to the shared
// m_log, so its contents show which ones ran and in what order. A probe CCmdUI records enable
// requests without a window. The last test routes real clicks on a headless dialog through a list
// of extra targets before the dialog's own map.
class CBaseTarget : public CCmdTarget
{
public:
    std::vector<CString> m_log;

protected:
    void OnSave() { m_log.push_back("base save"); }
    void OnOpen() { m_log.push_back("base open"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
ON_COMMAND(57603, OnSave)
ON_COMMAND(57601, OnOpen)
END_MESSAGE_MAP()

class CDerivedTarget : public CBaseTarget
{
public:
    BOOL m_saveEnabled = TRUE;
    // When set, the update handler still runs but calls ContinueRouting, so OnCmdMsg reports the
    // request as not handled.
    bool m_passOn = false;

protected:
    void OnSaveHere() { m_log.push_back("derived save"); }
    void OnRange(UINT id) { m_log.push_back(FormatString("range %u", id)); }
    void OnUpdateSave(CCmdUI* ui)
    {
        ui->Enable(m_saveEnabled);
        if (m_passOn)
            ui->ContinueRouting();
    }
    void OnItemClick(NMHDR* header, LRESULT* result)
    {
        m_log.push_back(FormatString("click %u", static_cast<UINT>(header->idFrom)));
        *result = 7;
    }
    DECLARE_MESSAGE_MAP()
};

// 57603 repeats a base entry in order to hide it, while 57601 is left out so that the search goes
// on to CBaseTarget. Both ends of the range, 100 and 110, belong to it.
BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
ON_COMMAND(57603, OnSaveHere)
ON_COMMAND_RANGE(100, 110, OnRange)
ON_UPDATE_COMMAND_UI(57603, OnUpdateSave)
ON_NOTIFY(NM_CLICK, 300, OnItemClick)
END_MESSAGE_MAP()

/// Records whether it was asked to enable, touching no window.
class CProbeCmdUI : public CCmdUI
{
public:
    // This replaces the base version completely, so it has to set m_bEnableChanged itself to mark
    // that the state has been decided.
    void Enable(BOOL bOn) override
    {
        m_enabled = bOn;
        m_bEnableChanged = TRUE;
    }
    // Starts at -1, which is neither TRUE nor FALSE, so a test can tell "never asked" from
    // "disabled".
    BOOL m_enabled = -1;
};

TEST(CCmdTargetTest, DerivedMapIsSearchedBeforeTheBase)
{
    CDerivedTarget target;
    EXPECT_TRUE(target.OnCmdMsg(57603, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(target.OnCmdMsg(57601, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(target.OnCmdMsg(57602, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(target.m_log, (std::vector<CString>{"derived save", "base open"}));
}

TEST(CCmdTargetTest, RangeHandlersGetTheId)
{
    CDerivedTarget target;
    // 99 and 111 lie just outside the range and must leave no entry in the log.
    for (UINT id : {99u, 100u, 105u, 110u, 111u})
        target.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(target.m_log, (std::vector<CString>{"range 100", "range 105", "range 110"}));
}

TEST(CCmdTargetTest, UpdateHandlersAnswerThroughCCmdUI)
{
    CDerivedTarget target;
    CProbeCmdUI ui;
    ui.m_nID = 57603;
    target.m_saveEnabled = FALSE;
    // The result says that a handler was found, not that the item is enabled: it is TRUE here
    // although the handler disables the item.
    EXPECT_TRUE(ui.DoUpdate(&target, FALSE));
    EXPECT_EQ(ui.m_enabled, FALSE);
    // A handler that continues routing leaves the request unhandled.
    target.m_passOn = true;
    EXPECT_FALSE(target.OnCmdMsg(57603, CN_UPDATE_COMMAND_UI, &ui, nullptr));
    // No update handler, but a command handler: the item stays as it is.
    CProbeCmdUI open;
    open.m_nID = 57601;
    // TRUE asks for the item to be disabled if nothing handles it. The OnOpen entry in the base
    // map is enough to prevent that.
    open.DoUpdate(&target, TRUE);
    EXPECT_EQ(open.m_enabled, -1);
    // Neither: disabled when asked to.
    CProbeCmdUI none;
    none.m_nID = 57602;
    none.DoUpdate(&target, TRUE);
    EXPECT_EQ(none.m_enabled, FALSE);
    EXPECT_TRUE(target.m_log.empty()) << "probing never runs a command";
}

TEST(CCmdTargetTest, HandlerInfoReportsWithoutCalling)
{
    CDerivedTarget target;
    AFX_CMDHANDLERINFO info;
    // Passing an info structure turns the call into a query: it fills in the target that would
    // handle 100 and leaves OnRange uncalled.
    EXPECT_TRUE(target.OnCmdMsg(100, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &target);
    EXPECT_TRUE(target.m_log.empty());
}

TEST(CCmdTargetTest, NotificationsReachOnNotifyEntries)
{
    CDerivedTarget target;
    NMHDR header;
    header.idFrom = 300;
    header.code = NM_CLICK;
    LRESULT result = 0;
    AFX_NOTIFY notify{&result, &header};
    // The code packs the notification in the low word and WM_NOTIFY in the high word. The
    // handler's 7 comes back through the result pointer held in notify.
    EXPECT_TRUE(target.OnCmdMsg(300, MAKELONG(NM_CLICK, WM_NOTIFY), &notify, nullptr));
    EXPECT_EQ(result, 7);
    // The header still says 300, so this shows that the ID argument picks the entry, not idFrom.
    EXPECT_FALSE(target.OnCmdMsg(301, MAKELONG(NM_CLICK, WM_NOTIFY), &notify, nullptr));
    EXPECT_FALSE(target.OnCmdMsg(300, MAKELONG(NM_DBLCLK, WM_NOTIFY), &notify, nullptr));
}

/// A dialog that offers commands to extra targets first, as the dialog bases do.
class CChainedDlg : public CSampleDlg
{
public:
    // Not owned: a target has to stay alive for as long as commands can reach the dialog.
    std::vector<CCmdTarget*> m_targets;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pInfo) override
    {
        for (CCmdTarget* t : m_targets)
        {
            // The first target that handles the command ends the routing. Passing pInfo along lets
            // handler queries see the extra targets too.
            if (t->OnCmdMsg(nID, nCode, pExtra, pInfo))
                return TRUE;
        }
        return CSampleDlg::OnCmdMsg(nID, nCode, pExtra, pInfo);
    }
};

class CUnitsTarget : public CCmdTarget
{
public:
    int m_calls = 0;

protected:
    void OnUnits() { ++m_calls; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CUnitsTarget, CCmdTarget)
ON_COMMAND(ID_UNITS, OnUnits)
END_MESSAGE_MAP()

TEST(CCmdTargetTest, ExtraTargetSeesTheCommandBeforeTheDialogsMap)
{
    // The template and the host are set up before Create, which names the template only by its ID.
    RegisterSampleTemplate();
    CHeadlessHost host;
    host.Install();
    CChainedDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
    CHeadlessHost::Click(dlg, ID_UNITS);
    EXPECT_EQ(dlg.m_unitsCalls, 1) << "without extra targets the dialog's map runs";
    CUnitsTarget extra;
    dlg.m_targets.push_back(&extra);
    CHeadlessHost::Click(dlg, ID_UNITS);
    EXPECT_EQ(extra.m_calls, 1);
    // Still 1 from the first click, so the extra target kept the second one from the dialog.
    EXPECT_EQ(dlg.m_unitsCalls, 1);
    // Commands the extra target does not know still reach the dialog.
    CHeadlessHost::Click(dlg, IDCANCEL);
    EXPECT_FALSE(dlg.IsWindowVisible());
    // Destroys the window while extra is still alive. Being declared after dlg, extra is
    // destructed first, with its address still in m_targets.
    dlg.DestroyWindow();
}
} // namespace
