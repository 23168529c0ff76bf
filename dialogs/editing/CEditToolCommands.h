// CEditToolCommands: the document commands of the current object's editing tools that live
// beside their dialogs: Object Rotate.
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
