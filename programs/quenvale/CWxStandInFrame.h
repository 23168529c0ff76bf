// CWxStandInFrame: the plain frame that stands in for the viewer's main window until that
// window exists. It carries the title of the open file and the File menu: Open..., the recent
// files and Exit.
#pragma once

#include <wx/frame.h>

class wxMenu;

namespace quenvale
{
class CAppObj;

class CWxStandInFrame : public wxFrame
{
public:
    explicit CWxStandInFrame(CAppObj& viewer);

    /// Lists the recent files in the File menu as they are now (also each time it opens).
    void RefreshRecentFiles();
    wxMenu& GetFileMenu() { return *m_pFileMenu; }

private:
    void OnMenuOpen(wxMenuEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnOpen();

    CAppObj& m_viewer;
    wxMenu* m_pFileMenu = nullptr;
};
} // namespace quenvale
