// The viewer main frame's own commands: their menu entries and the rules that enable and check
// them, as one table, so that the menus, the toolbars and the tests ask the same rows.
#pragma once

#include "platform/window/WinTypes.h"

#include <span>

/// What the rules of the main frame's commands look at.
struct TMainFrameState
{
    int timeSteps = 0;
    bool toolsBarShown = false;
    bool variablesBarShown = false;
    bool infoBarShown = false;
    bool sectionBarShown = false;
    bool probeBarShown = false;
    bool visualBarShown = false;
    bool transientBarShown = false;
    bool measureExists = false;
    bool measureShown = false;
    bool sceneViewExists = false;
    bool sectionViewExists = false;
    /// Whether a floating frame with a window is not minimised, or is.
    bool frameNotMinimized = false;
    bool frameMinimized = false;
    /// The units set-up dialog is open.
    bool unitsSetupRunning = false;
};

/// How a command is offered: enabled, and checked (a command without a check mark is never).
struct TCommandState
{
    bool enabled;
    bool checked;
    bool operator==(const TCommandState&) const = default;
};

struct TMainFrameCommand
{
    UINT id;
    /// Its place in the main menu or the context menu; null when it has none.
    const char* menuPath;
    TCommandState (*rule)(const TMainFrameState&);
};

/// Every command the main frame itself enables and checks.
std::span<const TMainFrameCommand> GetMainFrameCommands();
/// The row of `id`; null for a command of another handler.
const TMainFrameCommand* FindMainFrameCommand(UINT id);
