// IStatusLinePeer: the toolkit's status bar behind a main window's status line. It shows the
// panes with the widths and texts the status line gives, and paints the pane the status line
// draws itself by asking it (IStatusLineContent).
#pragma once

#include "platform/CString.h"

#include <vector>

class IStatusLinePeer
{
public:
    virtual ~IStatusLinePeer() = default;
    /// The panes' widths in pixels; a width of -1 stretches over what is left.
    virtual void SetPaneWidths(const std::vector<int>& widths) = 0;
    /// Shows the text in the pane and repaints it at once.
    virtual void SetPaneText(int pane, const CString& text) = 0;
    /// The pane's contents are drawn by the status line and changed: paint it again.
    virtual void RefreshPane(int pane) = 0;
};
