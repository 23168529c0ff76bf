// Tests of the main frame on the headless host: what it makes and docks, its look, its own
// commands and their states, the update pass, the solver message apart from the command of the
// same number, the copy notice, the layout record, and its menu and accelerator data.
#include "app/frame/CMainFrameWnd.h"

#include "tests/app/THeadlessAppTest.h"

#include "app/frame/CFrameToolBarSet.h"
#include "app/frame/CParametersBar.h"
#include "app/frame/IMainFrameHost.h"
#include "app/frame/MainMenu.h"
#include "app/frame/CProjPanelView.h"

#include "views/model2d/C2DDrawList.h"
#include "views/model2d/C2DView.h"

#include "document/CSorvikDoc.h"
#include "exchange/model/dialog/CStlImportWnd.h"

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/UpdateHints.h"

#include "foundation/CommandIds.h"

#include "platform/CStringTable.h"
#include "platform/window/CDialog.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CHeadlessPeer.h"
#include "platform/window/RegisteredMessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <set>
#include <stdexcept>
#include <tuple>

namespace
{

// Runs the main frame without a real window system and checks what it asks of its surroundings.
// Make puts a frame on a headless peer and gives it a fake host that records toolbars, docking,
// looks and placements; the test application records solver endings and pretends a solver runs.
// Commands go through the application's route, messages straight to the frame, and dialogs are
// answered by handlers set up before the command that opens them. Frames are released before their
// peers, and both before the application fixture ends. Plain tests at several points check the
// docking, look, message, menu and accelerator data without a frame.
class CNullStatusPeer : public IStatusLinePeer
{
public:
    void SetPaneWidths(const std::vector<int>&) override {}
    void SetPaneText(int, const CString&) override {}
    void RefreshPane(int) override {}
};

// Records what the frame asks of its window.
class CFakeFrameHost : public IMainFrameHost
{
public:
    // Creating a pane also marks it visible, so a later hide can be seen. The peer returned is a
    // member and stays owned by this host.
    IStatusLinePeer* CreateStatusBar() override
    {
        m_shown.insert(CStatusLine::kBarId);
        return &m_status;
    }
    bool CreateToolBar(const TToolBarRow& row) override
    {
        // Recorded before the result is decided, so a refused toolbar still counts as an attempt.
        m_toolBars.push_back(row.id);
        m_shown.insert(row.id);
        // With the initial 0 in m_failToolBar no toolbar of the frame is refused.
        return row.id != m_failToolBar;
    }
    bool CreateParametersBarSlot(UINT id, CSize minSize) override
    {
        m_slotId = id;
        m_slotMinSize = minSize;
        m_shown.insert(id);
        return true;
    }
    void DockPanes(std::span<const TPaneDock> docking) override
    {
        // Copied, because a span does not own its elements and the tests compare them after the
        // call.
        m_docking.assign(docking.begin(), docking.end());
    }
    bool IsPaneVisible(UINT id) const override { return m_shown.count(id) != 0; }
    void ShowPane(UINT id, bool show) override
    {
        if (show)
            m_shown.insert(id);
        else
            m_shown.erase(id);
    }
    void ApplyLook(const TAppLook& look) override { m_looks.push_back(look); }
    int GetFrameWidth() const override { return 1000; }
    WINDOWPLACEMENT GetPlacement() const override { return m_placement; }
    void SetPlacement(const WINDOWPLACEMENT& placement) override
    {
        // Kept as well as counted, so GetPlacement returns what the frame set last.
        m_placement = placement;
        ++m_placed;
    }
    // Only counts; the stored placement does not change, so maximising and placing can be told
    // apart.
    void ShowMaximised() override { ++m_maximised; }
    // Only counts. Nothing is closed, and the frame stays usable after the command.
    void RequestClose() override { ++m_closeRequests; }

    CNullStatusPeer m_status;
    std::vector<UINT> m_toolBars;
    UINT m_failToolBar = 0;
    UINT m_slotId = 0;
    CSize m_slotMinSize;
    std::vector<TPaneDock> m_docking;
    std::set<UINT> m_shown;
    std::vector<TAppLook> m_looks;
    WINDOWPLACEMENT m_placement;
    int m_placed = 0;
    int m_maximised = 0;
    int m_closeRequests = 0;
};

class CRecordingApp : public CAppObj
{
public:
    using CAppObj::CAppObj;
    // Does not call the base class, so a solver ending has no effect beyond the recorded pair.
    void OnSolverEnded(WPARAM wParam, LPARAM lParam) override
    {
        m_ended.emplace_back(wParam, lParam);
    }
    // Lets a test switch the solver on and off without starting one.
    BOOL IsSolverRunning() const override { return m_bSolverRunning; }
    int RequestSolverStop() override { return 1; }
    CString GetHelpFolder() const override
    {
        // Tests that set no folder get the application's own help folder.
        return m_helpFolder.empty() ? CAppObj::GetHelpFolder() : CString(m_helpFolder.string());
    }
    std::filesystem::path m_helpFolder;
    std::vector<std::pair<WPARAM, LPARAM>> m_ended;
    BOOL m_bSolverRunning = FALSE;
};

// Keeps sender, hints and object of every call in order. The pointers serve for comparing
// identity, and a recorder must be taken off its source before it goes out of scope.
class CUpdateRecorder : public IUpdateListener
{
public:
    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override
    {
        m_calls.emplace_back(sender, hints, object);
    }
    std::vector<std::tuple<const void*, std::uint64_t, CObject*>> m_calls;
};

class CMainFrameWndTest : public THeadlessAppTest<CRecordingApp>
{
protected:
    CMainFrameWndTest() : THeadlessAppTest("main-frame") {}
    void TearDown() override
    {
        // The order matters: frames are released and destroyed while the peers whose handles they
        // were created on still exist, and the application they refer to goes last, with the base
        // fixture.
        for (auto& frame : m_frames)
            frame->ReleaseFrame();
        m_frames.clear();
        m_peers.clear();
        THeadlessAppTest::TearDown();
    }
    // Returns a frame that the fixture owns. The frames sit behind pointers, so the reference
    // stays good when a second call makes the vector grow.
    CMainFrameWnd& Make(CFakeFrameHost& host, BOOL second = FALSE)
    {
        m_peers.push_back(
            std::make_unique<CHeadlessPeer>(m_host, EWndKind::Custom, 0, WS_VISIBLE, nullptr));
        m_frames.push_back(std::make_unique<CMainFrameWnd>(*m_app, second));
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(m_frames.back()->CreateFrame(m_peers.back()->GetHandle(), host));
        return *m_frames.back();
    }
    // Sends a command the way a menu or key would, through the application's route, which leads to
    // the main frame and not to a second window. The result tells whether someone handled it.
    BOOL Route(UINT id)
    {
        return m_app->GetCommandRoute().OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
    }
    CProbeCmdUI Probe(UINT id) { return ProbeCommand(m_app->GetCommandRoute(), id); }

    std::vector<std::unique_ptr<CHeadlessPeer>> m_peers;
    std::vector<std::unique_ptr<CMainFrameWnd>> m_frames;
};

TEST_F(CMainFrameWndTest, CreationMakesTheRowsAndTheSlotAndDocksThem)
{
    CFakeFrameHost host;
    CMainFrameWnd& frame = Make(host);
    // The order of creation, which differs from the docking order; the painting toolbar is found
    // at index 1.
    const std::vector<UINT> ids = {59392, 59429, 59428, 59427, 59424,
                                   59426, 59425, 59431, 59430, 59432};
    EXPECT_EQ(host.m_toolBars, ids);
    EXPECT_EQ(frame.GetPaintingToolBarIndex(), 1);
    EXPECT_EQ(host.m_slotId, 216u);
    EXPECT_EQ(host.m_slotMinSize, CSize(90, 400));
    EXPECT_EQ(host.m_docking, MakeMainFrameDocking(true));
    ASSERT_NE(frame.GetParametersBarWnd(), nullptr);
    // Without any call to SetParametersBar, the frame already uses its own bar window as the
    // target of updates.
    EXPECT_EQ(frame.GetParametersBar(), frame.GetParametersBarWnd()) << "in the update pass";
    EXPECT_EQ(frame.GetParametersBarWnd()->GetWindowText(), "Control Bar");
    EXPECT_EQ(m_app->m_pMainWnd, &frame);
    EXPECT_EQ(m_app->GetCommandRoute().GetFrame(), &frame);
    ASSERT_TRUE(frame.GetMultiPanelWnd().GetSafeHwnd());
    EXPECT_EQ(frame.GetMultiPanelWnd().GetDlgCtrlID(), 59648);
    // A new frame starts with panel 3 as the active one.
    EXPECT_EQ(frame.GetActiveProjView(), frame.GetMultiPanelWnd().GetPanelView(3));

    // The second window: client and status line only; it never takes the main window's road.
    CFakeFrameHost secondHost;
    CMainFrameWnd& second = Make(secondHost, TRUE);
    EXPECT_TRUE(secondHost.m_toolBars.empty());
    EXPECT_EQ(secondHost.m_slotId, 0u);
    EXPECT_EQ(second.GetParametersBarWnd(), nullptr);
    // Creating a second window must leave both the application's main window and its command route
    // with the first.
    EXPECT_EQ(m_app->m_pMainWnd, &frame);
    EXPECT_EQ(m_app->GetCommandRoute().GetFrame(), &frame);
    // Registered by hand so that the close has a pointer to clear. No message box answer is needed
    // here, as closing the second window succeeds at once.
    m_app->SetSecondWindow(&second);
    EXPECT_TRUE(second.OnCloseRequest());
    EXPECT_EQ(m_app->GetSecondWindow(), nullptr);
}

TEST_F(CMainFrameWndTest, ClosingAsksTheSolverThenAboutUnsavedChanges)
{
    CFakeFrameHost host;
    CMainFrameWnd& frame = Make(host);
    CSorvikDoc* doc = m_app->GetCurrentDocument();
    ASSERT_NE(doc, nullptr);
    // Save As is cancelled: an untitled project's Yes saves nothing.
    m_host.OnFileDialog([](CFileDialogRequest&) { return false; });
    const CString question = "Save changes to " + doc->GetTitle() + "?";
    const CString solver = "The Solver will stop if you close Sorvik";
    // Each row pairs the queued answers with the exact boxes expected, in order. A box too many or
    // too few fails the comparison even if the window closes as it should.
    const struct
    {
        const char* what;
        bool solverRuns;
        std::vector<int> answers;
        std::vector<CString> boxes;
        bool closes;
    } cases[] = {
        {"cancel keeps the window", false, {IDCANCEL}, {question}, false},
        {"no closes", false, {IDNO}, {question}, true},
        {"a save that did not happen keeps the window", false, {IDYES}, {question}, false},
        {"the solver first", true, {IDOK, IDCANCEL}, {solver, question}, false},
        {"a solver kept running asks nothing more", true, {IDCANCEL}, {solver}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // All cases share one frame and one document, so flag, solver state and recorded boxes are
        // set afresh each time.
        doc->SetModifiedFlag(TRUE);
        m_app->m_bSolverRunning = c.solverRuns;
        m_host.ClearMessageBoxes();
        for (const int answer : c.answers)
            m_host.AnswerMessageBox(answer);
        EXPECT_EQ(frame.OnCloseRequest() != FALSE, c.closes);
        std::vector<CString> boxes;
        for (const auto& box : m_host.GetMessageBoxes())
            boxes.push_back(box.text);
        EXPECT_EQ(boxes, c.boxes);
        // The flag follows the latest request: the second case leaves it set, and the third, where
        // the save is cancelled, must find it cleared again.
        EXPECT_EQ(frame.IsClosing() != FALSE, c.closes);
        EXPECT_TRUE(doc->IsModified()) << "the changes are the document's until it goes";
    }
    // An unchanged project closes without a question.
    doc->SetModifiedFlag(FALSE);
    m_app->m_bSolverRunning = FALSE;
    m_host.ClearMessageBoxes();
    EXPECT_TRUE(frame.OnCloseRequest());
    EXPECT_TRUE(m_host.GetMessageBoxes().empty());
}

TEST_F(CMainFrameWndTest, AFailingToolbarFailsTheCreation)
{
    CFakeFrameHost host;
    // The fifth toolbar in creation order. Five recorded attempts therefore show that creation
    // stopped at the failure and did not go on to the remaining five.
    host.m_failToolBar = 59424;
    CHeadlessPeer peer(m_host, EWndKind::Custom, 0, WS_VISIBLE, nullptr);
    CMainFrameWnd frame(*m_app);
    EXPECT_FALSE(frame.CreateFrame(peer.GetHandle(), host));
    EXPECT_EQ(host.m_toolBars.size(), 5u);
    // This frame is a local the fixture does not know, so TearDown would not release it.
    frame.ReleaseFrame();
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
}

TEST(MainFrameDockingTest, RowsAsTheFrameLaysThemOut)
{
    using S = EDockSide;
    // Pane, side, row on that side, and place within the row. View, Edit and Align, for example,
    // share the third row at the top in places 0, 1 and 2.
    const std::vector<TPaneDock> expected = {
        {kMenuBarId, S::Top, 0, 0},
        {kToolBarMainId, S::Top, 1, 0},
        {kToolBarPaintingId, S::Top, 1, 1},
        {kToolBarViewId, S::Top, 2, 0},
        {kToolBarEditId, S::Top, 2, 1},
        {kToolBarAlignId, S::Top, 2, 2},
        {kToolBarDataCentreId, S::Bottom, 0, 0},
        {kToolBarComponentsId, S::Bottom, 0, 1},
        {kToolBarParametricId, S::Bottom, 0, 2},
        {kToolBarConstructorsId, S::Bottom, 0, 3},
        {kToolBarPcbId, S::Bottom, 0, 4},
        {kParametersBarId, S::Right, 0, 0},
    };
    EXPECT_EQ(MakeMainFrameDocking(true), expected);
    // The argument is worth one entry: 12 with true, 11 with false.
    EXPECT_EQ(MakeMainFrameDocking(false).size(), expected.size() - 1);
}

TEST(MainFrameDockingTest, LooksChooseTheirFamilyStyleAndDocking)
{
    struct TCase
    {
        UINT id;
        ELookFamily family;
        int style;
        bool smart;
    };
    // Styles do not follow the order of the ids: 33061 gives 3 and 33062 gives 2. Ids without a
    // look of their own, such as 40000, fall back to Office 2007 with style 0. Smart docking is
    // off for the first three looks only.
    const TCase cases[] = {
        {33053, ELookFamily::Basic, 0, false},
        {33054, ELookFamily::OfficeXP, 0, false},
        {33055, ELookFamily::WindowsXP, 0, false},
        {33056, ELookFamily::Office2003, 0, true},
        {33057, ELookFamily::VisualStudio2005, 0, true},
        {33058, ELookFamily::VisualStudio2008, 0, true},
        {33059, ELookFamily::Office2007, 0, true},
        {33060, ELookFamily::Office2007, 1, true},
        {33061, ELookFamily::Office2007, 3, true},
        {33062, ELookFamily::Office2007, 2, true},
        {33063, ELookFamily::Windows7, 0, true},
        {33052, ELookFamily::Office2007, 0, true},
        {40000, ELookFamily::Office2007, 0, true},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.id);
        const TAppLook look = DescribeLook(c.id);
        EXPECT_EQ(look.family, c.family);
        EXPECT_EQ(look.style, c.style);
        EXPECT_EQ(look.smartDocking, c.smart);
    }
}

TEST_F(CMainFrameWndTest, TheLookIsAppliedStoredAndChecked)
{
    CFakeFrameHost host;
    CMainFrameWnd& frame = Make(host);
    // A fresh profile: the first look, applied at creation.
    ASSERT_EQ(host.m_looks.size(), 1u);
    EXPECT_EQ(host.m_looks[0].id, 33053u);

    // One command has to do four things: change the frame's look, pass it to the host, store it in
    // the profile and count the use. The check mark then moves from 33053 to 33060.
    EXPECT_TRUE(Route(33060));
    EXPECT_EQ(frame.GetApplicationLook(), 33060u);
    EXPECT_EQ(host.m_looks.back().style, 1);
    EXPECT_EQ(m_app->GetProfileInt("Workspace", "ApplicationLook", 0), 33060);
    EXPECT_EQ(m_app->GetProfile().GetCommandCount(33060), 1);
    EXPECT_EQ(Probe(33060).m_check, 1);
    EXPECT_EQ(Probe(33053).m_check, 0);

    // The next frame starts with the stored look.
    CMainFrameWnd next(*m_app);
    EXPECT_EQ(next.GetApplicationLook(), 33060u);
}

TEST_F(CMainFrameWndTest, FrameCommandsChangeWhatTheirStatesShow)
{
    CFakeFrameHost host;
    CMainFrameWnd& frame = Make(host);
    CMultiPanelWnd& client = frame.GetMultiPanelWnd();

    EXPECT_EQ(Probe(ID_VIEW_CONTROLBAR).m_check, 1);
    // The check mark must follow the pane's visibility in the host, so both are compared after the
    // toggle.
    EXPECT_TRUE(Route(ID_VIEW_CONTROLBAR));
    EXPECT_FALSE(host.IsPaneVisible(kParametersBarId));
    EXPECT_EQ(Probe(ID_VIEW_CONTROLBAR).m_check, 0);

    EXPECT_TRUE(Route(ID_VIEW_STATUSBAR));
    EXPECT_FALSE(host.IsPaneVisible(CStatusLine::kBarId));
    EXPECT_EQ(Probe(ID_VIEW_STATUSBAR).m_check, 0);

    EXPECT_EQ(Probe(ID_VIEW_MAXIMIZE).m_check, 0);
    EXPECT_TRUE(Route(ID_VIEW_MAXIMIZE));
    EXPECT_TRUE(client.IsMaximised());
    EXPECT_EQ(Probe(ID_VIEW_MAXIMIZE).m_check, 1);

    // Read first and compared as a flip, so the test does not depend on which state the layout
    // starts with.
    const int shown = m_app->GetMainFrameLayout().m_bObjectsManagerShown;
    EXPECT_TRUE(Route(ID_VIEW_OBJECTSMANAGER));
    EXPECT_EQ(m_app->GetMainFrameLayout().m_bObjectsManagerShown, shown ? 0 : 1);
    EXPECT_EQ(Probe(ID_VIEW_OBJECTSMANAGER).m_check, shown ? 0 : 1);

    // Rulers flip the profile's flag and tell every listener with hint 1.
    CUpdateRecorder listener;
    m_app->AddUpdateListener(&listener);
    const int rulers = m_app->GetProfile().m_misc.bShowRulers;
    EXPECT_TRUE(Route(ID_VIEW_RULERS));
    EXPECT_EQ(m_app->GetProfile().m_misc.bShowRulers, rulers ? 0 : 1);
    ASSERT_FALSE(listener.m_calls.empty());
    // Only the last call is examined; the command may send other updates before it.
    EXPECT_EQ(std::get<1>(listener.m_calls.back()), 1u);
    // The listener is a local, so it must be taken off before the test returns and the application
    // closes down.
    m_app->RemoveUpdateListener(&listener);

    // The view-caption commands give the active panel its type, uncounted.
    client.ActivatePanel(0);
    EXPECT_TRUE(Route(32892));
    EXPECT_EQ(client.GetPanelType(0), kPanelPerspective);
    EXPECT_TRUE(Route(32894));
    EXPECT_EQ(client.GetPanelType(0), 5);
    EXPECT_EQ(m_app->GetProfile().GetCommandCount(32894), 0);

    // Without a project view there is nothing to step back to.
    EXPECT_FALSE(Probe(ID_VIEWSHORTCUTS_VIEWUNDO).m_enabled);
    EXPECT_TRUE(Probe(32935).m_enabled);

    // The second window ignores View/Control Bar.
    CFakeFrameHost secondHost;
    CMainFrameWnd& second = Make(secondHost, TRUE);
    // Sent to the second frame directly, since the application's route leads to the first. It
    // counts as handled, yet the pane, never made for this window, must not appear.
    EXPECT_TRUE(second.OnCmdMsg(ID_VIEW_CONTROLBAR, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(secondHost.IsPaneVisible(kParametersBarId));
}

TEST_F(CMainFrameWndTest, ThePanelsAndToolbarsDialogsOpenFromTheirCommands)
{
    CFakeFrameHost host;
    CMainFrameWnd& frame = Make(host);
    CMultiPanelWnd& client = frame.GetMultiPanelWnd();
    EXPECT_TRUE(Probe(ID_CONFIGURE_PANELS).m_enabled);
    EXPECT_TRUE(Probe(ID_VIEW_TOOLBARS).m_enabled);

    // Configure Panels: a two-panel layout and a new type for panel 1, applied on OK.
    m_host.OnModal(
        [](CDialog& dlg)
        {
            EXPECT_EQ(dlg.GetTemplateId(), 184u);
            EXPECT_TRUE(CHeadlessHost::ClickItem(dlg, 10048, 3));
            EXPECT_TRUE(CHeadlessHost::Select(dlg, 10052, kPanelTop));
            EXPECT_TRUE(CHeadlessHost::Click(dlg, IDOK));
        });
    // Taken as a difference, so uses counted earlier do not matter.
    const int before = m_app->GetProfile().GetCommandCount(ID_CONFIGURE_PANELS);
    EXPECT_TRUE(Route(ID_CONFIGURE_PANELS));
    EXPECT_EQ(client.GetLayoutId(), 3);
    EXPECT_EQ(client.GetPanelType(1), kPanelTop);
    EXPECT_EQ(m_app->GetProfile().GetCommandCount(ID_CONFIGURE_PANELS), before + 1);

    // Toolbars: one row per toolbar of the frame; clearing the third hides its pane.
    const UINT third = GetToolBarTable()[2].id;
    ASSERT_TRUE(host.IsPaneVisible(third));
    m_host.OnModal(
        [](CDialog& dlg)
        {
            EXPECT_EQ(dlg.GetTemplateId(), 263u);
            EXPECT_EQ(dlg.GetDlgItemText(10618), "Main");
            // Ten toolbars fill the ids 10618 to 10627, so 10628 must not exist.
            EXPECT_NE(dlg.GetDlgItem(10618 + 9), nullptr);
            EXPECT_EQ(dlg.GetDlgItem(10618 + 10), nullptr);
            EXPECT_TRUE(CHeadlessHost::Click(dlg, 10620));
            EXPECT_TRUE(CHeadlessHost::Click(dlg, IDOK));
        });
    EXPECT_TRUE(Route(ID_VIEW_TOOLBARS));
    EXPECT_FALSE(host.IsPaneVisible(third));

    // The second window has no toolbars to set.
    CFakeFrameHost secondHost;
    // Probed on the frame itself, as the application's route would answer for the first window.
    Make(secondHost, TRUE);
    EXPECT_FALSE(ProbeCommand(*m_frames.back(), ID_VIEW_TOOLBARS).m_enabled);
}

TEST_F(CMainFrameWndTest, TheToolbarDialogsSeeAndChangeTheFramesToolbarButtons)
{
    CFakeFrameHost host;
    CMainFrameWnd& frame = Make(host);
    CToolBars& toolBars = frame.GetToolBars();
    CToolBarBase* main = toolBars.GetMainToolBar();
    ASSERT_NE(main, nullptr);
    // Maps the toolbar object to its index in the set; a negative result means it was not found.
    const int bar = CFrameToolBarSet::FindBar(*main);
    ASSERT_GE(bar, 0);
    CFrameToolBarSet set(host, &toolBars);

    // The set lists the toolbar's own buttons.
    ASSERT_EQ(set.GetButtonCount(bar), main->GetButtonCount());
    ASSERT_GT(set.GetButtonCount(bar), 0);
    // Skips leading separators, since the comparison below needs an entry that has a command.
    int first = 0;
    while (set.GetButton(bar, first).separator)
        ++first;
    const TToolBarButtonInfo button = set.GetButton(bar, first);
    EXPECT_EQ(button.command, main->GetButtonCommand(first));
    EXPECT_TRUE(button.visible);

    // Hiding a button hides it on the toolbar; a reset brings it back.
    set.SetButtonVisible(bar, first, false);
    EXPECT_FALSE(main->IsVisibleButton(first));
    set.ResetToolBar(bar);
    EXPECT_TRUE(main->IsVisibleButton(first));

    // A toolbar's configure request opens the configuration dialog on that toolbar.
    ASSERT_TRUE(toolBars.CanConfigure());
    // Without this flag the test would also pass if Configure opened no dialog, because the
    // handler's own checks would never run.
    bool opened = false;
    m_host.OnModal(
        [&](CDialog& dlg)
        {
            opened = true;
            EXPECT_TRUE(CHeadlessHost::Click(dlg, IDCANCEL));
        });
    toolBars.Configure(*main);
    EXPECT_TRUE(opened);
}

TEST_F(CMainFrameWndTest, UpdatesGoToTheParametersBarThenTheClient)
{
    CFakeFrameHost host;
    CMainFrameWnd& frame = Make(host);
    CUpdateRecorder bar;
    // Takes the place of the frame's own bar, so the update lands in the recorder with sender,
    // hints and object unchanged.
    frame.SetParametersBar(&bar);
    CObject* object = m_app->GetCurrentDocument()->GetShownRoot();
    m_app->BroadcastUpdate(&frame, 0x1C00, object);
    // Exactly one call: the frame must not pass the same broadcast to the bar twice.
    ASSERT_EQ(bar.m_calls.size(), 1u);
    EXPECT_EQ(bar.m_calls[0],
              std::make_tuple(static_cast<const void*>(&frame), std::uint64_t{0x1C00}, object));
    // The recorder dies with the test body, but the frame lives until TearDown, so it must not
    // keep the pointer.
    frame.SetParametersBar(nullptr);
}

TEST_F(CMainFrameWndTest, TheSolverMessageIsNotTheCommandOfTheSameNumber)
{
    CFakeFrameHost host;
    CMainFrameWnd& frame = Make(host);
    // Both parameters must reach the application unchanged, and the message answers 0.
    EXPECT_EQ(frame.SendMessage(WM_SOLVER_ENDED, 7, 9), 0);
    ASSERT_EQ(m_app->m_ended.size(), 1u);
    EXPECT_EQ(m_app->m_ended[0], std::make_pair(WPARAM{7}, LPARAM{9}));
    // The message neither runs nor counts Start Mardune; the command does not end a run.
    EXPECT_EQ(m_app->GetProfile().GetCommandCount(ID_TOOLS_MARDUNE), 0);
    // The result is left unchecked, because only the count matters here: it rises to 1 while the
    // list of ended runs keeps its single entry.
    Route(ID_TOOLS_MARDUNE);
    EXPECT_EQ(m_app->GetProfile().GetCommandCount(ID_TOOLS_MARDUNE), 1);
    EXPECT_EQ(m_app->m_ended.size(), 1u);
}

TEST_F(CMainFrameWndTest, TheCopyNoticeMakesTheDocumentForgetItsLastCopiedObject)
{
    CFakeFrameHost host;
    CMainFrameWnd& frame = Make(host);
    CSorvikDoc* document = m_app->GetCurrentDocument();
    ASSERT_NE(document, nullptr);
    // A block of the model is copied, so the document remembers it.
    auto* block = new CCompObj;
    block->SetName("Block");
    document->GetPackageRoot()->GetInterior()->AddChild(block);
    // Copy works on the current object, so the selection has to succeed first.
    ASSERT_EQ(document->SetCurrentObject(block, true, true, true), 1);
    ASSERT_TRUE(Route(ID_EDIT_COPY));
    // Makes sure there is something to forget; otherwise the null check at the end would prove
    // nothing.
    ASSERT_EQ(document->GetClipboard().GetLastCopiedObject(), block);
    // The message has no fixed number. Whoever registers the same name gets the same number, and
    // the frame must recognise it.
    EXPECT_EQ(frame.SendMessage(RegisterWindowMessage("copy_sorvik_obj")), 0);
    EXPECT_EQ(document->GetClipboard().GetLastCopiedObject(), nullptr);
}

TEST(RegisteredMessagesTest, ANameKeepsItsNumber)
{
    const UINT a = RegisterWindowMessage("SORVIK_TEST_A");
    const UINT b = RegisterWindowMessage("SORVIK_TEST_B");
    EXPECT_GE(a, kFirstRegisteredMessage);
    EXPECT_NE(a, b);
    // Names are compared without regard to case, so the lower-case spelling gives the number of
    // the first registration.
    EXPECT_EQ(RegisterWindowMessage("sorvik_test_a"), a);
    // An empty or null name registers nothing and gives 0, which is no valid message number.
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
    EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);
}

TEST_F(CMainFrameWndTest, TheLayoutRecordGoesOutAndComesBack)
{
    CFakeFrameHost host;
    CMainFrameWnd& frame = Make(host);
    CMainFrameLayout& layout = m_app->GetMainFrameLayout();

    // No stored placement: maximised.
    layout.m_framePlacement = WINDOWPLACEMENT();
    layout.m_bControlBar = 0;
    frame.ActivateFrame(SW_SHOW);
    EXPECT_EQ(host.m_maximised, 1);
    EXPECT_FALSE(host.IsPaneVisible(kParametersBarId));
    // -1 shows without restoring.
    frame.ActivateFrame(-1);
    EXPECT_EQ(host.m_maximised, 1);

    // The length makes the placement valid. With it the same frame later restores a position
    // instead of maximising.
    host.m_placement.length = 44;
    host.m_placement.rcNormalPosition = {10, 20, 810, 620};
    // The flag in the layout is still 0 from above, so the 1 expected after StoreLayout can only
    // come from the pane's visibility.
    host.ShowPane(kParametersBarId, true);
    frame.GetMultiPanelWnd().SetLayout(2, FALSE);
    frame.StoreLayout();
    EXPECT_EQ(layout.m_framePlacement.rcNormalPosition.right, 810);
    EXPECT_EQ(layout.m_bControlBar, 1);
    EXPECT_EQ(layout.m_nLayoutId, 2);

    // The record is valid now: the host is given a placement once, and the count of maximised
    // calls stays at 1.
    frame.RestoreLayout();
    EXPECT_EQ(host.m_placed, 1);
    EXPECT_EQ(host.m_maximised, 1);
}

// The import window opens where the stored layout placed it, on the file last imported, and
// where it was left goes back into the layout when the frame stores its own.
TEST_F(CMainFrameWndTest, TheImportWindowKeepsItsPlaceInTheLayout)
{
    CFakeFrameHost host;
    CMainFrameWnd& frame = Make(host);
    CMainFrameLayout& layout = m_app->GetMainFrameLayout();
    layout.m_importWindowPlacement = WINDOWPLACEMENT();
    // Marks the placement as valid; a record of length 0 would not be used.
    layout.m_importWindowPlacement.length = kWindowPlacementLength;
    layout.m_importWindowPlacement.rcNormalPosition = {30, 40, 730, 540};
    m_app->GetProfile().m_strLastStlImportFile = "/models/last.stl";

    // TRUE opens the window in STL mode; the help test passes FALSE to get STEP mode.
    frame.ShowStlImportWnd(m_app->GetCurrentDocument(), TRUE);
    CStlImportWnd* window = frame.GetStlImportWnd();
    ASSERT_TRUE(window && window->GetSafeHwnd());
    CRect shown;
    window->GetWindowRect(&shown);
    EXPECT_EQ(shown, CRect(30, 40, 730, 540));

    // A rectangle different from the stored one in every edge, so stale values cannot pass the
    // check below.
    window->MoveWindow(CRect(100, 50, 700, 500));
    // The layout is stored while the window is still open, so its position is read from the live
    // window.
    frame.StoreLayout();
    const WINDOWPLACEMENT& stored = layout.m_importWindowPlacement;
    EXPECT_TRUE(CMainFrameLayout::IsValid(stored));
    EXPECT_EQ(stored.rcNormalPosition, (WINDOWPLACEMENT::TRect{100, 50, 700, 500}));
    // Closing without an import must leave the remembered file name as it was.
    window->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_EQ(m_app->GetProfile().m_strLastStlImportFile, "/models/last.stl");
}

// F1 shows the topic of where the user is: the import window's, its STEP topic in STEP mode,
// the contents elsewhere; a missing topic falls back to the contents, missing help to the
// message. The help is a folder of pages beside the program, one a topic.
TEST_F(CMainFrameWndTest, HelpShowsTheTopicOfWhereTheUserIs)
{
    CFakeFrameHost host;
    CMainFrameWnd& frame = Make(host);
    const std::filesystem::path help = m_folder / "help";
    m_app->m_helpFolder = help;
    std::filesystem::create_directories(help);
    // The contents and one page for each of the two import modes; the last two cases take pages
    // away again.
    for (const char* page : {"index.html", "131686.html", "131691.html"})
        std::ofstream(help / page) << "<html></html>";
    const CString missingTopic = LoadResStringOr(1226, "");
    // An empty text would make the comparison with the message box meaningless.
    ASSERT_FALSE(missingTopic.IsEmpty());

    enum class EFocus
    {
        Frame,
        ImportStl,
        ImportStep,
    };
    struct TCase
    {
        const char* what;
        UINT command;
        EFocus focus;
        // Removals last for the rest of the loop and are not undone.
        const char* removed; // a page taken away first, or null
        const char* shown;   // the page shown, or null for the message
    };
    // The order matters. The last but one case removes the STEP topic, so the contents must step
    // in; the last removes the contents too, and with both gone only the message is left. Moving
    // either up would break the cases after it.
    const TCase cases[] = {
        {"Help Topics: the contents", ID_HELP_FINDER, EFocus::Frame, nullptr, "index.html"},
        {"F1 in the main window: the contents", ID_HELP, EFocus::Frame, nullptr, "index.html"},
        {"F1 in the STL import window", ID_HELP, EFocus::ImportStl, nullptr, "131686.html"},
        {"F1 in the STEP import window", ID_HELP, EFocus::ImportStep, nullptr, "131691.html"},
        {"Shift+F1 in the STEP import window", ID_CONTEXT_HELP, EFocus::ImportStep, nullptr,
         "131691.html"},
        {"the STEP import window's Help button", ID_TBSTL_HELP, EFocus::ImportStep, nullptr,
         "131691.html"},
        {"Help Topics with the import window open", ID_HELP_FINDER, EFocus::ImportStep, nullptr,
         "index.html"},
        {"a missing topic: the contents", ID_HELP, EFocus::ImportStep, "131691.html", "index.html"},
        {"neither topic nor contents: the message", ID_HELP, EFocus::ImportStep, "index.html",
         nullptr},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.removed)
            std::filesystem::remove(help / c.removed);
        if (c.focus == EFocus::Frame)
        {
            // Closes a window left open by an earlier case, so that focus and topic belong to the
            // main window.
            if (CStlImportWnd* window = frame.GetStlImportWnd(); window && window->GetSafeHwnd())
                window->SendMessage(WM_CLOSE, 0, 0);
            frame.SetFocus();
        }
        else
        {
            frame.ShowStlImportWnd(m_app->GetCurrentDocument(), c.focus == EFocus::ImportStl);
            CStlImportWnd* window = frame.GetStlImportWnd();
            ASSERT_TRUE(window && window->GetSafeHwnd());
            // Focus goes to a control inside the window, not to the window itself, so the topic
            // has to be found from a child.
            window->GetDlgItem(CStlImportWnd::IDC_TREE)->SetFocus();
        }
        m_host.m_shownPages.clear();
        m_host.ClearMessageBoxes();
        // This command goes to the import window as its button would send it. The answer is
        // posted, so nothing is shown until the pending messages have run.
        if (c.command == ID_TBSTL_HELP)
        {
            // The window's Help button posts F1 to the main window.
            frame.GetStlImportWnd()->SendMessage(WM_COMMAND, ID_TBSTL_HELP, 0);
            m_host.RunPending();
        }
        else
            EXPECT_TRUE(Route(c.command));
        if (c.shown)
        {
            // One page and no box: falling back to the contents must not also report the missing
            // topic.
            ASSERT_EQ(m_host.m_shownPages.size(), 1u);
            EXPECT_EQ(std::filesystem::path(m_host.m_shownPages[0].GetString()), help / c.shown);
            EXPECT_TRUE(m_host.GetMessageBoxes().empty());
        }
        else
        {
            EXPECT_TRUE(m_host.m_shownPages.empty());
            ASSERT_EQ(m_host.GetMessageBoxes().size(), 1u);
            EXPECT_EQ(m_host.GetMessageBoxes()[0].text, missingTopic);
        }
    }
}

TEST_F(CMainFrameWndTest, KeysBeforeTheAccelerators)
{
    CFakeFrameHost host;
    CMainFrameWnd& frame = Make(host);
    struct TCase
    {
        UINT key;
        bool ctrl;
        bool shift;
        BOOL taken;
    };
    // Ctrl and Shift are needed together: J without Shift and O without Ctrl are refused. Both at
    // once are not enough either, as Z shows. A refused key is left for the accelerators.
    const TCase cases[] = {
        {'O', true, true, TRUE},  {0x6F, true, true, TRUE},  {'J', true, true, TRUE},
        {0x6A, true, true, TRUE}, {'J', true, false, FALSE}, {'O', false, true, FALSE},
        {'Z', true, true, FALSE},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(frame.PreTranslateKeyDown(c.key, c.ctrl, c.shift), c.taken);
    }
}

TEST_F(CMainFrameWndTest, AViewsPopUpAndDoubleClickActOnTheDocument)
{
    CFakeFrameHost host;
    CMainFrameWnd& frame = Make(host);
    CSorvikDoc* doc = m_app->GetCurrentDocument();
    ASSERT_NE(doc, nullptr);
    CInteriorObj* interior = doc->GetPackageRoot()->GetInterior();
    ObjRefHolder<CCompObj> made = CreateComponent(PROPS_SBL, GEOM_BOX);
    CCompObj* block = made.Get();
    block->SetName("Block");
    block->SetSize(TPoint3D(0.4, 0.4, 0.4));
    block->GetTransform().SetTranslation(TPoint3D(0.3, 0.3, 0.3));
    interior->AddChild(block);
    // The block was added to the tree directly, so the document has to announce the change before
    // the views can show it.
    doc->NotifyUpdate(nullptr, kHintTreeChanged, nullptr);
    ASSERT_EQ(doc->SetCurrentObject(block, true, true, true), 1);
    // The panel holds a wrapper; the mouse messages must go to the 2D view inside it.
    auto* panel = dynamic_cast<CProjPanelView*>(frame.GetMultiPanelWnd().GetPanelView(0));
    ASSERT_NE(panel, nullptr);
    auto* view = dynamic_cast<C2DView*>(&panel->GetView());
    ASSERT_NE(view, nullptr);
    // Sends press and release at the same point, in client coordinates packed into one LPARAM.
    auto rightClick = [&](CPoint at)
    {
        const LPARAM where = MAKELPARAM(at.x, at.y);
        view->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, where);
        view->SendMessage(WM_RBUTTONUP, 0, where);
    };
    // Returns a pointer into the list it was given, or null, so the result is good only as long as
    // that list is.
    auto find = [](const std::vector<CMenuItemInfo>& items, UINT id) -> const CMenuItemInfo*
    {
        for (const CMenuItemInfo& item : items)
            if (item.id == id)
                return &item;
        return nullptr;
    };

    // The pop-up shows the commands' states: nothing copied yet, so no Paste.
    std::vector<CMenuItemInfo> shown;
    // The handler's return value is the command the user picks. The items are copied out so that
    // they can be examined after the menu has closed.
    m_host.OnPopupMenu(
        [&](const std::vector<CMenuItemInfo>& items)
        {
            shown = items;
            return UINT{ID_VIEW_HIDE};
        });
    rightClick(CPoint(60, 60));
    ASSERT_FALSE(shown.empty());
    ASSERT_NE(find(shown, ID_EDIT_PASTE), nullptr);
    EXPECT_TRUE(find(shown, ID_EDIT_PASTE)->grayed);
    ASSERT_NE(find(shown, ID_VIEW_HIDE), nullptr);
    EXPECT_FALSE(find(shown, ID_VIEW_HIDE)->grayed);
    EXPECT_TRUE(block->HasFlags(NODE_HIDDEN)) << "Hide acts on the current object";
    // Shown again, because the search below has to find the block in the drawing.
    doc->SetNodeHidden(block, false);

    // A double click on the block opens its properties.
    m_host.RunPending();
    view->UpdateLayout();
    // The -1 means no hit yet and also ends both loops: as soon as x is set, neither goes on. The
    // scan tries every fourth pixel, so it does not depend on where the projection puts the block.
    CPoint on(-1, -1);
    for (int y = 30; y < 300 && on.x < 0; y += 4)
        for (int x = 30; x < 400 && on.x < 0; x += 4)
            if (view->GetDrawList().HitTest(view->GetContext(), CPoint(x, y)) == block)
                on = CPoint(x, y);
    ASSERT_GE(on.x, 0) << "the block is drawn in the view";
    // With the selection cleared, the block can become current again only through the double
    // click.
    doc->SetCurrentObject(nullptr, true, true, true);
    view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(on.x, on.y));
    m_host.RunPending();
    EXPECT_EQ(doc->GetCurrentObject(), block);
    EXPECT_TRUE(doc->IsObjectEditOpen()) << "the properties are open";
    // Closed as the user closes it: a dialog left open keeps its unit labels' listener
    // registered, and a later test's change of units would reach it.
    CDialog* properties = doc->GetEditDialog();
    ASSERT_NE(properties, nullptr);
    EXPECT_TRUE(CHeadlessHost::Click(*properties, IDCANCEL));
    m_host.RunPending();
    EXPECT_FALSE(doc->IsObjectEditOpen());

    // Delete from the pop-up removes it.
    m_host.OnPopupMenu([](const std::vector<CMenuItemInfo>&) { return UINT{ID_EDIT_DELETE}; });
    // Clicks on the point found by the scan, where the block is drawn and still the current
    // object.
    rightClick(on);
    EXPECT_EQ(interior->FindChildByName("Block"), nullptr);
}

TEST_F(CMainFrameWndTest, ExitAsksTheWindowToClose)
{
    CFakeFrameHost host;
    Make(host);
    EXPECT_TRUE(Probe(ID_APP_EXIT).m_enabled);
    EXPECT_TRUE(Route(ID_APP_EXIT));
    // The command only passes the wish to the host; whether the window may close is decided later,
    // in OnCloseRequest.
    EXPECT_EQ(host.m_closeRequests, 1);
}

TEST(MainMenuTest, TheMenuHoldsThePopUpsAndEveryCommandOnce)
{
    const std::vector<TMenuNode> menu = LoadMainMenu();
    ASSERT_EQ(menu.size(), 8u);
    const char* const titles[] = {"&File",    "&Edit",   "&View",  "&Components",
                                  "&Package", "&Solver", "&Tools", "&Help"};
    for (std::size_t i = 0; i < menu.size(); ++i)
        EXPECT_EQ(menu[i].text, titles[i]);
    const std::vector<const TMenuNode*> commands = ListMenuCommands(menu);
    std::set<UINT> ids;
    for (const TMenuNode* item : commands)
        EXPECT_TRUE(ids.insert(item->id).second) << item->id;
    // First and last command in menu order, which also shows that the list keeps that order.
    EXPECT_EQ(commands.front()->id, 57600u);
    EXPECT_EQ(commands.back()->id, 57664u);
    for (UINT id : {57616u, 33062u, 32951u, 33042u, 32879u, 33088u})
        EXPECT_EQ(ids.count(id), 1u) << id;
}

TEST(MainMenuTest, TheAcceleratorsJoinTheDocumentsKeysWithTheFramesOwn)
{
    const std::vector<TAccelerator> table = GetFrameAccelerators();
    ASSERT_EQ(table.size(), 46u);
    // Modifiers and key form one entry. Two commands on the same combination would compete for it,
    // so a second insert must not fail.
    std::set<std::pair<unsigned int, unsigned int>> keys;
    for (const TAccelerator& accel : table)
        EXPECT_TRUE(keys.insert({accel.modifiers, accel.key}).second) << accel.command;
    // The document's accelerators form the head of the table in their own order; the frame's
    // entries follow.
    const std::span<const TAccelerator> document = GetDocAccelerators();
    for (std::size_t i = 0; i < document.size(); ++i)
        EXPECT_EQ(table[i].command, document[i].command);

    struct TCase
    {
        UINT command;
        const char* text;
    };
    // Samples of how the text is built: several modifiers, a keypad key, named keys and a plain
    // letter without any modifier.
    const TCase cases[] = {
        {57634, "Ctrl+C"},        {57643, "Ctrl+Z"}, {32786, "Ctrl+Num +"}, {32788, "Del"},
        {57681, "Ctrl+Shift+F6"}, {32899, "Alt+Z"},  {32904, "B"},          {32942, "Alt+Left"},
        {57669, "Shift+F1"},      {32915, "F10"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.command);
        const TAccelerator* accel = FindAccelerator(table, c.command);
        ASSERT_NE(accel, nullptr);
        EXPECT_EQ(AcceleratorText(*accel), c.text);
    }
    // A command without a key gives null, which a caller has to expect.
    EXPECT_EQ(FindAccelerator(table, 32833), nullptr);
}
} // namespace
