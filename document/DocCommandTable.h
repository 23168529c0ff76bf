// The project document's command table: one row per command the document takes, with the
// update rule that enables and checks it, whether its use is counted, the drop-down menu whose
// remembered choice it belongs to, and its handler: the document's own member, or the command
// set of the feature the command belongs to (IDocCommandSet, beside the feature's dialogs). A row
// whose handler is missing, or that is marked as awaiting, belongs to a family of commands this
// program does not have yet: it routes to its slot and stays disabled, and the family fills the row
// in when it comes. The keyboard accelerators that the main frame gives the document's commands sit
// here too.
#pragma once

#include "document/IDocCommandSet.h"

#include "platform/window/WinTypes.h"

#include <cstdint>
#include <span>

class CSorvikDoc;

/// What decides whether a command is enabled and checked ("free": no edit in progress).
enum class EDocRule : std::uint8_t
{
    /// No rule: enabled whenever its handler exists.
    none,
    always,
    never,
    copy,
    cut,
    remove,
    paste,
    clone,
    freeWithSelection,
    selection,
    disassemble,
    convertToComplex,
    convertToResistor,
    priority,
    disable,
    lockPosition,
    selectCurrent,
    hide,
    objectAppearance,
    enableAll,
    unhideAll,
    notes,
    properties,
    rename,
    resetOrigin,
    painting,
    localTriad,
    objectRotate,
    align,
    componentInsert,
    parametricInsert,
    objectsArray,
    pcbInsert,
    changeSide,
    monitorProbe,
    freeNotGrid,
    /// Free, not in grid mode, and the constructor dialogs exist.
    constructor,
    free,
    measure,
    measureTool,
    modelCheck,
    mode,
    showGridCells,
    startViewer,
    interactionMode,
    paintTarget,
    save,
    saveAs,
    undo,
    redo,
    /// Start/Stop and Restart/Stop.
    solverRun,
    /// Enabled while the application's optimiser dialog is closed (Solver Settings).
    noOptimiser,
    /// Free, and the IDF model loader was found at start.
    idfImport,
};

enum EDocCommandFlags : unsigned int
{
    /// The handler does not count the command's use.
    kDocCmdNoCount = 0x1,
    /// The handler exists but what it leads to does not yet: the command stays disabled.
    kDocCmdAwaiting = 0x2,
    /// A drop-down button: posts the command last chosen from its menu.
    kDocCmdMenuButton = 0x4,
};

struct TDocCommand
{
    UINT id;
    const char* name;
    EDocRule rule;
    unsigned int flags;
    /// The toolbar drop-down menu (remembered-choice group) of the command; 0 for none.
    int menuGroup;
    /// The document's own handler; null for a command of a feature's set.
    void (CSorvikDoc::*handler)(UINT id);
    /// The feature whose command set carries the command out, when it is not the document.
    EDocFeature feature = EDocFeature::document;

    /// Whether the command does something in this program: the document handles it, or its
    /// feature's set is registered.
    bool IsAvailable() const;
};

/// The row of a command; null for an id outside the table.
const TDocCommand* FindDocCommand(UINT id);
/// Every row, by ascending id.
std::span<const TDocCommand> GetDocCommands();

// ---- Accelerators --------------------------------------------------------------------------

// Modifier bits of an accelerator, as the framework's accelerator tables have them.
inline constexpr unsigned int kAccelShift = 0x04;
inline constexpr unsigned int kAccelControl = 0x08;
inline constexpr unsigned int kAccelAlt = 0x10;

struct TAccelerator
{
    unsigned int modifiers;
    /// The virtual-key code.
    unsigned int key;
    UINT command;
};

/// The fixed accelerators of the document's commands (the main frame's table holds them).
std::span<const TAccelerator> GetDocAccelerators();
