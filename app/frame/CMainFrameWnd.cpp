// The main frame's creation, layout record, commands, update pass and messages.
#include "app/frame/CMainFrameWnd.h"

#include "app/frame/CConfigurePanelsDlg.h"
#include "app/frame/CConfirmationDlg.h"
#include "app/frame/CFrameCommandStages.h"
#include "app/frame/CFrameToolBarSet.h"
#include "app/frame/CMainFrameLayout.h"
#include "app/frame/CObjectsManagerFrame.h"
#include "app/frame/CParametersBar.h"
#include "app/frame/CProjPanelView.h"
#include "app/frame/CSplashWnd.h"
#include "app/frame/CToolbarConfigDlg.h"
#include "app/frame/CToolbarsDlg.h"
#include "app/frame/IFrameApp.h"
#include "app/frame/IMainFrameHost.h"
#include "app/frame/MainMenu.h"
#include "app/frame/TMiscSettings.h"

#include "common/FrameTexts.h"

#include "views/base/CProjView.h"

#include "document/CSorvikDoc.h"

#include "exchange/model/CTarrowConverter.h"
#include "exchange/model/dialog/CStlImportWnd.h"

#include "solver/CMonitorWnd.h"
#include "solver/run/CMonitorData.h"

#include "foundation/CommandIds.h"
#include "foundation/UpdateHints.h"

#include "platform/window/CWaitCursor.h"
#include "platform/window/CWinApp.h"
#include "platform/window/IWindowHost.h"
#include "platform/window/RegisteredMessages.h"

#include <filesystem>
#include <string>

namespace
{
// The text shown when the help file lacks a topic.
constexpr UINT kHelpTopicMissingText = 1226;

// Letter keys the frame looks at before the accelerators; the number pad's are MainMenu's.
constexpr UINT kKeyJ = 'J';
constexpr UINT kKeyO = 'O';

/// The panel type each view-caption command gives the active panel, from 32887 up.
int PanelTypeOfCommand(UINT id)
{
    // The numbers do not follow the order of the commands: right is 5 and left is 4. A command
    // without a panel type gives -1, which OnPanelType takes as "change nothing", so the id ranges
    // in the message map may cover other ids.
    switch (id)
    {
    case ID_VIEW_CAPTION_FRONT:
        return 0; // front
    case ID_VIEW_CAPTION_REAR:
        return 1; // rear
    case ID_VIEW_CAPTION_TOP:
        return 2; // top
    case ID_VIEW_CAPTION_BOTTOM:
        return 3; // bottom
    case ID_VIEW_CAPTION_RIGHT:
        return 5; // right
    case ID_VIEW_CAPTION_LEFT:
        return 4; // left
    case ID_VIEW_CAPTION_PERSPECTIVE:
        return 6; // perspective
    default:
        return -1;
    }
}
} // namespace

// The panel-type commands arrive through two ranges that share OnPanelType, which tells them apart
// by id. Help Topics is written as a range of one id because OnHelp needs the id as its argument,
// which a plain ON_COMMAND handler does not get.
BEGIN_MESSAGE_MAP(CMainFrameWnd, CWnd)
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_SOLVER_ENDED, OnSolverEnded)
    ON_MESSAGE(CMainFrameWnd::GetCopyNoticeMessage(), OnCopyNotice)
    ON_COMMAND(ID_CONFIGURE_PANELS, OnConfigurePanels)
    ON_UPDATE_COMMAND_UI(ID_CONFIGURE_PANELS, OnUpdateConfigurePanels)
    ON_COMMAND_RANGE(ID_VIEW_CAPTION_BOTTOM, ID_VIEW_CAPTION_LEFT, OnPanelType)
    ON_COMMAND_RANGE(ID_VIEW_CAPTION_PERSPECTIVE, ID_VIEW_CAPTION_TOP, OnPanelType)
    ON_COMMAND(ID_VIEWSHORTCUTS_VIEWUNDO, OnViewUndo)
    ON_UPDATE_COMMAND_UI(ID_VIEWSHORTCUTS_VIEWUNDO, OnUpdateViewUndo)
    ON_COMMAND(ID_VIEWSHORTCUTS_VIEWREDO, OnViewRedo)
    ON_UPDATE_COMMAND_UI(ID_VIEWSHORTCUTS_VIEWREDO, OnUpdateViewRedo)
    ON_COMMAND(ID_VIEW_MAXIMIZE, OnMaximizeView)
    ON_UPDATE_COMMAND_UI(ID_VIEW_MAXIMIZE, OnUpdateMaximizeView)
    ON_COMMAND(ID_VIEW_TOOLBARS, OnToolbars)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBARS, OnUpdateToolbars)
    ON_COMMAND(ID_NO_EFFECT, OnNoEffect)
    ON_COMMAND(ID_VIEW_OBJECTSMANAGER, OnObjectsManager)
    ON_COMMAND(ID_VIEW_MONITOR, OnViewMonitor)
    ON_UPDATE_COMMAND_UI(ID_VIEW_MONITOR, OnUpdateViewMonitor)
    ON_UPDATE_COMMAND_UI(ID_VIEW_OBJECTSMANAGER, OnUpdateObjectsManager)
    ON_COMMAND(ID_VIEW_CONTROLBAR, OnControlBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_CONTROLBAR, OnUpdateControlBar)
    ON_COMMAND(ID_VIEW_STATUSBAR, OnStatusBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUSBAR, OnUpdateStatusBar)
    ON_COMMAND(ID_VIEW_RULERS, OnRulers)
    ON_UPDATE_COMMAND_UI(ID_VIEW_RULERS, OnUpdateRulers)
    ON_COMMAND(ID_VIEW_SCROLLBARS, OnScrollbars)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SCROLLBARS, OnUpdateScrollbars)
    ON_UPDATE_COMMAND_UI(ID_PAINT_CACHE, OnUpdateAlwaysEnabled)
    ON_COMMAND(ID_VIEW_SECONDFRAME, OnViewSecondFrame)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SECONDFRAME, OnUpdateViewSecondFrame)
    ON_COMMAND(ID_TOOLBAR_CUSTOMIZE, OnCustomize)
    ON_UPDATE_COMMAND_UI(ID_TOOLBAR_CUSTOMIZE, OnUpdateCustomize)
    ON_COMMAND_RANGE(ID_VIEW_APPLOOK_WIN_2000, ID_VIEW_APPLOOK_WINDOWS_7, OnApplicationLook)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_APPLOOK_WIN_2000, ID_VIEW_APPLOOK_WINDOWS_7,
                               OnUpdateApplicationLook)
    ON_COMMAND_RANGE(ID_HELP_FINDER, ID_HELP_FINDER, OnHelp)
    ON_COMMAND_RANGE(ID_CONTEXT_HELP, ID_DEFAULT_HELP, OnHelp)
    ON_COMMAND_RANGE(ID_NEXT_PANE, ID_PREV_PANE, OnNextPane)
END_MESSAGE_MAP()

namespace
{
CMonitorData* MonitorDataOf(const CSorvikDoc* document)
{
    // A dynamic_cast of a null pointer is null, so no document, a document without monitor data
    // and data of another type all come back as null.
    return document ? dynamic_cast<CMonitorData*>(document->GetMonitorData()) : nullptr;
}
} // namespace

/// What the convergence monitor asks of the application, answered by the main frame.
class CMainFrameWnd::CMonitorOwner : public IMonitorWndOwner
{
public:
    // Holds a plain reference, so the frame must outlive this object; the frame's constructor
    // makes it with itself as the argument.
    explicit CMonitorOwner(CMainFrameWnd& frame) : m_frame(frame) {}

    CMonitorData* GetCurrentMonitorData() override
    {
        return MonitorDataOf(m_frame.GetActiveDocument());
    }
    // Asks for the document the solver is running on, which need not be the one
    // GetCurrentMonitorData answers for.
    CMonitorData* GetRunningMonitorData() override
    {
        return MonitorDataOf(m_frame.m_app.GetRunDocument());
    }
    CString GetMonitorCaptionName() override
    {
        const CSorvikDoc* document = m_frame.GetActiveDocument();
        return document ? document->GetTitle() : CString();
    }
    WINDOWPLACEMENT GetMonitorPlacement() override { return m_frame.m_layout.m_monitorPlacement; }
    void SetMonitorPlacement(const WINDOWPLACEMENT& placement) override
    {
        m_frame.m_layout.m_monitorPlacement = placement;
    }
    // Changes just the record. Unlike ShowConvergenceWnd(FALSE) it does not destroy the window.
    void ClearMonitorShown() override { m_frame.m_layout.m_bMonitorShown = 0; }
    void CountCommandUse(UINT id) override { m_frame.m_app.CountCommandUse(id); }
    bool IsWheelReversed() override { return m_frame.m_app.GetProfileViewOption() != 0; }
    void ConfirmMonitorCopy() override
    {
        CConfirmationDlg dialog(CConfirmationDlg::kMonitorCopy, m_frame.m_app.GetMiscSettings());
        (void)dialog.DoModal();
    }

private:
    CMainFrameWnd& m_frame;
};

CMainFrameWnd::CMainFrameWnd(IFrameApp& app, BOOL secondWindow)
    : m_app(app), m_layout(app.GetMainFrameLayout()), m_bSecondWindow(secondWindow)
{
    m_nPaintingToolBar = FindPaintingToolBar(GetToolBarTable());
    // The stored look is just remembered here. CreateFrame applies it at its end, once there is a
    // host to draw it.
    m_nAppLook =
        app.GetProfileInt(kLookSection, kLookEntry, static_cast<int>(ID_VIEW_APPLOOK_WIN_2000));
    // The second window has no monitor, which is why the other methods test m_pMonitor. The owner
    // is made first because the monitor is constructed with a reference to it.
    if (!secondWindow)
    {
        m_pMonitorOwner = std::make_unique<CMonitorOwner>(*this);
        m_pMonitor = std::make_unique<CMonitorWnd>(*m_pMonitorOwner);
    }
}

CMainFrameWnd::~CMainFrameWnd()
{
    // The monitor's window goes with the frame; the layout keeps it shown for the next start.
    m_pMonitor.reset();
    if (m_pStlImportWnd)
    {
        // The import window is taken off the listener list before it is deleted, so that no update
        // can reach a dead object.
        m_app.RemoveUpdateListener(m_pStlImportWnd.get());
        m_pStlImportWnd.reset();
    }
    if (m_bListening)
        m_app.RemoveUpdateListener(this);
    // Compared with this first, so that the end of a second window does not take the route or the
    // main window away from the main frame.
    if (m_app.GetCommandRoute().GetFrame() == this)
        m_app.GetCommandRoute().SetFrame(nullptr);
    if (m_app.GetWinApp().GetMainWnd() == this)
        m_app.GetWinApp().m_pMainWnd = nullptr;
}

UINT CMainFrameWnd::GetCopyNoticeMessage()
{
    // Windows gives the same number to every program that registers the same name, so the value is
    // known only at run time. The static keeps it after the first call.
    static const UINT message = RegisterWindowMessage(kCopyNoticeMessageName);
    return message;
}

// Takes over a window that already exists and builds the contents in it through the host. Each
// step relies on the ones before it. A FALSE return undoes nothing here; the listener entry, the
// command route and the main-window pointer are taken back by OnDestroy or the destructor.
BOOL CMainFrameWnd::CreateFrame(HWND frame, IMainFrameHost& host)
{
    // Taken only while the application has no main window, so a second window opened later leaves
    // the first in place.
    if (!m_app.GetWinApp().GetMainWnd())
        m_app.GetWinApp().m_pMainWnd = this;
    // The result is kept so that OnDestroy and the destructor remove the frame just when it was
    // really added.
    m_bListening = m_app.AddUpdateListener(this);
    if (!SubclassWindow(frame))
        return FALSE;
    // Set once the window is attached. Other methods read a null host as "not built yet, or
    // already released" and then do nothing or skip that part.
    m_pHost = &host;
    if (!m_bSecondWindow)
        m_app.GetCommandRoute().SetFrame(this);

    // The client builds its panels from the layout record, so the record must have been loaded
    // before this point.
    if (!m_client.CreateClient(this, CMultiPanelWnd::kClientId, m_layout))
        return FALSE;
    if (!m_statusLine.CreateBar(host.CreateStatusBar(), host.GetFrameWidth()))
        return FALSE;

    // Toolbars, the parameters bar and the shared view states belong to the main window; a second
    // window has just its panels and status line.
    if (!m_bSecondWindow)
    {
        if (!m_toolBars.CreateAll())
            return FALSE;
        // A double click on a toolbar (or its "Add/Remove buttons") configures it.
        m_toolBars.SetConfigureHandler(
            [this](CToolBarBase& toolBar)
            {
                // The dialog works on the bar's index, and a negative index means the bar is not
                // one of the set. The button visibility is saved after the dialog closes,
                // whichever way it was closed.
                const int bar = CFrameToolBarSet::FindBar(toolBar);
                if (!m_pHost || bar < 0)
                    return;
                CFrameToolBarSet toolbars(*m_pHost, &m_toolBars);
                CToolbarConfigDlg dlg(toolbars, bar, this);
                dlg.DoModal();
                (void)m_toolBars.SaveButtonVisibility(m_app);
            });
        // The bars must exist before their buttons can be hidden or shown, and this is done before
        // the host is given the rows to place.
        m_toolBars.RestoreButtonVisibility(m_app);
        for (const TToolBarRow& row : GetToolBarTable())
            if (!host.CreateToolBar(row))
                return FALSE;
        if (!host.CreateParametersBarSlot(kParametersBarId, kParametersBarMinSize))
            return FALSE;
        // The host's slot is made first, then the bar for it. SetParametersBar hands over a
        // borrowed pointer, which ReleaseFrame must clear before the bar is deleted.
        m_pParametersBarWnd = std::make_unique<CParametersBar>(m_app);
        if (!m_pParametersBarWnd->CreateBar(this))
            return FALSE;
        SetParametersBar(m_pParametersBarWnd.get());
        // The view states fetch the panel views through this callback rather than keeping pointers
        // to them. The callback captures the frame, so ReleaseFrame has to withdraw the object.
        m_pViewStates = std::make_unique<CPanelViewStates>([this] { return GetPanelViews(); });
        SetViewStates(m_pViewStates.get());
        // Docking comes after the toolbars and the parameters bar, since it arranges panes that
        // must already exist.
        const std::vector<TPaneDock> docking = MakeMainFrameDocking(true);
        host.DockPanes(docking);
    }
    m_client.SetFocus();
    OnUpdateFrameTitle();
    // Going through the normal setter also counts a use of the look command and writes the look
    // back to the profile at every start.
    SetApplicationLook(m_nAppLook);
    if (!m_bSecondWindow)
        // Without its picture there is no splash, and the start goes on.
        (void)CSplashWnd::ShowSplashScreen(this);
    return TRUE;
}

CPanelViewStates::TPanels CMainFrameWnd::GetPanelViews() const
{
    // Starts with every slot null; slots of a window that is missing or has no client yet stay so.
    // The main frame's panels come first, then the second window's: with four panels to a window,
    // panel 2 of the second lands at 1 * 4 + 2 = 6.
    CPanelViewStates::TPanels panels{};
    const auto* second = dynamic_cast<const CMainFrameWnd*>(m_app.GetSecondWindow());
    // When this frame is itself the second window it is listed once, not twice.
    const CMainFrameWnd* frames[] = {this, second != this ? second : nullptr};
    for (std::size_t f = 0; f < std::size(frames); ++f)
    {
        if (!frames[f] || !frames[f]->m_client.GetSafeHwnd())
            continue;
        for (int i = 0; i < CMultiPanelWnd::kPanels; ++i)
            panels[f * CMultiPanelWnd::kPanels + static_cast<std::size_t>(i)] =
                frames[f]->m_client.GetPanelView(i);
    }
    return panels;
}

// Takes the frame apart from the inside out: child windows and borrowed pointers first, then the
// registrations, then the host, and the window's own procedure last. The children need the host
// and the window while they close.
void CMainFrameWnd::ReleaseFrame()
{
    if (m_pMonitor && m_pMonitor->GetSafeHwnd())
        m_pMonitor->DestroyWindow();
    // Withdrawn only if the published object is this frame's, and before it is deleted, so that
    // nobody is left with a dangling pointer.
    if (m_pViewStates && GetViewStates() == m_pViewStates.get())
        SetViewStates(nullptr);
    m_pViewStates.reset();
    // m_pParametersBar does not own the bar, and OnUpdate calls through it, so it is cleared
    // before the bar goes.
    if (m_pParametersBar == m_pParametersBarWnd.get())
        m_pParametersBar = nullptr;
    m_pParametersBarWnd.reset();
    if (m_pObjectsManager)
    {
        m_pObjectsManager->Destroy();
        m_pObjectsManager.reset();
    }
    // Destroys the window but keeps the object, which is still on the listener list until the
    // destructor removes it.
    if (m_pStlImportWnd && m_pStlImportWnd->GetSafeHwnd())
        m_pStlImportWnd->DestroyWindow();
    if (m_client.GetSafeHwnd())
        m_client.DestroyWindow();
    // Called directly because the frame gives up the window here without destroying it. Every step
    // in OnDestroy tests first, so a second call, or the destructor later, finds nothing left to
    // do.
    OnDestroy();
    m_pHost = nullptr;
    if (GetSafeHwnd())
        UnsubclassWindow();
}

void CMainFrameWnd::OnDestroy()
{
    if (m_bListening)
    {
        m_app.RemoveUpdateListener(this);
        m_bListening = false;
    }
    if (m_app.GetCommandRoute().GetFrame() == this)
        m_app.GetCommandRoute().SetFrame(nullptr);
    if (m_app.GetWinApp().GetMainWnd() == this)
        m_app.GetWinApp().m_pMainWnd = nullptr;
}

void CMainFrameWnd::OnClose()
{
    // The window is not destroyed here; the host is asked to close, and OnCloseRequest holds the
    // conditions for it.
    if (m_pHost)
        m_pHost->RequestClose();
}

void CMainFrameWnd::ActivateFrame(int nCmdShow)
{
    // A batch run leaves the windows as they are. Otherwise nCmdShow matters just as -1 or not:
    // the size and state come from the layout record, not from its value.
    if (m_app.IsBatchRunning())
        return;
    if (nCmdShow != -1)
        RestoreLayout();
}

void CMainFrameWnd::RestoreLayout()
{
    if (!m_pHost)
        return;
    // A placement with length 0 was never stored, as at a first start, and the window then opens
    // maximised.
    if (CMainFrameLayout::IsValid(m_layout.m_framePlacement))
        m_pHost->SetPlacement(m_layout.m_framePlacement);
    else
        m_pHost->ShowMaximised();
    // Each call takes its flag from the record and writes the same state back. In a second window
    // neither has anything to open, so the flags come through unchanged.
    ShowObjectsManager(m_layout.m_bObjectsManagerShown);
    ShowConvergenceWnd(m_layout.m_bMonitorShown);
    // Exactly 1 counts as shown; any other stored number hides the bar.
    if (!m_bSecondWindow)
        m_pHost->ShowPane(kParametersBarId, m_layout.m_bControlBar == 1);
}

void CMainFrameWnd::StoreLayout()
{
    if (!m_pHost)
        return;
    // Both kinds of window store their placement in this field; the rest of the record is left to
    // the main window.
    m_layout.m_framePlacement = m_pHost->GetPlacement();
    if (m_bSecondWindow)
        return;
    // A window still open has its rectangle read now. For a closed one m_stlImportPlacement is
    // used as it stands.
    if (m_pStlImportWnd && m_pStlImportWnd->GetSafeHwnd())
        m_pStlImportWnd->GetWindowRect(&m_stlImportPlacement);
    // An empty rectangle means there is no position to store, so the one already in the record is
    // kept.
    if (!m_stlImportPlacement.IsRectEmpty())
    {
        WINDOWPLACEMENT& placement = m_layout.m_importWindowPlacement;
        placement = WINDOWPLACEMENT();
        // The length is what makes IsValid accept the placement at the next start.
        placement.length = kWindowPlacementLength;
        placement.showCmd = SW_SHOWNORMAL;
        placement.rcNormalPosition = {m_stlImportPlacement.left, m_stlImportPlacement.top,
                                      m_stlImportPlacement.right, m_stlImportPlacement.bottom};
    }
    m_layout.m_bControlBar = m_pHost->IsPaneVisible(kParametersBarId) ? 1 : 0;
    m_client.StoreLayout(m_layout);
}

// TRUE means the window may close. The layout is stored before any question is asked, while the
// windows are still in place to be measured.
BOOL CMainFrameWnd::OnCloseRequest()
{
    m_bClosing = TRUE;
    StoreLayout();
    if (m_bSecondWindow)
    {
        // Clearing the pointer lets OnViewSecondFrame open another one. No question about unsaved
        // changes is asked here, because the project stays open in the main window.
        if (m_app.GetSecondWindow() == this)
            m_app.SetSecondWindow(nullptr);
        return TRUE;
    }
    // The libraries and the solver first, then the framework's close handling asks about the
    // project's own unsaved changes.
    if (m_app.CanCloseAll(TRUE))
    {
        // With no document there is nothing to save. SaveModified returns false when the close is
        // refused, for example by Cancel.
        CSorvikDoc* document = GetActiveDocument();
        if (!document || document->SaveModified())
            return TRUE;
    }
    // A refused close leaves the frame as it was; the record keeps what was stored.
    m_bClosing = FALSE;
    return FALSE;
}

void CMainFrameWnd::OnFrameSized(int width)
{
    m_statusLine.LayoutPanes(width);
    // UpdateWindow repaints the perspective panel at once instead of waiting for the queue, so the
    // picture keeps up while the frame is sized.
    if (IPanelView* view = GetActiveProjView())
        view->GetPanelWnd().UpdateWindow();
}

BOOL CMainFrameWnd::PreTranslateKeyDown(UINT key, bool ctrl, bool shift)
{
    // TRUE means the key is used up. Only Ctrl and Shift held together are of interest; everything
    // else goes on to the accelerators.
    if (!ctrl || !shift)
        return FALSE;
    if (key == kKeyO || key == kVkDivide)
    {
        // The command goes straight to the document, not along the command route. The key is used
        // up even when no document is open.
        if (CSorvikDoc* document = GetActiveDocument())
            document->OnCmdMsg(ID_EDIT_RESETORIGIN, CN_COMMAND, nullptr, nullptr);
        return TRUE;
    }
    // These two are swallowed without any action here, so the accelerators do not see them.
    return key == kKeyJ || key == kVkMultiply;
}

void CMainFrameWnd::SetApplicationLook(UINT id)
{
    CWaitCursor wait;
    // The look is remembered and written to the profile even without a host; just the drawing
    // needs one.
    m_nAppLook = id;
    m_app.CountCommandUse(id);
    if (m_pHost)
        m_pHost->ApplyLook(DescribeLook(id));
    (void)m_app.WriteProfileInt(kLookSection, kLookEntry, static_cast<int>(id));
}

void CMainFrameWnd::ShowConvergenceWnd(BOOL bShow)
{
    if (m_pMonitor)
    {
        // Showing reuses an existing window or creates one. Hiding destroys the window but keeps
        // the CMonitorWnd object, so it can be created again later.
        if (bShow && m_pMonitor->GetSafeHwnd())
            m_pMonitor->ShowWindow(SW_SHOW);
        else if (bShow)
            (void)m_pMonitor->CreateMonitor(nullptr);
        else if (m_pMonitor->GetSafeHwnd())
            m_pMonitor->DestroyWindow();
    }
    // Written last, so the record ends as the caller asked even if the monitor called
    // ClearMonitorShown while closing.
    m_layout.m_bMonitorShown = bShow ? 1 : 0;
}

void CMainFrameWnd::OnViewMonitor()
{
    m_app.CountCommandUse(ID_VIEW_MONITOR);
    ShowConvergenceWnd(m_layout.m_bMonitorShown ? FALSE : TRUE);
}

void CMainFrameWnd::OnUpdateViewMonitor(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_layout.m_bMonitorShown ? 1 : 0);
    // The item needs an active document with monitor data and is greyed while the optimiser runs.
    // The check mark comes from the record, not from the window.
    pCmdUI->Enable(MonitorDataOf(GetActiveDocument()) != nullptr && !m_app.IsOptimizerRunning());
}

void CMainFrameWnd::ShowStlImportWnd(CSorvikDoc* document, BOOL bStl)
{
    // The window object and its converter are made on first use and kept for later calls. The
    // converter comes first because the window is given a plain pointer to it.
    if (!m_pStlImportWnd)
    {
        m_pStepConverter = std::make_unique<CTarrowConverter>();
        m_pStepConverter->SetLibrary(m_app.GetConverterLibrary());
        m_pStlImportWnd = std::make_unique<CStlImportWnd>();
        m_pStlImportWnd->SetConverter(m_pStepConverter.get());
        if (const CString temp = m_app.GetPrivateTempFolder(); !temp.IsEmpty())
            m_pStlImportWnd->SetTempFolder(temp);
        // The window opens where it was last closed, in this session or an earlier one, and
        // on the file last imported.
        const WINDOWPLACEMENT& stored = m_layout.m_importWindowPlacement;
        if (m_stlImportPlacement.IsRectEmpty() && CMainFrameLayout::IsValid(stored))
            m_stlImportPlacement.SetRect(stored.rcNormalPosition.left, stored.rcNormalPosition.top,
                                         stored.rcNormalPosition.right,
                                         stored.rcNormalPosition.bottom);
        // The window works on the frame's own rectangle and the application's file name through
        // these pointers. That is how StoreLayout finds the last position after the window has
        // closed.
        m_pStlImportWnd->SetSettingsStores(&m_app.GetLastStlImportFile(), &m_stlImportPlacement);
        m_app.AddUpdateListener(m_pStlImportWnd.get());
    }
    const int mode = bStl ? CStlImportWnd::kModeStl : CStlImportWnd::kModeStep;
    // A window already open is pointed at the new document rather than made a second time.
    if (m_pStlImportWnd->GetSafeHwnd())
        m_pStlImportWnd->ShowFor(document);
    else
    {
        m_pStlImportWnd->SetImportMode(mode);
        if (!m_pStlImportWnd->CreateImportWnd(document, this))
            return;
        m_pStlImportWnd->ShowWindow(SW_SHOWNORMAL);
    }
    // For a window that was already open this is the step that switches between STL and STEP,
    // after ShowFor has given it the document.
    m_pStlImportWnd->SetImportMode(mode);
}

void CMainFrameWnd::ShowObjectsManager(BOOL bShow)
{
    if (bShow && !m_pObjectsManager && m_pHost && !m_bSecondWindow)
    {
        // Kept in a local until Create succeeds, so a non-null m_pObjectsManager stands for a
        // manager that was really created.
        auto manager = std::make_unique<CObjectsManagerFrame>(m_app, *this);
        if (manager->Create(*m_pHost))
            m_pObjectsManager = std::move(manager);
    }
    else if (!bShow && m_pObjectsManager)
    {
        m_pObjectsManager->Destroy();
        m_pObjectsManager.reset();
    }
    m_layout.m_bObjectsManagerShown = bShow ? 1 : 0;
}

void CMainFrameWnd::OnObjectsManagerDestroyed()
{
    if (!m_pObjectsManager)
        return;
    // For a window that has already gone: the manager is told so instead of being asked to destroy
    // it, and then deleted.
    m_pObjectsManager->OnWindowDestroyed();
    m_pObjectsManager.reset();
}

IPanelView* CMainFrameWnd::GetActivePanelView() const
{
    return m_client.GetSafeHwnd() ? m_client.GetPanelView(m_client.GetActivePanel()) : nullptr;
}

// Despite the name this does not look at the active panel. It returns the view of the first panel
// of perspective type, or null when no panel has that type.
IPanelView* CMainFrameWnd::GetActiveProjView() const
{
    if (!m_client.GetSafeHwnd())
        return nullptr;
    for (int i = 0; i < CMultiPanelWnd::kPanels; ++i)
        if (m_client.GetPanelType(i) == kPanelPerspective)
            return m_client.GetPanelView(i);
    return nullptr;
}

CSorvikDoc* CMainFrameWnd::GetActiveDocument() const
{
    return m_app.GetCurrentDocument();
}

void CMainFrameWnd::OnUpdateFrameTitle()
{
    if (!GetSafeHwnd())
        return;
    const CSorvikDoc* doc = GetActiveDocument();
    const CString title =
        MakeFrameTitle(doc ? doc->GetTitle() : CString(), m_app.GetWinApp().m_pszAppName);
    // Set only when it differs, since this runs on every update and rewriting the same title would
    // redraw the caption for nothing.
    if (GetWindowText() != title)
        SetWindowText(title);
    if (m_pMonitor)
        m_pMonitor->UpdateTitle();
}

void CMainFrameWnd::OnUpdate(const void* sender, std::uint64_t hints, CObject* object)
{
    OnUpdateFrameTitle();
    const CSorvikDoc* document = GetActiveDocument();
    // hints is a set of bits, so several may arrive together. A newly loaded project without
    // monitor data closes the monitor, which would have nothing to show.
    if ((hints & kHintProjectLoaded) && (!document || !document->GetMonitorData()))
        ShowConvergenceWnd(FALSE);
    if (m_pParametersBar)
        m_pParametersBar->OnUpdate(sender, hints, object);
    if (m_client.GetSafeHwnd())
        m_client.OnUpdate(sender, hints, object);
}

LRESULT CMainFrameWnd::OnSolverEnded(WPARAM wParam, LPARAM lParam)
{
    m_app.OnSolverEnded(wParam, lParam);
    return 0;
}

LRESULT CMainFrameWnd::OnCopyNotice(WPARAM, LPARAM)
{
    if (CSorvikDoc* document = GetActiveDocument())
        document->GetClipboard().ForgetLastCopiedObject();
    return 0;
}

// ---- Commands --------------------------------------------------------------------------------

void CMainFrameWnd::OnConfigurePanels()
{
    m_app.CountCommandUse(ID_CONFIGURE_PANELS);
    CConfigurePanelsDlg dlg(m_client, this);
    dlg.DoModal();
}

void CMainFrameWnd::OnUpdateConfigurePanels(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_client.GetSafeHwnd() != nullptr);
}

void CMainFrameWnd::OnPanelType(UINT id)
{
    const int type = PanelTypeOfCommand(id);
    // An id inside the ranges but without a type gives -1 and is ignored.
    if (type >= 0)
        m_client.SetPanelType(m_client.GetActivePanel(), type);
}

void CMainFrameWnd::OnViewUndo()
{
    m_app.CountCommandUse(ID_VIEWSHORTCUTS_VIEWUNDO);
    if (IPanelView* view = GetActivePanelView())
        view->UndoViewChange();
}

void CMainFrameWnd::OnUpdateViewUndo(CCmdUI* pCmdUI)
{
    const IPanelView* view = GetActivePanelView();
    pCmdUI->Enable(view && view->CanUndoView());
}

void CMainFrameWnd::OnViewRedo()
{
    m_app.CountCommandUse(ID_VIEWSHORTCUTS_VIEWREDO);
    if (IPanelView* view = GetActivePanelView())
        view->RedoViewChange();
}

void CMainFrameWnd::OnUpdateViewRedo(CCmdUI* pCmdUI)
{
    const IPanelView* view = GetActivePanelView();
    pCmdUI->Enable(view && view->CanRedoView());
}

void CMainFrameWnd::OnMaximizeView()
{
    m_app.CountCommandUse(ID_VIEW_MAXIMIZE);
    m_client.ToggleMaximised();
}

void CMainFrameWnd::OnUpdateMaximizeView(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_client.IsMaximised() ? 1 : 0);
}

void CMainFrameWnd::OnToolbars()
{
    m_app.CountCommandUse(ID_VIEW_TOOLBARS);
    if (!m_pHost || m_bSecondWindow)
        return;
    CFrameToolBarSet toolbars(*m_pHost, &m_toolBars);
    CToolbarsDlg dlg(toolbars, this);
    dlg.DoModal();
}

void CMainFrameWnd::OnUpdateToolbars(CCmdUI* pCmdUI)
{
    // The second window has no toolbars.
    pCmdUI->Enable(m_pHost && !m_bSecondWindow);
}

void CMainFrameWnd::OnNoEffect()
{
    m_app.CountCommandUse(ID_NO_EFFECT);
}

void CMainFrameWnd::OnObjectsManager()
{
    m_app.CountCommandUse(ID_VIEW_OBJECTSMANAGER);
    // Toggles from the record's flag, not from whether a manager exists.
    ShowObjectsManager(m_layout.m_bObjectsManagerShown ? FALSE : TRUE);
}

void CMainFrameWnd::OnUpdateObjectsManager(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_layout.m_bObjectsManagerShown ? 1 : 0);
}

void CMainFrameWnd::OnControlBar()
{
    m_app.CountCommandUse(ID_VIEW_CONTROLBAR);
    if (m_bSecondWindow || !m_pHost)
        return;
    // Toggles from what the host shows now. The record's m_bControlBar is not touched here;
    // StoreLayout reads the pane's state into it later.
    m_pHost->ShowPane(kParametersBarId, !m_pHost->IsPaneVisible(kParametersBarId));
}

void CMainFrameWnd::OnUpdateControlBar(CCmdUI* pCmdUI)
{
    if (m_bSecondWindow || !m_pHost)
        return;
    pCmdUI->SetCheck(m_pHost->IsPaneVisible(kParametersBarId) ? 1 : 0);
}

void CMainFrameWnd::OnStatusBar()
{
    m_app.CountCommandUse(ID_VIEW_STATUSBAR);
    if (m_pHost)
        m_pHost->ShowPane(CStatusLine::kBarId, !m_pHost->IsPaneVisible(CStatusLine::kBarId));
}

void CMainFrameWnd::OnUpdateStatusBar(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_pHost && m_pHost->IsPaneVisible(CStatusLine::kBarId) ? 1 : 0);
}

void CMainFrameWnd::OnRulers()
{
    m_app.CountCommandUse(ID_VIEW_RULERS);
    // A reference into the shared settings, so the flip takes effect there directly. Any non-zero
    // value becomes 0, and 0 becomes 1; UpdateAll then tells the listeners.
    int& flag = m_app.GetMiscSettings().bShowRulers;
    flag = flag ? 0 : 1;
    m_app.UpdateAll(nullptr, kHintViewOptions, nullptr);
}

void CMainFrameWnd::OnUpdateRulers(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_app.GetMiscSettings().bShowRulers ? 1 : 0);
}

void CMainFrameWnd::OnScrollbars()
{
    m_app.CountCommandUse(ID_VIEW_SCROLLBARS);
    int& flag = m_app.GetMiscSettings().bShowScrollBars;
    flag = flag ? 0 : 1;
    m_app.UpdateAll(nullptr, kHintViewOptions, nullptr);
}

void CMainFrameWnd::OnUpdateScrollbars(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_app.GetMiscSettings().bShowScrollBars ? 1 : 0);
}

void CMainFrameWnd::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI)
{
    // The map ties this to ID_PAINT_CACHE, for which it has no command handler; the frame only
    // states that the item is available.
    pCmdUI->Enable(TRUE);
}

void CMainFrameWnd::OnViewSecondFrame()
{
    m_app.CountCommandUse(ID_VIEW_SECONDFRAME);
    // One second window at a time, opened from the main window and with a document.
    // OnUpdateViewSecondFrame tests the same conditions, and the two must stay in step.
    if (m_bSecondWindow || m_app.GetSecondWindow() || !m_pHost || !GetActiveDocument())
        return;
    CMainFrameWnd* const second = m_pHost->CreateSecondWindow();
    if (!second)
        return;
    // Registered before its views are updated, so that GetPanelViews already includes its panels.
    m_app.SetSecondWindow(second);
    // Its views start as a newly loaded project's do.
    CMultiPanelWnd& panels = second->GetMultiPanelWnd();
    // The hint is sent to the new window's views directly; UpdateAll would make the main window's
    // views start afresh too. Panels whose view is not a CProjPanelView are skipped by the cast.
    for (int i = 0; i < CMultiPanelWnd::kPanels; ++i)
        if (auto* view = dynamic_cast<CProjPanelView*>(panels.GetPanelView(i)))
            view->GetView().OnUpdate(nullptr, kHintProjectLoaded, nullptr);
}

void CMainFrameWnd::OnUpdateViewSecondFrame(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_bSecondWindow && !m_app.GetSecondWindow() && m_pHost && GetActiveDocument());
}

void CMainFrameWnd::OnCustomize()
{
    // Without a toolbar of its own (a toolbar's pop-up names its own) the main toolbar's
    // buttons are customised.
    if (CToolBarBase* main = m_toolBars.GetMainToolBar(); main && m_pHost && !m_bSecondWindow)
        m_toolBars.Configure(*main);
}

void CMainFrameWnd::OnUpdateCustomize(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pHost && !m_bSecondWindow && m_toolBars.CanConfigure());
}

void CMainFrameWnd::OnApplicationLook(UINT id)
{
    SetApplicationLook(id);
}

void CMainFrameWnd::OnUpdateApplicationLook(CCmdUI* pCmdUI)
{
    pCmdUI->SetRadio(pCmdUI->m_nID == m_nAppLook);
}

void CMainFrameWnd::OnHelp(UINT id)
{
    // F1 in the import window gives its topic number and the topic command. Outside it the context
    // is 0, and 0 selects the contents page, as Help Topics does.
    m_app.CountCommandUse(id);
    // F1 and Shift+F1 ask for the topic of where the user is; Help Topics for the contents.
    const DWORD_PTR context = id == ID_HELP || id == ID_CONTEXT_HELP ? GetHelpContext() : 0;
    (void)HtmlHelp(context, context ? kHelpContext : kHelpContents);
}

BOOL CMainFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // For a command the low word of wParam is the id and the high word the code; lParam is the
    // control's window, or 0 for menus and accelerators.
    const int code = HIWORD(wParam);
    // A control's notification stays the frame's; a command (menu code 0, accelerator 1) goes
    // along the road, whose frame stage is this window's own handlers.
    if (lParam != 0 || (code != 0 && code != 1))
        return CWnd::OnCommand(wParam, lParam);
    if (m_app.GetCommandRoute().OnCmdMsg(LOWORD(wParam), CN_COMMAND, nullptr, nullptr))
        return TRUE;
    // A frame the road does not know yet (while it is being made) answers for itself.
    return CWnd::OnCommand(wParam, lParam);
}

void CMainFrameWnd::OnKeyDown(UINT key, UINT, UINT)
{
    // Acts on accelerators without Ctrl, Shift or Alt. The first match sends its command along the
    // route, and a key without a match does nothing.
    for (const TAccelerator& accel : GetFrameAccelerators())
        if (accel.key == key && accel.modifiers == 0)
        {
            (void)m_app.GetCommandRoute().OnCmdMsg(accel.command, CN_COMMAND, nullptr, nullptr);
            return;
        }
}

DWORD_PTR CMainFrameWnd::GetHelpContext() const
{
    const CStlImportWnd* import = m_pStlImportWnd.get();
    if (!import || !import->GetSafeHwnd() || !import->IsWindowVisible())
        return 0;
    const CWnd* focus = CWnd::GetFocus();
    // The focus is usually on a control inside the window, hence the IsChild test. The STL topic
    // stands for both import modes; HtmlHelp exchanges it for the STEP one.
    if (focus && (focus == import || import->IsChild(focus)))
        return CStlImportWnd::kHelpTopicStl;
    return 0;
}

BOOL CMainFrameWnd::HtmlHelp(DWORD_PTR data, UINT command)
{
    if (command == kHelpContext && data == CStlImportWnd::kHelpTopicStl &&
        CStlImportWnd::GetImportMode() == CStlImportWnd::kModeStep)
        data = CStlImportWnd::kHelpTopicStep;
    // The help is a folder of pages: one a topic, named by its number, and the contents.
    const CString folder = m_app.GetHelpFolder();
    IWindowHost& host = TRegistry<IWindowHost>::Get();
    if (!folder.IsEmpty())
    {
        // A topic number becomes a file name, so topic 120 would be "120.html". If that page
        // cannot be shown the contents page is tried, and after that, or with no help folder, the
        // message appears.
        const std::filesystem::path base(folder.GetString());
        if (command == kHelpContext &&
            host.ShowHtmlPage(CString((base / (std::to_string(data) + ".html")).string())))
            return TRUE;
        if (host.ShowHtmlPage(CString((base / "index.html").string())))
            return TRUE;
    }
    m_app.DoMessageBox(kHelpTopicMissingText, MB_OK);
    return FALSE;
}

void CMainFrameWnd::OnNextPane(UINT id)
{
    // The pane commands reuse the client's handling of the F6 key. The last argument is true for
    // ID_PREV_PANE, which reverses the direction.
    m_client.HandleKeyDown(VK_F6, true, id == ID_PREV_PANE);
}
