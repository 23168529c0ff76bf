// CStatusBar_Main: the status bar of the viewer's main frame and of every floating frame: one
// stretching pane, or (while a view shows a variable) a pane of 220 pixels and a stretching one
// for the variable's text. The toolkit's status bar is an IStatusLinePeer.
#pragma once

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

#include <vector>

class IStatusLinePeer;

class CStatusBar_Main
{
public:
    /// The framework's status-bar id.
    static constexpr UINT kBarId = 59393;
    /// The second pane of the two-pane layout never gets narrower than this.
    static constexpr int kMinVariablePane = 150;

    /// Shows itself through `peer` in the one-pane layout; false without a peer.
    bool Create(IStatusLinePeer* peer);
    /// -1 before creation, 0 one pane, 1 two panes.
    int GetLayout() const { return m_layout; }
    /// Nothing when the kind is the current one.
    void SetLayout(int kind);
    /// A pane's text; null empties it. Panes the layout lacks are ignored.
    void SetText(int pane, const char* text);
    void ClearPanes();
    int GetPaneCount() const { return static_cast<int>(m_texts.size()); }
    const CString& GetText(int pane) const { return m_texts[static_cast<std::size_t>(pane)]; }

private:
    IStatusLinePeer* m_peer = nullptr;
    int m_layout = -1;
    std::vector<CString> m_texts;
};
