// CMainFrameWnd: the modeller's main window as the code sees it: it makes the client window
// with its four panels, the status line, the ten toolbar rows and the parameters bar's slot
// in the toolkit's top-level window (IMainFrameHost), handles the frame's own commands, passes
// every document update on to the parameters bar and the client window, takes the solver's
// end-of-run message and the copy notice of other documents, and keeps its placement and
// panels in the application's layout record. A second, reduced instance has no toolbars
// and no parameters bar.
#pragma once

#include "app/frame/CMultiPanelWnd.h"
#include "app/frame/CPanelViewStates.h"
#include "app/frame/CStatusLine.h"
#include "app/frame/CToolBars.h"
#include "app/frame/MainFrameDocking.h"

#include "foundation/CommandIds.h"
#include "foundation/IUpdateListener.h"

#include "platform/window/CWnd.h"

#include <memory>

class CMainFrameLayout;
class CMonitorWnd;
class CObjectsManagerFrame;
class CPanelViewStates;
class CParametersBar;
class CSorvikDoc;
class CStlImportWnd;
class CTarrowConverter;
class IFrameApp;
class IMainFrameHost;

/// Message 32879: a solver run ended (wParam, lParam from the run's watcher). The command of
/// the same number (Start Mardune) is a WM_COMMAND and never meets it.
inline constexpr UINT WM_SOLVER_ENDED = 32879;
/// The registered message other documents broadcast after a copy.
inline constexpr const char* kCopyNoticeMessageName = "COPY_SORVIK_OBJ";

class CMainFrameWnd : public CWnd, public IUpdateListener
{
public:
    /// The profile section and value of the application look.
    static constexpr const char* kLookSection = "Workspace";
    static constexpr const char* kLookEntry = "ApplicationLook";
    /// The dialog units the parameters bar needs at least.
    static constexpr CSize kParametersBarMinSize{90, 400};

    /// Reads the application look; `secondWindow` makes the reduced instance.
    CMainFrameWnd(IFrameApp& app, BOOL secondWindow = FALSE);
    ~CMainFrameWnd() override;

    /// The window's creation on the toolkit's top-level window `frame`: the client window,
    /// status line, toolbars, parameters bar's slot, docking and look. FALSE when a step
    /// failed (the program then ends its start).
    BOOL CreateFrame(HWND frame, IMainFrameHost& host);
    /// Before the toolkit's window goes: the client window is destroyed, the frame leaves the
    /// application's listeners and routing and lets go of the window.
    void ReleaseFrame();
    /// The frame's first showing: nothing during a batch run; otherwise the stored layout
    /// unless `nCmdShow` is -1.
    void ActivateFrame(int nCmdShow);
    /// The stored placement (maximised when none), the objects manager, the monitor and the
    /// parameters bar as the layout record has them.
    void RestoreLayout();
    /// Placement, parameters bar and panels into the layout record.
    void StoreLayout();
    /// The close request: stores the layout; TRUE when the window may go (the second window
    /// always; the main one when the application agrees).
    BOOL OnCloseRequest();
    /// The frame was resized: the status line's panes follow.
    void OnFrameSized(int width);
    /// Keys seen before the accelerators; TRUE when taken: Ctrl+Shift+O (or numeric-pad /)
    /// resets the current object's origin, Ctrl+Shift+J (or numeric-pad *) does nothing.
    BOOL PreTranslateKeyDown(UINT key, bool ctrl, bool shift);

    /// Applies a look (the look commands, creation): stored, counted, shown, written.
    void SetApplicationLook(UINT id);
    UINT GetApplicationLook() const { return m_nAppLook; }

    /// With TRUE raises the monitor window or makes it; with FALSE destroys it. The layout
    /// record's monitor-shown flag becomes the argument.
    void ShowConvergenceWnd(BOOL bShow);
    /// The convergence monitor (its window exists only while it is shown); null in the
    /// second window.
    CMonitorWnd* GetMonitorWnd() const { return m_pMonitor.get(); }
    /// Shows the import window on the document in STL (`bStl`) or STEP mode, making it the
    /// first time; its bodies stay with the frame between showings.
    void ShowStlImportWnd(CSorvikDoc* document, BOOL bStl);
    /// The import window's object; null before the first showing.
    CStlImportWnd* GetStlImportWnd() const { return m_pStlImportWnd.get(); }
    void ShowObjectsManager(BOOL bShow);
    /// The objects manager while it is shown; null otherwise.
    CObjectsManagerFrame* GetObjectsManager() const { return m_pObjectsManager.get(); }
    /// Its window went (closed by the user or by ShowObjectsManager): the frame is let go.
    void OnObjectsManagerDestroyed();
    /// Set aside while a label is edited in place, so that keys reach the edit box.
    void SetAcceleratorsTaken(bool taken) { m_bAcceleratorsTaken = taken; }
    bool AreAcceleratorsTaken() const { return m_bAcceleratorsTaken; }

    /// The parameters bar's place in the update pass (not owned); null while there is none.
    void SetParametersBar(IUpdateListener* bar) { m_pParametersBar = bar; }
    IUpdateListener* GetParametersBar() const { return m_pParametersBar; }
    /// The parameters bar the frame made (null in the second window); the toolkit's window
    /// shows it in the slot.
    CParametersBar* GetParametersBarWnd() const { return m_pParametersBarWnd.get(); }

    CMultiPanelWnd& GetMultiPanelWnd() { return m_client; }
    CStatusLine& GetStatusLine() { return m_statusLine; }
    /// The ten toolbars (made with the frame, empty in the second window).
    CToolBars& GetToolBars() { return m_toolBars; }
    IPanelView* GetActivePanelView() const;
    /// The panels' views of this window, then of the second window (null where none).
    CPanelViewStates::TPanels GetPanelViews() const;
    /// The first panel view of the perspective kind; null when no panel shows it.
    IPanelView* GetActiveProjView() const;
    /// Always the application's current document.
    CSorvikDoc* GetActiveDocument() const;
    BOOL IsSecondWindow() const { return m_bSecondWindow; }
    BOOL IsClosing() const { return m_bClosing; }
    int GetPaintingToolBarIndex() const { return m_nPaintingToolBar; }
    IMainFrameHost* GetHost() const { return m_pHost; }

    /// The number the copy notice is registered under in this process.
    static UINT GetCopyNoticeMessage();

    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override;
    /// The window's title follows the project's: "Fan - Sorvik", "Untitled - Sorvik". Run
    /// at every update and idle pass; a title that did not change is left alone.
    void OnUpdateFrameTitle();

protected:
    /// A command sent or posted to the main window (the document's Start/Stop during a run
    /// posts Stop, windows post Properties) takes the whole command road, as a menu choice
    /// does: the views, the document and the application, not the frame's own handlers alone.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy();
    /// WM_CLOSE (File/Exit): the toolkit's window closes as when the user closes it.
    void OnClose();
    /// A key posted to the main window (the Help buttons of other windows post F1) runs the
    /// frame's accelerator of that key without modifiers.
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    LRESULT OnSolverEnded(WPARAM wParam, LPARAM lParam);
    LRESULT OnCopyNotice(WPARAM wParam, LPARAM lParam);

    void OnConfigurePanels();
    void OnUpdateConfigurePanels(CCmdUI* pCmdUI);
    void OnPanelType(UINT id);
    void OnViewUndo();
    void OnUpdateViewUndo(CCmdUI* pCmdUI);
    void OnViewRedo();
    void OnUpdateViewRedo(CCmdUI* pCmdUI);
    void OnMaximizeView();
    void OnUpdateMaximizeView(CCmdUI* pCmdUI);
    void OnToolbars();
    void OnUpdateToolbars(CCmdUI* pCmdUI);
    void OnNoEffect();
    void OnObjectsManager();
    void OnUpdateObjectsManager(CCmdUI* pCmdUI);
    void OnViewMonitor();
    void OnUpdateViewMonitor(CCmdUI* pCmdUI);
    void OnControlBar();
    void OnUpdateControlBar(CCmdUI* pCmdUI);
    void OnStatusBar();
    void OnUpdateStatusBar(CCmdUI* pCmdUI);
    void OnRulers();
    void OnUpdateRulers(CCmdUI* pCmdUI);
    void OnScrollbars();
    void OnUpdateScrollbars(CCmdUI* pCmdUI);
    void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
    /// View > Add Second Window: the second main window over the same document.
    void OnViewSecondFrame();
    void OnUpdateViewSecondFrame(CCmdUI* pCmdUI);
    void OnCustomize();
    void OnUpdateCustomize(CCmdUI* pCmdUI);
    void OnApplicationLook(UINT id);
    void OnUpdateApplicationLook(CCmdUI* pCmdUI);
    void OnHelp(UINT id);
    void OnNextPane(UINT id);

public:
    /// HtmlHelp's commands: the contents, and one topic by its context number.
    static constexpr UINT kHelpContents = 1;
    static constexpr UINT kHelpContext = 0x0F;
    /// Shows the program's HTML help: a topic (kHelpContext, `data` its number) or the
    /// contents (kHelpContents). The import window's topic becomes its STEP topic while the
    /// window is in STEP mode. A topic that cannot be shown falls back to the contents, and
    /// help that cannot be shown at all to the message that the topic is missing. False then.
    virtual BOOL HtmlHelp(DWORD_PTR data, UINT command);
    /// The help context of the F1 key: the import window's while the focus is in it; 0 for
    /// the contents.
    DWORD_PTR GetHelpContext() const;

protected:
    DECLARE_MESSAGE_MAP()

private:
    IFrameApp& m_app;
    CMainFrameLayout& m_layout;
    IMainFrameHost* m_pHost = nullptr;
    CMultiPanelWnd m_client;
    CStatusLine m_statusLine;
    CToolBars m_toolBars;
    IUpdateListener* m_pParametersBar = nullptr;
    std::unique_ptr<CParametersBar> m_pParametersBarWnd;
    BOOL m_bSecondWindow = FALSE;
    BOOL m_bClosing = FALSE;
    int m_nPaintingToolBar = -1;
    UINT m_nAppLook = ID_VIEW_APPLOOK_WIN_2000;
    bool m_bListening = false;
    std::unique_ptr<CObjectsManagerFrame> m_pObjectsManager;
    std::unique_ptr<CTarrowConverter> m_pStepConverter;
    std::unique_ptr<CStlImportWnd> m_pStlImportWnd;
    /// The import window's last path and place between its showings.
    CRect m_stlImportPlacement;
    class CMonitorOwner;
    std::unique_ptr<CMonitorOwner> m_pMonitorOwner;
    std::unique_ptr<CMonitorWnd> m_pMonitor;
    /// The panels' cameras in configuration files (the main window registers them).
    std::unique_ptr<CPanelViewStates> m_pViewStates;
    bool m_bAcceleratorsTaken = false;
};
