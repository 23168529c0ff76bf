// IStatusLineContent: what the toolkit's status bar asks of the status line it shows, beyond
// the texts and widths it is given (IStatusLinePeer): the one pane the line draws itself, and
// the command a double click on a pane runs. Both programs' status lines answer it.
#pragma once

#include "platform/paint/GdiTypes.h"

class CDC;

class IStatusLineContent
{
public:
    /// The pane the status line draws itself (an icon with its text); -1 for none.
    virtual int GetDrawnPane() const = 0;
    /// Draws that pane into the rectangle.
    virtual void PaintDrawnPane(CDC& dc, const CRect& rect) const = 0;
    /// The command a double click on the pane sends to the frame; 0 when none.
    virtual UINT GetPaneCommand(int pane) const = 0;

protected:
    IStatusLineContent() = default;
    IStatusLineContent(const IStatusLineContent&) = default;
    IStatusLineContent& operator=(const IStatusLineContent&) = default;
    ~IStatusLineContent() = default;
};
