// IToolBarSet: what the Toolbars dialog and the toolbar configuration dialog ask of the main
// frame's toolbars: their names and visibility, and each toolbar's buttons with the commands
// they post, their visibility and their images. The frame answers it over its toolbars.
#pragma once

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

struct TToolBarButtonInfo
{
    UINT command = 0;
    bool separator = false;
    bool visible = true;
    /// The button's own image (the user's), -1 when it has none; its standard image.
    int userImage = -1;
    int image = -1;
};

class IToolBarSet
{
public:
    virtual ~IToolBarSet() = default;

    virtual int GetToolBarCount() const = 0;
    virtual CString GetToolBarName(int bar) const = 0;
    virtual bool IsToolBarVisible(int bar) const = 0;
    /// Shows or hides the toolbar at once, without activating it.
    virtual void ShowToolBar(int bar, bool show) = 0;

    virtual int GetButtonCount(int bar) const = 0;
    virtual TToolBarButtonInfo GetButton(int bar, int index) const = 0;
    /// Whether the command is on the toolbar's list of commands taken off it for good.
    virtual bool IsCommandRemoved(int bar, UINT command) const = 0;
    virtual void SetButtonVisible(int bar, int index, bool visible) = 0;
    /// Lays the toolbar out again after its buttons changed.
    virtual void RecalcLayout(int bar) = 0;
    /// Puts the toolbar's default buttons back.
    virtual void ResetToolBar(int bar) = 0;
};
