// CWxMainFrame: the modeller's top-level window on wx. It hosts the main frame (CMainFrameWnd):
// the menu bar built from the menu resource, the frame's keyboard accelerators, the docking
// of the toolbar rows and the parameters bar's slot through wxAuiManager, the status bar, and
// the window's placement. Commands from menus and keys, and the menu items' states, go through
// the application's command routing.
#pragma once

#include "app/frame/CMainFrameWnd.h"
#include "app/frame/IMainFrameHost.h"
#include "app/frame/MainMenu.h"

#include "common/wx/CWxCommandIds.h"

#include "platform/window/WinTypes.h"

#include <wx/aui/framemanager.h>
#include <wx/frame.h>

#include <map>
#include <memory>
#include <vector>

class CAppObj;
class CWndPeer;
class CWxStatusBar;
class CWxToolBars;
class wxAuiToolBar;
class wxMenu;
class wxIconizeEvent;
class wxIdleEvent;
class wxMenuBar;

class CWxMainFrame : public wxFrame, public IMainFrameHost
{
public:
    explicit CWxMainFrame(CAppObj& app);
    /// The second main window over `main`, its frame in second-window mode: no toolbars,
    /// parameters bar or convergence monitor, and the main window's size.
    CWxMainFrame(CAppObj& app, CWxMainFrame& main);
    CAppObj& GetApp() const { return m_app; }
    ~CWxMainFrame() override;

    /// Whether the main frame's creation succeeded; a window that failed is to be destroyed.
    bool IsCreated() const { return m_created; }
    CMainFrameWnd& GetMainFrameWnd() { return m_frame; }
    CMultiPanelWnd& GetMultiPanelWnd() { return m_frame.GetMultiPanelWnd(); }
    CStatusLine& GetStatusLine() { return m_frame.GetStatusLine(); }
    CWxStatusBar* GetStatusBarPeer() const { return m_statusBar; }
    /// The empty toolbar of a row (its control id), which the toolbars' buttons fill; null
    /// for an id of no row.
    wxAuiToolBar* GetToolBar(UINT id) const;
    wxAuiManager& GetAuiManager() { return m_aui; }

    /// The wx id a command has in the menus and accelerators; wxID_NONE when it has none.
    int WxIdOf(UINT command) const;
    /// The command of a wx id; 0 for an id of no command.
    UINT CommandOf(int wxId) const;
    /// The wx id of a command, given one on first use.
    int AssignWxId(UINT command);
    /// Runs the command of a key press as the accelerator table says; true when the key was
    /// an accelerator (its command run, or dropped while disabled).
    bool HandleAccelerator(UINT vk, bool ctrl, bool shift, bool alt);
    /// The placement and panels into the layout record.
    void StoreLayout() { m_frame.StoreLayout(); }
    /// Shows the frame with the objects manager, when there is one, in front of it.
    bool Show(bool show = true) override;

    // IMainFrameHost
    IStatusLinePeer* CreateStatusBar() override;
    bool CreateToolBar(const TToolBarRow& row) override;
    bool CreateParametersBarSlot(UINT id, CSize minSize) override;
    void DockPanes(std::span<const TPaneDock> docking) override;
    bool IsPaneVisible(UINT id) const override;
    void ShowPane(UINT id, bool show) override;
    void ApplyLook(const TAppLook& look) override;
    int GetFrameWidth() const override;
    WINDOWPLACEMENT GetPlacement() const override;
    void SetPlacement(const WINDOWPLACEMENT& placement) override;
    void ShowMaximised() override;
    void Minimise(bool minimise) override { Iconize(minimise); }
    bool IsMinimised() const override { return IsIconized(); }
    void RequestClose() override { Close(); }
    IObjectsManagerWindow* CreateObjectsManagerWindow(CObjectsManagerFrame& frame,
                                                      const CRect& rect, int splitter) override;
    CMainFrameWnd* CreateSecondWindow() override;

private:
    /// Everything but the frame's activation, common to both kinds of window.
    void CreateFrameWindow();
    /// Moves the frame's parameters bar into its docked slot and titles the slot after it.
    void ShowParametersBarInSlot();
    wxMenu* BuildMenu(const std::vector<TMenuNode>& items);
    /// The route's answer for the command: enabled, and its check mark (-1 when none).
    void ProbeCommand(UINT command, bool& enabled, int& check);
    void RouteCommand(UINT command);
    void OnCharHook(wxKeyEvent& event);
    void OnSizeFrame(wxSizeEvent& event);
    void OnIconizeFrame(wxIconizeEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnUpdateMenu(wxUpdateUIEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    /// The File menu's recent-file items follow the application's list: one item per file
    /// with its number and shortened path, or the greyed placeholder when there is none.
    void RefreshRecentFiles();
    void OnIdleFrame(wxIdleEvent& event);

    CAppObj& m_app;
    wxAuiManager m_aui;
    CWxCommandIds m_ids;
    std::vector<TAccelerator> m_accelerators;
    std::map<UINT, wxWindow*> m_panes;
    /// The frame as the window layer sees it. Declared before the frame object, which
    /// subclasses it, so it goes after it.
    std::unique_ptr<CWndPeer> m_framePeer;
    CMainFrameWnd m_frame;
    CWxStatusBar* m_statusBar = nullptr;
    /// The toolbars' buttons; declared after the frame object, whose toolbars they show.
    std::unique_ptr<CWxToolBars> m_toolBars;
    bool m_created = false;
    /// The menu holding the recent-file items, their first position and the placeholder's
    /// text; the texts shown now.
    wxMenu* m_recentMenu = nullptr;
    std::size_t m_recentPosition = 0;
    CString m_recentPlaceholder;
    std::vector<CString> m_recentTexts;
};
