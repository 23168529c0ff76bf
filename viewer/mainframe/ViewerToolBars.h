// The buttons of the viewer main frame's "Standard" and "Tools" toolbars: commands in order, 0
// for a separator; which standard buttons have a drop-down and which pop-up of the context menu
// it opens; the tools toolbar's text buttons.
#pragma once

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

#include <span>

/// The standard toolbar's 41 entries.
std::span<const UINT> GetStandardToolBarButtons();
/// The name of the context menu's pop-up that a standard button's drop-down opens; null for a
/// button without one.
const char* GetStandardDropDownPopup(UINT command);

struct TTextButton
{
    /// 0 for a separator.
    UINT command;
    const char* text;
};
/// The tools toolbar's buttons after its label slot.
std::span<const TTextButton> GetToolsToolBarButtons();
/// A tools button's text as the toolbar shows it: three blanks on either side.
CString FormatToolButtonText(const char* text);
