// The drop-down type menus of the property dialogs (power, flow-rate dependency and heat
// transfer coefficient type): which items are enabled and checked, and what a choice means.
// The pop-up itself is shown by the application through the window layer's menu.
#pragma once

#include "platform/window/WinTypes.h"

#include <vector>

enum class ETypeMenu
{
    Power,    ///< Constant, T Curve, Transient, Joule Heating
    FlowRate, ///< Constant, dP Curve, T Curve, Transient
    Htc,      ///< Constant, T Curve, Transient
};

struct TTypeMenuItem
{
    UINT id = 0;
    const char* text = "";
    bool enabled = true;
    bool checked = false;
};

/// The menu's items for the current type index and mode. The current item is checked, the
/// others not. Transient is enabled only in mode 1 (a transient run); in the flow-rate menu the
/// one mode also disables dP Curve whenever it is not 0.
std::vector<TTypeMenuItem> GetTypeMenuItems(ETypeMenu menu, int currentIndex, int mode);

/// What the caller gets for the chosen command: 0 when nothing was chosen or the choice is the
/// current item (no change), the command otherwise.
UINT GetTypeMenuResult(ETypeMenu menu, int currentIndex, UINT chosen);
