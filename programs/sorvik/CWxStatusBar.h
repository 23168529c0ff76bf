// CWxStatusBar: the toolkit's status bar behind the main window's status line. It shows the
// panes' widths and texts, paints the model-check pane with the status line's own drawing
// (a child window over the pane, painted through our painter) and turns a double click on a
// pane into the pane's command.
#pragma once

#include "app/frame/IStatusLinePeer.h"

#include "platform/window/WinTypes.h"

#include <wx/statusbr.h>

#include <functional>

class CStatusLine;

class CWxStatusBar : public wxStatusBar, public IStatusLinePeer
{
public:
    /// `sendCommand` runs a pane's command (the model check) for a double click.
    CWxStatusBar(wxWindow* parent, const CStatusLine& line, std::function<void(UINT)> sendCommand);

    void SetPaneWidths(const std::vector<int>& widths) override;
    void SetPaneText(int pane, const CString& text) override;
    void RefreshPane(int pane) override;

    /// The window that draws the model-check pane.
    wxWindow* GetIconPane() const { return m_iconPane; }

private:
    void PlaceIconPane();
    void OnPaintIconPane(wxPaintEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void DoubleClickPane(int pane);

    const CStatusLine& m_line;
    std::function<void(UINT)> m_sendCommand;
    wxWindow* m_iconPane = nullptr;
};
