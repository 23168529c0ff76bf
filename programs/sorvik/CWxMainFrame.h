// CWxMainFrame: the modeller's main window on wx until the full main frame exists: a frame with
// the main menu whose commands and item states go through the application's command routing.
#pragma once

#include "platform/window/WinTypes.h"

#include <wx/frame.h>

#include <vector>

class CAppObj;
class wxMenuBar;

class CWxMainFrame : public wxFrame
{
public:
    explicit CWxMainFrame(CAppObj& app);

private:
    void OnMenu(wxCommandEvent& event);
    void OnUpdateMenu(wxUpdateUIEvent& event);
    void OnCloseWindow(wxCloseEvent& event);

    /// The command of a menu item's wx id; 0 for an id not of the menu.
    UINT CommandOf(int wxId) const;

    CAppObj& m_app;
    std::vector<UINT> m_commands;
};

/// The wx id of the first menu item: the toolkit takes item ids below 0x7FFF only, and the
/// commands' own numbers lie above, so each item gets an id of its own and `commands` lists the
/// command of each, from this id on.
inline constexpr int kFirstMenuItemId = 10000;

/// The main menu: File, Edit, View, Tools, Solver and Help with the application's commands.
wxMenuBar* BuildMainMenuBar(std::vector<UINT>& commands);
