// CWxFloatingFrame: a floating tool frame's window on the toolkit: a top-level frame that
// floats on the main frame and has no task-bar entry of its own. It tells the main frame when
// it is activated, moved, sized, minimised or closed, takes dropped files and passes the
// program's keys (Alt+F4, Ctrl+Tab, Alt with a letter) to the main frame.
#pragma once

#include "viewer/mainframe/IFloatingFrameWindow.h"

#include <wx/frame.h>

class CFloatingFrame;

namespace quenvale
{
class CWxMainFrame;

class CWxFloatingFrame : public wxFrame, public IFloatingFrameWindow
{
public:
    CWxFloatingFrame(CWxMainFrame& main, CFloatingFrame& frame, const wxString& title);

    CString GetWindowTitle() const override;
    void SetWindowTitle(const CString& title) override;
    CRect GetWindowRect() const override;
    bool IsMinimized() const override { return IsIconized(); }
    bool IsMaximized() const override { return wxFrame::IsMaximized(); }
    void ShowAt(const CRect& rect) override;
    void ApplyPlacement(const CRect& normal, bool maximized) override;
    void Hide() override { wxFrame::Hide(); }
    void Minimize() override { Iconize(true); }
    void Restore() override;
    void Raise() override;
    void Activate() override;
    void SetTopmost(bool topmost) override;
    void SendToBottom() override { Lower(); }

    CFloatingFrame& GetFrame() const { return m_frame; }
    /// Its window is going: the main frame no longer hears of it.
    void Detach() { m_detached = true; }

private:
    void OnActivate(wxActivateEvent& event);
    void OnPlaced(wxEvent& event);
    void OnIconize(wxIconizeEvent& event);
    void OnClose(wxCloseEvent& event);

    CWxMainFrame& m_main;
    CFloatingFrame& m_frame;
    bool m_detached = false;
};
} // namespace quenvale
