// CWxStatusBar: the toolkit's status bar behind a main window's status line. It shows the
// panes' widths and texts, paints the pane the status line draws itself with the line's own
// drawing (a child window over the pane, painted through our painter) and turns a double click
// on a pane into the pane's command.
#pragma once

#include "common/IStatusLinePeer.h"

#include "platform/paint/GdiTypes.h"

#include <wx/statusbr.h>

#include <functional>

class IStatusLineContent;

class CWxStatusBar : public wxStatusBar, public IStatusLinePeer
{
public:
    /// A bar of `panes` panes at least `minHeight` pixels high; `sendCommand` runs a pane's
    /// command for a double click.
    CWxStatusBar(wxWindow* parent, const IStatusLineContent& line, int panes, int minHeight,
                 std::function<void(UINT)> sendCommand);

    void SetPaneWidths(const std::vector<int>& widths) override;
    void SetPaneText(int pane, const CString& text) override;
    void RefreshPane(int pane) override;

    /// The window that draws the status line's own pane.
    wxWindow* GetIconPane() const { return m_iconPane; }

private:
    void PlaceIconPane();
    void OnPaintIconPane(wxPaintEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void DoubleClickPane(int pane);

    const IStatusLineContent& m_line;
    std::function<void(UINT)> m_sendCommand;
    wxWindow* m_iconPane = nullptr;
};
