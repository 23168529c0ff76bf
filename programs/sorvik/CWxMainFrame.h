// CWxMainFrame: the modeller's main window on wx until the full main frame exists: a frame with
// the main menu whose commands and item states go through the application's command routing.
#pragma once

#include <wx/frame.h>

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

    CAppObj& m_app;
};

/// The main menu: File, Edit, View, Tools, Solver and Help with the application's commands.
wxMenuBar* BuildMainMenuBar();
