// CWxMainFrame: the modeller's main window on wx until the full main frame exists: a frame with
// the main menu whose commands and item states go through the application's command routing,
// the multi-panel client window and the status line. Its placement and the client's panels
// come from the application's layout record when it opens and go back there when it closes.
#pragma once

#include "app/frame/CMultiPanelWnd.h"
#include "app/frame/CStatusLine.h"

#include "platform/window/CWnd.h"
#include "platform/window/WinTypes.h"

#include <wx/frame.h>

#include <memory>
#include <vector>

class CAppObj;
class CWndPeer;
class CWxStatusBar;
class wxMenuBar;

class CWxMainFrame : public wxFrame
{
public:
    explicit CWxMainFrame(CAppObj& app);
    ~CWxMainFrame() override;

    CMultiPanelWnd& GetMultiPanelWnd() { return m_client; }
    CStatusLine& GetStatusLine() { return m_statusLine; }
    CWxStatusBar* GetStatusBarPeer() const { return m_statusBar; }

    /// The frame's placement and the client's panels into the application's layout record.
    void StoreLayout();

private:
    /// The stored placement, or maximised when none is stored.
    void RestoreLayout();
    void OnCharHook(wxKeyEvent& event);
    void OnSizeFrame(wxSizeEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnUpdateMenu(wxUpdateUIEvent& event);
    void OnCloseWindow(wxCloseEvent& event);

    /// The command of a menu item's wx id; 0 for an id not of the menu.
    UINT CommandOf(int wxId) const;

    CAppObj& m_app;
    std::vector<UINT> m_commands;
    /// The frame as the window layer sees it: the client window's parent. Declared before the
    /// windows it holds, so it goes after them.
    std::unique_ptr<CWndPeer> m_framePeer;
    CWnd m_frameWnd;
    CMultiPanelWnd m_client;
    CStatusLine m_statusLine;
    CWxStatusBar* m_statusBar = nullptr;
};

/// The wx id of the first menu item: the toolkit takes item ids below 0x7FFF only, and the
/// commands' own numbers lie above, so each item gets an id of its own and `commands` lists the
/// command of each, from this id on.
inline constexpr int kFirstMenuItemId = 10000;

/// The main menu: File, Edit, View, Tools, Solver and Help with the application's commands.
wxMenuBar* BuildMainMenuBar(std::vector<UINT>& commands);
