// CConstructorCommands: the shape-constructor commands (Block with Hole, Cylinder Cutout,
// Cylinder Sector, Hollow Cylinder, Inclined Block). Each places an empty group through the
// document history, makes it current and opens the command's dialog on it modeless; the edit
// stays open until the dialog ends it. The document keeps the open dialog and its edit
// (CDocWindows::TConstructorEdit).
#pragma once

#include "document/IDocCommandSet.h"

#include "platform/window/WinTypes.h"

class CDialog;

class CConstructorCommands : public IDocCommandSet
{
public:
    void Execute(CSorvikDoc& doc, UINT id) override;

    /// The constructor dialog ends: `commit` keeps the group and marks its tree modified;
    /// otherwise the group is taken out of the tree again. The dialog is forgotten and the edit
    /// opened by the command is closed.
    static void EndEdit(CSorvikDoc& doc, BOOL commit);
    /// A constructor dialog's window is gone: the document stops pointing at it. An edit the
    /// dialog did not end is kept as it stands.
    static void ForgetDialog(CSorvikDoc& doc, const CDialog* dialog);
};
