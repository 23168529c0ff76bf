// The ten toolbars as data: for each its control id, resource and title, its buttons in order
// (0 stands for a separator), the commands its reset removes or hides, and the pop-ups of its
// drop-down buttons. The toolbars' images are SVG resources named by command.
#pragma once

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

#include <span>

/// One command button of a toolbar resource: its command and its tool tip.
struct TToolButtonEntry
{
    /// 0 for a separator.
    UINT command;
    const char* tip;
};

struct TToolBarLayout
{
    /// The class the toolbar is made of.
    const char* className;
    /// The control id the frame's docking knows it by.
    UINT controlId;
    UINT resourceId;
    UINT titleId;
    /// The title as the string table has it, for a table that lacks it.
    const char* title;
    std::span<const TToolButtonEntry> buttons;
    /// Buttons made invisible at every reset.
    std::span<const UINT> hidden;
    /// Buttons taken out at every reset.
    std::span<const UINT> removed;
    /// The painting toolbar: one row, no wrapping, with the painting combo box.
    bool painting;
};

/// The ten toolbars, in the order of the frame's toolbar rows.
std::span<const TToolBarLayout> GetToolBarLayouts();
/// The toolbar of a control id; null for none.
const TToolBarLayout* FindToolBarLayout(UINT controlId);

/// A drop-down button and the pop-up its arrow opens.
struct TDropDownMenu
{
    UINT toolBarId;
    UINT command;
    /// The pop-up's name in the shortcut menus.
    const char* name;
    std::span<const UINT> items;
};

std::span<const TDropDownMenu> GetDropDownMenus();
/// The pop-up of a toolbar's button; null when the button has none.
const TDropDownMenu* FindDropDownMenu(UINT toolBarId, UINT command);
/// The text of a pop-up item; empty for a command of no pop-up.
CString GetDropDownItemText(UINT command);

/// The drop-down list of the painting combo box, in pixels.
inline constexpr int kPaintingComboDropHeight = 150;
/// The title of the right-button pop-up of every toolbar.
inline constexpr UINT kAddRemoveButtonsTextId = 1439;

/// The resource path of a command's toolbar image ("sorvik/toolbar/<command>.svg").
CString ToolBarImagePath(UINT command);
/// The resource path of a picture of a toolbar's strip that no button has as its own (the
/// solver runs' running pictures): "sorvik/toolbar/<resource id>-<image>.svg".
CString ToolBarStripImagePath(UINT resourceId, int image);
/// The tool tip of a command on any toolbar; empty for a command of no toolbar.
CString GetToolTip(UINT command);
