// CPcbCommands: the document commands of the PCB object: Create PCB, Add IC Package, Attach
// Thermal Via and Change Side. Each is one undoable edit of the document (or a step of the
// objects library holding the current object); the PCB object's own operations do the work.
#pragma once

#include "document/IDocCommandSet.h"

class CPcbCommands : public IDocCommandSet
{
public:
    void Execute(CSorvikDoc& doc, UINT id) override;

    /// A new PCB object with its default board and layers, placed by the history.
    static void InsertNewPcb(CSorvikDoc& doc, UINT id);
    /// A two-resistor package on the board of the current PCB.
    static void AddPackage(CSorvikDoc& doc, UINT id);
    /// A via under the current package or resistor component, else on the board of the
    /// current PCB.
    static void AttachVia(CSorvikDoc& doc, UINT id);
    /// The current package or resistor component to the board's other face.
    static void ChangeSide(CSorvikDoc& doc, UINT id);
};
