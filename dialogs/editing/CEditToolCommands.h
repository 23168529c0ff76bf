// CEditToolCommands: the document commands of the current object's editing tools that live
// beside their dialogs: the Distance Toolkit, Set Reference Point and Measure windows and the
// group-to-resistor converter (at most one of each per document, brought forward when asked
// again), and Object Rotate.
#pragma once

#include "document/IDocCommandSet.h"

class CEditToolCommands : public IDocCommandSet
{
public:
    void Execute(CSorvikDoc& doc, UINT id) override;

private:
    /// Opens "Object Rotate" on the current object.
    static void RotateCurrentObject(CSorvikDoc& doc, UINT id);
};
