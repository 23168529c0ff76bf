// IObjectsManagerWindow: the toolkit's floating window of the objects manager as the frame
// logic sees it: the tree in its left pane, the pane on the right, the splitter between them
// and the window's placement. The frame decides; the window only does it.
#pragma once

#include "foundation/ProfileHelpers.h"

#include "platform/window/WinTypes.h"

class IObjectsManagerWindow
{
public:
    virtual ~IObjectsManagerWindow() = default;

    /// The tree control of the left pane.
    virtual HWND GetTreeWindow() const = 0;
    /// The width of the left column in pixels; -1 when the splitter has no columns.
    virtual int GetSplitterPos() const = 0;
    virtual WINDOWPLACEMENT GetPlacement() const = 0;
    virtual void SetPlacement(const WINDOWPLACEMENT& placement) = 0;
    /// Closes the window (its frame is told through CObjectsManagerFrame::OnWindowDestroyed).
    virtual void Close() = 0;
};
